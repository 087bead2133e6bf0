/*
 * Tests drawData, the plan's render pass, by drawing scenes on a RecordingCanvas that keeps every
 * call and checking the calls' kinds, positions, sizes, colours and order. The expected numbers
 * follow sceneOf's view: world (0, 0) is surface (500, 400) at 5 pixels per metre, with y running
 * down. The tests cover collar glyphs and toes, label texts and anchors, ties with their heads and
 * delay texts, and selection and playback highlights. They also cover the order of the layers,
 * checkpoints that cancel the pass, drawSelectionMarks against the full pass, the legends' layout
 * and corner, and the skipping of holes that do not reach the surface.
 */
#include "view/render_pass.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "formats/hole_csv.h"
#include "model/number_text.h"
#include "support/render_support.h"
#include "view/legends.h"
#include "view/theme.h"

namespace pelta {
namespace {

using namespace pelta::testing;
using Kind = CanvasCall::Kind;

// Both themes are built once so expected colours can be compared for light and dark.
const ThemeColours kLight = themeColours(false);
const ThemeColours kDark = themeColours(true);

// Parses hole CSV text into a fresh list, passing "P" to readHoleCSV as the name the "P:::id" tie
// names in these tests refer to.
HoleList read(const std::string& text) {
  HoleList points;
  readHoleCSV(text, "P", points);
  return points;
}

// Draws the scene on a new canvas; when result is given, the pass's DrawResult is copied out too,
// so a test can check the calls and the returned values together.
RecordingCanvas draw(const Scene& scene, DrawResult* result = nullptr) {
  RecordingCanvas canvas;
  const DrawResult drawn = drawData(canvas, scene);
  if (result) *result = drawn;
  return canvas;
}

// --- Collar glyphs ----------------------------------------------------------------

enum class Glyph { Cross, Square, Circle, None };

// One row per kind of hole: which collar glyph it gets, that glyph's size in pixels and the toe
// circle's radius.
struct GlyphCase {
  const char* name;
  HoleList points;
  double scale;
  Glyph glyph;
  double size;       // cross: half size, square: side, circle: radius
  double toeRadius;  // 0: no toe circle
};

TEST(HoleGlyphs, GlyphAndSizeFollowTheKindOfHole) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  HoleList noNumber = {makeHole("1", 0, 0, 100, 0, 0, 90, 115)};
  // The hole is otherwise a normal 115 mm hole; only its diameter stops being a number.
  noNumber[0].holeDiameter = nan;
  // The toe circle's radius is half a metre at the scale: 2.5 pixels at scale 5, 25 at 50 and 1 at
  // 2. A hole 0.04 m long is drawn like a collar point, with a cross and no toe, while one 0.06 m
  // long is drawn as a hole. The collar radius is int(diameter in metres * 2 * scale), so 311 mm
  // at scale 2 gives int(1.244) = 1. 89 mm at scale 5 gives int(0.89) = 0, which drops the collar
  // glyph but keeps the toe.
  const GlyphCase cases[] = {
      // A 4-column collar point: the cross only; its half size is int(0.2 * 2 * 5).
      {"collar point", read("1,0,0,100\n"), 5, Glyph::Cross, 2, 0},
      // A 7-column hole of 10 m has no diameter: the 10 pixel square, and its toe.
      {"no diameter", read("1,0,0,100,0,0,90\n"), 5, Glyph::Square, 10, 2.5},
      {"0.04 m long", {makeHole("1", 0, 0, 100, 0, 0, 99.96, 115)}, 5, Glyph::Cross, 2, 0},
      {"0.06 m long", {makeHole("1", 0, 0, 100, 0, 0, 99.94, 115)}, 5, Glyph::Circle, 1, 2.5},
      // 115 mm at hole adjust 2: int(1.15) at scale 5, int(11.5) at scale 50.
      {"115 mm at scale 5", {makeHole("1", 0, 0, 100, 0, 0, 90, 115)}, 5, Glyph::Circle, 1, 2.5},
      {"115 mm at scale 50", {makeHole("1", 0, 0, 100, 0, 0, 90, 115)}, 50, Glyph::Circle, 11, 25},
      {"311 mm at scale 2", {makeHole("1", 0, 0, 100, 0, 0, 90, 311)}, 2, Glyph::Circle, 1, 1},
      {"diameter below a pixel", {makeHole("1", 0, 0, 100, 0, 0, 90, 89)}, 5, Glyph::None, 0, 2.5},
      {"diameter not a number", noNumber, 5, Glyph::None, 0, 2.5},
  };
  for (const GlyphCase& c : cases) {
    SCOPED_TRACE(c.name);
    Scene scene = sceneOf(c.points);
    scene.view.currentScale = c.scale;
    const RecordingCanvas canvas = draw(scene);
    const std::vector<CanvasCall> circles = callsOfKind(canvas, Kind::Circle);
    const std::vector<CanvasCall> strokes = callsOfKind(canvas, Kind::StrokePath);
    std::size_t nextCircle = 0;
    // When a toe is expected it is the first circle, drawn before the collar glyph, 1 pixel wide,
    // in the theme's translucent fill.
    if (c.toeRadius > 0) {
      ASSERT_GT(circles.size(), 0u);
      EXPECT_EQ(circles[0].radius, c.toeRadius);
      EXPECT_EQ(circles[0].lineWidth, 1);
      EXPECT_EQ(circles[0].fill, kLight.transparentFillColour);
      EXPECT_EQ(circles[0].outline, kLight.strokeColour);
      nextCircle = 1;
    }
    switch (c.glyph) {
      case Glyph::Cross: {
        ASSERT_EQ(strokes.size(), 1u);
        const double h = c.size;
        // The cross is one stroked path of two diagonals through the collar at (500, 400): top
        // left to bottom right, then bottom left to top right, each reaching h pixels out.
        std::vector<PathStep> cross = lines({{500 - h, 400 - h}, {500 + h, 400 + h}});
        const std::vector<PathStep> second = lines({{500 - h, 400 + h}, {500 + h, 400 - h}});
        cross.insert(cross.end(), second.begin(), second.end());
        EXPECT_EQ(strokes[0].path.steps(), cross);
        EXPECT_EQ(strokes[0].lineWidth, 2);
        EXPECT_EQ(strokes[0].colour, kLight.strokeColour);
        EXPECT_EQ(circles.size(), nextCircle);
        break;
      }
      case Glyph::Square:
        ASSERT_EQ(strokes.size(), 1u);
        // The square is 10 pixels a side about the collar, as a closed path.
        EXPECT_EQ(strokes[0].path.steps(),
                  lines({{495, 395}, {505, 395}, {505, 405}, {495, 405}}, true));
        EXPECT_EQ(strokes[0].lineWidth, 2);
        EXPECT_EQ(circles.size(), nextCircle);
        break;
      case Glyph::Circle:
        // The collar circle comes after any toe circle and is filled with the theme's fill colour.
        ASSERT_EQ(circles.size(), nextCircle + 1);
        EXPECT_EQ(circles.back().x, 500);
        EXPECT_EQ(circles.back().y, 400);
        EXPECT_EQ(circles.back().radius, c.size);
        EXPECT_EQ(circles.back().lineWidth, 2);
        EXPECT_EQ(circles.back().fill, kLight.fillColour);
        EXPECT_EQ(circles.back().outline, kLight.strokeColour);
        EXPECT_TRUE(strokes.empty());
        break;
      case Glyph::None:
        EXPECT_EQ(circles.size(), nextCircle);
        EXPECT_TRUE(strokes.empty());
        break;
    }
  }
}

TEST(HoleGlyphs, OnlyAnAngledHoleHasATrackUnderItsToeAndGlyph) {
  // The toe lies 3 m east and 4 m north of the collar, which puts it at (500 + 15, 400 - 20).
  const HoleList points = {makeHole("1", 0, 0, 100, 3, 4, 90, 115)};
  const RecordingCanvas canvas = draw(sceneOf(points));
  const auto& calls = canvas.calls();
  // With one hole, the count text comes before that hole's marks, because the count is drawn
  // before the last hole.
  ASSERT_EQ(calls.size(), 5u);  // clear, count, track, toe, glyph
  EXPECT_EQ(calls[2].kind, Kind::StrokePath);
  EXPECT_EQ(calls[2].path.steps(), lines({{500, 400}, {515, 380}}));
  EXPECT_EQ(calls[2].lineWidth, 2);
  EXPECT_EQ(calls[3].kind, Kind::Circle);
  EXPECT_EQ(calls[3].x, 515);
  EXPECT_EQ(calls[3].y, 380);
  EXPECT_EQ(calls[4].kind, Kind::Circle);
  EXPECT_EQ(calls[4].x, 500);

  // A vertical hole has none.
  const HoleList vertical = {verticalHole("1", 0, 0)};
  EXPECT_TRUE(callsOfKind(draw(sceneOf(vertical)), Kind::StrokePath).empty());
}

// --- Labels -----------------------------------------------------------------------

struct LabelCase {
  // The display option under test, a setter for the one field it shows, and the text expected for
  // it.
  DisplayOption option;
  void (*set)(BlastHole&);
  const char* text;
};

TEST(HoleLabels, TextsAreRoundedHalfAwayFromZeroOnTheStoredValue) {
  // display4 shows 90 less the angle as rounded: 2.5 rounds to 3, giving 87, while 2.4 gives 88. A
  // bearing of 359.96 shows as "360.0", not wrapped to 0. 0.125 is stored exactly and rounds up to
  // 0.13. A hole with no time shows "null", and a tiny mass shows in exponent form.
  const LabelCase cases[] = {
      {DisplayOption::display3, [](BlastHole& h) { h.holeAngle = 2.5; }, "3"},
      {DisplayOption::display4, [](BlastHole& h) { h.holeAngle = 2.5; }, "87"},
      {DisplayOption::display4, [](BlastHole& h) { h.holeAngle = 2.4; }, "88"},
      {DisplayOption::display5, [](BlastHole& h) { h.holeBearing = 359.96; }, "360.0"},
      {DisplayOption::display5, [](BlastHole& h) { h.holeBearing = 0.05; }, "0.1"},
      {DisplayOption::display2, [](BlastHole& h) { h.holeLengthCalculated = 12; }, "12.0"},
      {DisplayOption::display2A, [](BlastHole& h) { h.holeDiameter = 2.5; }, "3"},
      {DisplayOption::display2A, [](BlastHole& h) { h.holeDiameter = 0; }, "0"},
      {DisplayOption::display9, [](BlastHole& h) { h.startXLocation = 0.125; }, "0.13"},
      // 1.005 is stored a little below 1.005.
      {DisplayOption::display9, [](BlastHole& h) { h.startXLocation = 1.005; }, "1.00"},
      {DisplayOption::display10, [](BlastHole& h) { h.startYLocation = -2.5; }, "-2.50"},
      {DisplayOption::display11, [](BlastHole& h) { h.startZLocation = 312.5; }, "312.50"},
      {DisplayOption::display6A, [](BlastHole& h) { h.holeTime.reset(); }, "null"},
      {DisplayOption::display6A, [](BlastHole& h) { h.holeTime = 67; }, "67"},
      {DisplayOption::display13, [](BlastHole& h) { h.measuredLength = 12.5; }, "12.5"},
      {DisplayOption::display13, [](BlastHole& h) { h.measuredLength = 0; }, "0"},
      {DisplayOption::display14, [](BlastHole& h) { h.measuredMass = 1e-7; }, "1e-7"},
      {DisplayOption::display12, [](BlastHole& h) { h.holeType = "Buffer"; }, "Buffer"},
      {DisplayOption::display15, [](BlastHole& h) { h.measuredComment = "wet"; }, "wet"},
      {DisplayOption::display1, [](BlastHole& h) { h.holeID = "A12"; }, "A12"},
  };
  // Each case draws one vertical hole with only its own option on, so the texts are the count and
  // that single label.
  for (const LabelCase& c : cases) {
    HoleList points = {verticalHole("1", 0, 0)};
    c.set(points[0]);
    Scene scene = sceneOf(points);
    scene.display[c.option] = true;
    const RecordingCanvas canvas = draw(scene);
    EXPECT_EQ(texts(canvas), (std::vector<std::string>{"Holes Displayed: 1", c.text}))
        << "expected " << c.text;
  }
}

TEST(HoleLabels, AnchorsAlignmentColoursAndOrder) {
  // Collar (10.25, 20.75) is at (551.25, 296.25) on the surface; toe 1 m east of it.
  HoleList points = {makeHole("7", 10.25, 20.75, 100, 11.25, 20.75, 88, 115)};
  BlastHole& hole = points[0];
  hole.holeType = "Production";
  hole.measuredLength = 11.5;
  hole.measuredMass = 240;
  hole.measuredComment = "ok";
  hole.holeTime = 25;
  Scene scene = sceneOf(points);
  // Every option from the table is turned on, then the ones listed below are turned off, so that
  // the texts are the count and the fourteen labels.
  for (const DisplayOptionInfo& info : displayOptionTable()) scene.display[info.option] = true;
  scene.display[DisplayOption::display5A] = scene.display[DisplayOption::display6] =
      false;  // no tie here
  scene.display[DisplayOption::display8] = scene.display[DisplayOption::display8A] =
      scene.display[DisplayOption::display8B] = false;
  scene.display[DisplayOption::display8C] = false;
  const RecordingCanvas canvas = draw(scene);
  const std::vector<CanvasCall> labels = callsOfKind(canvas, Kind::Text);
  ASSERT_EQ(labels.size(), 15u);  // the count, drawn before the (last) hole, and 14 labels
  EXPECT_EQ(labels[0].text, "Holes Displayed: 1");
  // o = int(0.115 * 2 * 5) = 1, F = 10: right of collar at 552, left at 550; top
  // int(296.25 - 1), middle int(296.25 + 5), bottom int(296.25 + 1 + 10); left of toe
  // at int(556.25) - 1.
  struct Expected {
    std::string text;
    double anchorX;
    double y;
    bool rightAligned;
    Colour colour;
  };
  // The toe is 1 m east and 12 m below the collar, so the angle atan(1/12) = 4.76 degrees shows as
  // 5 and the dip as 85. The bearing is east, 90.0, and the length sqrt(145) = 12.04 shows as
  // "12.0". The order of the rows is the order the pass draws the labels in.
  const Expected expected[] = {
      {"7", 552, 295, false, kLight.textFillColour},
      {"115", 552, 301, false, colours::kGreen},
      {"12.0", 552, 307, false, kLight.depthColour},
      {"5", 550, 295, true, kLight.angleDipColour},  // angle 4.76 degrees
      {"85", 555, 295, true, kLight.angleDipColour},
      {"90.0", 555, 307, true, colours::kRed},
      {"25", 550, 301, true, colours::kRed},
      {"10.25", 550, 295, true, kLight.textFillColour},
      {"20.75", 550, 301, true, kLight.textFillColour},
      {"100.00", 550, 307, true, kLight.textFillColour},
      {"Production", 552, 301, false, colours::kGreen},
      {"11.5", 550, 307, true, colours::kMeasuredLength},
      {"240", 550, 295, true, colours::kMeasuredMass},
      {"ok", 552, 301, false, colours::kMeasuredComment},
  };
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const Expected& e = expected[i];
    const CanvasCall& call = labels[i + 1];
    EXPECT_EQ(call.text, e.text);
    // A right-aligned label is checked by its right end, x plus its width at the 8 pixel label
    // size.
    const double width = RecordingCanvas::kAdvance * 8 * static_cast<double>(call.text.size());
    EXPECT_EQ(call.x + (e.rightAligned ? width : 0), e.anchorX) << call.text;
    EXPECT_EQ(call.y, e.y) << call.text;
    EXPECT_EQ(call.colour, e.colour) << call.text;
    EXPECT_EQ(call.pixelSize, 8) << call.text;  // int(F - 2)
  }
}

