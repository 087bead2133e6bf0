#include "app/time_refresh.h"

#include <gtest/gtest.h>

#include <limits>

#include "app/file_loading.h"
#include "support/fake_ui.h"

namespace pelta {
namespace {

// Records each chart shown with what the state held at that moment.
class ChartUi : public testing::FakeUi {
 public:
  explicit ChartUi(const AppState& state) : state_(state) {}
  std::vector<std::size_t> chartRebuilds;  // number of hole times at each chart
  void showChart(const TimeChartModel& chart) override {
    FakeUi::showChart(chart);
    chartRebuilds.push_back(state_.holeTimes ? state_.holeTimes->size() : 999);
  }

 private:
  const AppState& state_;
};

BlastHole hole(std::string id, double x, double y, std::string from, std::int64_t delay) {
  BlastHole h;
  h.entityName = "S";
  h.holeID = id;
  h.startXLocation = x;
  h.startYLocation = y;
  h.fromHoleID = "S:::" + from;
  h.timingDelayMilliseconds = delay;
  return h;
}

// The three holes of the worked example: times 0, 100 and 0.
HoleList threeHoles() {
  HoleList points;
  points.push_back(hole("1", 0, 0, "1", 0));
  points.push_back(hole("2", 10, 0, "1", 100));
  points.push_back(hole("3", 0, 10, "3", 0));
  return points;
}

ContourLines someOldContours() { return {{{{1, 1}, {2, 2}}}}; }
std::vector<DirectionArrow> someOldArrows() { return {{1, 1, 2, 2, "goldenrod", 2}}; }

TEST(TimeRefresh, TimesTheHolesThenRebuildsChartContoursAndArrows) {
  AppState state;
  state.points.rebuild(threeHoles());
  state.intervalAmount = 25;
  state.firstMovementSize = 3.4;
  ChartUi ui(state);
  EXPECT_EQ(recalculateContours(state, ui), std::nullopt);

  ASSERT_TRUE(state.holeTimes);
  EXPECT_EQ(state.points[1].holeTime, 100);
  EXPECT_EQ(ui.chartRebuilds, std::vector<std::size_t>{3});
  ASSERT_EQ(state.contourLinesArray.size(), 5U);
  EXPECT_TRUE(state.contourLinesArray[0].empty());
  EXPECT_EQ(state.contourLinesArray[2], (std::vector<ContourSegment>{{{5, 5}, {5, 0}}}));
  ASSERT_EQ(state.directionArrows.size(), 1U);
  EXPECT_EQ(state.directionArrows[0].colour, "goldenrod");
  EXPECT_EQ(state.directionArrows[0].size, 3.4);
  EXPECT_DOUBLE_EQ(state.directionArrows[0].endX, 10.0 / 3 - 3.4);
  EXPECT_TRUE(ui.diagnostics.empty());

  // The next refresh replaces the result with one at the new interval.
  state.intervalAmount = 100;
  recalculateContours(state, ui);
  EXPECT_EQ(state.contourLinesArray, (ContourLines{{}, {{{10, 0}, {10, 0}}}}));
  EXPECT_EQ(ui.chartRebuilds.size(), 2U);
}

TEST(TimeRefresh, HolesWithoutATimeTakeNoPart) {
  AppState timed;
  timed.points.rebuild(threeHoles());
  AppState mixed;
  mixed.points.rebuild(threeHoles());
  // Untimed holes (tied from a hole that does not exist) all around and in between.
  mixed.points.append(hole("4", 3, 3, "9", 10));
  mixed.points.append(hole("5", -5, 5, "4", 10));
  mixed.points.append(hole("6", 6, 6, "9", 10));
  testing::FakeUi ui;
  recalculateContours(timed, ui);
  recalculateContours(mixed, ui);
  EXPECT_FALSE(mixed.points[3].holeTime);
  EXPECT_EQ(mixed.contourLinesArray, timed.contourLinesArray);
  EXPECT_EQ(mixed.directionArrows, timed.directionArrows);
}

TEST(TimeRefresh, WithoutATimedHoleEmptiesTheContoursAndArrows) {
  HoleList untimed;
  untimed.push_back(hole("1", 0, 0, "7", 0));
  untimed.push_back(hole("2", 5, 0, "1", 0));
  for (const HoleList& points : {HoleList(), untimed}) {
    AppState state;
    state.points.rebuild(points);
    state.contourLinesArray = someOldContours();
    state.directionArrows = someOldArrows();
    ChartUi ui(state);
    EXPECT_EQ(recalculateContours(state, ui), std::nullopt);
    EXPECT_EQ(ui.diagnostics, std::vector<std::string>{"No valid contour data points found."});
    EXPECT_TRUE(state.contourLinesArray.empty());
    EXPECT_TRUE(state.directionArrows.empty());
    // Untimed holes count at 0; without holes there is nothing to chart, and the user
    // is told.
    EXPECT_EQ(ui.chartRebuilds.size(), points.empty() ? 0U : 1U);
    EXPECT_EQ(ui.formatErrors.size(), points.empty() ? 1U : 0U);
  }
}

TEST(TimeRefresh, TimesBeforeZeroGiveNoLevelAndNoArrow) {
  HoleList holes = threeHoles();
  for (BlastHole& h : holes) h.timingDelayMilliseconds -= 500;
  holes[1].timingDelayMilliseconds = 100;  // tied: -500 + 100
  AppState state;
  state.points.rebuild(holes);
  state.directionArrows = someOldArrows();
  testing::FakeUi ui;
  EXPECT_EQ(recalculateContours(state, ui), std::nullopt);
  EXPECT_EQ(state.points[1].holeTime, -400);
  EXPECT_TRUE(state.contourLinesArray.empty());
  EXPECT_TRUE(state.directionArrows.empty());
}

TEST(TimeRefresh, AFailedTimeCalculationKeepsThePreviousContours) {
  AppState state;
  state.points.rebuild(threeHoles());
  state.points.modify(0, [](BlastHole& h) {
    h.timingDelayMilliseconds = std::numeric_limits<std::int64_t>::max();
  });
  state.holeTimes = HoleTimes();
  state.contourLinesArray = someOldContours();
  state.directionArrows = someOldArrows();
  ChartUi ui(state);
  const std::optional<std::string> failure = recalculateContours(state, ui);
  ASSERT_TRUE(failure);
  EXPECT_FALSE(state.holeTimes);
  EXPECT_TRUE(ui.chartRebuilds.empty());
  EXPECT_EQ(state.contourLinesArray, someOldContours());
  EXPECT_EQ(state.directionArrows, someOldArrows());
  ASSERT_EQ(ui.diagnostics.size(), 1U);
  EXPECT_TRUE(ui.diagnostics[0].starts_with("Error in calculateTimes:")) << ui.diagnostics[0];
}

TEST(TimeRefresh, ABlastTooLongToContourFailsAndKeepsThePreviousContours) {
  AppState state;
  state.points.rebuild(threeHoles());
  state.points.modify(1, [](BlastHole& h) {
    h.timingDelayMilliseconds = 86'400'000'000;  // a thousand days
  });
  state.intervalAmount = 5;
  state.contourLinesArray = someOldContours();
  state.directionArrows = someOldArrows();
  ChartUi ui(state);
  const std::optional<std::string> failure = recalculateContours(state, ui);
  ASSERT_TRUE(failure);
  EXPECT_NE(failure->find("too many contour levels"), std::string::npos) << *failure;
  // The chart of so long a blast fails as well, and keeps its last state.
  ASSERT_EQ(ui.diagnostics.size(), 2U);
  EXPECT_TRUE(ui.diagnostics[0].starts_with("Error in timeChart: the time chart would need "))
      << ui.diagnostics[0];
  EXPECT_EQ(ui.diagnostics[1], "Error in recalculateContours: " + *failure);
  EXPECT_EQ(state.points[1].holeTime, 86'400'000'000);
  EXPECT_TRUE(ui.chartRebuilds.empty());
  EXPECT_EQ(state.contourLinesArray, someOldContours());
  EXPECT_EQ(state.directionArrows, someOldArrows());
}

TEST(TimeRefresh, FileLoadingShowsAContourFailureAndDoesNotRedraw) {
  AppState state;
  state.intervalAmount = 5;
  testing::FakeUi ui;
  const LoadOutcome outcome =
      handleFileUpload(state, ui, "long.csv",
                       "S,hole,1,0,0,0,0,0,-9,89,P,S:::1,0,red\n"
                       "S,hole,2,10,0,0,10,0,-9,89,P,S:::1,86400000000,red\n"
                       "S,hole,3,0,10,0,0,10,-9,89,P,S:::3,0,red\n");
  EXPECT_EQ(outcome, LoadOutcome::Failed);
  ASSERT_EQ(ui.formatErrors.size(), 1U);
  EXPECT_NE(ui.formatErrors[0].find("too many contour levels"), std::string::npos);
  EXPECT_EQ(ui.redraws, 0);
}

}  // namespace
}  // namespace pelta
