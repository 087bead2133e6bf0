/*
 * Lays out and draws a printed sheet of a blast design: page 0 is the plan, drawn by the full
 * render pass inside a framed part of the page and dressed with a coordinate grid, north arrow,
 * scale bar and legend or time-chart panels, and each later page holds rows of the hole table. The
 * constructor copies the scene, clears what is picked on screen, chooses the panels, fixes the
 * scale and the plan's view in sheet units, and works out table paging and the firing range.
 * `drawPage` paints paper, then the page body, then the border and the title block. The table is
 * measured lazily, on the first table page drawn, and its column widths and text size are kept for
 * the pages after it.
 */
#include "view/sheet.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "model/number_text.h"
#include "model/utf8_text.h"
#include "pelta_version.h"
#include "view/framed_canvas.h"
#include "view/legends.h"
#include "view/theme.h"

namespace pelta {

namespace {

// Ink is used for text and lines, paper for the ground and the masks, rule for the table's column
// lines, shade for every second table row, and bar for the time chart's bars.
constexpr Colour kInk{0, 0, 0};
constexpr Colour kPaper{255, 255, 255};
constexpr Colour kRule{140, 140, 140};
constexpr Colour kShade{240, 240, 240};
constexpr Colour kBar{70, 110, 160};
constexpr std::string_view kEllipsis = "\u2026";

// Lengths on paper in sheet units.
double u(double millimetres) { return millimetres * kSheetUnitsPerMillimetre; }
// Text sizes are whole sheet units, rounded from millimetres.
int textSize(double millimetres) { return static_cast<int>(std::lround(u(millimetres))); }

// Text sizes and line widths on paper, in millimetres.
constexpr double kTextSize = 2.5;
constexpr double kSmallTextSize = 2;
constexpr double kTitleSize = 5;
constexpr double kBorderWidth = 0.5;
constexpr double kFrameWidth = 0.25;
constexpr double kLineWidth = 0.18;
constexpr double kHairline = 0.1;
constexpr double kTickLength = 2;
constexpr double kCellPadding = 1.5;
constexpr double kWidestTextColumn = 40;
constexpr double kSmallestTableText = 1.5;

// Printed in the title block's last row, beside the page number.
std::string programText() { return std::string("Pelta 2D ") + kPeltaVersion; }

// Takes a rectangle in millimetres and converts each edge to sheet units.
void fillBox(Canvas& canvas, const SheetRect& rect, const Colour& colour) {
  canvas.fillRect(u(rect.x), u(rect.y), u(rect.width), u(rect.height), colour);
}

// The rectangle and the width are in millimetres; the outline is closed so the last corner joins
// cleanly.
void strokeBox(Canvas& canvas, const SheetRect& rect, double width, const Colour& colour = kInk) {
  Path path;
  path.moveTo(u(rect.x), u(rect.y))
      .lineTo(u(rect.right()), u(rect.y))
      .lineTo(u(rect.right()), u(rect.bottom()))
      .lineTo(u(rect.x), u(rect.bottom()))
      .close();
  canvas.strokePath(path, colour, u(width));
}

// Unlike the box helpers, the end points are already in sheet units; only the width is in
// millimetres.
void line(Canvas& canvas, double x1, double y1, double x2, double y2, double width,
          const Colour& colour = kInk) {
  Path path;
  path.moveTo(x1, y1).lineTo(x2, y2);
  canvas.strokePath(path, colour, u(width));
}

// A white box with a thin frame: the ground of the furniture.
void panelBox(Canvas& canvas, const SheetRect& rect) {
  fillBox(canvas, rect, kPaper);
  strokeBox(canvas, rect, kLineWidth);
}

// The text cut at its end, with an ellipsis, so that it takes at most `width` units.
std::string fitted(Canvas& canvas, std::string_view text, int size, double width) {
  // A text that already fits comes back whole, with no ellipsis.
  if (canvas.measureText(text, size) <= width) return std::string(text);
  // Cuts fall only between UTF-8 characters, so a multi-byte character is never split.
  std::vector<std::size_t> ends;  // byte offsets after each character
  for (std::size_t i = 0; i < text.size();) {
    i += readUtf8Character(text, i).length;
    ends.push_back(i);
  }
  // Binary search for the longest prefix that still fits with the ellipsis; this relies on longer
  // prefixes never measuring narrower. With 6 characters, low 0 and high 6 try a prefix of 3
  // first, then 5 or 1.
  std::size_t low = 0;  // characters that surely fit before the ellipsis
  std::size_t high = ends.size();
  while (low < high) {
    // Rounding up keeps `mid` at least 1 and makes each step shrink the range.
    const std::size_t mid = (low + high + 1) / 2;
    const std::string candidate =
        std::string(text.substr(0, ends[mid - 1])) + std::string(kEllipsis);
    if (canvas.measureText(candidate, size) <= width) {
      low = mid;
    } else {
      high = mid - 1;
    }
  }
  // When not even one character fits beside it, the ellipsis stands alone.
  if (low == 0) return std::string(kEllipsis);
  return std::string(text.substr(0, ends[low - 1])) + std::string(kEllipsis);
}

// Left-aligned text in a cell of `width` units from x, cut to fit.
void cellText(Canvas& canvas, double x, double baseline, std::string_view text, int size,
              double width) {
  canvas.fillText(x, baseline, fitted(canvas, text, size, width), size, kInk);
}

void centredText(Canvas& canvas, double centreX, double baseline, std::string_view text, int size) {
  canvas.fillText(centreX - canvas.measureText(text, size) / 2, baseline, text, size, kInk);
}

// Words on at most `lines` lines of `width` units; the last line cut when the text
// goes on.
std::vector<std::string> wrapped(Canvas& canvas, std::string_view text, int size, double width,
                                 std::size_t lines) {
  std::vector<std::string> result;
  std::string current;
  std::size_t i = 0;
  while (i < text.size()) {
    // Words are split at single spaces; runs of spaces give empty words, which are skipped.
    const std::size_t space = text.find(' ', i);
    const std::string_view word =
        text.substr(i, space == std::string_view::npos ? std::string_view::npos : space - i);
    i = space == std::string_view::npos ? text.size() : space + 1;
    if (word.empty()) continue;
    const std::string joined =
        current.empty() ? std::string(word) : current + " " + std::string(word);
    // The first word of a line is always taken, even when it is too wide by itself; `fitted` cuts
    // it below.
    if (current.empty() || canvas.measureText(joined, size) <= width) {
      current = joined;
      continue;
    }
    result.push_back(current);
    current = std::string(word);
    // The line just begun is the last one allowed, so the rest of the text is put on it whole and
    // cut with an ellipsis below. With `lines` 2, as the title block asks, this happens as soon as
    // the first line is full.
    if (result.size() + 1 == lines) {
      current += " " + std::string(text.substr(std::min(i, text.size())));
      break;
    }
  }
  if (!current.empty()) result.push_back(current);
  // Each line is cut to the width, which also trims the long last line.
  for (std::string& each : result) each = fitted(canvas, each, size, width);
  return result;
}

// A blast with no firing times shows "none" in the title block.
std::string millisecondsText(const std::optional<std::int64_t>& time) {
  if (!time) return "none";
  std::string text;
  appendIntegerText(text, *time);
  return text + " ms";
}

// The decimals a grid label needs at this interval.
int gridDecimals(double interval) {
  // Intervals of 1 or more need no decimals; below that, the decimals follow the power of ten: 0.5
  // gives 1, 0.1 gives 1, 0.01 gives 2. The small tolerance keeps an exact power of ten such as
  // 0.1 from rounding up to one decimal more.
  return interval >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(interval) - 1e-9));
}

}  // namespace

