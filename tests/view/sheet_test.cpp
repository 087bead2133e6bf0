/*
 * Draws whole sheets through the Sheet class into a RecordingCanvas and checks what was recorded:
 * where holes land at true scale, the scale chosen when none is given, the white plan that leaves
 * out anything selected on screen, the title block on each page, hole table rows and legends. Each
 * test builds settings with settingsAt and a scene with viewOf, builds a Sheet from them, then
 * reads back text and shape calls. Sheet units are tenths of a millimetre, so positions are
 * compared through kSheetUnitsPerMillimetre or 10000 / N units per metre at 1:N.
 */
#include "view/sheet.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/render_support.h"
#include "view/recording_canvas.h"

namespace pelta {
namespace {

using namespace pelta::testing;
using enum DisplayOption;

// The title, blast, designer, date and notes set here come back word for word in the title block
// test below.
SheetSettings settingsAt(std::optional<ScaleNumber> scale, SheetPage page = {}) {
  SheetSettings settings;
  settings.page = page;
  settings.scale = scale;
  settings.title = "North Pit";
  settings.blastName = "N";
  settings.designer = "J. Smith";
  settings.date = "2025-03-05";
  settings.notes = "Wet holes east";
  return settings;
}

// The scene as the window would hand it over: looking at `centre`, hole IDs shown.
Scene viewOf(const HoleList& points, double centreX, double centreY) {
  Scene scene = sceneOf(points);
  scene.view.centroidX = centreX;
  scene.view.centroidY = centreY;
  scene.display[display1] = true;
  return scene;
}

// Page 0 is the plan; drawPage returning false, as for a page out of range, fails the calling
// test.
RecordingCanvas drawn(Sheet& sheet, std::size_t page = 0) {
  RecordingCanvas canvas;
  EXPECT_TRUE(sheet.drawPage(canvas, page));
  return canvas;
}

std::size_t countOf(const std::vector<std::string>& all, const std::string& text) {
  return static_cast<std::size_t>(std::count(all.begin(), all.end(), text));
}

TEST(Sheet, DrawsTheGroundAtTrueScaleWithGridNorthUp) {
  // A and B 100 m apart east-west, C 50 m north of A.
  const HoleList points = {verticalHole("A", 1000, 2000), verticalHole("B", 1100, 2000),
                           verticalHole("C", 1000, 2050)};
  for (const ScaleNumber scale : {500, 1000, 2500}) {
    SCOPED_TRACE(scale);
    Sheet sheet(settingsAt(scale), viewOf(points, 1050, 2025), 100, std::nullopt);
    const RecordingCanvas canvas = drawn(sheet);
    // Sheet units are tenths of a millimetre: 100 m at 1:N take 1e6 / N of them.
    const double metre = 10000.0 / static_cast<double>(scale);
    const CanvasCall a = textCall(canvas, "A");
    const CanvasCall b = textCall(canvas, "B");
    const CanvasCall c = textCall(canvas, "C");
    EXPECT_DOUBLE_EQ(b.x - a.x, 100 * metre);
    EXPECT_DOUBLE_EQ(b.y, a.y);
    EXPECT_DOUBLE_EQ(c.x, a.x);
    // The northing grows upwards on paper, so C, 50 m north, is drawn with the smaller y.
    EXPECT_DOUBLE_EQ(a.y - c.y, 50 * metre) << "north is up";
    // Text and lines keep their size on paper whatever the scale.
    EXPECT_EQ(a.pixelSize, kSheetLabelSize);
    const std::vector<CanvasCall> circles = callsOfKind(canvas, CanvasCall::Kind::Circle);
    ASSERT_FALSE(circles.empty());
    // A width of 1 is one sheet unit, a tenth of a millimetre, at every scale tried.
    EXPECT_DOUBLE_EQ(circles.front().lineWidth, 1) << "the toe's outline: 0.1 mm";
  }
}

TEST(Sheet, CentresOnTheViewAndFitsTheDesignAtAStandardScale) {
  // 300 m across, seen from its middle: on an A3 landscape plan of 388 mm, 1:1000 fits
  // and 1:500 does not.
  const HoleList points = {verticalHole("W", 0, 0), verticalHole("E", 300, 0)};
  const SheetPage page{PaperSize::A3, true};
  Sheet sheet(settingsAt(std::nullopt, page), viewOf(points, 150, 0), 100, std::nullopt);
  // Half of the design, 150 m, is 150 mm at 1:1000, which fits in half of the 388 mm plan; at
  // 1:500 it would be 300 mm, too wide.
  EXPECT_EQ(sheet.scale(), 1000);
  const RecordingCanvas canvas = drawn(sheet);
  // The view's centre is the middle of the plan frame.
  const double middle = sheet.layout().plan.width * kSheetUnitsPerMillimetre / 2;
  const CanvasCall west = textCall(canvas, "W");
  // 150 m at 1:1000 is 1500 units; the 2-unit tolerance allows for the label being offset from the
  // hole.
  EXPECT_NEAR(west.x, middle - 1500, 2) << "150 m west of the centre, past the glyph";
  EXPECT_NE(countOf(texts(canvas), "Scale 1:1000"), 0u);
  // From X = 0 the far hole is 300 m away: 300 mm at 1:1000 is too wide, but 150 mm at 1:2000
  // fits.
  EXPECT_EQ(Sheet(settingsAt(std::nullopt, page), viewOf(points, 0, 0), 100, std::nullopt).scale(),
            2000)
      << "seen from its west end, the design reaches twice as far";
}

TEST(Sheet, ShowsTheDesignOnWhitePaperWithoutWhatIsPickedOnScreen) {
  const HoleList points = {verticalHole("A", 0, 0), verticalHole("B", 10, 0)};
  Scene view = viewOf(points, 0, 0);
  // The scene is given a dark theme, a selected hole, an editing caption and two selection lists;
  // none of them may reach the paper.
  view.dark = true;
  view.selectedHole = 0;
  view.selectionCaption = SelectionCaption::Editing;
  const std::vector<HoleName> picked = {{"P", "B"}};
  view.selectedMultipleHoles = picked;
  view.timingWindowHolesSelected = picked;
  Sheet sheet(settingsAt(1000), view, 100, std::nullopt);
  EXPECT_FALSE(sheet.planScene().dark);
  const RecordingCanvas canvas = drawn(sheet);
  for (const std::string& text : texts(canvas)) {
    EXPECT_EQ(text.find("Selected"), std::string::npos) << text;
    EXPECT_EQ(text.find("Holes Displayed"), std::string::npos) << text;
  }
  // Any Clear call fails the test, because it would wipe out the border and title block drawn
  // around the plan.
  for (const CanvasCall& call : callsOfKind(canvas, CanvasCall::Kind::Clear)) {
    ADD_FAILURE() << "a clear would wipe the page around the plan";
    (void)call;
  }
  // The plan's background is the first fill after the page's: white.
  const std::vector<CanvasCall> fills = callsOfKind(canvas, CanvasCall::Kind::FillRect);
  // The first FillRect is the page itself; the second is the plan's background, which must be
  // white although the scene was dark.
  ASSERT_GE(fills.size(), 2u);
  EXPECT_EQ(fills[1].colour, (Colour{255, 255, 255}));
  // One clip only, the plan frame, so nothing else on the sheet is cut off.
  EXPECT_EQ(callsOfKind(canvas, CanvasCall::Kind::Clip).size(), 1u) << "the plan frame";
}

TEST(Sheet, TheTitleBlockNamesTheSheetAndRepeatsOnEveryPage) {
  HoleList points;
  // Holes H1 to H59 fire at 25 i - 50 ms, from -25 ms to 1425 ms; H60 has no time, so it is left
  // out of the first and last firing times but still counted in the 60 holes.
  for (int i = 1; i <= 60; ++i) {
    const std::string id = std::string("H").append(std::to_string(i));
    points.push_back(hole("N", id)
                         .at(i * 3, 0, 100)
                         .vertical(10)
                         .diameter(115)
                         .time(i == 60 ? std::nullopt : std::optional<std::int64_t>(i * 25 - 50)));
  }
  SheetSettings settings = settingsAt(1000, {PaperSize::A4, false});
  settings.holeTable = true;
  Sheet sheet(settings, viewOf(points, 90, 0), 100, std::nullopt);
  // 52 rows to an A4 page: the plan and two pages of the table.
  ASSERT_EQ(sheet.pageCount(), 3u);
  const std::vector<std::string> expected = {"North Pit",
                                             "Blast: N",
                                             "Scale 1:1000",
                                             "Designed by: J. Smith",
                                             "Page size: A4 portrait",
                                             "Date: 2025-03-05",
                                             "Holes: 60",
                                             "First firing: -25 ms",
                                             "Last firing: 1425 ms",
                                             "Notes: Wet holes east"};
  std::vector<std::string> block = sheet.titleBlockTexts(0);
  // Ten fixed lines, then the program line and the page number, twelve in all.
  ASSERT_EQ(block.size(), expected.size() + 2);
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), block.begin()));
  EXPECT_TRUE(block[10].starts_with("Pelta 2D ")) << block[10];
  EXPECT_EQ(block[11], "Page 1 of 3");
  // On every page, each title block line is drawn exactly once, so the block is neither missing
  // nor drawn twice.
  for (std::size_t page = 0; page < 3; ++page) {
    const std::vector<std::string> shown = texts(drawn(sheet, page));
    for (const std::string& text : sheet.titleBlockTexts(page)) {
      EXPECT_EQ(countOf(shown, text), 1u) << "page " << page << ": " << text;
    }
  }
  // The last page holds the rows from the 53rd hole on, with its columns' names.
  const std::vector<std::string> last = texts(drawn(sheet, 2));
  // Page 2 is the second table page, so it starts with H53, the first hole after the 52 rows of
  // page 1.
  EXPECT_EQ(countOf(last, "H52"), 0u);
  EXPECT_EQ(countOf(last, "H53"), 1u);
  EXPECT_EQ(countOf(last, "H60"), 1u);
  EXPECT_EQ(countOf(last, "null"), 1u) << "the hole without a time";
  for (const HoleTableColumn& column : holeTableColumns()) {
    EXPECT_NE(countOf(last, std::string(column.name)), 0u) << column.name;
  }
  // With no holes there is no firing time, and the eighth line reads none instead of a number.
  EXPECT_EQ(Sheet(settingsAt(1000), viewOf({}, 0, 0), 100, std::nullopt).titleBlockTexts(0)[7],
            "First firing: none");
}

