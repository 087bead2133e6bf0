/*
 * These tests check how a click in surface pixels is matched to blast holes. They cover the pick
 * tolerance for each scale, single picks that take the first hole within reach, and multiple picks
 * that toggle every hole within reach while selection mode is on. Each test builds its holes with
 * viewWithHoles, turns world positions into surface points through the view, and compares results
 * by hole handle.
 */
#include "app/picking.h"

#include <gtest/gtest.h>

#include "app/modes.h"
#include "support/design_access.h"
#include "support/fake_ui.h"

namespace pelta {
namespace {

using testing::FakeUi;

// A view 1000 by 800 pixels centred on the origin: the surface point of world (X, Y)
// is (500 + 5X, 400 - 5Y) at the start scale.
AppState viewWithHoles(std::initializer_list<std::pair<double, double>> collars) {
  AppState state;
  state.view.surfaceWidth = 1000;
  state.view.surfaceHeight = 800;
  // Ids count from 1, so the hole at position 0 has id "1".
  int id = 1;
  for (const auto& [x, y] : collars) {
    BlastHole h;
    h.entityName = "B";
    h.holeID = std::to_string(id++);
    h.startXLocation = x;
    h.startYLocation = y;
    // Holes are appended in the order given, so list position matches the order of the collars,
    // which the first-hole test relies on.
    holesOf(state).append(h);
  }
  return state;
}

// The handle of the hole at a position of the list.
HoleRef hole(const AppState& state, std::size_t position) {
  return state.points.handleAt(position);
}

SurfacePoint at(const AppState& state, double x, double y) {
  return worldToSurface(state.view, x, y);
}

TEST(PickTolerance, IsTwentyPixelsClampedToAFifthToOneAndAHalfMetres) {
  // The tolerance is 20 pixels divided by the scale, clamped to between 0.2 and 1.5 m. At scale 40
  // it is 0.5 m, at 100 it is exactly 0.2 m, at 1000 the 0.02 m result is raised to 0.2 m, and at
  // 5 the 4 m result is cut to 1.5 m.
  const std::pair<double, double> cases[] = {{5, 1.5},   {13.3333, 1.5}, {20, 1.0},  {40, 0.5},
                                             {100, 0.2}, {1000, 0.2},    {0.25, 1.5}};
  for (const auto& [scale, tolerance] : cases) {
    EXPECT_DOUBLE_EQ(pickTolerance(scale), tolerance) << scale;
    // The drawing radius keeps the full 20 pixels; at scale 1000 it is 0.02 m.
    EXPECT_DOUBLE_EQ(drawingPickRadius(scale) * scale, 20) << scale;  // not clamped
  }
}

TEST(GetClickedHole, TakesTheFirstHoleInListOrderNotTheNearest) {
  // At the start scale of 5 the tolerance is 1.5 m. The click sits on the third hole, yet the
  // first hole, 0.9 m away, is within reach and comes first in the list.
  AppState state = viewWithHoles({{10, 10}, {11, 10}, {10.9, 10}});
  const SurfacePoint p = at(state, 10.9, 10);
  EXPECT_EQ(getClickedHole(state, p.x, p.y), hole(state, 0));
}

TEST(GetClickedHole, PicksAtExactlyTheToleranceButMultiplePicksNeedStrictlyCloser) {
  // The hole is exactly 1.5 m from the origin: a single pick accepts that distance, but a multiple
  // pick needs less than it.
  AppState state = viewWithHoles({{1.5, 0}});
  FakeUi ui;
  const SurfacePoint origin = at(state, 0, 0);
  EXPECT_EQ(getClickedHole(state, origin.x, origin.y), hole(state, 0));

  setModeSwitch(state, ModeSwitch::selectionModeButton, true);
  EXPECT_TRUE(getMultipleClickedHoles(state, ui, origin.x, origin.y).empty());
}

TEST(GetClickedHole, ClearsTheSelectionUnlessEveryHoleIsWithinReach) {
  AppState state = viewWithHoles({{0, 0}, {50, 0}});
  state.selectedHole = hole(state, 1);
  // This point is about 35 m from each hole, so nothing is picked, and the selection is cleared
  // anyway.
  const SurfacePoint far = at(state, 25, 25);
  EXPECT_EQ(getClickedHole(state, far.x, far.y), std::nullopt);
  EXPECT_EQ(state.selectedHole, std::nullopt);
  state.selectedHole = hole(state, 1);
  const SurfacePoint near = at(state, 0.5, 0);
  EXPECT_EQ(getClickedHole(state, near.x, near.y), hole(state, 0));  // a hit clears it too
  EXPECT_EQ(state.selectedHole, std::nullopt);

  AppState close = viewWithHoles({{0, 0}, {1, 0}});
  close.selectedHole = hole(close, 1);
  // Both holes are 0.5 m from this point, so the first is returned and the selection is kept.
  const SurfacePoint between = at(close, 0.5, 0);
  EXPECT_EQ(getClickedHole(close, between.x, between.y), hole(close, 0));
  EXPECT_EQ(close.selectedHole, hole(close, 1));
}

TEST(GetMultipleClickedHoles, TogglesEveryHoleWithinReach) {
  AppState state = viewWithHoles({{0, 0}, {0.5, 0}, {10, 0}});
  FakeUi ui;
  setModeSwitch(state, ModeSwitch::selectionModeButton, true);
  state.selectedMultipleHoles = {*hole(state, 1), *hole(state, 2)};
  // Holes 0 and 1 lie 0.2 m and 0.3 m from the click, and hole 2 lies 9.8 m away. Toggling removes
  // hole 1 and appends hole 0, leaving hole 2 then hole 0.
  const SurfacePoint p = at(state, 0.2, 0);
  EXPECT_EQ(getMultipleClickedHoles(state, ui, p.x, p.y),
            (std::vector<HoleHandle>{*hole(state, 2), *hole(state, 0)}));

  setModeSwitch(state, ModeSwitch::selectionModeButton, false);
  EXPECT_TRUE(getMultipleClickedHoles(state, ui, p.x, p.y).empty());
}

}  // namespace
}  // namespace pelta