// Column order matches `holeTableRow`. The third field marks numeric columns, which are
// right-aligned and never capped in width.
const std::array<HoleTableColumn, kHoleTableColumns>& holeTableColumns() {
  static const std::array<HoleTableColumn, kHoleTableColumns> kColumns{{
      {"Blast", "", false},
      {"ID", "", false},
      {"X", "m", true},
      {"Y", "m", true},
      {"Z", "m", true},
      {"Length", "m", true},
      {"Angle", "\u00B0", true},
      {"Bearing", "\u00B0", true},
      {"Diameter", "mm", true},
      {"Type", "", false},
      {"Tied from", "", false},
      {"Delay", "ms", true},
      {"Time", "ms", true},
  }};
  return kColumns;
}

// One row of hole table texts in column order; the numbers are fixed to the decimals each column
// shows.
std::array<std::string, kHoleTableColumns> holeTableRow(const BlastHole& hole) {
  std::string tiedFrom;
  std::string delay;
  // A hole with no source gets empty tie and delay cells.
  if (!hole.fromHoleID.empty()) {
    const std::string_view source = hole.fromHoleID.view();
    const SplitHoleKey key = splitCombinedHoleID(source);
    // A source naming the hole itself marks the start of the tie chain; a source in the same blast
    // shows its bare ID, and one in another blast keeps the combined text.
    if (key.entityName == hole.entityName.view() && key.holeID == hole.holeID.view()) {
      tiedFrom = "start";
    } else if (key.entityName == hole.entityName.view()) {
      tiedFrom = std::string(key.holeID);
    } else {
      tiedFrom = std::string(source);
    }
    appendIntegerText(delay, hole.timingDelayMilliseconds);
  }
  // A hole with no firing time shows "null".
  std::string time = "null";
  if (hole.holeTime) {
    time.clear();
    appendIntegerText(time, *hole.holeTime);
  }
  return {hole.entityName.str(),
          hole.holeID.str(),
          fixedDecimals(hole.startXLocation, 3),
          fixedDecimals(hole.startYLocation, 3),
          fixedDecimals(hole.startZLocation, 3),
          fixedDecimals(hole.holeLengthCalculated, 2),
          fixedDecimals(hole.holeAngle, 1),
          fixedDecimals(hole.holeBearing, 1),
          fixedDecimals(hole.holeDiameter, 0),
          hole.holeType.str(),
          std::move(tiedFrom),
          std::move(delay),
          std::move(time)};
}