TEST(Sheet, HoleTableRowsNameTheTieAsTheFieldReadsIt) {
  const struct {
    BlastHole hole;
    std::array<std::string, kHoleTableColumns> row;
  } cases[] = {
      {hole("N", "1")
           .at(10, 20.5, 100)
           .vertical(12.5)
           .diameter(115)
           .type("Prod")
           .startHole(0)
           .time(0),
       {"N", "1", "10.000", "20.500", "100.000", "12.50", "0.0", "90.0", "115", "Prod", "start",
        "0", "0"}},
      {hole("N", "2").at(0, 0, 50).toe(0, -1, 49).diameter(89.6).tiedFrom("N:::1", 42).time(42),
       {"N", "2", "0.000", "0.000", "50.000", "1.41", "45.0", "180.0", "90", "Undefined", "1", "42",
        "42"}},
      {hole("S", "7").at(-1.5, 2, 0).vertical(5).tiedFrom("N:::1", 17).time(std::nullopt),
       {"S", "7", "-1.500", "2.000", "0.000", "5.00", "0.0", "90.0", "0", "Undefined", "N:::1",
        "17", "null"}},
      {hole("S", "8").at(0, 0, 0),
       {"S", "8", "0.000", "0.000", "0.000", "0.00", "90.0", "90.0", "0", "Undefined", "", "",
        "null"}},
  };
  // The first case is a start hole, shown as start. The second is tied from a hole in its own
  // blast, so only that hole's ID is shown; its toe 1 m south and 1 m down gives 1.41 m, 45.0 and
  // 180.0, and a diameter of 89.6 is rounded to 90. The third is tied from another blast, so the
  // full N:::1 name is kept. The fourth has no tie and no time, so the tie and delay cells are
  // empty and the time reads null.
  for (const auto& c : cases) EXPECT_EQ(holeTableRow(c.hole), c.row) << c.hole.holeID.str();
}