TEST(HoleLabels, LabelsNeedAFontSizeAboveThreePixels) {
  struct SizeCase {
    double fontSize;
    int labelSize;  // 0: no labels
  };
  // The label size is int(F - 2): 10 gives 8, 11.7 gives 9, and 3 gives 1 and is still drawn. 2.9
  // and below give 0 and draw no labels.
  const SizeCase cases[] = {{10, 8}, {11.7, 9}, {3, 1}, {2.9, 0}, {2, 0}, {-4, 0}};
  for (const SizeCase& c : cases) {
    // Hole 2 is tied from hole 1, so the five label texts are two IDs, two x values and one delay.
    HoleList points = {verticalHole("1", 0, 0), verticalHole("2", 3, 0)};
    points[1].fromHoleID = "P:::1";
    Scene scene = sceneOf(points);
    scene.view.currentFontSize = c.fontSize;
    scene.display[DisplayOption::display1] = scene.display[DisplayOption::display6] =
        scene.display[DisplayOption::display9] = true;
    scene.display[DisplayOption::display5A] = true;
    const RecordingCanvas canvas = draw(scene);
    std::vector<int> sizes;
    for (const CanvasCall& call : callsOfKind(canvas, Kind::Text)) {
      // The 18 pixel hole count is left out, so only label texts are compared.
      if (call.pixelSize != 18) sizes.push_back(call.pixelSize);
    }
    if (c.labelSize == 0) {
      EXPECT_TRUE(sizes.empty()) << c.fontSize;
    } else {
      EXPECT_EQ(sizes, std::vector<int>(5, c.labelSize)) << c.fontSize;
    }
    // The tie arrow does not depend on the label size.
    EXPECT_EQ(callsOfKind(canvas, Kind::FillPath).size(), 1u) << c.fontSize;
  }
}