Sheet::Sheet(SheetSettings settings, const Scene& view, int contourInterval,
             std::optional<TimeChartBins> chart)
    : settings_(std::move(settings)),
      plan_(view),
      contourInterval_(contourInterval),
      chart_(std::move(chart)) {
  // Paper is white, and a sheet shows the design, not what is picked on screen.
  plan_.dark = false;
  // None of the on-screen picks, playback or selection captions reach the sheet, so the plan pass
  // draws only the design.
  plan_.selectedHole.reset();
  plan_.tieSourcePending = false;
  plan_.selectionCaption = SelectionCaption::None;
  plan_.selectedMultipleHoles = {};
  plan_.pickedDrawingVertex.reset();
  plan_.isPlaying = false;
  plan_.timingWindowHolesSelected = {};

  // Panels are added in the order slope, relief, contour, time chart, and `sheetLayout` places
  // them in that order.
  std::vector<SheetPanel> panels;
  if (view.display[DisplayOption::display8A]) panels.push_back(SheetPanel::SlopeLegend);
  if (view.display[DisplayOption::display8B]) panels.push_back(SheetPanel::ReliefLegend);
  if (view.display[DisplayOption::display8]) panels.push_back(SheetPanel::ContourLegend);
  if (settings_.timeChart) panels.push_back(SheetPanel::TimeChart);
  layout_ = sheetLayout(settings_.page, panels);

  const SheetRect& frame = layout_.plan;
  // An empty store, so a scene without drawings still gives a data box.
  static const DrawingStores kNoDrawings;
  const PlanBox box = dataBox(view.points, view.drawings ? *view.drawings : kNoDrawings);
  // A scale set in the settings wins; otherwise the holes and drawings are fitted into the plan
  // frame about the view's centroid.
  scale_ = settings_.scale.value_or(
      fitScale(box, view.view.centroidX, view.view.centroidY, frame.width, frame.height));
  // Sheet units per ground metre: at 1:500 one metre is 2 mm of paper, so the scale becomes u(2).
  plan_.view.currentScale = u(1000.0 / static_cast<double>(scale_));
  plan_.view.currentFontSize = kSheetLabelSize + 2;  // labels are drawn 2 units smaller
  // The plan pass draws into the frame alone, so its surface is the frame's size.
  plan_.view.surfaceWidth = u(frame.width);
  plan_.view.surfaceHeight = u(frame.height);

  // Without a hole table the paging fields keep their defaults.
  if (settings_.holeTable) {
    tableRowsPerPage_ = tableRowsPerPage(layout_);
    tablePages_ = tablePageCount(view.points.size(), tableRowsPerPage_);
  }
  // The earliest and latest firing times over the holes that have one; `value_or` seeds each with
  // the first time found.
  std::optional<std::int64_t> first;
  std::optional<std::int64_t> last;
  for (const BlastHole& hole : view.points) {
    if (!hole.holeTime) continue;
    first = std::min(first.value_or(*hole.holeTime), *hole.holeTime);
    last = std::max(last.value_or(*hole.holeTime), *hole.holeTime);
  }
  firstFiring_ = millisecondsText(first);
  lastFiring_ = millisecondsText(last);
}

