// The drawing tools as the user meets them: switches, panel fields, clicks on the plan
// view and the three removal buttons, through the controller.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/controller.h"
#include "app/plan_scene.h"
#include "support/controller_window.h"
#include "view/recording_canvas.h"

namespace pelta {
namespace {

using enum ModeSwitch;

// The window's core at the start scale of 5 pixels per metre, so the removal pick
// reaches 4 m.
struct Window : testing::ControllerWindow {
  // Switches a tool on, clicks at the positions, and leaves it on.
  void draw(ModeSwitch tool, std::vector<double> xs) {
    controller.setModeSwitch(tool, true);
    for (double x : xs) click(x);
  }
  std::vector<std::string> names(DrawingKind kind) const {
    std::vector<std::string> list;
    for (const DrawingEntity& e : state.drawings.map(kind)) list.push_back(e.entityName);
    return list;
  }
  std::vector<std::string> pointIDs(DrawingKind kind, std::string_view name) const {
    std::vector<std::string> ids;
    for (const DrawingVertex& v : state.drawings.map(kind).find(name)->data) {
      ids.push_back(v.pointID.str());
    }
    return ids;
  }
  const DrawingVertex* picked() const {
    const auto& pick = state.drawingTools.selectedPoint;
    return pick ? state.drawings.find(*pick) : nullptr;
  }
};

TEST(DrawingToolClicks, SwitchesBeginAndEndEntitiesAsTheUserTurnsThem) {
  Window w;
  w.draw(addPointDraw, {0, 1, 2});
  EXPECT_EQ(w.names(DrawingKind::Point), std::vector<std::string>{"pointObject1"});
  EXPECT_EQ(w.pointIDs(DrawingKind::Point, "pointObject1"),
            (std::vector<std::string>{"1", "2", "3"}));

  // The line tool ends the point tool (mode table) and begins a line.
  w.draw(addLineDraw, {0, 10, 20});
  EXPECT_FALSE(w.state.isOn(addPointDraw));
  EXPECT_FALSE(w.ui.switches[addPointDraw]);
  EXPECT_EQ(w.pointIDs(DrawingKind::Line, "lineObject1"),
            (std::vector<std::string>{"1", "2", "3"}));
  // Off and on again: the next click begins lineObject2.
  const int redraws = w.ui.redraws;
  w.controller.setModeSwitch(addLineDraw, false);
  EXPECT_EQ(w.ui.redraws, redraws + 1);
  w.controller.setModeSwitch(addLineDraw, true);
  EXPECT_EQ(w.ui.redraws, redraws + 1);  // turning a drawing tool on draws nothing
  w.click(30);
  EXPECT_EQ(w.names(DrawingKind::Line), (std::vector<std::string>{"lineObject1", "lineObject2"}));
  EXPECT_EQ(w.pointIDs(DrawingKind::Line, "lineObject2"), std::vector<std::string>{"1"});

  // The polygon tool straight from the line tool never continues the line.
  w.draw(addPolyDraw, {0, 5});
  EXPECT_EQ(w.names(DrawingKind::Poly), std::vector<std::string>{"polyObject1"});
  EXPECT_EQ(w.state.drawings.pdwLinesMap().find("lineObject2")->data.size(), 1U);
  // A tie mode in between ends the polygon too, and its clicks draw nothing.
  w.controller.setModeSwitch(addConnectorButton, true);
  w.click(7);
  w.draw(addPolyDraw, {8});
  EXPECT_EQ(w.names(DrawingKind::Poly), (std::vector<std::string>{"polyObject1", "polyObject2"}));
  EXPECT_EQ(w.state.drawings.vertexCount(), 3U + 3 + 1 + 2 + 1);
}

TEST(DrawingToolClicks, EachVertexTakesThePanelFieldsAtItsClick) {
  Window w;
  w.controller.setDrawingField(DrawingField::drawingElevation, "312.5");
  w.controller.setDrawingField(DrawingField::drawingColour, "#00BBFF");
  w.controller.setDrawingField(DrawingField::drawingLineWidth, "3");
  w.controller.setModeSwitch(addCircleDraw, true);
  w.click(0);
  w.controller.setDrawingField(DrawingField::drawingRadius, "5");
  w.click(20);
  const DrawingEntity* circles = w.state.drawings.pdwCirclesMap().find("circleObject1");
  ASSERT_NE(circles, nullptr);
  ASSERT_EQ(circles->data.size(), 2U);
  // Two circles of one entity keep their own radii.
  EXPECT_EQ(circles->data[0].radius, 10);
  EXPECT_EQ(circles->data[1].radius, 5);
  EXPECT_EQ(circles->data[1].pointXLocation, 20);
  EXPECT_EQ(circles->data[1].pointZLocation, 312.5);
  EXPECT_EQ(circles->data[1].lineWidth, 3);
  EXPECT_EQ(circles->data[1].colour.str(), "#00BBFF");

  // A calculated note shows its result on the plan view.
  w.controller.setDrawingField(DrawingField::drawingText, "Charge\\n=(2*3).toFixed(1)");
  w.draw(addTextDraw, {40});
  const PlanScene plan(w.state);
  RecordingCanvas canvas;
  drawData(canvas, plan.scene());
  std::vector<std::string> texts;
  for (const CanvasCall& call : canvas.calls()) {
    if (call.kind == CanvasCall::Kind::Text) texts.push_back(call.text);
  }
  EXPECT_NE(std::find(texts.begin(), texts.end(), "6.0"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Charge"), texts.end());
}

TEST(DrawingToolClicks, AFieldThatCannotBeUsedRefusesTheClickAndStoresNothing) {
  const struct {
    ModeSwitch tool;
    DrawingField field;
    std::string text;
    std::string error;
  } cases[] = {
      {addLineDraw, DrawingField::drawingLineWidth, "wide",
       "Invalid Line Width|Line Width must be a number of pixels above 0.|OK"},
      {addCircleDraw, DrawingField::drawingRadius, "-5",
       "Invalid Radius|Radius(m) must be a number of metres above 0.|OK"},
      {addPointDraw, DrawingField::drawingElevation, "RL",
       "Invalid Elevation|Elevation (z) must be a number of metres.|OK"},
      {addTextDraw, DrawingField::drawingColour, "#12",
       "Invalid Colour|Colour must be a colour name or # followed by six hexadecimal digits.|OK"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Window w;
    w.controller.setDrawingField(c.field, c.text);
    const auto revision = w.state.drawings.revision();
    const int redraws = w.ui.redraws;
    w.draw(c.tool, {0});
    EXPECT_EQ(w.ui.errors, std::vector<std::string>{c.error});
    EXPECT_EQ(w.state.drawings.revision(), revision);
    EXPECT_EQ(w.state.drawings.vertexCount(), 0U);
    EXPECT_EQ(w.ui.redraws, redraws);
    // Mended, the next click begins the first entity of the kind.
    w.controller.setDrawingField(c.field, DrawingField::drawingColour == c.field ? "red" : "4");
    w.click(0);
    EXPECT_EQ(w.state.drawings.vertexCount(), 1U);
  }
  // A field a kind does not read does not refuse it.
  Window w;
  w.controller.setDrawingField(DrawingField::drawingRadius, "none");
  w.draw(addLineDraw, {0});
  EXPECT_TRUE(w.ui.errors.empty());
  EXPECT_EQ(w.state.drawings.vertexCount(), 1U);
}

// Line A (0,0)-(10,0) and line B (3,10)-(-3,10): at the start scale the pick reaches 4 m.
struct TwoLines : Window {
  TwoLines() {
    draw(addLineDraw, {0, 10});
    controller.setModeSwitch(addLineDraw, false);
    controller.setModeSwitch(addLineDraw, true);
    const SurfacePoint a = worldToSurface(state.view, 3, 10);
    const SurfacePoint b = worldToSurface(state.view, -3, 10);
    controller.deliverClick(a.x, a.y);
    controller.deliverClick(b.x, b.y);
    controller.setModeSwitch(deleteLineDraw, true);
  }
};

TEST(DrawingToolClicks, RemovalPicksTheNearestWithinTwentyPixelsAndTiesToTheFirst) {
  TwoLines w;
  w.click(0, 3.9);  // (0,0) 3.9 m away, every other vertex farther than 4 m
  ASSERT_NE(w.picked(), nullptr);
  EXPECT_EQ(w.picked()->entityName.str(), "lineObject1");
  w.click(0, -4);  // (0,0) exactly 4 m away: not picked, and the pick is cleared
  EXPECT_EQ(w.picked(), nullptr);
  w.click(9, 1);  // (10,0) nearer than (0,0)
  EXPECT_EQ(w.picked()->pointID.str(), "2");
  w.click(0, 10);  // (3,10) and (-3,10) equally near; (3,10) is visited first
  ASSERT_NE(w.picked(), nullptr);
  EXPECT_EQ(w.picked()->entityName.str(), "lineObject2");
  EXPECT_EQ(w.picked()->pointXLocation, 3);
  // The picked vertex is ringed on the plan view.
  const PlanScene plan(w.state);
  RecordingCanvas canvas;
  drawData(canvas, plan.scene());
  const SurfacePoint ring = worldToSurface(w.state.view, 3, 10);
  bool ringed = false;
  for (const CanvasCall& call : canvas.calls()) {
    if (call.kind == CanvasCall::Kind::Circle && call.x == ring.x && call.y == ring.y)
      ringed = true;
  }
  EXPECT_TRUE(ringed);
}

TEST(DrawingToolClicks, TheRemovalButtonsActOnTheStoreOfTheRemovalModeThatIsOn) {
  TwoLines w;
  w.draw(addPointDraw, {0});
  w.controller.setModeSwitch(deleteLineDraw, true);
  // "All" without a pick does nothing.
  w.controller.pressButton(ButtonControl::deleteAllButton);
  EXPECT_EQ(w.state.drawings.vertexCount(), 5U);

  // "Point" removes one vertex; its entity stays.
  w.click(10);
  w.controller.pressButton(ButtonControl::deletePointButton);
  EXPECT_EQ(w.pointIDs(DrawingKind::Line, "lineObject1"), std::vector<std::string>{"1"});
  EXPECT_EQ(w.picked(), nullptr);

  // A pick outlives its mode, but the buttons wait for a removal mode.
  w.click(3, 10);
  w.controller.setModeSwitch(deleteLineDraw, false);
  w.controller.pressButton(ButtonControl::deleteObjectButton);
  EXPECT_EQ(w.names(DrawingKind::Line), (std::vector<std::string>{"lineObject1", "lineObject2"}));
  w.controller.setModeSwitch(deleteLineDraw, true);
  const auto revision = w.state.drawings.revision();
  w.controller.pressButton(ButtonControl::deleteObjectButton);
  EXPECT_EQ(w.names(DrawingKind::Line), std::vector<std::string>{"lineObject1"});
  EXPECT_GT(w.state.drawings.revision(), revision);

  // With lineObject2 gone, the next line is named lineObject2 again.
  w.controller.setModeSwitch(addLineDraw, true);
  w.click(50);
  EXPECT_EQ(w.names(DrawingKind::Line), (std::vector<std::string>{"lineObject1", "lineObject2"}));

  // "All" with a pick in line removal removes every line and nothing else.
  w.controller.setModeSwitch(deleteLineDraw, true);
  w.click(0);
  w.controller.pressButton(ButtonControl::deleteAllButton);
  EXPECT_TRUE(w.state.drawings.pdwLinesMap().empty());
  EXPECT_EQ(w.names(DrawingKind::Point), std::vector<std::string>{"pointObject1"});
}

TEST(DrawingToolClicks, DrawnEntitiesReachTheStoreAtTheNextSaveMoment) {
  Window w;
  w.draw(addPolyDraw, {0, 10, 20});
  w.controller.shutDown();
  const std::optional<std::string> saved = w.store.get("pdwData");
  ASSERT_TRUE(saved);
  EXPECT_NE(saved->find("polyObject1"), std::string::npos);
}

}  // namespace
}  // namespace pelta
