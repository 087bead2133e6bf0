/*
 * Tests drawDrawings, which paints the plan's vector drawings read by readDrawingText onto a
 * RecordingCanvas, and where those drawings fall in drawData. The drawings are points, lines,
 * polygons, texts and circles. Each test reads drawing text into fresh stores and draws it with a
 * fixed fallback colour, then checks the recorded calls. It checks the order of the kinds,
 * positions under the default view and the style each segment takes from its vertices. It also
 * checks that vertices which cannot be drawn are skipped, that circles are sized in metres and
 * that texts split into lines and work out calculations.
 */
#include "view/drawing_layer.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "formats/drawing_file.h"
#include "support/render_support.h"
#include "view/render_pass.h"

namespace pelta {
namespace {

using testing::callsOfKind;
using testing::lines;
using testing::texts;

// The colour any unreadable drawing colour is drawn in; the other tests compare strokes against
// it.
constexpr Colour kFallback{1, 2, 3};
// The one RandomUnit handed to every call of drawDrawings in these tests.
const RandomUnit kNoRandom;

// A 1000 by 800 surface centred on (0, 0) at 5 pixels per metre: world (x, y) is
// surface (500 + 5x, 400 - 5y).
ViewState startView() {
  // Only the surface size is set; the scale and centre keep ViewState's defaults, which give the 5
  // pixels per metre about (0, 0) used in every expected position.
  ViewState view;
  view.surfaceWidth = 1000;
  view.surfaceHeight = 800;
  return view;
}

// Reads the drawing text into fresh stores and draws them on a new canvas; picked, when given, is
// the plan point that gets the highlight ring.
RecordingCanvas draw(std::string_view drawingText, const ViewState& view = startView(),
                     std::optional<PlanPoint> picked = std::nullopt) {
  DrawingStores stores;
  readDrawingText(drawingText, stores);
  RecordingCanvas canvas;
  drawDrawings(canvas, stores, picked, view, kFallback, kNoRandom);
  return canvas;
}

std::vector<PathStep> stepsOf(const CanvasCall& call) { return call.path.steps(); }

// The picked point (10, 0) puts the ring at (550, 400), and the point (4, 4) lands at (500 + 20,
// 400 - 20).
TEST(DrawingLayer, DrawsTheRingThenPointsLinesPolygonsTextsAndCircles) {
  // Stored in another order on purpose.
  const RecordingCanvas canvas = draw(
      "C,circle,1,0,0,0,1,1,red\n"
      "T,text,1,0,0,0,Note,red\n"
      "P,poly,1,0,0,0,1,red\nP,poly,2,1,0,0,1,red\nP,poly,3,1,1,0,1,red\n"
      "L,line,1,0,0,0,1,blue\nL,line,2,2,0,0,1,blue\n"
      "S,point,1,4,4,0,green\n",
      startView(), PlanPoint{10, 0});
  std::vector<std::string> order;
  for (const CanvasCall& call : canvas.calls()) {
    switch (call.kind) {
      case CanvasCall::Kind::Circle:
        // Circles are told apart by radius (the ring is 10 pixels, a point 2), and strokes by
        // colour: the lines are blue, the polygons red.
        order.push_back(call.radius == 10 ? "ring" : call.radius == 2 ? "point" : "circle");
        break;
      case CanvasCall::Kind::StrokePath:
        order.push_back(call.colour == Colour{0, 0, 255} ? "line" : "polygon");
        break;
      case CanvasCall::Kind::Text:
        order.push_back("text");
        break;
      default:
        order.push_back("other");
    }
  }
  EXPECT_EQ(order,
            (std::vector<std::string>{"ring", "point", "line", "polygon", "text", "circle"}));
  const CanvasCall ring = canvas.calls()[0];
  EXPECT_EQ(ring.x, 550);
  EXPECT_EQ(ring.y, 400);
  EXPECT_EQ(ring.fill, (Colour{255, 102, 255, 0.3}));
  EXPECT_EQ(ring.outline, (Colour{255, 0, 255, 0.6}));
  EXPECT_EQ(ring.lineWidth, 5);
  const CanvasCall point = canvas.calls()[1];
  EXPECT_EQ(point.x, 520);
  EXPECT_EQ(point.y, 380);
  EXPECT_EQ(point.fill, (Colour{0, 128, 0}));
  EXPECT_EQ(point.outline, (Colour{0, 128, 0}));
}

// A single vertex draws nothing for either kind; at least two are needed before a path is stroked.
TEST(DrawingLayer, PolygonsCloseOnceTheyHaveTwoCornersAndLinesNever) {
  RecordingCanvas canvas = draw("A,poly,1,0,0,0,1,red\n");
  EXPECT_TRUE(canvas.calls().empty());
  canvas = draw("A,line,1,0,0,0,1,red\n");
  EXPECT_TRUE(canvas.calls().empty());
  // Two corners: the one side there and back.
  canvas = draw("A,poly,1,0,0,0,2,red\nA,poly,2,10,0,0,2,red\n");
  auto strokes = callsOfKind(canvas, CanvasCall::Kind::StrokePath);
  ASSERT_EQ(strokes.size(), 1U);
  // The path's closing flag is the second argument: two polygon corners come out as one closed
  // path from (500, 400) to (550, 400).
  EXPECT_EQ(stepsOf(strokes[0]), lines({{500, 400}, {550, 400}}, true));
  EXPECT_EQ(strokes[0].lineWidth, 2);
  // Three line vertices give one open path with no side back to the start.
  canvas = draw("A,line,1,0,0,0,2,red\nA,line,2,10,0,0,2,red\nA,line,3,10,10,0,2,red\n");
  strokes = callsOfKind(canvas, CanvasCall::Kind::StrokePath);
  ASSERT_EQ(strokes.size(), 1U);
  EXPECT_EQ(stepsOf(strokes[0]), lines({{500, 400}, {550, 400}, {550, 350}}));
}

TEST(DrawingLayer, EachSegmentTakesTheStyleOfItsVertex) {
  // A polygon side takes its later corner's style; the closing side the first's.
  RecordingCanvas canvas = draw(
      "A,poly,1,0,0,0,1,red\n"
      "A,poly,2,10,0,0,3,blue\n"
      "A,poly,3,10,10,0,3,blue\n");
  auto strokes = callsOfKind(canvas, CanvasCall::Kind::StrokePath);
  ASSERT_EQ(strokes.size(), 2U);
  // Both sides that take the blue width-3 style are joined into one path, so the polygon needs
  // only two strokes.
  EXPECT_EQ(stepsOf(strokes[0]), lines({{500, 400}, {550, 400}, {550, 350}}));
  EXPECT_EQ(strokes[0].colour, (Colour{0, 0, 255}));
  EXPECT_EQ(strokes[0].lineWidth, 3);
  EXPECT_EQ(stepsOf(strokes[1]), lines({{550, 350}, {500, 400}}));
  EXPECT_EQ(strokes[1].colour, (Colour{255, 0, 0}));
  EXPECT_EQ(strokes[1].lineWidth, 1);

  // A line segment takes its first vertex's style.
  canvas = draw("A,line,1,0,0,0,1,red\nA,line,2,10,0,0,3,blue\nA,line,3,20,0,0,9,green\n");
  strokes = callsOfKind(canvas, CanvasCall::Kind::StrokePath);
  ASSERT_EQ(strokes.size(), 2U);
  EXPECT_EQ(strokes[0].lineWidth, 1);
  EXPECT_EQ(strokes[1].lineWidth, 3);
  EXPECT_EQ(stepsOf(strokes[1]), lines({{550, 400}, {600, 400}}));
}

TEST(DrawingLayer, AVertexThatCannotBeDrawnLeavesTheRestDrawn) {
  DrawingStores stores;
  readDrawingText(
      "A,line,1,0,0,0,-1,no such colour\nA,line,2,10,0,0,1,red\n"
      "C,circle,1,0,0,0,-10,1,red\n"
      "C,circle,2,0,0,0,NaN,1,red\n"
      "C,circle,3,0,0,0,10,0,red\n"
      "F,point,1,100000,0,0,red\n"  // far off the surface
      "F,point,2,1,1,0,red\n",
      stores);
  // A corner without a position, as no file gives one.
  DrawingVertex lost;
  // Only the x position is made unreadable; that is enough for the corner to be left out.
  lost.pointXLocation = std::numeric_limits<double>::quiet_NaN();
  stores.appendVertex(DrawingKind::Line, "A", lost);
  // Both corners appended after vertex 2 are left out, and so is the segment that would run to
  // them from vertex 2; the one stroke is from vertex 1 to vertex 2.
  stores.appendVertex(DrawingKind::Line, "A", {});
  RecordingCanvas canvas;
  drawDrawings(canvas, stores, std::nullopt, startView(), kFallback, kNoRandom);
  const auto strokes = callsOfKind(canvas, CanvasCall::Kind::StrokePath);
  ASSERT_EQ(strokes.size(), 1U);
  // An unreadable colour in the fallback, a width that is not above 0 at 1 pixel.
  EXPECT_EQ(strokes[0].colour, kFallback);
  EXPECT_EQ(strokes[0].lineWidth, 1);
  EXPECT_EQ(stepsOf(strokes[0]), lines({{500, 400}, {550, 400}}));
  // The radius -10 and NaN circles are not drawn and the far point is off the surface, so the
  // circles are the near point at (1, 1) and the circle with a line width of 0.
  const auto circles = callsOfKind(canvas, CanvasCall::Kind::Circle);
  ASSERT_EQ(circles.size(), 2U);
  // (1, 1) m is (500 + 5, 400 - 5).
  EXPECT_EQ(circles[0].x, 505);  // the one point on the surface
  EXPECT_EQ(circles[1].radius, 50);
  EXPECT_EQ(circles[1].lineWidth, 1);
}

TEST(DrawingLayer, CirclesKeepTheirSizeInMetres) {
  const std::string circle = "Z,circle,1,0,0,0,10,2,#FF0000\n";
  // A 10 m radius is 10 * scale pixels: 50 at the default scale of 5, and 100 at a scale of 10.
  ViewState view = startView();
  auto circles = callsOfKind(draw(circle, view), CanvasCall::Kind::Circle);
  ASSERT_EQ(circles.size(), 1U);
  EXPECT_EQ(circles[0].radius, 50);
  EXPECT_EQ(circles[0].lineWidth, 2);
  // Circles are outlined only, never filled.
  EXPECT_FALSE(circles[0].fill);
  EXPECT_EQ(circles[0].outline, (Colour{255, 0, 0}));
  view.currentScale = 10;
  circles = callsOfKind(draw(circle, view), CanvasCall::Kind::Circle);
  ASSERT_EQ(circles.size(), 1U);
  EXPECT_EQ(circles[0].radius, 100);
  // Zoomed in until the circle holds the whole surface: its outline shows nowhere.
  view.currentScale = 100;
  EXPECT_TRUE(callsOfKind(draw(circle, view), CanvasCall::Kind::Circle).empty());
  // The centre moves to 500 - 900 = -400: the surface's left edge is 400 pixels from it, inside
  // the circle, and its right edge 1400 pixels away, outside it.
  view.centroidX = 9;  // the outline crosses the surface again
  EXPECT_EQ(callsOfKind(draw(circle, view), CanvasCall::Kind::Circle).size(), 1U);
}

TEST(DrawingLayer, TextsSplitAtBackslashNAndShowCalculations) {
  ViewState view = startView();
  view.currentFontSize = 10.7;  // int(F - 2) = 8 pixels, lines 12 apart
  // The second text is a calculation: "=2*3" gives 6, the incomplete "=2*" gives "Error", and the
  // last line, with &#44; standing for its comma, works out pi * 114.5^2 * 10 * 1.18 / 1000 =
  // 486.006 to two places.
  const RecordingCanvas canvas = draw(
      "T,text,1,0,0,0,Crest\\nRL 200,#FF0000\n"
      "T,text,2,10,0,0,=2*3\\n=2*\\n=((Math.PI * Math.pow((229/2)&#44; 2)*10 * 1.18) / "
      "1000).toFixed(2),blue\n",
      view);
  EXPECT_EQ(texts(canvas), (std::vector<std::string>{"Crest", "RL 200", "6", "Error", "486.01"}));
  const auto calls = callsOfKind(canvas, CanvasCall::Kind::Text);
  // The first text starts at (0, 0), which is surface (500, 400); each further line is 12 pixels
  // lower, so the third line of the second text is at 424.
  EXPECT_EQ(calls[0].x, 500);
  EXPECT_EQ(calls[0].y, 400);
  EXPECT_EQ(calls[1].y, 412);
  EXPECT_EQ(calls[0].pixelSize, 8);
  EXPECT_EQ(calls[0].colour, (Colour{255, 0, 0}));
  EXPECT_EQ(calls[4].y, 424);
  // No valid size: no text at all.
  view.currentFontSize = 2.5;
  EXPECT_TRUE(texts(draw("T,text,1,0,0,0,=2*3,red\n", view)).empty());
}

// A drawing circle of 10 m (radius 50) under one hole checks that the drawings are drawn before
// the holes' own circles.
TEST(DrawingLayer, TheRenderPassDrawsTheDrawingsUnderTheHoles) {
  DrawingStores stores;
  readDrawingText("Z,circle,1,0,0,0,10,2,red\n", stores);
  const HoleList points = {testing::verticalHole("1", 0, 0)};
  Scene scene = testing::sceneOf(points);
  scene.drawings = &stores;
  RecordingCanvas canvas;
  drawData(canvas, scene);
  const long zone = testing::firstCall(canvas, [](const CanvasCall& c) {
    return c.kind == CanvasCall::Kind::Circle && c.radius == 50;
  });
  const long collar = testing::firstCall(canvas, [](const CanvasCall& c) {
    return c.kind == CanvasCall::Kind::Circle && c.radius != 50;
  });
  ASSERT_GE(zone, 0);
  EXPECT_GT(collar, zone);
}

}  // namespace
}  // namespace pelta