// The order is fixed and `drawTitleBlock` reads by position: title, eight cell texts in pairs,
// notes, program, page number.
std::vector<std::string> Sheet::titleBlockTexts(std::size_t index) const {
  return {settings_.title,
          "Blast: " + settings_.blastName,
          "Scale 1:" + std::to_string(scale_),
          "Designed by: " + settings_.designer,
          "Page size: " + settings_.page.text(),
          "Date: " + settings_.date,
          "Holes: " + std::to_string(plan_.points.size()),
          "First firing: " + firstFiring_,
          "Last firing: " + lastFiring_,
          "Notes: " + settings_.notes,
          programText(),
          pageNumberText(index, pageCount())};
}

// Returns false only when the plan pass was cancelled; table pages are always drawn whole.
bool Sheet::drawPage(Canvas& canvas, std::size_t index) {
  canvas.fillRect(0, 0, u(settings_.page.width()), u(settings_.page.height()), kPaper);
  bool whole = true;
  if (index == 0) {
    whole = drawPlanPage(canvas);
  } else {
    drawTablePage(canvas, index - 1);
  }
  // The border and the title block come after the body so they cover anything drawn under them.
  strokeBox(canvas, layout_.border, kBorderWidth);
  drawTitleBlock(canvas, index);
  return whole;
}

bool Sheet::drawPlanPage(Canvas& canvas) {
  const SheetRect& frame = layout_.plan;
  // The framed canvas lives only inside this block, so it is gone before the masks below are drawn
  // on the page canvas.
  DrawResult drawn;
  {
    FramedCanvas plan(canvas, u(frame.x), u(frame.y), u(frame.width), u(frame.height));
    DrawOptions options;
    // The sheet draws its own hole count and legends, so the pass leaves the edge texts out.
    options.edgeTexts = false;
    drawn = drawData(plan, plan_, options);
  }
  // Paper over whatever a device that does not clip let through around the frame.
  const double width = settings_.page.width();
  const double height = settings_.page.height();
  // Four strips, above, below, left and right of the frame, cover anything the pass drew outside
  // it; the frame, grid and furniture are drawn over them afterwards.
  fillBox(canvas, {0, 0, width, frame.y}, kPaper);
  fillBox(canvas, {0, frame.bottom(), width, height - frame.bottom()}, kPaper);
  fillBox(canvas, {0, frame.y, frame.x, frame.height}, kPaper);
  fillBox(canvas, {frame.right(), frame.y, width - frame.right(), frame.height}, kPaper);
  strokeBox(canvas, frame, kFrameWidth);
  drawGrid(canvas);
  drawNorthArrow(canvas);
  drawScaleBar(canvas);
  for (const PanelPlace& place : layout_.panels) drawPanel(canvas, place);
  return !drawn.cancelled;
}