// --- Ties -------------------------------------------------------------------------

TEST(Ties, AStartHoleGetsAHouseUnderItsCollarAndItsDelayBesideIt) {
  HoleList points = {verticalHole("1", 0, 0)};
  // A hole tied from itself is a start hole.
  points[0].fromHoleID = "P:::1";
  points[0].timingDelayMilliseconds = 17;
  Scene scene = sceneOf(points);
  scene.display[DisplayOption::display5A] = scene.display[DisplayOption::display6] = true;
  const RecordingCanvas canvas = draw(scene);
  const std::vector<CanvasCall> strokes = callsOfKind(canvas, Kind::StrokePath);
  ASSERT_EQ(strokes.size(), 2u);
  // The tie of a start hole is a zero-length line from its collar to itself.
  EXPECT_EQ(strokes[0].path.steps(), lines({{500, 400}, {500, 400}}));
  EXPECT_EQ(strokes[0].colour, colours::kRed);
  EXPECT_EQ(strokes[0].lineWidth, 2);
  // W = 3 / 4 * 5 = 3.75: the house reaches W / 2 to the sides, W and 1.5 W down.
  EXPECT_EQ(strokes[1].path.steps(), lines({{500, 400},
                                            {498.125, 403.75},
                                            {498.125, 405.625},
                                            {501.875, 405.625},
                                            {501.875, 403.75}},
                                           true));
  EXPECT_EQ(strokes[1].lineWidth, 2);
  // A start hole gets no arrow head.
  EXPECT_TRUE(callsOfKind(canvas, Kind::FillPath).empty());
  // Horizontal delay text, F pixels left of the collar and 3 above it.
  const std::vector<CanvasCall>& calls = canvas.calls();
  // The delay text is drawn between a save and a restore, after a translate to the collar and a
  // rotate, so its x and y are relative to the collar.
  const long text = firstCall(canvas, [](const CanvasCall& c) { return c.text == "17"; });
  ASSERT_GE(text, 3);
  EXPECT_EQ(calls[text - 3].kind, Kind::Save);
  EXPECT_EQ(calls[text - 2].kind, Kind::Translate);
  EXPECT_EQ(calls[text - 2].x, 500);
  EXPECT_EQ(calls[text - 2].y, 400);
  EXPECT_EQ(calls[text - 1].angle, 0);
  // F is 10, so the text starts 10 pixels back and sits 3 pixels above the baseline point.
  EXPECT_EQ(calls[text].x, -10);
  EXPECT_EQ(calls[text].y, -3);
  EXPECT_EQ(calls[text].colour, colours::kRed);
  EXPECT_EQ(calls[text + 1].kind, Kind::Restore);
}

TEST(Ties, ATieEndsInAHeadOnItsHoleWithTheDelayAlongIt) {
  // Hole 2 is at (3.1, -4.1) m, which is (515.5, 420.5) on the surface; the tie uses whole pixels,
  // giving a 15 by 20 run, 25 long, along (0.6, 0.8).
  HoleList points = {verticalHole("1", 0, 0), verticalHole("2", 3.1, -4.1)};
  points[1].fromHoleID = "P:::1";
  points[1].timingDelayMilliseconds = 42;
  points[1].colourHexDecimal = "#00FF00";
  Scene scene = sceneOf(points);
  scene.display[DisplayOption::display5A] = scene.display[DisplayOption::display6] = true;
  const RecordingCanvas canvas = draw(scene);
  const Colour green{0, 255, 0};
  // Collars (500, 400) and (515.5, 420.5) cut to whole pixels.
  const std::vector<CanvasCall> strokes = callsOfKind(canvas, Kind::StrokePath);
  ASSERT_EQ(strokes.size(), 1u);
  EXPECT_EQ(strokes[0].path.steps(), lines({{500, 400}, {515, 420}}));
  EXPECT_EQ(strokes[0].colour, green);
  const std::vector<CanvasCall> heads = callsOfKind(canvas, Kind::FillPath);
  ASSERT_EQ(heads.size(), 1u);
  EXPECT_EQ(heads[0].colour, green);
  const std::vector<PathStep>& head = heads[0].path.steps();
  ASSERT_EQ(head.size(), 4u);
  EXPECT_EQ(head[0].x, 515);  // the tip on the hole
  EXPECT_EQ(head[0].y, 420);
  // The base is centred 2 W = 7.5 pixels back along the tie (3-4-5 triangle) and
  // reaches W to either side.
  EXPECT_NEAR((head[1].x + head[2].x) / 2, 515 - 7.5 * 0.6, 1e-9);
  EXPECT_NEAR((head[1].y + head[2].y) / 2, 420 - 7.5 * 0.8, 1e-9);
  EXPECT_NEAR(std::hypot(head[1].x - head[2].x, head[1].y - head[2].y), 7.5, 1e-9);
  EXPECT_EQ(head[3].kind, PathStep::Kind::Close);

  const long text = firstCall(canvas, [](const CanvasCall& c) { return c.text == "42"; });
  ASSERT_GE(text, 3);
  const std::vector<CanvasCall>& calls = canvas.calls();
  // The delay text's origin is the middle of the cut tie, ((500 + 515) / 2, (400 + 420) / 2), and
  // it is turned to the tie's direction.
  EXPECT_EQ(calls[text - 2].x, 507.5);
  EXPECT_EQ(calls[text - 2].y, 410);
  EXPECT_NEAR(calls[text - 1].angle, std::atan2(20, 15), 1e-12);
  EXPECT_EQ(calls[text].x, -10);
  EXPECT_EQ(calls[text].colour, green);
}

