#include "view/legends.h"

namespace pelta {

namespace {

constexpr int kLegendPixelSize = 14;

constexpr LegendRow kSlopeRows[] = {
    {"0°-5°", {51, 139, 255}}, {"5°-7°", {0, 102, 204}},   {"7°-9°", {0, 204, 204}},
    {"9°-12°", {102, 204, 0}}, {"12°-15°", {204, 204, 0}}, {"15°-17°", {255, 128, 0}},
    {"17°-20°", {255, 0, 0}},  {"20°+", {153, 0, 76}},
};

constexpr LegendRow kReliefRows[] = {
    {"0ms/m - 4ms/m", {75, 20, 20}},     {"4ms/m - 7ms/m", {255, 40, 40}},
    {"7ms/m - 10ms/m", {255, 120, 50}},  {"10ms/m - 13ms/m", {255, 255, 50}},
    {"13ms/m - 16ms/m", {50, 255, 70}},  {"16ms/m - 19ms/m", {50, 255, 200}},
    {"19ms/m - 22ms/m", {50, 230, 255}}, {"22ms/m - 25ms/m", {50, 180, 255}},
    {"25ms/m - 30ms/m", {50, 100, 255}}, {"30ms/m - 40ms/m", {50, 0, 255}},
    {"40ms/m above", {75, 0, 150}},
};

// Title at H/2 - 70; row i's text 30 pixels apart from H/2 - 40, its square's top 15
// pixels above the text's baseline.
void drawRows(Canvas& canvas, const Colour& textColour, double surfaceHeight,
              std::string_view title, std::span<const LegendRow> rows, double squareX) {
  const double middle = surfaceHeight / 2;
  canvas.fillText(10, middle - 70, title, kLegendPixelSize, textColour);
  double baseline = middle - 40;
  for (const LegendRow& row : rows) {
    canvas.fillText(10, baseline, row.text, kLegendPixelSize, textColour);
    canvas.fillRect(squareX, baseline - 15, 20, 20, row.colour);
    baseline += 30;
  }
}

}  // namespace

std::span<const LegendRow> slopeLegendRows() { return kSlopeRows; }
std::span<const LegendRow> reliefLegendRows() { return kReliefRows; }

void drawLegend(Canvas& canvas, const Colour& textColour, double surfaceHeight) {
  drawRows(canvas, textColour, surfaceHeight, "Legend Slope", kSlopeRows, 60);
}

void drawReliefLegend(Canvas& canvas, const Colour& textColour, double surfaceHeight) {
  drawRows(canvas, textColour, surfaceHeight, "Legend Relief", kReliefRows, 130);
}

}  // namespace pelta