void Sheet::drawGrid(Canvas& canvas) {
  const SheetRect& frame = layout_.plan;
  const ViewState& view = plan_.view;
  // The grid interval follows the scale; the decimals are chosen so each label shows the
  // interval's precision.
  const double interval = gridInterval(scale_);
  const int decimals = gridDecimals(interval);
  const int size = textSize(kSmallTextSize);
  // The frame's corners in world coordinates; north is up, so the top left holds the smallest
  // easting and the largest northing.
  const PlanPoint topLeft = surfaceToWorld(view, 0, 0);
  const PlanPoint bottomRight = surfaceToWorld(view, view.surfaceWidth, view.surfaceHeight);
  const double left = u(frame.x);
  const double top = u(frame.y);
  const double right = u(frame.right());
  const double bottom = u(frame.bottom());
  const double tick = u(kTickLength);
  // A bound on the lines drawn, so a tiny interval or a vast extent cannot run the loop for long.
  constexpr double kMostLines = 2000;  // a frame holds a few dozen at 30 mm apart
  // Eastings along the top and bottom edges.
  const double firstX = std::ceil(topLeft.x / interval);
  const double lastX = std::floor(bottomRight.x / interval);
  for (double k = firstX; k <= lastX && k - firstX < kMostLines; ++k) {
    const double easting = k * interval;
    // Only the x of the converted point is used, so any northing does; the centroid's is at hand.
    const double x = left + worldToSurface(view, easting, view.centroidY).x;
    line(canvas, x, top, x, top + tick, kLineWidth);
    line(canvas, x, bottom - tick, x, bottom, kLineWidth);
    const std::string label = "E " + fixedDecimals(easting, decimals);
    const double half = canvas.measureText(label, size) / 2;
    // Ticks are always drawn, but a label that would stick out past the frame's sides is left off.
    if (x - half < left || x + half > right) continue;
    canvas.fillText(x - half, top - u(1.8), label, size, kInk);
    // Below the frame the baseline drops by about the text's height so the label sits under the
    // edge, not across it.
    canvas.fillText(x - half, bottom + u(1.8) + size * 0.75, label, size, kInk);
  }
  // Northings along the left and right edges, reading upwards.
  const double firstY = std::ceil(bottomRight.y / interval);
  const double lastY = std::floor(topLeft.y / interval);
  for (double k = firstY; k <= lastY && k - firstY < kMostLines; ++k) {
    const double northing = k * interval;
    const double y = top + worldToSurface(view, view.centroidX, northing).y;
    line(canvas, left, y, left + tick, y, kLineWidth);
    line(canvas, right - tick, y, right, y, kLineWidth);
    const std::string label = "N " + fixedDecimals(northing, decimals);
    const double half = canvas.measureText(label, size) / 2;
    // After rotation the label runs along y, so its half length is checked against the top and
    // bottom.
    if (y - half < top || y + half > bottom) continue;
    // Left and right labels are rotated a quarter turn against the clock so they read upwards; the
    // right one is pushed out by the text height.
    for (const double baselineX : {left - u(1.8), right + u(1.8) + size * 0.75}) {
      canvas.save();
      canvas.translate(baselineX, y);
      canvas.rotate(-std::numbers::pi / 2);
      canvas.fillText(-half, 0, label, size, kInk);
      canvas.restore();
    }
  }
}

void Sheet::drawNorthArrow(Canvas& canvas) {
  const SheetRect& rect = layout_.northArrow;
  panelBox(canvas, rect);
  // Offsets are in millimetres from the panel's top: the tip 14 mm down, the barbs at 40 mm and
  // the inner notch at 34 mm, 5 mm to each side.
  const double centre = u(rect.x + rect.width / 2);
  const double tip = u(rect.y + 14);
  const double base = u(rect.y + 40);
  const double notch = u(rect.y + 34);
  const double half = u(5);
  centredText(canvas, centre, u(rect.y + 11), "N", textSize(kTitleSize));
  Path shaded;
  // Only the left half is filled, giving a half-shaded arrow inside the full outline below.
  shaded.moveTo(centre, tip).lineTo(centre - half, base).lineTo(centre, notch).close();
  canvas.fillPath(shaded, kInk);
  Path outline;
  outline.moveTo(centre, tip)
      .lineTo(centre - half, base)
      .lineTo(centre, notch)
      .lineTo(centre + half, base)
      .close();
  canvas.strokePath(outline, kInk, u(kFrameWidth));
  centredText(canvas, centre, u(rect.bottom() - 4), "Grid north", textSize(kSmallTextSize));
}

void Sheet::drawScaleBar(Canvas& canvas) {
  const SheetRect& rect = layout_.scaleBar;
  // A scale bar panel with no room inside its gaps is not drawn.
  if (rect.width <= 2 * kFurnitureGap) return;
  panelBox(canvas, rect);
  const int size = textSize(kTextSize);
  // Room for the unit after the bar and half a label before it.
  const double left = rect.x + 5;
  const ScaleBar bar = scaleBarFor(scale_, rect.width - 14);
  const double segment = bar.paperLength / bar.segments;
  const double top = rect.y + 22;
  const double barHeight = 2.5;
  // Segments alternate ink and paper, each framed so the white ones show.
  for (int i = 0; i < bar.segments; ++i) {
    const SheetRect piece{left + i * segment, top, segment, barHeight};
    fillBox(canvas, piece, i % 2 == 0 ? kInk : kPaper);
    strokeBox(canvas, piece, kLineWidth);
  }
  // One label at each segment boundary, so a bar of 4 segments gets 5 labels from 0 to its ground
  // length.
  const double step = bar.length / bar.segments;
  const int decimals = gridDecimals(step);
  for (int i = 0; i <= bar.segments; ++i) {
    centredText(canvas, u(left + i * segment), u(top - 1.5), fixedDecimals(i * step, decimals),
                size);
  }
  canvas.fillText(u(left + bar.paperLength + 2), u(top + barHeight), "m", size, kInk);
}

