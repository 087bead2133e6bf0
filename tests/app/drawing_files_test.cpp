/*
 * Tests how PDW drawing text reaches AppState. Uploads accept .pdw, .PDW, .txt and .TXT names, and
 * the same entity name from several uploads merges into one entity. The view recentres on the mean
 * of all drawing vertices, and holes are ignored. PlanScene exposes the drawings and rings the
 * picked vertex only while that vertex still exists.
 */
#include "app/drawing_files.h"

#include <gtest/gtest.h>

#include "app/file_loading.h"
#include "app/plan_scene.h"
#include "formats/drawing_file.h"
#include "support/design_access.h"
#include "support/fake_ui.h"
#include "support/hole_builder.h"

namespace pelta {
namespace {

using testing::FakeUi;

// Four corners of a 10 by 10 square entity named Pit, so its centre is (5,5).
constexpr const char* kSquare =
    "Pit,poly,1,0,0,300,2,#FF0000\n"
    "Pit,poly,2,10,0,300,2,#FF0000\n"
    "Pit,poly,3,10,10,300,2,#FF0000\n"
    "Pit,poly,4,0,10,300,2,#FF0000\n";

TEST(LoadDrawingFile, MergesAndCentresOnAllDrawingsButNotTheHoles) {
  CoreFixture core;
  AppState& state = core.state;
  FakeUi& ui = core.ui;
  holesOf(state).append(testing::hole("B", "1").at(1000, 1000, 0));
  for (const char* name : {"plan.pdw", "plan.PDW", "plan.txt", "plan.TXT"}) {
    EXPECT_EQ(core.upload(name, kSquare), LoadOutcome::Loaded) << name;
  }
  // Four uploads of the same four rows merge into one Pit entity of 16 vertices.
  EXPECT_EQ(state.drawings.pdwPolygonsMap().find("Pit")->data.size(), 16U);
  EXPECT_EQ(state.view.centroidX, 5);
  EXPECT_EQ(state.view.centroidY, 5);
  EXPECT_EQ(ui.redraws, 4);
  // A byte order mark does not spoil the first line.
  core.upload("more.pdw", "\xEF\xBB\xBFZ,point,1,50,5,0,red\n");
  // The x values of the 16 square vertices sum to 80, plus 50 for the new point, giving 130 over
  // 17 vertices; the hole at x 1000 is left out.
  EXPECT_EQ(state.view.centroidX, 130.0 / 17);
  EXPECT_EQ(state.drawings.pdwPointsMap().size(), 1U);
  EXPECT_EQ(state.points.size(), 1U);  // the holes are untouched
  EXPECT_FALSE(state.holeTimes);

  // Mixed case ".Pdw" is refused, so the count stays at 17.
  EXPECT_EQ(core.upload("plan.Pdw", kSquare), LoadOutcome::UnknownFile);
  EXPECT_EQ(state.drawings.vertexCount(), 17U);
}

TEST(LoadDrawingFile, AFileWithoutUsableVerticesLeavesTheCentreANumber) {
  CoreFixture core;
  AppState& state = core.state;
  state.view.centroidX = 7;
  state.view.centroidY = 8;
  // A hole row, a point with unreadable x and y, and a blank line yield no vertices, so no mean
  // over zero vertices replaces the centre.
  EXPECT_EQ(parsePDWFile(state, "hole,hole,1,2,3\nA,point,1,x,y,0,red\n\n"), 0U);
  EXPECT_EQ(state.view.centroidX, 7);
  EXPECT_EQ(state.view.centroidY, 8);
  EXPECT_TRUE(state.drawings.pdwPointsMap().empty());
}

TEST(PlanScene, DrawsTheDrawingsAndRingsThePickWhileItNamesAVertex) {
  AppState state;
  parsePDWFile(state, kSquare);
  // A click at (10,10) within reach 5 picks that square corner.
  state.drawingTools.selectedPoint =
      getClickedPointInMap(state.drawings, DrawingKind::Poly, 10, 10, 5);
  {
    const PlanScene plan(state);
    EXPECT_EQ(plan.scene().drawings, &state.drawings);
    EXPECT_EQ(plan.scene().pickedDrawingVertex, (PlanPoint{10, 10}));
  }
  // The stored pick now names a vertex that no longer exists, so the scene offers no ring.
  drawingsOf(state).clear(DrawingKind::Poly);
  EXPECT_FALSE(PlanScene(state).scene().pickedDrawingVertex);
}

}  // namespace
}  // namespace pelta
