/*
 * Works out the paper geometry of a plan sheet: page sizes, the scale that fits a plan, round
 * lengths for grid and scale bar, and where each piece of furniture, panel, plan frame and hole
 * table sits. All lengths on paper are in millimetres and ground lengths in metres, joined by the
 * scale 1:N (1000 / N mm per metre). sheetLayout builds the title-block strip along the border's
 * bottom first, stacks panels beside and above it, and gives the plan whatever height remains.
 * tableRowsPerPage and tablePageCount then split the hole table over pages of that layout.
 */
#include "view/sheet_layout.h"

#include <algorithm>
#include <cmath>

#include "model/utf8_text.h"

namespace pelta {

namespace {

constexpr PaperInfo kPapers[] = {
    {PaperSize::A4, "A4", 210, 297},
    {PaperSize::A3, "A3", 297, 420},
    {PaperSize::A2, "A2", 420, 594},
    {PaperSize::A1, "A1", 594, 841},
    {PaperSize::A0, "A0", 841, 1189},
    {PaperSize::Letter, "Letter", 215.9, 279.4},
    {PaperSize::Tabloid, "Tabloid", 279.4, 431.8},
};

// The next scale past 1:N in the steps of 1, 2, 2.5 and 5 times a power of ten.
ScaleNumber nextRoundScale(ScaleNumber scale) {
  // Grows to the largest power of ten not above the scale; for 1:2500 it stops at 1000, and the
  // steps 2000, 2500, 5000 give 5000, the first strictly past it.
  ScaleNumber power = 1;
  while (power * 10 <= scale) power *= 10;
  for (const ScaleNumber step : {2 * power, 5 * power / 2, 5 * power, 10 * power}) {
    if (step > scale) return step;
  }
  return 10 * power;
}

// 1, 2 or 5 times 10^k, for the k of `value`'s leading digit.
double roundStep(double value, int step) {
  constexpr double kMantissas[] = {1, 2, 5, 10};
  // The value must be positive for the logarithm; 0.37 gives a power of 0.1, so steps 0 to 3 give
  // 0.1, 0.2, 0.5 and 1.
  const double power = std::pow(10.0, std::floor(std::log10(value)));
  return kMantissas[step] * power;
}

}  // namespace

std::span<const PaperInfo> paperSizes() { return kPapers; }

const PaperInfo& paperInfo(PaperSize size) {
  for (const PaperInfo& paper : kPapers) {
    if (paper.size == size) return paper;
  }
  // A size not in the table falls back to the first entry, A4.
  return kPapers[0];
}

std::optional<PaperSize> paperSizeFromName(std::string_view name) {
  for (const PaperInfo& paper : kPapers) {
    // Names match regardless of ASCII case, so "a3" and "LETTER" are found; an unknown name gives
    // nothing.
    if (equalIgnoringAsciiCase(paper.name, name)) return paper.size;
  }
  return std::nullopt;
}

double SheetPage::width() const {
  const PaperInfo& info = paperInfo(paper);
  return landscape ? info.longSide : info.shortSide;
}

double SheetPage::height() const {
  const PaperInfo& info = paperInfo(paper);
  return landscape ? info.shortSide : info.longSide;
}

std::string SheetPage::text() const {
  return std::string(paperInfo(paper).name) + (landscape ? " landscape" : " portrait");
}

ScaleNumber fitScale(const PlanBox& box, double centreX, double centreY, double frameWidth,
                     double frameHeight) {
  if (box.empty()) return kStandardScales.front();
  // Metres either side of the centre, and millimetres of room either side of the
  // frame's middle.
  const double halfX = std::max(centreX - box.minX, box.maxX - centreX);
  // The plan is centred on the given centre, not on the box, so the farther edge on each axis sets
  // the room needed.
  const double halfY = std::max(centreY - box.minY, box.maxY - centreY);
  // The margin is taken off both sides of the frame, leaving half of the shrunken width either
  // side of the middle.
  const double roomX = frameWidth / 2 * (1 - 2 * kFitMargin);
  const double roomY = frameHeight / 2 * (1 - 2 * kFitMargin);
  const auto fits = [&](ScaleNumber scale) {
    // For example, 100 m either side at 1:1000 needs 100 mm; with 90 mm of room that fails, and
    // 1:2000 needs 50 mm and fits.
    const double millimetresPerMetre = 1000.0 / static_cast<double>(scale);
    return halfX * millimetresPerMetre <= roomX && halfY * millimetresPerMetre <= roomY;
  };
  for (const ScaleNumber scale : kStandardScales) {
    if (fits(scale)) return scale;
  }
  // Past the standard scales, the search goes on through round scales until it reaches the cap,
  // which is returned even if the plan still does not fit.
  for (ScaleNumber scale = nextRoundScale(kStandardScales.back()); scale < kMostScaleNumber;
       scale = nextRoundScale(scale)) {
    if (fits(scale)) return scale;
  }
  return kMostScaleNumber;
}

// The smallest of 1, 2, 5 or 10 times the leading power of ten not below the value: 3.2 gives 5,
// 12 gives 20.
double roundLengthAtLeast(double value) {
  for (int step = 0; step < 4; ++step) {
    const double length = roundStep(value, step);
    // Powers of ten are not exact in binary: a hair below counts as reached.
    if (length >= value * (1 - 1e-12)) return length;
  }
  return roundStep(value, 3);
}

// The largest such length not above the value, trying from 10 down: 7.3 gives 5, 120 gives 100.
double roundLengthAtMost(double value) {
  for (int step = 3; step >= 0; --step) {
    const double length = roundStep(value, step);
    if (length <= value * (1 + 1e-12)) return length;
  }
  return roundStep(value, 0);
}

double gridInterval(ScaleNumber scale) {
  // The paper spacing is turned into metres and rounded up, so grid lines never come closer on
  // paper than the spacing; 40 mm at 1:2500 is 100 m, already round.
  return roundLengthAtLeast(kGridSpacing * static_cast<double>(scale) / 1000);
}

ScaleBar scaleBarFor(ScaleNumber scale, double mostPaperLength) {
  const double metresPerMillimetre = static_cast<double>(scale) / 1000;
  ScaleBar bar;
  // At 1:2000 with 60 mm of paper, 120 m is rounded down to 100 m, drawn as 50 mm.
  bar.length = roundLengthAtMost(mostPaperLength * metresPerMillimetre);
  bar.paperLength = bar.length / metresPerMillimetre;
  // 1 and 5 split into fifths, 2 into quarters: segments of round lengths.
  const double leading = bar.length / std::pow(10.0, std::floor(std::log10(bar.length) + 1e-12));
  bar.segments = std::lround(leading) == 2 ? 4 : 5;
  return bar;
}

double panelWidth(SheetPanel panel) {
  switch (panel) {
    case SheetPanel::SlopeLegend:
      return 30;
    case SheetPanel::ReliefLegend:
    case SheetPanel::ContourLegend:
      return 40;
    case SheetPanel::TimeChart:
      return kTimeChartWidth;
  }
  // Only reached for a value outside the enum's cases.
  return 0;
}

double panelHeight(SheetPanel panel) {
  return panel == SheetPanel::ContourLegend ? 20 : kStripHeight;
}

SheetLayout sheetLayout(const SheetPage& page, std::span<const SheetPanel> panels) {
  SheetLayout layout;
  layout.page = page;
  layout.border = {kPageMargin, kPageMargin, page.width() - 2 * kPageMargin,
                   page.height() - 2 * kPageMargin};
  const SheetRect& border = layout.border;
  // On paper narrower than the title block, the block takes the border's whole width.
  const double titleWidth = std::min(kTitleBlockWidth, border.width);
  double rowTop = border.bottom() - kStripHeight;
  layout.titleBlock = {border.right() - titleWidth, rowTop, titleWidth, kStripHeight};
  layout.northArrow = {border.x + kFurnitureGap, rowTop, kNorthArrowWidth, kStripHeight};
  const double barLeft = layout.northArrow.right() + kFurnitureGap;
  // The scale bar's width is clamped to the room before the title block and never goes negative.
  layout.scaleBar = {
      barLeft, rowTop,
      std::max(0.0, std::min(kScaleBarWidth, layout.titleBlock.x - kFurnitureGap - barLeft)),
      kStripHeight};

  // Panels go left to right beside the scale bar, then in rows of their own above,
  // each row as high as its highest panel; a panel stands on the bottom of its row.
  double left = layout.scaleBar.right() + kFurnitureGap;
  double right = layout.titleBlock.x - kFurnitureGap;
  std::vector<std::size_t> rowOf;
  std::vector<double> rowHeights{kStripHeight};
  for (const SheetPanel panel : panels) {
    double width = panelWidth(panel);
    const bool stretches = panel == SheetPanel::TimeChart;
    const double least = stretches ? kTimeChartLeastWidth : width;
    // A panel that does not fit the room left opens a new row spanning the border's full width,
    // inset by the gap.
    if (right - left < least) {
      rowHeights.push_back(0);
      left = border.x + kFurnitureGap;
      right = border.right() - kFurnitureGap;
    }
    // The time chart shrinks to the room left but never below its least width.
    if (stretches) width = std::max(least, std::min(width, right - left));
    rowOf.push_back(rowHeights.size() - 1);
    // The first row starts at the strip height, so the furniture beside its panels keeps its room.
    rowHeights.back() = std::max(rowHeights.back(), panelHeight(panel));
    layout.panels.push_back({panel, {left, 0, width, panelHeight(panel)}});
    left += width + kFurnitureGap;
  }
  std::vector<double> rowBottoms{border.bottom()};
  for (std::size_t row = 1; row < rowHeights.size(); ++row) {
    // Each row's bottom sits one gap above the top of the row below it.
    rowBottoms.push_back(rowBottoms.back() - rowHeights[row - 1] - kFurnitureGap);
  }
  for (std::size_t i = 0; i < layout.panels.size(); ++i) {
    SheetRect& rect = layout.panels[i].rect;
    rect.y = rowBottoms[rowOf[i]] - rect.height;
  }
  // The top of the highest row is where the plan's space ends; with no panels it is the top of the
  // strip.
  rowTop = rowBottoms.back() - rowHeights.back();

  const double planTop = border.y + kGridLabelBand;
  layout.plan = {border.x + kGridLabelBand, planTop, border.width - 2 * kGridLabelBand,
                 std::max(0.0, rowTop - kGridLabelBand - planTop)};
  const double tableTop = border.y + kFurnitureGap;
  // Table pages have no panels, so the table uses the border from the top down to the title block.
  layout.table = {border.x + kFurnitureGap, tableTop, border.width - 2 * kFurnitureGap,
                  std::max(0.0, layout.titleBlock.y - kFurnitureGap - tableTop)};
  return layout;
}

std::size_t tableRowsPerPage(const SheetLayout& layout) {
  const double rows = std::floor((layout.table.height - kTableHeaderHeight) / kTableRowHeight);
  // A page too short for even one row still gets one, so the page count below never divides by
  // zero.
  return rows >= 1 ? static_cast<std::size_t>(rows) : 1;
}

std::size_t tablePageCount(std::size_t rows, std::size_t rowsPerPage) {
  // Rounds up: 85 rows at 40 per page need 3 pages; no rows need none.
  return rowsPerPage == 0 ? 0 : (rows + rowsPerPage - 1) / rowsPerPage;
}

std::string pageNumberText(std::size_t index, std::size_t count) {
  // Page numbers are shown from 1, so index 0 of 3 reads "Page 1 of 3".
  return "Page " + std::to_string(index + 1) + " of " + std::to_string(count);
}

}  // namespace pelta
