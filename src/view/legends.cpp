/*
 * Lays out and draws the slope and relief legends as one block. The constructor measures each
 * legend's text and chooses between stacking the legends or placing them side by side. It then
 * sets each legend's offset within the block and works out the block's rectangle in each of the
 * four corners of the shown area. draw paints the block at whichever rectangle the caller passes,
 * here the corner leastCoveredPlace picks from the drawn hole collars.
 */
#include "view/legends.h"

#include <algorithm>

#include "view/plan_marks.h"

namespace pelta {

namespace {

constexpr int kLegendPixelSize = 14;
constexpr double kRowPitch = 30;
constexpr double kSquare = 20;
constexpr double kTitleBaseline = 15;  // below a legend's top; its squares start a row lower
constexpr double kTextToSquare = 10;
constexpr double kPadding = 8;       // inside the backing
constexpr double kBetween = 16;      // between two legends
constexpr double kEdgeClear = 8;     // from the sides of the part that shows
constexpr double kTopClear = 28;     // the captions of a selection and of the playback
constexpr double kBottomClear = 42;  // the hole count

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

// A legend's height is one pitch per row plus a square, which covers the title line. For example,
// the 8 slope rows give 30·8 + 20 = 260 and the 11 relief rows give 350.
double legendHeight(std::size_t rows) { return kRowPitch * static_cast<double>(rows) + kSquare; }

}  // namespace

std::span<const LegendRow> slopeLegendRows() { return kSlopeRows; }
std::span<const LegendRow> reliefLegendRows() { return kReliefRows; }

MapLegends::MapLegends(Canvas& canvas, bool slope, bool relief, const SurfaceRect& shown) {
  // The lambda keeps the widest of the title and row texts as textWidth, so every square sits
  // right of all its legend's text.
  const auto add = [&](std::string_view title, std::span<const LegendRow> rows) {
    Legend legend{title, rows};
    legend.textWidth = canvas.measureText(title, kLegendPixelSize);
    for (const LegendRow& row : rows) {
      legend.textWidth = std::max(legend.textWidth, canvas.measureText(row.text, kLegendPixelSize));
    }
    legends_.push_back(legend);
  };
  if (slope) add("Legend Slope", kSlopeRows);
  if (relief) add("Legend Relief", kReliefRows);
  if (legends_.empty()) return;

  const double left = shown.left + kEdgeClear;
  const double right = shown.right() - kEdgeClear;
  const double top = shown.top + kTopClear;
  const double bottom = shown.bottom() - kBottomClear;
  // The total starts at minus one gap, so adding a gap after each legend leaves gaps only between
  // legends. With both legends on, that gives 260 + 16 + 350 = 626.
  double stackedHeight = -kBetween;
  for (const Legend& legend : legends_)
    stackedHeight += legendHeight(legend.rows.size()) + kBetween;
  // The legends stack only if the stack and its padding fit between the clearances. For both
  // legends, 626 + 16 = 642 pixels needs a shown area at least 642 + 28 + 42 = 712 pixels tall.
  const bool stacked = stackedHeight + 2 * kPadding <= bottom - top;
  if (stacked) {
    // One column of squares down the block.
    double widest = 0;
    for (const Legend& legend : legends_) widest = std::max(widest, legend.textWidth);
    // Stacked legends share the widest text width, so their squares form one column.
    for (Legend& legend : legends_) legend.textWidth = widest;
  }
  double width = 0;
  double height = 0;
  for (Legend& legend : legends_) {
    const double w = legend.textWidth + kTextToSquare + kSquare;
    const double h = legendHeight(legend.rows.size());
    if (stacked) {
      legend.left = kPadding;
      // The first legend starts at the padding and each later one starts a gap below the one
      // before. height holds the lowest legend bottom so far, measured from the padding.
      legend.top = kPadding + (height > 0 ? height + kBetween : 0);
      width = std::max(width, w);
      height = legend.top - kPadding + h;
    } else {
      // Side by side, each legend starts a gap to the right of the width laid out so far.
      legend.left = kPadding + (width > 0 ? width + kBetween : 0);
      legend.top = kPadding;
      width = legend.left - kPadding + w;
      height = std::max(height, h);
    }
  }
  width += 2 * kPadding;
  height += 2 * kPadding;
  // Where the part is smaller than the block, the block keeps to its top left.
  const double lowest = std::max(top, bottom - height);
  const double rightmost = std::max(left, right - width);
  // The order of the places matches kCorners: top left, bottom left, top right, bottom right.
  places_ = {SurfaceRect{left, top, width, height}, SurfaceRect{left, lowest, width, height},
             SurfaceRect{rightmost, top, width, height},
             SurfaceRect{rightmost, lowest, width, height}};
}

void MapLegends::draw(Canvas& canvas, const SurfaceRect& place, const ThemeColours& theme) const {
  if (legends_.empty()) return;
  drawBacking(canvas, place, theme);
  const Colour outline = backingOutline(theme);
  for (const Legend& legend : legends_) {
    const double x = place.left + legend.left;
    const double squareX = x + legend.textWidth + kTextToSquare;
    // Each row moves the baseline down one pitch before drawing, so the first row sits one pitch
    // below the title.
    double baseline = place.top + legend.top + kTitleBaseline;
    canvas.fillText(x, baseline, legend.title, kLegendPixelSize, theme.strokeColour);
    for (const LegendRow& row : legend.rows) {
      baseline += kRowPitch;
      canvas.fillText(x, baseline, row.text, kLegendPixelSize, theme.strokeColour);
      // The square's top is 15 pixels above the text baseline, so the 20-pixel square runs from 15
      // above it to 5 below it.
      canvas.fillRect(squareX, baseline - 15, kSquare, kSquare, row.colour);
      // The darkest squares would vanish into a dark backing.
      strokeRectangle(canvas, {squareX, baseline - 15, kSquare, kSquare}, outline);
    }
  }
}

std::size_t leastCoveredPlace(std::span<const SurfaceRect> places,
                              std::span<const SurfacePoint> points) {
  // Edges count as inside, and a point may be counted for several overlapping places.
  std::vector<std::size_t> covered(places.size(), 0);
  for (const SurfacePoint& p : points) {
    for (std::size_t i = 0; i < places.size(); ++i) {
      const SurfaceRect& r = places[i];
      if (p.x >= r.left && p.x <= r.right() && p.y >= r.top && p.y <= r.bottom()) ++covered[i];
    }
  }
  // min_element returns the first of equal counts, so earlier places win ties. With no places, the
  // result is 0.
  return static_cast<std::size_t>(std::min_element(covered.begin(), covered.end()) -
                                  covered.begin());
}

}  // namespace pelta
