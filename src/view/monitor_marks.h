#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "analysis/surface_types.h"
#include "view/canvas.h"
#include "view/theme.h"
#include "view/view_state.h"

namespace pelta {

// A monitoring point as the plan shows it: a small triangle at its place with its name
// and, when the timing check predicts one, its PPV beside it; all in red when the PPV
// is over its limit.
struct MonitorMark {
  PlanPoint at;
  std::string_view name;
  std::optional<double> ppv;  // mm/s
  bool over = false;
};

inline constexpr double kMonitorMarkSize = 14;  // pixels: the triangle's side, at any zoom

// The ground colour of a monitoring point's triangle within its limit.
inline constexpr Colour kMonitorMarkFill{0, 85, 255};

// Draws the marks over what the surface shows. A design has a few monitoring points,
// so none is left out for lying off the surface: the canvas clips them.
void drawMonitorMarks(Canvas& canvas, std::span<const MonitorMark> marks, const ViewState& view,
                      const ThemeColours& theme);

}  // namespace pelta
