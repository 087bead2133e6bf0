#pragma once

#include <cstdint>
#include <vector>

#include "model/colour.h"

namespace pelta {

inline constexpr Colour kTimeChartBarColour{255, 0, 0};       // "red"
inline constexpr Colour kTimeChartSelectedColour{0, 255, 0};  // "lime"
inline constexpr Colour kTimeChartOverColour{255, 165, 0};    // "orange"

// What the time chart shows: one bar per time window of the firing sequence, built
// by the core and drawn by whatever chart the outside world has. Bar k holds the
// holes firing from barStarts[k] for windowMilliseconds. The hover text of a bar is
// asked for when the pointer is over it: a window may hold thousands of holes.
struct TimeChartModel {
  int windowMilliseconds = 8;
  std::vector<double> barStarts;   // milliseconds, one per bar, rising
  std::vector<int> counts;         // holes firing in each window
  std::vector<Colour> barColours;  // the normal colour, the selection colour, or over the limit
  // "Max holes per window": a horizontal line marks it, and bars of more holes that are
  // not selected are "orange"; 0 for none.
  std::int64_t holeLimit = 0;
  int widthPixels = 280;
  int heightPixels = 380;
  Colour textColour{0, 0, 0};  // titles, axes and grid, in the theme's text colour

  bool operator==(const TimeChartModel&) const = default;
};

}  // namespace pelta
