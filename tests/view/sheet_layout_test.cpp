/*
 * Checks the sheet geometry helpers: paper sizes looked up by name, the scale chosen to fit a
 * design, round grid and scale-bar lengths, where the furniture and panels go on a page, and how a
 * hole table is split across pages. Lengths on the page are in millimetres and ground lengths in
 * metres, so a scale 1:N turns N mm of ground into 1 mm of paper. The layout tests go through
 * every paper size in both orientations, so any size added to paperSizes() is checked as well.
 */
#include "view/sheet_layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace pelta {
namespace {

TEST(SheetLayout, PaperSizesByNameInAnyCaseAndTurnedForLandscape) {
  // Each case pairs a name, written in any letter case, with the page size it should give;
  // landscape swaps the width and height of the portrait size.
  const struct {
    const char* name;
    bool landscape;
    double width;
    double height;
    const char* text;
  } cases[] = {
      {"A4", false, 210, 297, "A4 portrait"},
      {"a3", true, 420, 297, "A3 landscape"},
      {"A2", false, 420, 594, "A2 portrait"},
      {"A1", true, 841, 594, "A1 landscape"},
      {"a0", false, 841, 1189, "A0 portrait"},
      {"LETTER", false, 215.9, 279.4, "Letter portrait"},
      {"tabloid", true, 431.8, 279.4, "Tabloid landscape"},
  };
  for (const auto& c : cases) {
    const std::optional<PaperSize> paper = paperSizeFromName(c.name);
    ASSERT_TRUE(paper) << c.name;
    const SheetPage page{*paper, c.landscape};
    EXPECT_DOUBLE_EQ(page.width(), c.width) << c.name;
    EXPECT_DOUBLE_EQ(page.height(), c.height) << c.name;
    EXPECT_EQ(page.text(), c.text);
  }
  // Names are matched whole: a trailing space, an unlisted size or an empty name gives no paper.
  for (const char* bad : {"", "A5", "A", "B4", "A3 ", "Legal"}) {
    EXPECT_FALSE(paperSizeFromName(bad)) << bad;
  }
  // Seven entries, one for each name accepted above, so a size added to the table must also be
  // added here.
  EXPECT_EQ(paperSizes().size(), 7u);
}

TEST(SheetLayout, FitTakesTheMostDetailedScaleThatShowsTheDesignFromTheCentre) {
  // A frame of 200 by 100 mm: 90 by 45 mm of room either side of its middle.
  const auto fit = [](double minX, double maxX, double minY, double maxY, double centreX = 0,
                      double centreY = 0) {
    PlanBox box;
    box.add(minX, minY);
    box.add(maxX, maxY);
    return fitScale(box, centreX, centreY, 200, 100);
  };
  // 9 m at 1:100 is exactly 90 mm and 4.5 m is exactly 45 mm, so a design that fills the room to
  // the edge still takes 1:100.
  EXPECT_EQ(fit(-9, 9, -4.5, 4.5), 100);
  // 9.01 m at 1:100 is 90.1 mm, just too wide, so the next scale, 1:200, is taken.
  EXPECT_EQ(fit(-9.01, 9, 0, 0), 200);
  EXPECT_EQ(fit(-90, 90, -45, 45), 1000);
  EXPECT_EQ(fit(-90, 90, -45.1, 45), 2000);
  // At 1:1000 the 200 m half-width is 200 mm and at 1:2000 it is 100 mm; only 1:2500, at 80 mm,
  // fits in 90 mm.
  EXPECT_EQ(fit(-200, 200, 0, 0), 2500);
  EXPECT_EQ(fit(-900, 900, 0, 0), 10000);
  // Past the standard scales in the same steps.
  EXPECT_EQ(fit(-901, 900, 0, 0), 20000);
  // 2000 m is 100 mm at 1:20000 but 80 mm at 1:25000.
  EXPECT_EQ(fit(-2000, 0, 0, 0), 25000);
  EXPECT_EQ(fit(-4000, 0, 0, 0), 50000);
  // Seen from an off-centre view, the far side decides.
  EXPECT_EQ(fit(0, 18, 0, 0, 9), 100);
  EXPECT_EQ(fit(0, 18, 0, 0, 0), 200);
  // An empty box has nothing to fit, so the most detailed scale is given.
  EXPECT_EQ(fitScale(PlanBox{}, 0, 0, 200, 100), 100) << "nothing to show";
  // A design that no scale can hold is clamped to the largest scale number instead of growing
  // without end.
  EXPECT_EQ(fit(-1e12, 1e12, 0, 0), kMostScaleNumber);
}

TEST(SheetLayout, GridsAndScaleBarsTakeRoundLengths) {
  const struct {
    ScaleNumber scale;
    double grid;  // m
  } grids[] = {{100, 5}, {200, 10}, {250, 10}, {500, 20}, {1000, 50}, {2500, 100}, {10000, 500}};
  for (const auto& g : grids) EXPECT_DOUBLE_EQ(gridInterval(g.scale), g.grid) << g.scale;

  const struct {
    ScaleNumber scale;
    double room;  // mm
    ScaleBar bar;
  } bars[] = {
      {1000, 66, {50, 5, 50}}, {1000, 100, {100, 5, 100}}, {200, 66, {10, 5, 50}},
      {500, 45, {20, 4, 40}},  {2500, 66, {100, 5, 40}},   {100, 20, {2, 4, 20}},
      {1, 66, {0.05, 5, 50}},
  };
  // The bar is the longest round ground length that fits the room. At 1:500, 45 mm holds 22.5 m,
  // which rounds down to 20 m, shown as 40 mm in 4 segments; lengths starting with 1 or 5 get 5
  // segments.
  for (const auto& b : bars) {
    const ScaleBar bar = scaleBarFor(b.scale, b.room);
    EXPECT_DOUBLE_EQ(bar.length, b.bar.length) << b.scale << " " << b.room;
    EXPECT_EQ(bar.segments, b.bar.segments) << b.scale << " " << b.room;
    EXPECT_NEAR(bar.paperLength, b.bar.paperLength, 1e-9) << b.scale << " " << b.room;
  }
  // Round lengths step 1, 2, 5 through the powers of ten, and a length that is already round is
  // returned unchanged by both functions.
  EXPECT_DOUBLE_EQ(roundLengthAtLeast(1000), 1000);
  EXPECT_DOUBLE_EQ(roundLengthAtMost(1000), 1000);
  EXPECT_DOUBLE_EQ(roundLengthAtLeast(0.031), 0.05);
  EXPECT_DOUBLE_EQ(roundLengthAtMost(0.031), 0.02);
}

// Strict comparisons, so rectangles that only share an edge do not count as overlapping.
bool overlap(const SheetRect& a, const SheetRect& b) {
  return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

// Right and bottom edges get a 1e-9 mm slack, so a rectangle that ends exactly on the outer edge
// still counts as inside despite rounding.
bool inside(const SheetRect& inner, const SheetRect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.right() <= outer.right() + 1e-9 &&
         inner.bottom() <= outer.bottom() + 1e-9;
}

TEST(SheetLayout, PlacesTheFurnitureUnderThePlanWithoutOverlaps) {
  const std::vector<SheetPanel> all = {SheetPanel::SlopeLegend, SheetPanel::ReliefLegend,
                                       SheetPanel::ContourLegend, SheetPanel::TimeChart};
  // Fourteen pages in all, every paper size upright and turned, each with all four panels on.
  for (const PaperInfo& paper : paperSizes()) {
    for (const bool landscape : {false, true}) {
      const SheetPage page{paper.size, landscape};
      const SheetLayout layout = sheetLayout(page, all);
      SCOPED_TRACE(page.text());
      // The border is 10 mm in from every edge of the page.
      EXPECT_EQ(layout.border, (SheetRect{10, 10, page.width() - 20, page.height() - 20}));
      // The title block sits in the border's bottom right corner.
      EXPECT_DOUBLE_EQ(layout.titleBlock.right(), layout.border.right());
      EXPECT_DOUBLE_EQ(layout.titleBlock.bottom(), layout.border.bottom());
      EXPECT_DOUBLE_EQ(layout.titleBlock.width, kTitleBlockWidth);
      // Indices in the failure messages are 0 title block, 1 north arrow, 2 scale bar, then the
      // panels in the order requested.
      std::vector<SheetRect> furniture = {layout.titleBlock, layout.northArrow, layout.scaleBar};
      for (const PanelPlace& place : layout.panels) furniture.push_back(place.rect);
      ASSERT_EQ(layout.panels.size(), all.size());
      EXPECT_GT(layout.plan.height, 70) << "room for the plan with every panel on";
      for (std::size_t i = 0; i < furniture.size(); ++i) {
        EXPECT_TRUE(inside(furniture[i], layout.border)) << i;
        EXPECT_FALSE(overlap(furniture[i], layout.plan)) << i;
        // Room for the grid's labels between the plan and anything under it.
        EXPECT_GE(furniture[i].y, layout.plan.bottom() + kGridLabelBand - 1e-9) << i;
        for (std::size_t j = i + 1; j < furniture.size(); ++j) {
          EXPECT_FALSE(overlap(furniture[i], furniture[j])) << i << " " << j;
        }
      }
      // The table is only checked against the border and the title block, not against the plan.
      EXPECT_TRUE(inside(layout.table, layout.border));
      EXPECT_FALSE(overlap(layout.table, layout.titleBlock));
    }
  }
}

TEST(SheetLayout, PanelsThatDoNotFitBesideTheScaleBarGetARowAbove) {
  const SheetPage a1{PaperSize::A1, true};
  const std::vector<SheetPanel> legends = {SheetPanel::SlopeLegend, SheetPanel::ContourLegend};
  const SheetLayout wide = sheetLayout(a1, legends);
  const SheetLayout bare = sheetLayout(a1, {});
  // On A1 they stand beside the scale bar: the plan keeps its height.
  EXPECT_EQ(wide.plan, bare.plan);
  // The first legend starts one furniture gap to the right of the scale bar, and the second sits
  // on the border's bottom edge.
  EXPECT_DOUBLE_EQ(wide.panels[0].rect.x, wide.scaleBar.right() + kFurnitureGap);
  EXPECT_DOUBLE_EQ(wide.panels[1].rect.bottom(), wide.border.bottom());
  EXPECT_DOUBLE_EQ(wide.panels[1].rect.height, 20) << "the contour legend is short";

  // On A4 portrait the time chart needs a row of its own, as wide as the border allows,
  // and the plan gives up that row.
  const SheetPage a4{PaperSize::A4, false};
  // Too wide to sit beside the scale bar on A4 portrait, the chart gets its own row, which ends
  // one gap above the title block.
  const SheetLayout chart = sheetLayout(a4, std::vector{SheetPanel::TimeChart});
  const SheetRect& rect = chart.panels[0].rect;
  EXPECT_DOUBLE_EQ(rect.bottom(), chart.titleBlock.y - kFurnitureGap);
  EXPECT_DOUBLE_EQ(rect.width, kTimeChartWidth);
  // The plan is shorter by exactly one row height plus one gap.
  EXPECT_DOUBLE_EQ(sheetLayout(a4, {}).plan.height - chart.plan.height,
                   kStripHeight + kFurnitureGap);
  // A short legend's row is only as high as the legend.
  const SheetLayout contour =
      sheetLayout(a4, std::vector{SheetPanel::ContourLegend, SheetPanel::SlopeLegend});
  // Both legends share one row above the title block, their bottoms lined up.
  EXPECT_DOUBLE_EQ(contour.panels[0].rect.bottom(), contour.titleBlock.y - kFurnitureGap);
  EXPECT_DOUBLE_EQ(contour.panels[1].rect.bottom(), contour.panels[0].rect.bottom());
}

TEST(SheetLayout, TheHoleTableRunsOverAsManyPagesAsItNeeds) {
  const SheetLayout layout = sheetLayout({PaperSize::A4, false}, {});
  // 277 mm inside the border, less the title block, the gaps and the header, in rows
  // of 4 mm.
  const std::size_t rows = tableRowsPerPage(layout);
  // 277 mm is the A4 page height of 297 mm less the two 10 mm margins; whatever the header takes
  // away, the remainder is cut down to whole 4 mm rows.
  EXPECT_EQ(rows, static_cast<std::size_t>((277 - 50 - 8 - kTableHeaderHeight) / 4));
  // The page count rounds up: no rows need no pages, a full page needs one, and one row over a
  // full page needs two.
  EXPECT_EQ(tablePageCount(0, rows), 0u);
  EXPECT_EQ(tablePageCount(1, rows), 1u);
  EXPECT_EQ(tablePageCount(rows, rows), 1u);
  EXPECT_EQ(tablePageCount(rows + 1, rows), 2u);
  // The page index passed in starts at 0, while the text shown counts from 1.
  EXPECT_EQ(pageNumberText(1, 5), "Page 2 of 5");
}

}  // namespace
}  // namespace pelta