void Sheet::drawPanel(Canvas& canvas, const PanelPlace& place) {
  const SheetRect& rect = place.rect;
  if (place.panel == SheetPanel::TimeChart) {
    drawTimeChart(canvas, rect);
    return;
  }
  panelBox(canvas, rect);
  const int size = textSize(kTextSize);
  const double x = rect.x + 3;
  if (place.panel == SheetPanel::ContourLegend) {
    canvas.fillText(u(x), u(rect.y + 5), "Legend Contours", size, kInk);
    // The plan's contour line, at its width on paper.
    Path sample;
    sample.moveTo(u(x), u(rect.y + 11)).lineTo(u(x + 10), u(rect.y + 11));
    // The width is given in sheet units, not millimetres.
    canvas.strokePath(sample, colours::kMagenta, 3);
    canvas.fillText(u(x + 13), u(rect.y + 12), "every " + std::to_string(contourInterval_) + " ms",
                    size, kInk);
    canvas.fillText(u(x), u(rect.y + 17), "from 0 ms", size, kInk);
    return;
  }
  const bool slope = place.panel == SheetPanel::SlopeLegend;
  const std::span<const LegendRow> rows = slope ? slopeLegendRows() : reliefLegendRows();
  canvas.fillText(u(x), u(rect.y + 5), slope ? "Legend Slope" : "Legend Relief", size, kInk);
  // Rows are at most 5 mm tall and shrink so all fit under the 9 mm heading: a 39 mm panel with 10
  // rows gets 3 mm rows.
  const double rowHeight = std::min(5.0, (rect.height - 9) / static_cast<double>(rows.size()));
  // The colour square is a little shorter than the row, leaving a gap between squares.
  const double square = rowHeight - 0.8;
  double rowTop = rect.y + 8;
  for (const LegendRow& row : rows) {
    fillBox(canvas, {x, rowTop, square, square}, row.colour);
    canvas.fillText(u(x + square + 2), u(rowTop + square * 0.85), row.text, size, kInk);
    rowTop += rowHeight;
  }
}

void Sheet::drawTimeChart(Canvas& canvas, const SheetRect& rect) {
  panelBox(canvas, rect);
  const int size = textSize(kTextSize);
  const int small = textSize(kSmallTextSize);
  // A chart with no bins shows a line of text instead of axes.
  if (!chart_ || chart_->counts.empty()) {
    canvas.fillText(u(rect.x + 3), u(rect.y + 5), "Time chart: no firing times", size, kInk);
    return;
  }
  const TimeChartBins& bins = *chart_;
  canvas.fillText(u(rect.x + 3), u(rect.y + 5),
                  "Holes fired per " + std::to_string(bins.windowMilliseconds) + " ms window", size,
                  kInk);
  const std::uint32_t most = *std::max_element(bins.counts.begin(), bins.counts.end());
  const std::string mostText = std::to_string(most);
  // The vertical axis sits just right of the widest count label, the largest count.
  const double axis = u(rect.x + 3) + canvas.measureText(mostText, small) + u(1.5);
  const double plotRight = u(rect.right() - 3);
  const double plotTop = u(rect.y + 9);
  const double plotBottom = u(rect.bottom() - 7);
  const double plotWidth = plotRight - axis;
  // No plot is drawn with no room or with all counts zero, which also keeps the bar heights from
  // dividing by zero.
  if (!(plotWidth > 0) || most == 0) return;
  // Windows that share a tenth of a millimetre are drawn as one bar of the most holes.
  const std::size_t count = bins.counts.size();
  // At most one bar per sheet unit of width: 3000 windows over 1200 units gives 3 windows a bar,
  // each 1.2 units wide.
  const std::size_t perBar =
      std::max<std::size_t>(1, static_cast<std::size_t>(std::ceil(count / plotWidth)));
  const double barWidth = plotWidth * static_cast<double>(perBar) / static_cast<double>(count);
  Path bars;
  for (std::size_t first = 0; first < count; first += perBar) {
    const std::size_t end = std::min(count, first + perBar);
    const std::uint32_t holes =
        *std::max_element(bins.counts.begin() + static_cast<std::ptrdiff_t>(first),
                          bins.counts.begin() + static_cast<std::ptrdiff_t>(end));
    // Empty groups draw nothing, leaving gaps along the time axis.
    if (holes == 0) continue;
    const double x = axis + plotWidth * static_cast<double>(first) / static_cast<double>(count);
    // Bar heights are in proportion to the largest count, which reaches the plot's top.
    const double top = plotBottom - (plotBottom - plotTop) * holes / most;
    bars.moveTo(x, top)
        .lineTo(x + barWidth, top)
        .lineTo(x + barWidth, plotBottom)
        .lineTo(x, plotBottom)
        .close();
  }
  // All bars are one path, filled once.
  canvas.fillPath(bars, kBar);
  line(canvas, axis, plotTop, axis, plotBottom, kLineWidth);
  line(canvas, axis, plotBottom, plotRight, plotBottom, kLineWidth);
  canvas.fillText(u(rect.x + 3), plotTop + small * 0.7, mostText, small, kInk);
  canvas.fillText(u(rect.x + 3), plotBottom, "0", small, kInk);
  // The axis ends at the close of the last window: 40 windows of 25 ms end at 1000 ms.
  const std::string end =
      std::to_string(static_cast<std::int64_t>(count) * bins.windowMilliseconds) + " ms";
  canvas.fillText(axis, plotBottom + u(3.5), "0 ms", small, kInk);
  // The end label is right-aligned to the plot's right edge.
  canvas.fillText(plotRight - canvas.measureText(end, small), plotBottom + u(3.5), end, small,
                  kInk);
}

