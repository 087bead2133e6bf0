#pragma once

#include <string>
#include <vector>

#include "model/colour.h"

namespace pelta {

// What the time chart shows: one bar per time window of the firing sequence, built
// by the core and drawn by whatever chart the outside world has. Bar k holds the
// holes firing from barStarts[k] for windowMilliseconds.
struct TimeChartModel {
  int windowMilliseconds = 8;
  std::vector<double> barStarts;        // milliseconds, one per bar, rising
  std::vector<int> counts;              // holes firing in each window
  std::vector<std::string> hoverTexts;  // each window's holes, shown under the pointer
  std::vector<Colour> barColours;       // the normal colour, or the selection colour
  int widthPixels = 280;
  int heightPixels = 380;

  bool operator==(const TimeChartModel&) const = default;
};

}  // namespace pelta