// Where a delay text lands on the surface: the start and end of its baseline.
struct PlacedText {
  // start is where the text's baseline begins and end is where it ends, both in surface
  // coordinates.
  SurfacePoint start;
  SurfacePoint end;
};

// Finds the first call with the given text and reads the translate two calls before it and the
// rotate just before it. The text's own start and end are rotated by that angle and added to the
// origin. The end is one text width further along the text's x axis, with the width measured as
// the canvas measures it. When the text lacks those two calls, a failed expectation is recorded
// and a zero result comes back.
PlacedText placedText(const RecordingCanvas& canvas, const std::string& text) {
  const long at = firstCall(canvas, [&](const CanvasCall& c) { return c.text == text; });
  EXPECT_GE(at, 2);
  if (at < 2) return {};
  const std::vector<CanvasCall>& calls = canvas.calls();
  const CanvasCall& origin = calls[static_cast<std::size_t>(at) - 2];
  const double angle = calls[static_cast<std::size_t>(at) - 1].angle;
  const CanvasCall& drawn = calls[static_cast<std::size_t>(at)];
  const double width = RecordingCanvas::kAdvance * drawn.pixelSize * double(text.size());
  const auto onSurface = [&](double x, double y) {
    return SurfacePoint{origin.x + x * std::cos(angle) - y * std::sin(angle),
                        origin.y + x * std::sin(angle) + y * std::cos(angle)};
  };
  return {onSurface(drawn.x, drawn.y), onSurface(drawn.x + width, drawn.y)};
}

// Delays read the right way up whichever way their tie runs, as the labels of a map
// do: over the same stretch of the tie as before, 3 pixels above it as read.
TEST(Ties, DelayTextsNeverReadUpsideDown) {
  const struct {
    const char* name;
    // A tie 20 m long in each of eight directions, so every turn of the text is tried.
    double x;  // the tied hole, from its source at (0, 0)
    double y;
  } ties[] = {
      {"east", 20, 0},  {"north-east", 12, 16},   {"north", 0, 20},  {"north-west", -12, 16},
      {"west", -20, 0}, {"south-west", -12, -16}, {"south", 0, -20}, {"south-east", 12, -16},
  };
  constexpr double kFontSize = 10;  // F
  for (const auto& tie : ties) {
    SCOPED_TRACE(tie.name);
    HoleList points = {verticalHole("1", 0, 0), verticalHole("2", tie.x, tie.y)};
    points[1].fromHoleID = "P:::1";
    points[1].timingDelayMilliseconds = 1234;
    Scene scene = sceneOf(points);
    scene.display[DisplayOption::display6] = true;
    const PlacedText placed = placedText(draw(scene), "1234");
    // The tie on the surface, from its source towards its hole (y runs down).
    const SurfacePoint from{500, 400};
    // The tied hole on the surface: 5 pixels per metre, with north going up the screen.
    const SurfacePoint to{500 + 5 * tie.x, 400 - 5 * tie.y};
    const SurfacePoint mid{(from.x + to.x) / 2, (from.y + to.y) / 2};
    const double length = std::hypot(to.x - from.x, to.y - from.y);
    const SurfacePoint along{(to.x - from.x) / length, (to.y - from.y) / length};
    // The signed distance of a point along the tie, measured from the tie's middle towards its
    // hole.
    const auto alongTie = [&](const SurfacePoint& p) {
      return (p.x - mid.x) * along.x + (p.y - mid.y) * along.y;
    };
    // Left to right on the screen (a vertical tie keeps its own direction).
    EXPECT_GE(placed.end.x, placed.start.x - 1e-9);
    // From F before the middle to where the text ends, as it always was.
    const double width = RecordingCanvas::kAdvance * (kFontSize - 2) * 4;
    // Taking the min and max makes the check hold whether the text runs with the tie or against
    // it.
    EXPECT_NEAR(std::min(alongTie(placed.start), alongTie(placed.end)), -kFontSize, 1e-9);
    EXPECT_NEAR(std::max(alongTie(placed.start), alongTie(placed.end)), -kFontSize + width, 1e-9);
    // 3 pixels off the tie, on the side that is up for the reader.
    const SurfacePoint reading{(placed.end.x - placed.start.x) / width,
                               (placed.end.y - placed.start.y) / width};
    const double offX = placed.start.x - (mid.x + alongTie(placed.start) * along.x);
    const double offY = placed.start.y - (mid.y + alongTie(placed.start) * along.y);
    EXPECT_NEAR(offX, 3 * reading.y, 1e-9);
    EXPECT_NEAR(offY, -3 * reading.x, 1e-9);
  }
}

TEST(Ties, TheSourceIsTheFirstHoleOfThatNameAndAMissingSourceDrawsNothing) {
  // Two holes of blast P are named 1, at 0 m and 10 m, and blast Q has its own hole 1 at 20 m.
  HoleList points = {verticalHole("1", 0, 0), verticalHole("1", 10, 0), verticalHole("2", 3, 0),
                     verticalHole("3", 6, 0), verticalHole("1", 20, 0, "Q")};
  points[2].fromHoleID = "P:::1";
  points[3].fromHoleID = "P:::9";  // not loaded
  // Q's hole 1 is tied from itself; the part after a second ":::" does not stop the match.
  points[4].fromHoleID = "Q:::1:::extra";
  Scene scene = sceneOf(points);
  scene.display[DisplayOption::display5A] = scene.display[DisplayOption::display6] = true;
  const RecordingCanvas canvas = draw(scene);
  std::vector<std::vector<PathStep>> tieLines;
  for (const CanvasCall& call : callsOfKind(canvas, Kind::StrokePath)) {
    // Only the two-point paths are tie lines, since the start hole's house is a longer closed
    // path.
    if (call.path.steps().size() == 2) tieLines.push_back(call.path.steps());
  }
  // The two holes of blast P named 1 have empty sources (no hole named ""), so only
  // hole 2 (from the first P:::1) and Q:::1 (a start hole) are tied.
  ASSERT_EQ(tieLines.size(), 2u);
  EXPECT_EQ(tieLines[0], lines({{500, 400}, {515, 400}}));
  // Q's start hole at 20 m gives a zero-length tie at x 600.
  EXPECT_EQ(tieLines[1], lines({{600, 400}, {600, 400}}));
  EXPECT_EQ(texts(canvas).size(), 3u);  // two delays and the count
}

TEST(Ties, AnUnreadableTieColourIsDrawnInTheThemesOutlineColour) {
  for (const bool dark : {false, true}) {
    HoleList points = {verticalHole("1", 0, 0), verticalHole("2", 3, 0)};
    points[1].fromHoleID = "P:::1";
    // The tie's colour text cannot be read as a colour, so the theme's outline colour is used
    // instead.
    points[1].colourHexDecimal = "not a colour";
    Scene scene = sceneOf(points);
    scene.dark = dark;
    scene.display[DisplayOption::display5A] = true;
    const RecordingCanvas canvas = draw(scene);
    const std::vector<CanvasCall> heads = callsOfKind(canvas, Kind::FillPath);
    ASSERT_EQ(heads.size(), 1u);
    EXPECT_EQ(heads[0].colour, themeColours(dark).strokeColour);
  }
}