void Sheet::drawTitleBlock(Canvas& canvas, std::size_t index) {
  const SheetRect& rect = layout_.titleBlock;
  fillBox(canvas, rect, kPaper);
  strokeBox(canvas, rect, kFrameWidth);
  const std::vector<std::string> texts = titleBlockTexts(index);
  const int size = textSize(kTextSize);
  // Heights in millimetres: a 10 mm title, four 6 mm rows of two cells, 10 mm of notes, and a last
  // row of cells.
  const double pad = 1.5;
  const double half = rect.width / 2;
  const double titleHeight = 10;
  const double rowHeight = 6;
  const double notesHeight = 10;
  // The title across the top, four rows of two cells, the notes, and the program with
  // the page number.
  canvas.fillText(u(rect.x + pad), u(rect.y + 7),
                  fitted(canvas, texts[0], textSize(kTitleSize), u(rect.width - 2 * pad)),
                  textSize(kTitleSize), kInk);
  double top = rect.y + titleHeight;
  const auto rule = [&](double y) {
    line(canvas, u(rect.x), u(y), u(rect.right()), u(y), kHairline);
  };
  // Draws a rule above the row and a divider at the half width, and puts both texts cut to their
  // half.
  const auto cells = [&](double y, const std::string& leftText, const std::string& rightText) {
    rule(y);
    line(canvas, u(rect.x + half), u(y), u(rect.x + half), u(y + rowHeight), kHairline);
    // The baseline goes a third of the text size below the row's middle so the text looks centred.
    const double baseline = u(y + rowHeight / 2) + size * 0.35;
    cellText(canvas, u(rect.x + pad), baseline, leftText, size, u(half - 2 * pad));
    cellText(canvas, u(rect.x + half + pad), baseline, rightText, size, u(half - 2 * pad));
  };
  // Texts 1 to 8 fill the four rows in pairs, left then right.
  for (std::size_t row = 0; row < 4; ++row) {
    cells(top, texts[1 + 2 * row], texts[2 + 2 * row]);
    top += rowHeight;
  }
  rule(top);
  const std::vector<std::string> notes =
      wrapped(canvas, texts[9], size, u(rect.width - 2 * pad), 2);
  for (std::size_t i = 0; i < notes.size(); ++i) {
    canvas.fillText(u(rect.x + pad), u(top + 4 + 4 * static_cast<double>(i)), notes[i], size, kInk);
  }
  top += notesHeight;
  // The program and the page number share the last row.
  cells(top, texts[10], texts[11]);
}