TEST(Sheet, LegendsFollowTheLayersShownAndTheChartItsWindows) {
  const HoleList points = {verticalHole("A", 0, 0)};
  Scene view = viewOf(points, 0, 0);
  // display8, display8A and display8B bring in the contour, slope and relief legends; the third
  // argument of 25 is what gives every 25 ms.
  view.display[display8] = true;
  view.display[display8A] = true;
  view.display[display8B] = true;
  SheetSettings settings = settingsAt(1000, {PaperSize::A1, true});
  settings.timeChart = true;
  TimeChartBins bins;
  bins.counts = {1, 0, 3};
  Sheet sheet(settings, view, 25, bins);
  std::vector<std::string> shown = texts(drawn(sheet));
  // Each legend once, beside the plan rather than on it.
  for (const char* text :
       {"Legend Slope", "Legend Relief", "Legend Contours", "every 25 ms", "0\u00B0-5\u00B0",
        "40ms/m above", "Holes fired per 8 ms window", "24 ms"}) {
    EXPECT_EQ(countOf(shown, text), 1u) << text;
  }
  // Without those layers, the time chart setting and the bins, none of the legends or the chart
  // appear.
  Sheet bare(settingsAt(1000), viewOf(points, 0, 0), 25, std::nullopt);
  shown = texts(drawn(bare));
  for (const char* text : {"Legend Slope", "Legend Relief", "Legend Contours", "Holes fired"}) {
    EXPECT_EQ(countOf(shown, text), 0u) << text;
  }
  // The default page, still with the time chart on but given no bins, shows a placeholder line in
  // its place.
  settings.page = {};
  Sheet untimed(settings, viewOf(points, 0, 0), 25, std::nullopt);
  EXPECT_EQ(countOf(texts(drawn(untimed)), "Time chart: no firing times"), 1u);
}