// --- Selection and highlights ------------------------------------------------------

TEST(Selection, HighlightsAndCaptions) {
  // One way of showing a selection: whether a tie source is waiting, the caption kind asked for,
  // the highlight's expected colours and the caption text.
  struct SelectionCase {
    const char* name;
    bool pending;
    SelectionCaption caption;
    Colour fill;
    Colour outline;
    const char* text;  // "" for none
  };
  const SelectionCase cases[] = {
      {"editing", false, SelectionCaption::Editing, colours::kSelectedFill,
       colours::kSelectedOutline, "Editing Selected Hole: 2 in: P"},
      {"second tie hole", false, SelectionCaption::SecondHole, colours::kSelectedFill,
       colours::kSelectedOutline, "2nd Selected Hole: 2 in: P"},
      {"no caption", false, SelectionCaption::None, colours::kSelectedFill,
       colours::kSelectedOutline, ""},
      {"first tie hole", true, SelectionCaption::SecondHole, colours::kFirstSelectedFill,
       colours::kFirstSelectedOutline, "1st Selected Hole: 2 in: P"},
  };
  for (const SelectionCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Both holes are named "2", so the index picks the second one, at 3 m, which is x 650 at scale
    // 50.
    const HoleList points = {verticalHole("2", 0, 0), verticalHole("2", 3, 0)};
    Scene scene = sceneOf(points);
    scene.view.currentScale = 50;
    scene.selectedHole = 1;  // the second record of that name
    scene.tieSourcePending = c.pending;
    scene.selectionCaption = c.caption;
    const RecordingCanvas canvas = draw(scene);
    const long highlight = firstCall(canvas, [](const CanvasCall& call) {
      return call.kind == Kind::Circle && call.lineWidth == 5;
    });
    ASSERT_GE(highlight, 0);
    const CanvasCall& circle = canvas.calls()[highlight];
    EXPECT_EQ(circle.x, 650);
    EXPECT_EQ(circle.radius, 10 + 12);  // int(115 / 900 * 2 * 50)
    EXPECT_EQ(circle.fill, c.fill);
    EXPECT_EQ(circle.outline, c.outline);
    const std::vector<CanvasCall> captions = callsOfKind(canvas, Kind::Text);
    // An empty expected text means no caption at all.
    if (*c.text == 0) {
      EXPECT_EQ(captions.size(), 1u);  // the count only
    } else {
      ASSERT_EQ(captions.size(), 2u);
      const CanvasCall& caption = captions[1];
      EXPECT_EQ(caption.text, c.text);
      EXPECT_EQ(caption.x, 2);
      EXPECT_EQ(caption.y, 20);
      EXPECT_EQ(caption.pixelSize, 18);
      // The caption takes the highlight's outline colour.
      EXPECT_EQ(caption.colour, c.outline);
      // The highlight is drawn after that hole's thin toe circle, so it sits on top of it.
      EXPECT_GT(highlight, firstCall(canvas,
                                     [](const CanvasCall& call) {
                                       return call.kind == Kind::Circle && call.x == 650 &&
                                              call.lineWidth == 1;
                                     }))
          << "after the hole's toe";
    }
  }
}

TEST(Selection, AMultipleSelectionIsMatchedByNameAndCaptionedOnce) {
  const HoleList points = {verticalHole("1", 0, 0), verticalHole("2", 3, 0),
                           verticalHole("3", 6, 0), verticalHole("2", 9, 0, "Q")};
  // The names are matched by blast and ID together, so P's hole 2 at 3 m is not highlighted, while
  // Q's hole 2 at 9 m (x 545) is.
  const HoleName selected[] = {{"P", "1"}, {"P", "3"}, {"Q", "2"}};
  Scene scene = sceneOf(points);
  scene.selectedMultipleHoles = selected;
  const RecordingCanvas canvas = draw(scene);
  std::vector<double> highlighted;
  for (const CanvasCall& call : callsOfKind(canvas, Kind::Circle)) {
    if (call.lineWidth == 5) {
      highlighted.push_back(call.x);
      EXPECT_EQ(call.fill, colours::kSelectedFill);
      EXPECT_EQ(call.radius, 11);  // 10 + int(115 / 900 * 2 * 5)
    }
  }
  EXPECT_EQ(highlighted, (std::vector<double>{500, 530, 545}));
  const CanvasCall caption = textCall(canvas, "Editing Selected Holes: 3");
  EXPECT_EQ(caption.colour, colours::kSelectedFill);
  // One caption counts the whole selection; the other text is the hole count.
  EXPECT_EQ(texts(canvas).size(), 2u);
}

TEST(Highlights, PlaybackAndChartHighlightsDifferInSizeAndColour) {
  const HoleList points = {verticalHole("1", 0, 0), verticalHole("2", 3, 0)};
  const HoleName fired[] = {{"P", "2"}};
  for (const bool playing : {true, false}) {
    Scene scene = sceneOf(points);
    scene.view.currentScale = 50;
    scene.isPlaying = playing;
    // The same hole is highlighted both times; only whether playback runs changes its size and
    // colour.
    scene.timingWindowHolesSelected = fired;
    const RecordingCanvas canvas = draw(scene);
    std::vector<CanvasCall> highlights;
    for (const CanvasCall& call : callsOfKind(canvas, Kind::Circle)) {
      if (call.lineWidth == 5) highlights.push_back(call);
    }
    ASSERT_EQ(highlights.size(), 1u);
    EXPECT_EQ(highlights[0].x, 650);
    if (playing) {
      EXPECT_EQ(highlights[0].radius, 10 + 28);  // int(115 / 400 * 2 * 50)
      EXPECT_EQ(highlights[0].fill, colours::kPlaybackHighlight);
      EXPECT_EQ(highlights[0].outline, colours::kPlaybackHighlight);
    } else {
      EXPECT_EQ(highlights[0].radius, 10 + 23);  // int(115 / 500 * 2 * 50)
      EXPECT_EQ(highlights[0].fill, colours::kRed);
    }
  }
}

// --- The pass ---------------------------------------------------------------------

TEST(RenderPass, LayersComeInOrder) {
  const HoleList points = {verticalHole("1", 0, 0)};
  // One contour segment from (0, 0) to (5, 5) m, which is (500, 400) to (525, 375) on the surface.
  const std::vector<std::vector<ContourSegment>> contours = {{{{0, 0}, {5, 5}}}};
  const std::vector<DirectionArrow> arrows = {{1, 1, 3, 1, "goldenrod", 2}};
  Scene scene = sceneOf(points);
  scene.display[DisplayOption::display8] = scene.display[DisplayOption::display8A] =
      scene.display[DisplayOption::display8B] = true;
  scene.display[DisplayOption::display8C] = true;
  scene.contourLinesArray = contours;
  scene.directionArrows = arrows;
  const RecordingCanvas canvas = draw(scene);
  const long clear = firstCall(canvas, [](const CanvasCall& c) { return c.kind == Kind::Clear; });
  const long slope =
      firstCall(canvas, [](const CanvasCall& c) { return c.text == "Legend Slope"; });
  const long relief =
      firstCall(canvas, [](const CanvasCall& c) { return c.text == "Legend Relief"; });
  const long arrow = firstCall(canvas, [](const CanvasCall& c) {
    return c.kind == Kind::FillPath && c.colour == colours::kGoldenrod;
  });
  const long contour = firstCall(canvas, [](const CanvasCall& c) {
    return c.kind == Kind::StrokePath && c.colour == colours::kMagenta;
  });
  const long hole = firstCall(canvas, [](const CanvasCall& c) { return c.kind == Kind::Circle; });
  // The background clear is the first call, so everything after it is drawn over the background.
  EXPECT_EQ(clear, 0);
  EXPECT_LT(clear, arrow);
  EXPECT_LT(arrow, contour);
  EXPECT_LT(contour, hole);
  // The legends over everything, the slope's first.
  EXPECT_LT(hole, slope);
  EXPECT_LT(slope, relief);
  EXPECT_EQ(canvas.calls()[contour].lineWidth, 3);
  EXPECT_EQ(canvas.calls()[contour].path.steps(), lines({{500, 400}, {525, 375}}));
  // The arrow is outlined after it is filled, 1 pixel wide in the outline colour.
  EXPECT_EQ(canvas.calls()[arrow + 1].kind, Kind::StrokePath);
  EXPECT_EQ(canvas.calls()[arrow + 1].lineWidth, 1);
  EXPECT_EQ(canvas.calls()[arrow + 1].colour, kLight.strokeColour);
}