void Sheet::measureTable(Canvas& canvas) {
  const auto& columns = holeTableColumns();
  // Only the longest text of each column, by byte count, is measured, instead of every row.
  std::array<std::string, kHoleTableColumns> longest;
  for (const BlastHole& hole : plan_.points) {
    std::array<std::string, kHoleTableColumns> row = holeTableRow(hole);
    for (std::size_t c = 0; c < kHoleTableColumns; ++c) {
      if (row[c].size() > longest[c].size()) longest[c] = std::move(row[c]);
    }
  }
  int size = textSize(kTextSize);
  double total = 0;
  for (std::size_t c = 0; c < kHoleTableColumns; ++c) {
    double width =
        std::max({canvas.measureText(columns[c].name, size),
                  canvas.measureText(columns[c].unit, size), canvas.measureText(longest[c], size)});
    // Text columns are capped at 40 mm and are cut when drawn; numeric columns are never capped.
    if (!columns[c].number) width = std::min(width, u(kWidestTextColumn));
    // Each width gets its padding on both sides.
    columnWidths_[c] = width + u(2 * kCellPadding);
    total += columnWidths_[c];
  }
  // A table wider than the page is set smaller, down to a size still legible; the
  // text cells are cut beyond that.
  const double room = u(layout_.table.width);
  // Widths and size shrink by the same ratio: a table 20 % too wide gets about five sixths of the
  // size, floored. The smallest legible size stops the shrinking, and then the table can still
  // overrun the page and is clipped when drawn.
  if (total > room) {
    const int smaller =
        std::max(textSize(kSmallestTableText), static_cast<int>(std::floor(size * room / total)));
    const double shrink = static_cast<double>(smaller) / size;
    for (double& width : columnWidths_) width *= shrink;
    size = smaller;
  }
  tableTextSize_ = size;
}

void Sheet::drawTablePage(Canvas& canvas, std::size_t tablePage) {
  // A text size of 0 means the table has not been measured yet; the first table page drawn
  // measures it once for all.
  if (tableTextSize_ == 0) measureTable(canvas);
  const auto& columns = holeTableColumns();
  const SheetRect& table = layout_.table;
  const int size = tableTextSize_;
  // This page's rows: page 2 with 40 rows a page shows holes 80 to 119, fewer on the last page.
  const std::size_t first = tablePage * tableRowsPerPage_;
  const std::size_t end = std::min(plan_.points.size(), first + tableRowsPerPage_);
  const double pad = u(kCellPadding);
  canvas.save();
  // Anything overrunning the table's area is clipped; the clip is removed by `restore` at the end.
  canvas.clipRect(u(table.x), u(table.y), u(table.width), u(table.height));
  double tableWidth = 0;
  for (const double width : columnWidths_) tableWidth += width;
  // Shading and the outer box stop at the table's area even when the columns overrun it.
  tableWidth = std::min(tableWidth, u(table.width));
  const double left = u(table.x);
  const double top = u(table.y);
  const double header = u(kTableHeaderHeight);
  const double row = u(kTableRowHeight);
  const auto cell = [&](double x, std::size_t c, double baseline, std::string_view text) {
    const double room = columnWidths_[c] - 2 * pad;
    // Numbers are right-aligned against the padding and never cut; texts are left-aligned and cut
    // with an ellipsis.
    if (columns[c].number) {
      canvas.fillText(x + columnWidths_[c] - pad - canvas.measureText(text, size), baseline, text,
                      size, kInk);
    } else {
      cellText(canvas, x + pad, baseline, text, size, room);
    }
  };
  double x = left;
  for (std::size_t c = 0; c < kHoleTableColumns; ++c) {
    // Each header has the name on its first line and the unit on its second.
    cell(x, c, top + u(3.8), columns[c].name);
    cell(x, c, top + u(7.6), columns[c].unit);
    x += columnWidths_[c];
  }
  for (std::size_t i = first; i < end; ++i) {
    const double rowTop = top + header + static_cast<double>(i - first) * row;
    // Every second row of a page is shaded, counted from its first row.
    if ((i - first) % 2 == 1) canvas.fillRect(left, rowTop, tableWidth, row, kShade);
    const std::array<std::string, kHoleTableColumns> texts = holeTableRow(plan_.points[i]);
    x = left;
    for (std::size_t c = 0; c < kHoleTableColumns; ++c) {
      cell(x, c, rowTop + row - u(1.1), texts[c]);
      x += columnWidths_[c];
    }
  }
  // The rules and box end at the last row drawn, so a short last page gets a short frame.
  const double bottom = top + header + static_cast<double>(end - first) * row;
  line(canvas, left, top + header, left + tableWidth, top + header, kFrameWidth);
  x = left;
  // Grey hairlines only between columns; the outer box draws the sides.
  for (std::size_t c = 0; c + 1 < kHoleTableColumns; ++c) {
    x += columnWidths_[c];
    line(canvas, x, top, x, bottom, kHairline, kRule);
  }
  Path box;
  box.moveTo(left, top).lineTo(left + tableWidth, top).lineTo(left + tableWidth, bottom);
  box.lineTo(left, bottom).close();
  canvas.strokePath(box, kInk, u(kLineWidth));
  canvas.restore();
}

}  // namespace pelta
