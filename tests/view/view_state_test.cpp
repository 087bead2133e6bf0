#include "view/view_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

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
  zoomOut(view);
  EXPECT_EQ(view.currentScale, 0.25);
  EXPECT_EQ(view.currentFontSize, 2);
  zoomOut(view);
  zoomOut(view);
  EXPECT_EQ(view.currentScale, 0.25);
  EXPECT_EQ(view.currentFontSize, 0);  // the font size has no floor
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