TEST(RenderPass, FirstMovementArrowTakesItsSizeFromTheSlider) {
  const std::vector<DirectionArrow> arrows = {{0, 0, -2, 0, "goldenrod", 2}};
  Scene scene = sceneOf({});
  scene.display[DisplayOption::display8C] = true;
  scene.directionArrows = arrows;
  // The slider sets W = size / 4 * scale.
  scene.sliders.firstMovementSize = 4;  // W = 4 / 4 * 5 = 5
  const RecordingCanvas canvas = draw(scene);
  const std::vector<CanvasCall> fills = callsOfKind(canvas, Kind::FillPath);
  ASSERT_EQ(fills.size(), 1u);
  // From (500, 400) west to (490, 400): head 2 W = 10 long, 2 W wide; tail 0.7 W.
  const std::vector<PathStep> expected = lines({{500, 401.75},
                                                {500, 401.75},
                                                {500, 405},
                                                {490, 400},
                                                {500, 395},
                                                {500, 398.25},
                                                {500, 398.25}},
                                               true);
  const std::vector<PathStep>& got = fills[0].path.steps();
  ASSERT_EQ(got.size(), expected.size());
  // The last step closes the path and has no point, so it is left out of the comparison.
  for (std::size_t i = 0; i + 1 < got.size(); ++i) {
    EXPECT_NEAR(got[i].x, expected[i].x, 1e-9) << i;
    EXPECT_NEAR(got[i].y, expected[i].y, 1e-9) << i;
  }
}

TEST(RenderPass, TheThemeChoosesEveryColour) {
  for (const bool dark : {false, true}) {
    const ThemeColours theme = themeColours(dark);
    // The toe is 3 m east and 10 m below the collar, so the angle atan(0.3) = 16.7 degrees shows
    // as "17", and the hole has a track.
    HoleList points = {makeHole("1", 0, 0, 100, 3, 0, 90, 115)};
    points[0].fromHoleID = "P:::1";
    Scene scene = sceneOf(points);
    scene.dark = dark;
    scene.display[DisplayOption::display1] = scene.display[DisplayOption::display2] =
        scene.display[DisplayOption::display3] = true;
    scene.display[DisplayOption::display8A] = true;
    const RecordingCanvas canvas = draw(scene);
    // The first call, the clear, is in the theme's background colour.
    EXPECT_EQ(canvas.calls()[0].colour, theme.background);
    const std::vector<CanvasCall> circles = callsOfKind(canvas, Kind::Circle);
    // The two circles are the toe, in the translucent fill, and then the collar.
    ASSERT_EQ(circles.size(), 2u);
    EXPECT_EQ(circles[0].fill, theme.transparentFillColour);
    EXPECT_EQ(circles[1].fill, theme.fillColour);
    EXPECT_EQ(circles[1].outline, theme.strokeColour);
    EXPECT_EQ(textCall(canvas, "1").colour, theme.textFillColour);
    EXPECT_EQ(textCall(canvas, fixedDecimals(points[0].holeLengthCalculated, 1)).colour,
              theme.depthColour);
    EXPECT_EQ(textCall(canvas, "17").colour, theme.angleDipColour);
    EXPECT_EQ(textCall(canvas, "Legend Slope").colour, theme.strokeColour);
    // The first stroke is the track, as no tie is shown.
    EXPECT_EQ(callsOfKind(canvas, Kind::StrokePath)[0].colour, theme.strokeColour);  // track
  }
  EXPECT_EQ(kLight.background, (Colour{255, 255, 255}));
  EXPECT_EQ(kDark.background, (Colour{0, 0, 0}));
  EXPECT_EQ(kLight.fillColour, (Colour{211, 211, 211}));
  EXPECT_EQ(kDark.fillColour, (Colour{169, 169, 169}));
  EXPECT_EQ(kLight.transparentFillColour, (Colour{128, 255, 0, 0.3}));
  EXPECT_EQ(kDark.transparentFillColour, (Colour{0, 128, 255, 0.3}));
  EXPECT_EQ(kLight.depthColour, (Colour{0, 0, 255}));
  EXPECT_EQ(kDark.depthColour, (Colour{0, 255, 255}));
  EXPECT_EQ(kLight.angleDipColour, (Colour{255, 140, 0}));
  EXPECT_EQ(kDark.angleDipColour, (Colour{255, 165, 0}));
}

TEST(RenderPass, TheHoleCountSitsUnderTheLastHoleAndTheFontSizeIsHandedBack) {
  const HoleList points = {verticalHole("1", 0, 0), verticalHole("2", 3, 0),
                           verticalHole("3", 6, 0)};
  Scene scene = sceneOf(points);
  scene.view.currentFontSize = 12.34;
  DrawResult result;
  const RecordingCanvas canvas = draw(scene, &result);
  const long count = firstCall(canvas, [](const CanvasCall& c) { return c.kind == Kind::Text; });
  ASSERT_GE(count, 0);
  const CanvasCall& text = canvas.calls()[count];
  EXPECT_EQ(text.text, "Holes Displayed: 3");
  EXPECT_EQ(text.x, 10);
  // The count sits 10 pixels in from the left and 20 pixels above the bottom of the 800 pixel
  // surface.
  EXPECT_EQ(text.y, 780);
  EXPECT_EQ(text.pixelSize, 18);
  EXPECT_EQ(text.colour, colours::kRed);
  EXPECT_EQ(callsOfKind(canvas, Kind::Text).size(), 1u);
  // Over the first two holes, under the third.
  EXPECT_EQ(canvas.calls()[count - 1].x, 515);
  EXPECT_EQ(canvas.calls()[count + 1].x, 530);
  EXPECT_EQ(result.fontSliderValue, 12.34);
  // The caption gives the font size to one decimal place.
  EXPECT_EQ(result.fontSliderCaption, "Font Size: 12.3px");

  const RecordingCanvas empty = draw(sceneOf({}), &result);
  EXPECT_EQ(empty.calls().size(), 1u);  // the background only
  // With no holes nothing but the background is drawn, and no font size is handed back.
  EXPECT_FALSE(result.fontSliderValue);
}

// A checkpoint that lets the pass go on a given number of times, then stops it.
class StopAfter : public PassCheckpoint {
 public:
  // allowed is how many times proceed answers yes before every later call answers no.
  explicit StopAfter(int allowed) : allowed_(allowed) {}
  // The count before the increment is compared, so allowed 3 says yes to the first three questions
  // and no to the fourth.
  bool proceed() override { return asked_++ < allowed_; }
  int asked() const { return asked_; }

 private:
  int allowed_;
  int asked_ = 0;
};

