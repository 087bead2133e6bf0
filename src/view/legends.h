#pragma once

#include <span>
#include <string_view>

#include "view/canvas.h"

namespace pelta {

// One row of a legend: its text and the colour of its square.
struct LegendRow {
  std::string_view text;
  Colour colour;
};

std::span<const LegendRow> slopeLegendRows();
std::span<const LegendRow> reliefLegendRows();

// The legends at the left edge of the plan view, around its middle height: a title
// and one row per colour band, 14-pixel Arial in `textColour`, squares of 20 pixels
// (slope squares at x = 60, relief squares at x = 130, so the relief legend drawn
// over the slope legend still shows both sets of squares).
void drawLegend(Canvas& canvas, const Colour& textColour, double surfaceHeight);
void drawReliefLegend(Canvas& canvas, const Colour& textColour, double surfaceHeight);

}  // namespace pelta
