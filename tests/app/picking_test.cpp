#include "app/picking.h"

#include <gtest/gtest.h>

#include "app/modes.h"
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
  int id = 1;
  for (const auto& [x, y] : collars) {
    BlastHole h;
    h.entityName = "B";
    h.holeID = std::to_string(id++);
    h.startXLocation = x;
    h.startYLocation = y;
    state.points.append(h);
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
  const std::pair<double, double> cases[] = {{5, 1.5},   {13.3333, 1.5}, {20, 1.0},  {40, 0.5},
                                             {100, 0.2}, {1000, 0.2},    {0.25, 1.5}};
  for (const auto& [scale, tolerance] : cases)
    EXPECT_DOUBLE_EQ(pickTolerance(scale), tolerance) << scale;
}

TEST(GetClickedHole, TakesTheFirstHoleInListOrderNotTheNearest) {
  AppState state = viewWithHoles({{10, 10}, {11, 10}, {10.9, 10}});
  FakeUi ui;
  setModeSwitch(state, ModeSwitch::editAngleButton, true);
  const SurfacePoint p = at(state, 10.9, 10);
  EXPECT_EQ(getClickedHole(state, ui, p.x, p.y), hole(state, 0));
  EXPECT_EQ(state.selectedHole, hole(state, 0));
  EXPECT_EQ(ui.redraws, 1);
}

TEST(GetClickedHole, PicksAtExactlyTheToleranceButMultiplePicksNeedStrictlyCloser) {
  AppState state = viewWithHoles({{1.5, 0}});
  FakeUi ui;
  setModeSwitch(state, ModeSwitch::editAngleButton, true);
  const SurfacePoint origin = at(state, 0, 0);
  EXPECT_EQ(getClickedHole(state, ui, origin.x, origin.y), hole(state, 0));

  setModeSwitch(state, ModeSwitch::selectionModeButton, true);
  EXPECT_TRUE(getMultipleClickedHoles(state, ui, origin.x, origin.y).empty());
}

TEST(GetClickedHole, AMissClearsTheSelectionUnlessEveryHoleIsWithinReach) {
  AppState state = viewWithHoles({{0, 0}, {50, 0}});
  FakeUi ui;
  setModeSwitch(state, ModeSwitch::editAngleButton, true);
  state.selectedHole = hole(state, 1);
  state.firstSelectedHole = hole(state, 1);
  const SurfacePoint far = at(state, 25, 25);
  EXPECT_EQ(getClickedHole(state, ui, far.x, far.y), std::nullopt);
  EXPECT_EQ(state.selectedHole, std::nullopt);
  EXPECT_EQ(state.firstSelectedHole, std::nullopt);

  AppState close = viewWithHoles({{0, 0}});
  close.selectedHole = hole(close, 0);
  const SurfacePoint near = at(close, 0.5, 0);
  getClickedHole(close, ui, near.x, near.y);  // no tool: returns none, keeps the selection
  EXPECT_EQ(close.selectedHole, hole(close, 0));
}

TEST(GetClickedHole, AdvancesThePickStageOfTheTieTools) {
  AppState state = viewWithHoles({{0, 0}, {10, 0}, {20, 0}});
  FakeUi ui;
  setModeSwitch(state, ModeSwitch::addConnectorButton, true);
  const auto pick = [&](double x) {
    const SurfacePoint p = at(state, x, 0);
    return getClickedHole(state, ui, p.x, p.y);
  };
  EXPECT_EQ(pick(0), hole(state, 0));
  EXPECT_EQ(state.firstSelectedHole, hole(state, 0));
  EXPECT_EQ(state.secondSelectedHole, std::nullopt);
  EXPECT_EQ(pick(40), std::nullopt);  // a miss leaves the stage
  EXPECT_EQ(state.firstSelectedHole, hole(state, 0));
  EXPECT_EQ(pick(10), hole(state, 1));
  EXPECT_EQ(state.firstSelectedHole, std::nullopt);
  EXPECT_EQ(state.secondSelectedHole, hole(state, 1));
  EXPECT_EQ(pick(20), hole(state, 2));
  EXPECT_EQ(state.firstSelectedHole, hole(state, 2));
  EXPECT_EQ(state.secondSelectedHole, std::nullopt);
  EXPECT_EQ(pick(20), hole(state, 2));  // the same hole again
  EXPECT_EQ(state.firstSelectedHole, std::nullopt);
  EXPECT_EQ(state.secondSelectedHole, hole(state, 2));
}

TEST(GetClickedHole, InMultipleSelectionModeAnEditingPickSelectsNothing) {
  AppState state = viewWithHoles({{0, 0}});
  FakeUi ui;
  setModeSwitch(state, ModeSwitch::editAngleButton, true);
  setModeSwitch(state, ModeSwitch::selectionModeButton, true);
  state.selectedHole = hole(state, 0);
  const SurfacePoint p = at(state, 20, 0);
  EXPECT_EQ(getClickedHole(state, ui, p.x, p.y), std::nullopt);
  EXPECT_EQ(state.selectedHole, std::nullopt);
}

TEST(GetClickedHole, AMissInAnEditingModeRefreshesWhileContoursAreShown) {
  AppState state = viewWithHoles({{0, 0}, {3, 0}});
  state.points.modify({0, 1}, [](BlastHole& h) { h.fromHoleID = "B:::1"; });
  FakeUi ui;
  setModeSwitch(state, ModeSwitch::deleteHoleSwitch, true);
  state.modes.isDisplayingContours = true;
  const SurfacePoint p = at(state, 50, 50);
  getClickedHole(state, ui, p.x, p.y);
  ASSERT_TRUE(state.holeTimes);
  EXPECT_EQ(state.points[1].holeTime, 0);
}

TEST(GetMultipleClickedHoles, TogglesEveryHoleWithinReach) {
  AppState state = viewWithHoles({{0, 0}, {0.5, 0}, {10, 0}});
  FakeUi ui;
  setModeSwitch(state, ModeSwitch::selectionModeButton, true);
  state.selectedMultipleHoles = {*hole(state, 1), *hole(state, 2)};
  const SurfacePoint p = at(state, 0.2, 0);
  EXPECT_EQ(getMultipleClickedHoles(state, ui, p.x, p.y),
            (std::vector<HoleHandle>{*hole(state, 2), *hole(state, 0)}));

  setModeSwitch(state, ModeSwitch::selectionModeButton, false);
  EXPECT_TRUE(getMultipleClickedHoles(state, ui, p.x, p.y).empty());
}

}  // namespace
}  // namespace pelta