TEST(RenderPass, ACheckpointStopsThePassBetweenHolesAndSaysSo) {
  HoleList points;
  for (int i = 0; i < 10; ++i) points.push_back(verticalHole(std::to_string(i + 1), 3.0 * i, 0));
  const Scene scene = sceneOf(points);
  const RecordingCanvas whole = draw(scene);

  // Asked at the start, after each layer, in the sweep and before each hole: always
  // going on, the picture is the one drawn without a checkpoint.
  StopAfter never(1000);
  RecordingCanvas checked;
  // The checkpoint is passed in the options; without it, drawData draws the whole picture as in
  // whole.
  const DrawResult all = drawData(checked, scene, {.checkpoint = &never});
  EXPECT_FALSE(all.cancelled);
  EXPECT_EQ(all.holesDrawn, 10u);
  EXPECT_EQ(checked.calls().size(), whole.calls().size());
  EXPECT_EQ(never.asked(), 4 + 1 + 10);

  // 0 stops the pass at the start, and 3, 5 and 9 stop it at later checkpoints; none of them ends
  // the pass.
  for (const int allowed : {0, 3, 5, 9}) {
    StopAfter stop(allowed);
    RecordingCanvas partial;
    const DrawResult result = drawData(partial, scene, {.checkpoint = &stop});
    EXPECT_TRUE(result.cancelled) << allowed;
    EXPECT_EQ(stop.asked(), allowed + 1) << "nothing is asked or drawn after the stop";
    // A cancelled pass hands back no font size.
    EXPECT_FALSE(result.fontSliderValue) << allowed;
    EXPECT_LT(partial.calls().size(), whole.calls().size()) << allowed;
  }
}

TEST(RenderPass, TheSelectionMarksAloneAreThoseOfTheFullPass) {
  const HoleList points = {verticalHole("1", 0, 0), verticalHole("2", 3, 0),
                           verticalHole("3", 6, 0)};
  const std::vector<HoleName> two = {{"P", "1"}, {"P", "3"}};
  struct Case {
    const char* name;
    std::optional<std::size_t> selected;
    std::span<const HoleName> multiple;
    std::size_t marks;  // drawing calls: a highlight circle per hole, and the caption
  };
  // The expected call counts are a highlight per selected hole plus one caption: 2 for one hole
  // and 3 for two.
  const Case cases[] = {{"nothing", std::nullopt, {}, 0},
                        {"one hole", 1, {}, 2},
                        {"two holes", std::nullopt, two, 3}};
  for (const Case& c : cases) {
    Scene scene = sceneOf(points);
    scene.selectedHole = c.selected;
    scene.selectedMultipleHoles = c.multiple;
    scene.selectionCaption = SelectionCaption::Editing;
    const RecordingCanvas whole = draw(scene);
    RecordingCanvas marks;
    drawSelectionMarks(marks, scene);
    // In the full pass's order, each call one of its own.
    const auto same = [](const CanvasCall& a, const CanvasCall& b) {
      return a.kind == b.kind && a.x == b.x && a.y == b.y && a.radius == b.radius &&
             a.text == b.text && a.fill == b.fill && a.colour == b.colour;
    };
    std::size_t at = 0;
    for (const CanvasCall& call : marks.calls()) {
      while (at < whole.calls().size() && !same(whole.calls()[at], call)) ++at;
      EXPECT_LT(at, whole.calls().size()) << c.name;
      ++at;
    }
    EXPECT_EQ(marks.calls().size(), c.marks) << c.name;
  }
}

// A box around calls of the recording canvas: texts (measured as the canvas measures
// them, 14 pixels tall) and rectangles.
struct CallBox {
  // The starting extremes let the first call added set all four sides.
  double left = 1e300, top = 1e300, right = -1e300, bottom = -1e300;
  void add(const CanvasCall& c) {
    const bool text = c.kind == Kind::Text;
    const double width =
        text ? RecordingCanvas::kAdvance * c.pixelSize * static_cast<double>(c.text.size())
             : c.width;
    left = std::min(left, c.x);
    right = std::max(right, c.x + width);
    // A text's y is its baseline, so its top is one pixel size above it.
    top = std::min(top, text ? c.y - c.pixelSize : c.y);
    bottom = std::max(bottom, text ? c.y : c.y + c.height);
  }
  bool inside(const SurfaceRect& r) const {
    return left >= r.left && right <= r.right() && top >= r.top && bottom <= r.bottom();
  }
  bool meets(const CallBox& o) const {
    // The overlap test is strict, so boxes that only touch do not meet.
    return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
  }
};

// One legend as drawn: its title, then each row's text and square.
struct DrawnLegend {
  std::vector<CanvasCall> texts;
  std::vector<CanvasCall> squares;
  CallBox box;
};

// The legends a canvas got, after the backing's fill and outline.
std::vector<DrawnLegend> drawnLegends(const RecordingCanvas& canvas) {
  // A new legend starts at each title that begins with "Legend ". Calls before the first title,
  // such as the backing, are skipped, and every later text and filled rectangle goes to the latest
  // legend.
  std::vector<DrawnLegend> legends;
  for (const CanvasCall& c : canvas.calls()) {
    if (c.kind == Kind::Text && c.text.starts_with("Legend ")) legends.emplace_back();
    if (legends.empty()) continue;
    if (c.kind == Kind::Text) legends.back().texts.push_back(c);
    if (c.kind == Kind::FillRect) legends.back().squares.push_back(c);
    if (c.kind == Kind::Text || c.kind == Kind::FillRect) legends.back().box.add(c);
  }
  return legends;
}

TEST(Legends, StackTheSlopeOverTheReliefOnABackingInTheThemesColours) {
  const std::vector<std::string> slope = {"Legend Slope", "0°-5°",   "5°-7°",   "7°-9°", "9°-12°",
                                          "12°-15°",      "15°-17°", "17°-20°", "20°+"};
  const std::vector<std::string> relief = {"Legend Relief",   "0ms/m - 4ms/m",   "4ms/m - 7ms/m",
                                           "7ms/m - 10ms/m",  "10ms/m - 13ms/m", "13ms/m - 16ms/m",
                                           "16ms/m - 19ms/m", "19ms/m - 22ms/m", "22ms/m - 25ms/m",
                                           "25ms/m - 30ms/m", "30ms/m - 40ms/m", "40ms/m above"};
  for (const bool dark : {false, true}) {
    SCOPED_TRACE(dark ? "dark" : "light");
    const ThemeColours theme = themeColours(dark);
    RecordingCanvas canvas;
    // The two flags ask for the slope and relief legends, and the rectangle is the area to place
    // them in; the first of the places offered is drawn here.
    const MapLegends legends(canvas, true, true, {0, 0, 1000, 800});
    ASSERT_FALSE(legends.empty());
    const SurfaceRect place = legends.places()[0];
    legends.draw(canvas, place, theme);

    // The backing first: the theme's background, a little translucent, outlined.
    const CanvasCall& backing = canvas.calls()[0];
    EXPECT_EQ(backing.kind, Kind::FillRect);
    EXPECT_EQ(backing.colour,
              (Colour{theme.background.red, theme.background.green, theme.background.blue, 0.85}));
    EXPECT_EQ(canvas.calls()[1].kind, Kind::StrokePath);

    const std::vector<DrawnLegend> drawn = drawnLegends(canvas);
    ASSERT_EQ(drawn.size(), 2u);
    // The widest text is taken over both legends, so both columns of squares line up.
    double widest = 0;  // the squares stand in one column right of every text
    for (const CanvasCall& text : callsOfKind(canvas, Kind::Text)) {
      widest = std::max(widest, RecordingCanvas::kAdvance * 14 * double(text.text.size()));
    }
    for (std::size_t l = 0; l < 2; ++l) {
      const std::vector<std::string>& rows = l == 0 ? slope : relief;
      const DrawnLegend& legend = drawn[l];
      ASSERT_EQ(legend.texts.size(), rows.size());
      // Each row but the title has a square, so slope has 8 and relief 11.
      ASSERT_EQ(legend.squares.size(), rows.size() - 1);
      for (std::size_t i = 0; i < rows.size(); ++i) {
        const CanvasCall& text = legend.texts[i];
        EXPECT_EQ(text.text, rows[i]);
        EXPECT_EQ(text.pixelSize, 14);
        EXPECT_EQ(text.colour, theme.strokeColour);  // white on black, black on white
        EXPECT_EQ(text.x, legend.texts[0].x);
        EXPECT_EQ(text.y, legend.texts[0].y + 30.0 * double(i));
        if (i == 0) continue;
        const CanvasCall& square = legend.squares[i - 1];
        // A square is 20 pixels a side, 10 pixels right of the widest text, with its top 15 pixels
        // above the row's baseline, which puts its bottom 5 pixels under it.
        EXPECT_EQ(square.x, text.x + widest + 10);  // clear of the widest text
        EXPECT_EQ(square.y, text.y - 15);
        EXPECT_EQ(square.width, 20);
        EXPECT_EQ(square.height, 20);
      }
      EXPECT_TRUE(legend.box.inside(place));
    }
    EXPECT_EQ(drawn[0].squares[0].colour, (Colour{51, 139, 255}));
    EXPECT_EQ(drawn[1].squares[10].colour, (Colour{75, 0, 150}));
    // One above the other, never over each other.
    EXPECT_LT(drawn[0].box.bottom, drawn[1].box.top);
    EXPECT_EQ(drawn[0].texts[0].x, drawn[1].texts[0].x);
  }
}

