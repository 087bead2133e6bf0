/*
 * Checks the DXF path end to end. Uploads through the fixture, or a direct loadDXFFile call, must
 * merge the drawings into the state, recentre the view on them and report skipped entities and
 * units. Refused or empty files must leave the drawings, the view and the redraw count as they
 * were. The last test goes the other way: it presses the export buttons and reads the saved DXF
 * back with readDXFDrawings, so what the program writes and what it reads stay in step.
 */
#include "app/cad_exchange.h"

#include <gtest/gtest.h>

#include "app/controller.h"
#include "app/drawing_files.h"
#include "exchange/dxf_drawings.h"
#include "support/dxf_fixture.h"
#include "support/fake_ui.h"
#include "support/hole_builder.h"
#include "support/design_access.h"

namespace pelta {
namespace {

using testing::FakeUi;

// One light-weight polyline on layer Pit. Group 90 gives four vertices, 70 set to 1 closes it and
// 38 gives its elevation of 300. The square spans 0 to 10 on both axes, so its centre is (5, 5).
const std::string kSquare = testing::dxfGroups(R"(
    0 SECTION
    2 ENTITIES
    0 LWPOLYLINE
    8 Pit
    90 4
    70 1
    38 300
    10 0
    20 0
    10 10
    20 0
    10 10
    20 10
    10 0
    20 10
    0 ENDSEC
    0 EOF)");

// The hole at (1000, 1000) plays no part in the centring: the view ends at (5, 5), the square's
// centre, so only the loaded drawings decide where it goes.
TEST(LoadDXFFile, MergesAsNewEntitiesAndCentresOnTheDrawings) {
  CoreFixture core;
  AppState& state = core.state;
  FakeUi& ui = core.ui;
  holesOf(state).append(testing::hole("B", "1").at(1000, 1000, 0));
  // Both the all-lower and the all-upper extension load, while the mixed "pit.Dxf" further down is
  // refused.
  for (const char* name : {"pit.dxf", "pit.DXF"}) {
    EXPECT_EQ(core.upload(name, kSquare), LoadOutcome::Loaded) << name;
  }
  // Loaded twice: two polygons, the second renamed, neither extended.
  EXPECT_EQ(state.drawings.pdwPolygonsMap().find("Pit 1")->data.size(), 4U);
  EXPECT_EQ(state.drawings.pdwPolygonsMap().find("Pit 1 (2)")->data.size(), 4U);
  EXPECT_EQ(state.view.centroidX, 5);
  EXPECT_EQ(state.view.centroidY, 5);
  EXPECT_EQ(ui.redraws, 2);
  EXPECT_TRUE(ui.errors.empty());
  EXPECT_TRUE(ui.warnings.empty());
  EXPECT_EQ(state.points.size(), 1U);

  // A refused name adds nothing: the vertex count stays at the 8 from the two squares loaded
  // above.
  EXPECT_EQ(core.upload("pit.Dxf", kSquare), LoadOutcome::UnknownFile);
  EXPECT_EQ(state.drawings.vertexCount(), 8U);
}

TEST(LoadDXFFile, TellsWhatItSkippedAndTheUnits) {
  CoreFixture core;
  AppState& state = core.state;
  FakeUi& ui = core.ui;
  ToolContext tool = core.tool();
  EXPECT_EQ(loadDXFFile(tool, "survey.dxf", testing::everyKindDXF()), LoadOutcome::Loaded);
  // One warning holds both the skipped counts and the unit note, while the diagnostics get
  // separate lines, the first one starting with the skipped count.
  ASSERT_EQ(ui.warnings.size(), 1U);
  EXPECT_EQ(ui.warnings[0],
            "DXF Read in Part|The drawings of survey.dxf were loaded.\n"
            "3 entities were skipped: 1 SOLID, 1 3DFACE, 1 in paper space.\n"
            "The file's units are feet, not metres; its coordinates were read as they stand.");
  EXPECT_EQ(ui.diagnostics.size(), 2U);
  EXPECT_TRUE(ui.diagnostics[0].starts_with("survey.dxf: 3 entities were skipped"));
  EXPECT_GT(state.drawings.vertexCount(), 0U);
}

TEST(LoadDXFFile, ARefusedFileOrOneWithoutDrawingsLoadsNothing) {
  const std::string onlyFill = testing::dxfGroups(R"(
      0 SECTION
      2 ENTITIES
      0 SOLID
      100 AcDbEntity
      8 Fill
      100 AcDbTrace
      10 0
      20 0
      11 1
      21 0
      12 0
      22 1
      13 0
      23 1
      0 ENDSEC
      0 EOF)");
  struct Case {
    std::string bytes;
    std::string error;
  };
  // Empty bytes, the square's first 60 characters (cut before its end-of-file mark) and a file
  // holding only a SOLID each fail in a different way, with a message of their own.
  const Case cases[] = {
      {"", "DXF Not Read|The file plan.dxf was not read: it is empty.|Ok"},
      {kSquare.substr(0, 60),
       "DXF Not Read|The file plan.dxf was not read: it ends before the end-of-file mark of a "
       "DXF, so part of it is missing (a copy or download cut short?).|Ok"},
      {onlyFill,
       "DXF Not Read|The file plan.dxf was not read: it holds no point, line, polygon, circle or "
       "text in model space.\n1 entity was skipped: 1 SOLID.|Ok"},
  };
  // Each case gets a fresh fixture with centroidX preset to 7, which shows that a refusal moves no
  // view, draws nothing and keeps no vertices.
  for (const Case& c : cases) {
    CoreFixture core;
    AppState& state = core.state;
    FakeUi& ui = core.ui;
    state.view.centroidX = 7;
    EXPECT_EQ(core.upload("plan.dxf", c.bytes), LoadOutcome::NothingRead);
    EXPECT_EQ(ui.errors, std::vector<std::string>{c.error});
    EXPECT_EQ(state.drawings.vertexCount(), 0U);
    EXPECT_EQ(state.view.centroidX, 7);
    EXPECT_EQ(ui.redraws, 0);
  }
}

// Both buttons must hand over binary files and no text files, and the DXF must load back with the
// hole layer "B holes" and the polygon "Pit 1".
TEST(ExportButtons, HandTheDesignAsDXFAndGeoPackageBytes) {
  FakeUi ui;
  MemoryKeyValueStore store;
  Controller controller{ui, store};
  holesOf(controller).append(testing::hole("B", "1").at(10, 20, 30).toe(10, 20, 20));
  parsePDWFile(stateOf(controller), "Pit,poly,1,0,0,0,1,red\nPit,poly,2,5,0,0,1,red\n");
  controller.pressButton(ButtonControl::saveDXF);
  controller.pressButton(ButtonControl::saveGeoPackage);
  ASSERT_EQ(ui.savedBinaryFiles.size(), 2U);
  EXPECT_TRUE(ui.savedBinaryFiles[0].first.starts_with("PELTA_DESIGN_"));
  EXPECT_TRUE(ui.savedBinaryFiles[0].first.ends_with(".dxf"));
  EXPECT_TRUE(ui.savedBinaryFiles[1].first.ends_with(".gpkg"));
  EXPECT_TRUE(ui.savedFiles.empty());
  // What the DXF button saves loads back as drawings.
  std::variant<DXFDrawings, DXFRefusal> back = readDXFDrawings(ui.savedBinaryFiles[0].second);
  ASSERT_TRUE(std::holds_alternative<DXFDrawings>(back));
  EXPECT_NE(std::get<DXFDrawings>(back).drawings.pdwPointsMap().find("B holes"), nullptr);
  EXPECT_NE(std::get<DXFDrawings>(back).drawings.pdwPolygonsMap().find("Pit 1"), nullptr);
  // The GeoPackage is a database, handed over byte for byte.
  EXPECT_TRUE(ui.savedBinaryFiles[1].second.starts_with("SQLite format 3"));
  EXPECT_NE(ui.savedBinaryFiles[1].second.find('\0'), std::string::npos);
}

}  // namespace
}  // namespace pelta
