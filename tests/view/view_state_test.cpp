#include "view/view_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "support/render_support.h"

namespace pelta {
namespace {

ViewState startView() {
  ViewState view;
  setSurfaceSize(view, 1100, 900);
  return view;
}

BlastHole collarAt(double x, double y) {
  BlastHole hole;
  hole.startXLocation = x;
  hole.startYLocation = y;
  return hole;
}

// A point drawing with a vertex at each position.
DrawingStores drawingsAt(const std::vector<PlanPoint>& positions) {
  DrawingStores drawings;
  for (const PlanPoint& p : positions) {
    DrawingVertex v;
    v.pointXLocation = p.x;
    v.pointYLocation = p.y;
    drawings.appendVertex(DrawingKind::Point, "P", v);
  }
  return drawings;
}

TEST(ViewState, SurfaceIsTheContentLess40PixelsBy88PercentOfItsHeight) {
  const ViewState view = startView();
  EXPECT_EQ(view.surfaceWidth, 1060);
  EXPECT_EQ(view.surfaceHeight, 792);
  ViewState odd;
  setSurfaceSize(odd, 500, 333);  // 333 - 39.96 = 293.04
  EXPECT_EQ(odd.surfaceHeight, 293);
  // A short window leaves less room between its bars than 88 percent of its height.
  ViewState shortWindow;
  setSurfaceSize(shortWindow, 800, 600, 503.5);
  EXPECT_EQ(shortWindow.surfaceWidth, 760);
  EXPECT_EQ(shortWindow.surfaceHeight, 503);
  setSurfaceSize(shortWindow, 800, 600, 600);
  EXPECT_EQ(shortWindow.surfaceHeight, 528);
}

TEST(ViewState, TransformsBothWays) {
  ViewState view = startView();
  // A hole at (10, 20) with the start view: 50 pixels right of and 100 above the middle.
  const SurfacePoint p = worldToSurface(view, 10, 20);
  EXPECT_EQ(p, (SurfacePoint{530 + 50, 396 - 100}));
  view.centroidX = 476000.5;
  view.centroidY = 6952000.25;
  view.currentScale = 7.5;
  const SurfacePoint q = worldToSurface(view, 476010, 6951990);
  const PlanPoint back = surfaceToWorld(view, q.x, q.y);
  EXPECT_NEAR(back.x, 476010, 1e-9);
  EXPECT_NEAR(back.y, 6951990, 1e-9);
  EXPECT_EQ(surfaceToWorld(view, 530, 396), (PlanPoint{476000.5, 6952000.25}));
}

TEST(ViewState, ZoomButtons) {
  ViewState view = startView();
  zoomIn(view);
  EXPECT_EQ(view.currentScale, 6);
  EXPECT_EQ(view.currentFontSize, 11);

  view.currentScale = 1;
  view.currentFontSize = 3;
  EXPECT_TRUE(zoomOut(view));
  EXPECT_EQ(view.currentScale, 0.25);
  EXPECT_EQ(view.currentFontSize, 2);
  // At the smallest scale nothing changes any more, the font size included.
  EXPECT_FALSE(zoomOut(view));
  EXPECT_FALSE(zoomOut(view));
  EXPECT_EQ(view.currentScale, 0.25);
  EXPECT_EQ(view.currentFontSize, 2);
  // Nor below it, where the wheel may have gone: "-" never zooms in.
  view.currentScale = 0.1;
  EXPECT_FALSE(zoomOut(view));
  EXPECT_EQ(view.currentScale, 0.1);
  EXPECT_EQ(view.currentFontSize, 2);
}

TEST(ViewState, ResetRestoresStartScaleAndFontAndCentresOnHolesAndDrawingsTogether) {
  ViewState view = startView();
  view.currentScale = 17;
  view.currentFontSize = 30;  // the font slider moved
  const std::vector<BlastHole> holes = {collarAt(0, 0), collarAt(10, 0)};
  resetZoom(view, holes, drawingsAt({{20, 30}}));
  EXPECT_EQ(view.currentScale, 5);
  EXPECT_EQ(view.currentFontSize, 10);
  EXPECT_EQ(view.centroidX, 10);
  EXPECT_EQ(view.centroidY, 10);
}

TEST(ViewState, CentreStaysWhenThereIsNothingToAverage) {
  ViewState view = startView();
  view.centroidX = 5;
  view.centroidY = 6;
  EXPECT_FALSE(updateCentroids(view, {}, {}));
  EXPECT_EQ(view.centroidX, 5);
  EXPECT_EQ(view.centroidY, 6);
  // Nor does a mean beyond the largest number.
  EXPECT_FALSE(updateCentroids(view, {}, drawingsAt({{1e308, 0}, {1e308, 0}})));
  EXPECT_EQ(view.centroidX, 5);
  // A vertex without numbers cannot be shown and does not spoil the mean.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_TRUE(updateCentroids(view, {}, drawingsAt({{nan, 1}, {4, 8}})));
  EXPECT_EQ(view.centroidX, 4);
  EXPECT_EQ(view.centroidY, 8);
}

// A hole from its collar to its toe.
BlastHole holeFromTo(PlanPoint collar, PlanPoint toe) {
  BlastHole hole = collarAt(collar.x, collar.y);
  hole.endXLocation = toe.x;
  hole.endYLocation = toe.y;
  return hole;
}

// A hole of no length.
BlastHole holeAt(double x, double y) { return holeFromTo({x, y}, {x, y}); }

// The box around the surface positions of every collar, toe and drawing vertex (circles
// with their radius) after a fit.
struct SurfaceBox {
  double left = 1e300, top = 1e300, right = -1e300, bottom = -1e300;
  void add(const SurfacePoint& p, double reach = 0) {
    left = std::min(left, p.x - reach);
    right = std::max(right, p.x + reach);
    top = std::min(top, p.y - reach);
    bottom = std::max(bottom, p.y + reach);
  }
};

TEST(ViewState, FitFillsTheSurfaceButForItsMarginOnTheTighterAxis) {
  // A 1000 by 500 pixel surface: margins of 50 pixels left and right, 25 above and below.
  struct Case {
    const char* name;
    std::vector<BlastHole> holes;
    std::vector<PlanPoint> points;  // point drawing vertices
    double circleRadius;            // a circle at (0, 0) when positive
    double scale;
    PlanPoint centre;
  };
  const Case cases[] = {
      // 90 m wide, 45 m high: 900 / 90 = 10 and 450 / 45 = 10.
      {"holes with their toes",
       {holeFromTo({0, 0}, {0, -5}), holeFromTo({90, 40}, {90, 40})},
       {},
       0,
       10,
       {45, 17.5}},
      {"drawings only", {}, {{-10, -10}, {80, 35}}, 0, 10, {35, 12.5}},
      {"holes and drawings", {holeAt(100, 0)}, {{10, 45}}, 0, 10, {55, 22.5}},
      // A circle of radius 10 around the origin reaches 20 m across.
      {"a circle with its radius", {holeAt(0, 0)}, {}, 10, 22.5, {0, 0}},
      // Long and thin: 450 m by 1 m fits the width, 2 pixels per metre.
      {"a long thin row", {holeAt(0, 0), holeAt(450, 1)}, {}, 0, 2, {225, 0.5}},
      // Tall and thin: the height decides, 450 / 90 = 5.
      {"a tall thin column", {holeAt(0, 0), holeAt(1, 90)}, {}, 0, 5, {0.5, 45}},
      {"one hole gets the start scale", {holeAt(7, 8)}, {}, 0, kDefaultScale, {7, 8}},
      {"holes at one place", {holeAt(7, 8), holeAt(7, 8)}, {}, 0, kDefaultScale, {7, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ViewState view;
    view.surfaceWidth = 1000;
    view.surfaceHeight = 500;
    view.currentScale = 4;
    view.currentFontSize = 12;
    DrawingStores drawings = drawingsAt(c.points);
    if (c.circleRadius > 0) {
      DrawingVertex v;
      v.radius = c.circleRadius;
      drawings.appendVertex(DrawingKind::Circle, "C", v);
    }
    ASSERT_TRUE(fitToView(view, c.holes, drawings));
    EXPECT_DOUBLE_EQ(view.currentScale, c.scale);
    EXPECT_DOUBLE_EQ(view.centroidX, c.centre.x);
    EXPECT_DOUBLE_EQ(view.centroidY, c.centre.y);
    // The font size follows the scale as a wheel zoom makes it.
    EXPECT_DOUBLE_EQ(view.currentFontSize, 12 * c.scale / 4);

    SurfaceBox box;
    for (const BlastHole& h : c.holes) {
      box.add(worldToSurface(view, h.startXLocation, h.startYLocation));
      box.add(worldToSurface(view, h.endXLocation, h.endYLocation));
    }
    for (const PlanPoint& p : c.points) box.add(worldToSurface(view, p.x, p.y));
    if (c.circleRadius > 0) box.add(worldToSurface(view, 0, 0), c.circleRadius * view.currentScale);
    EXPECT_GE(box.left, 50 - 1e-9);
    EXPECT_LE(box.right, 950 + 1e-9);
    EXPECT_GE(box.top, 25 - 1e-9);
    EXPECT_LE(box.bottom, 475 + 1e-9);
  }
}

TEST(ViewState, FitFillsThePartOfTheSurfaceThatShows) {
  // 90 m by 45 m of holes on a 1000 by 500 pixel surface, of which a side panel hides
  // some part.
  const std::vector<BlastHole> holes = {holeAt(0, 0), holeAt(90, 45)};
  const struct {
    const char* name;
    std::optional<SurfaceRect> visible;
    SurfaceRect filled;  // where the box must lie, margins included
  } cases[] = {
      {"all of it", std::nullopt, {0, 0, 1000, 500}},
      {"the left part (a panel on the right)", SurfaceRect{0, 0, 500, 500}, {0, 0, 500, 500}},
      {"the right part", SurfaceRect{600, 0, 400, 500}, {600, 0, 400, 500}},
      {"a part reaching past the surface", SurfaceRect{-50, -20, 350, 900}, {0, 0, 300, 500}},
      {"a part off the surface counts as none", SurfaceRect{2000, 0, 100, 100}, {0, 0, 1000, 500}},
      {"an empty part counts as none", SurfaceRect{10, 10, 0, 300}, {0, 0, 1000, 500}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ViewState view = testing::viewOfSize(1000, 500, c.visible);
    EXPECT_EQ(shownArea(view), c.filled);
    ASSERT_TRUE(fitToView(view, holes, {}));
    const SurfacePoint low = worldToSurface(view, 0, 0);
    const SurfacePoint high = worldToSurface(view, 90, 45);
    // Centred in the part that shows, filling it but for 5 percent of each side on the
    // tighter axis.
    EXPECT_NEAR((low.x + high.x) / 2, c.filled.left + c.filled.width / 2, 1e-9);
    EXPECT_NEAR((low.y + high.y) / 2, c.filled.top + c.filled.height / 2, 1e-9);
    EXPECT_NEAR(std::max((high.x - low.x) / c.filled.width, (low.y - high.y) / c.filled.height),
                0.9, 1e-9);
    EXPECT_GE(low.x, c.filled.left);
    EXPECT_LE(high.x, c.filled.right());
    EXPECT_GE(high.y, c.filled.top);
    EXPECT_LE(low.y, c.filled.bottom());
  }
}

TEST(ViewState, FitKeepsTheFontSizeWithinTheSlidersRange) {
  const std::vector<BlastHole> holes = {holeAt(0, 0), holeAt(90, 45)};  // fit at 10 px/m
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    double scale;
    double font;
    double fitted;
  } cases[] = {
      {0.25, 5, kFontSliderMaximum},  // "-" down to the smallest scale, then Fit: not 200
      {20, 10, 5},                    // follows the scale within the range
      {1000, 10, kFontSliderMinimum},
      {5, -3, kFontSliderMinimum},  // "-" pressed below nothing
      {5, nan, kDefaultFontSize},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.font);
    ViewState view = testing::viewOfSize(1000, 500);
    view.currentScale = c.scale;
    view.currentFontSize = c.font;
    ASSERT_TRUE(fitToView(view, holes, {}));
    EXPECT_DOUBLE_EQ(view.currentScale, 10);
    EXPECT_DOUBLE_EQ(view.currentFontSize, c.fitted);
  }
}

TEST(ViewState, FitLeavesTheViewAloneWithNothingToShow) {
  ViewState view = startView();
  view.centroidX = 3;
  view.currentScale = 9;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_FALSE(fitToView(view, {}, {}));
  EXPECT_FALSE(fitToView(view, {}, drawingsAt({{nan, 1}})));
  EXPECT_EQ(view.centroidX, 3);
  EXPECT_EQ(view.centroidY, 0);
  EXPECT_EQ(view.currentScale, 9);
  EXPECT_EQ(view.currentFontSize, kDefaultFontSize);
}

TEST(ViewState, AResizeKeepsCentreAndScale) {
  ViewState view = startView();
  view.centroidX = 100;
  view.centroidY = 200;
  view.currentScale = 8;
  setSurfaceSize(view, 1500, 1000);
  EXPECT_EQ(view.currentScale, 8);
  EXPECT_EQ(worldToSurface(view, 100, 200), (SurfacePoint{730, 440}));
}

}  // namespace
}  // namespace pelta