TEST(Legends, StandSideBySideWhereThePlanIsTooLowForBoth) {
  RecordingCanvas canvas;
  // At only 500 pixels high the two legends no longer fit one over the other, so they are placed
  // side by side.
  const MapLegends legends(canvas, true, true, {0, 0, 1000, 500});
  legends.draw(canvas, legends.places()[0], kDark);
  const std::vector<DrawnLegend> drawn = drawnLegends(canvas);
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_FALSE(drawn[0].box.meets(drawn[1].box));
  EXPECT_LT(drawn[0].box.right, drawn[1].box.left);
  for (const DrawnLegend& legend : drawn) EXPECT_TRUE(legend.box.inside(legends.places()[0]));
  // A single legend alone.
  RecordingCanvas one;
  // With only the relief flag set, one legend is drawn; with neither flag, MapLegends is empty.
  const MapLegends relief(one, false, true, {0, 0, 1000, 500});
  relief.draw(one, relief.places()[0], kDark);
  ASSERT_EQ(drawnLegends(one).size(), 1u);
  EXPECT_EQ(drawnLegends(one)[0].texts[0].text, "Legend Relief");
  EXPECT_TRUE(MapLegends(one, false, false, {0, 0, 1000, 500}).empty());
}

TEST(Legends, TakeTheCornerOfThePartThatShowsWithTheFewestHoles) {
  // A 1000 by 800 surface at 5 pixels per metre around (0, 0): the corners lie 100 m
  // left or right and 80 m up or down.
  // A grid of 6 by 6 holes, 4 m apart, from each of these north-west corners.
  const auto holesAt = [](std::vector<PlanPoint> corners) {
    HoleList points;
    for (const PlanPoint& c : corners) {
      for (int i = 0; i < 36; ++i) {
        points.push_back(
            verticalHole(std::to_string(points.size()), c.x + 4 * (i % 6), c.y - 4 * (i / 6)));
      }
    }
    return points;
  };
  // topLeft's grid covers x -96 to -76 and y 76 down to 56, inside the corner's top-left reach of
  // 100 by 80 m; the other corners are offset the same way.
  const PlanPoint topLeft{-96, 76}, bottomLeft{-96, -56}, topRight{76, 76};
  const struct {
    const char* name;
    HoleList points;
    std::optional<SurfaceRect> visible;
    bool left;
    bool top;
  } cases[] = {
      {"no holes: top left", {}, std::nullopt, true, true},
      {"holes at the top left", holesAt({topLeft}), std::nullopt, true, false},
      {"holes on the left", holesAt({topLeft, bottomLeft}), std::nullopt, false, true},
      {"holes everywhere but the bottom right", holesAt({topLeft, bottomLeft, topRight}),
       std::nullopt, false, false},
      // A panel hides the right half: the right corners are those of the left half.
      {"the left half shows", holesAt({topLeft, bottomLeft}), SurfaceRect{0, 0, 500, 800}, false,
       true},
  };
  // The legend goes to the corner with the fewest holes, and ties go to top left, then bottom
  // left, then top right, as the first four cases need.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Scene scene = sceneOf(c.points);
    scene.view.visibleArea = c.visible;
    scene.display[DisplayOption::display8A] = true;
    const RecordingCanvas canvas = draw(scene);
    const std::vector<DrawnLegend> drawn = drawnLegends(canvas);
    ASSERT_EQ(drawn.size(), 1u);
    const CallBox& box = drawn[0].box;
    const SurfaceRect shown = shownArea(scene.view);
    EXPECT_TRUE(box.inside(shown));
    // The block's middle on the side of its corner.
    EXPECT_EQ(box.left + box.right < 2 * shown.left + shown.width, c.left) << box.left;
    EXPECT_EQ(box.top + box.bottom < 2 * shown.top + shown.height, c.top) << box.top;
    // Clear of the captions at the top and of the hole count at the bottom.
    EXPECT_GT(box.top, 20 + 4);
    EXPECT_LT(box.bottom, 800 - 20 - 18);
  }
}

TEST(RenderPass, SkipsOnlyHolesNoMarkOfWhichReachesTheSurface) {
  // At 5 pixels per metre, "far" is at -2000 pixels and "LONGHOLENAME" at -10. "below" is at y 805
  // and "east" at x 5500. The collar of "toe" is at y -600, but its toe at 70 m is at y 50.
  HoleList points = {
      verticalHole("far", -500, 0),           // 2500 pixels left
      verticalHole("LONGHOLENAME", -102, 0),  // its label reaches in from the left
      verticalHole("in", 0, 0),               // in the middle
      verticalHole("below", 0, -81),          // 5 pixels under the bottom edge
      verticalHole("east", 1000, 0),          // far right, tied from far left
      verticalHole("toe", 0, 200, "P"),       // collar above, toe in view
  };
  points[4].fromHoleID = "P:::far";
  // Only the toe's y is moved; its collar stays off the top of the surface.
  points[5].endYLocation = 70;
  Scene scene = sceneOf(points);
  scene.display[DisplayOption::display1] = scene.display[DisplayOption::display5A] = true;
  DrawResult skipping;
  const RecordingCanvas canvas = draw(scene, &skipping);
  // The label of "below" rises into view; "east" is reached by its tie.
  EXPECT_EQ(skipping.holesDrawn, 5u);
  std::vector<std::string> labels = texts(canvas);
  EXPECT_EQ(std::count(labels.begin(), labels.end(), "far"), 0);
  EXPECT_EQ(std::count(labels.begin(), labels.end(), "LONGHOLENAME"), 1);
  EXPECT_EQ(std::count(labels.begin(), labels.end(), "east"), 1);

  RecordingCanvas everything;
  // With skipping turned off, all six holes are drawn.
  const DrawResult all = drawData(everything, scene, {.skipHolesOffSurface = false});
  EXPECT_EQ(all.holesDrawn, 6u);
}

}  // namespace
}  // namespace pelta
