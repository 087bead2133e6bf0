#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "view/canvas.h"
#include "view/theme.h"
#include "view/view_state.h"

namespace pelta {

// One row of a legend: its text and the colour of its square.
struct LegendRow {
  std::string_view text;
  Colour colour;
};

std::span<const LegendRow> slopeLegendRows();
std::span<const LegendRow> reliefLegendRows();

// The legends of the maps that are on, as one block drawn over the plan: a title and
// one row per colour band each, 14-pixel Arial in the theme's outline colour, rows 30
// pixels apart, a 20-pixel square right of the widest text. The slope legend stands
// above the relief legend, or beside it where the part of the plan that shows is too
// low for both. The block lies on a backing of the theme's background, so that it
// reads over holes and maps in either theme, and keeps clear of the captions along the
// top of the plan and of the hole count at its bottom left.
class MapLegends {
 public:
  // The corners of the part that shows, in the order they are preferred.
  static constexpr std::size_t kCorners = 4;  // top left, bottom left, top right, bottom right

  MapLegends(Canvas& canvas, bool slope, bool relief, const SurfaceRect& shown);

  bool empty() const { return legends_.empty(); }
  // The block in each corner of the part that shows.
  const std::array<SurfaceRect, kCorners>& places() const { return places_; }
  void draw(Canvas& canvas, const SurfaceRect& place, const ThemeColours& theme) const;

 private:
  struct Legend {
    std::string_view title;
    std::span<const LegendRow> rows;
    double textWidth = 0;
    double left = 0;  // within the block
    double top = 0;
  };
  std::vector<Legend> legends_;
  std::array<SurfaceRect, kCorners> places_{};
};

// Of several places, the first of those under which the fewest of `points` lie.
std::size_t leastCoveredPlace(std::span<const SurfaceRect> places,
                              std::span<const SurfacePoint> points);

}  // namespace pelta