TEST(Sheet, CutsTextThatOverrunsItsCell) {
  const HoleList points = {hole("N", "1").at(0, 0, 0).vertical(10).type(std::string(200, 'x'))};
  SheetSettings settings = settingsAt(1000, {PaperSize::A4, false});
  settings.holeTable = true;
  settings.title = std::string(300, 'T');
  Sheet sheet(settings, viewOf(points, 0, 0), 100, std::nullopt);
  RecordingCanvas canvas;
  // Page 1 is the table page, where the long hole type is cut to fit its cell.
  sheet.drawPage(canvas, 1);
  const double room = 117 * kSheetUnitsPerMillimetre;  // the title block less its padding
  bool titleShown = false;
  bool typeShown = false;
  for (const CanvasCall& call : callsOfKind(canvas, CanvasCall::Kind::Text)) {
    if (call.text.starts_with("TTT")) {
      titleShown = true;
      EXPECT_TRUE(call.text.ends_with("\u2026"));
      // The ellipsis is three UTF-8 bytes but one glyph, so size() - 2 counts the glyphs, measured
      // with the canvas's fixed advance per glyph.
      EXPECT_LE(RecordingCanvas::kAdvance * call.pixelSize * (call.text.size() - 2), room);
    }
    if (call.text.starts_with("xxx")) {
      typeShown = true;
      EXPECT_TRUE(call.text.ends_with("\u2026"));
      EXPECT_LE(call.text.size(), 120u) << "40 mm at most";
    }
  }
  EXPECT_TRUE(titleShown);
  EXPECT_TRUE(typeShown);
}

}  // namespace
}  // namespace pelta
