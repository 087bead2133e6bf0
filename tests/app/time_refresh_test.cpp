/*
 * Runs the time refresh (recalculateContours) on an AppState and checks what it leaves behind: the
 * hole times, the contour lines at each level, the first-movement arrows, the chart shown through
 * the UI, and the diagnostics and warnings. ChartUi records how many hole times the state held at
 * each chart shown, which tells a test whether the chart came after timing. A local operator-
 * takes the difference of state.stages.computations() before and after a step, to check that each
 * refresh or redraw recomputes only the stages whose inputs changed. Helpers build holes tied by
 * "S:::" IDs, the three-hole example, and placeholder old contours and arrows, so a test can see
 * whether a refresh clears them or keeps them.
 */
#include "app/time_refresh.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <ostream>

#include "analysis/surface_triangles.h"
#include "app/file_loading.h"
#include "app/plan_scene.h"
#include "support/design_access.h"
#include "support/fake_ui.h"

namespace pelta {

// Found by the test messages through the type's namespace.
std::ostream& operator<<(std::ostream& out, const StageComputations& c) {
  // Prints the eight counters in the same field order that operator- below subtracts them.
  return out << "times " << c.firingTimes << ", surface " << c.contourSurface << ", levels "
             << c.contourLevels << ", arrows " << c.firstMovementArrows << ", collars "
             << c.collarSurface << ", map values " << c.mapValues << ", bins " << c.chartBins
             << ", check " << c.timingCheck;
}

namespace {

// Records each chart shown with what the state held at that moment.
class ChartUi : public testing::FakeUi {
 public:
  // Keeps a reference, so the state must outlive this UI; each test declares the state before the
  // UI.
  explicit ChartUi(const AppState& state) : state_(state) {}
  std::vector<std::size_t> chartRebuilds;  // number of hole times at each chart
  void showChart(const TimeChartModel& chart) override {
    // The base call comes first, so the fake's own chart list still records every chart.
    FakeUi::showChart(chart);
    // When holeTimes has no value this records 999, far above any hole count used here.
    chartRebuilds.push_back(state_.holeTimes ? state_.holeTimes->size() : 999);
  }

 private:
  const AppState& state_;
};

// Every hole belongs to entity "S" and is tied from "S:::" plus from. A hole tied from itself
// starts at its delay. A hole tied from another hole fires that delay after it, and a hole tied
// from one that does not exist gets no time.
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

// One level holding one segment, used as stale output that a refresh must either replace or keep.
ContourLines someOldContours() { return {{{{1, 1}, {2, 2}}}}; }
std::vector<DirectionArrow> someOldArrows() { return {{1, 1, 2, 2, "goldenrod", 2}}; }

// Hole 2 is at (10,0) and fires at 100 ms, while holes 1 and 3 fire at 0 ms. At an interval of 25
// ms that gives levels 0, 25, 50, 75 and 100.
TEST(TimeRefresh, TimesTheHolesThenRebuildsChartContoursAndArrows) {
  AppState state;
  holesOf(state).rebuild(threeHoles());
  state.intervalAmount = 25;
  state.firstMovementSize = 3.4;
  ChartUi ui(state);
  // A refresh that succeeds returns no failure text.
  EXPECT_EQ(recalculateContours(state, ui), std::nullopt);

  ASSERT_TRUE(state.holeTimes);
  EXPECT_EQ(state.points[1].holeTime, 100);
  // One chart, shown after all three times existed.
  EXPECT_EQ(ui.chartRebuilds, std::vector<std::size_t>{3});
  ASSERT_EQ(state.contourLinesArray.size(), 5U);
  EXPECT_TRUE(state.contourLinesArray[0].empty());
  // The 50 ms line crosses the midpoint of hole 1 and hole 2 at (5,0) and the midpoint of hole 2
  // and hole 3 at (5,5).
  EXPECT_EQ(state.contourLinesArray[2], (std::vector<ContourSegment>{{{5, 5}, {5, 0}}}));
  ASSERT_EQ(state.directionArrows.size(), 1U);
  EXPECT_EQ(state.directionArrows[0].colour, "goldenrod");
  EXPECT_EQ(state.directionArrows[0].size, 3.4);
  // The expected end X is the triangle's mean X of 10/3, less the arrow size of 3.4.
  EXPECT_DOUBLE_EQ(state.directionArrows[0].endX, 10.0 / 3 - 3.4);
  EXPECT_TRUE(ui.diagnostics.empty());

  // The next refresh replaces the result with one at the new interval.
  state.intervalAmount = 100;
  recalculateContours(state, ui);
  // At 100 ms the levels are 0 and 100. The 100 ms level touches only hole 2, which gives a
  // segment of zero length at (10,0).
  EXPECT_EQ(state.contourLinesArray, (ContourLines{{}, {{{10, 0}, {10, 0}}}}));
  EXPECT_EQ(ui.chartRebuilds.size(), 2U);
}

TEST(TimeRefresh, HolesWithoutATimeTakeNoPart) {
  AppState timed;
  holesOf(timed).rebuild(threeHoles());
  AppState mixed;
  holesOf(mixed).rebuild(threeHoles());
  // Untimed holes (tied from a hole that does not exist) all around and in between.
  holesOf(mixed).append(hole("4", 3, 3, "9", 10));
  holesOf(mixed).append(hole("5", -5, 5, "4", 10));
  holesOf(mixed).append(hole("6", 6, 6, "9", 10));
  testing::FakeUi ui;
  recalculateContours(timed, ui);
  recalculateContours(mixed, ui);
  // points[3] is hole 4.
  EXPECT_FALSE(mixed.points[3].holeTime);
  EXPECT_EQ(mixed.contourLinesArray, timed.contourLinesArray);
  EXPECT_EQ(mixed.directionArrows, timed.directionArrows);
}

TEST(TimeRefresh, WithoutATimedHoleEmptiesTheContoursAndArrows) {
  HoleList untimed;
  untimed.push_back(hole("1", 0, 0, "7", 0));
  untimed.push_back(hole("2", 5, 0, "1", 0));
  // An empty list, and two holes with no time: hole 1 is tied from the absent "7" and hole 2 from
  // hole 1.
  for (const HoleList& points : {HoleList(), untimed}) {
    AppState state;
    holesOf(state).rebuild(points);
    state.contourLinesArray = someOldContours();
    state.directionArrows = someOldArrows();
    ChartUi ui(state);
    EXPECT_EQ(recalculateContours(state, ui), std::nullopt);
    EXPECT_EQ(ui.diagnostics, std::vector<std::string>{"No valid contour data points found."});
    EXPECT_TRUE(state.contourLinesArray.empty());
    EXPECT_TRUE(state.directionArrows.empty());
    // Untimed holes count at 0; without holes there is nothing to chart.
    EXPECT_EQ(ui.chartRebuilds.size(), points.empty() ? 0U : 1U);
    EXPECT_TRUE(ui.formatErrors.empty());
  }
}

TEST(TimeRefresh, TimesBeforeZeroGiveNoLevelAndNoArrow) {
  HoleList holes = threeHoles();
  // Holes 1 and 3 start at -500 ms.
  for (BlastHole& h : holes) h.timingDelayMilliseconds -= 500;
  holes[1].timingDelayMilliseconds = 100;  // tied: -500 + 100
  AppState state;
  holesOf(state).rebuild(holes);
  state.directionArrows = someOldArrows();
  testing::FakeUi ui;
  EXPECT_EQ(recalculateContours(state, ui), std::nullopt);
  // Every time is now below zero, so no contour level exists and the old arrows go as well.
  EXPECT_EQ(state.points[1].holeTime, -400);
  EXPECT_TRUE(state.contourLinesArray.empty());
  EXPECT_TRUE(state.directionArrows.empty());
}

TEST(TimeRefresh, AFailedTimeCalculationKeepsThePreviousContours) {
  AppState state;
  holesOf(state).rebuild(threeHoles());
  holesOf(state).modify(0, [](BlastHole& h) {
    // Hole 1 starts at the largest int64 delay, so adding hole 2's 100 ms to it cannot be
    // represented.
    h.timingDelayMilliseconds = std::numeric_limits<std::int64_t>::max();
  });
  // A time result is set beforehand, so the test can see the failure clear it.
  state.holeTimes = HoleTimes();
  state.contourLinesArray = someOldContours();
  state.directionArrows = someOldArrows();
  ChartUi ui(state);
  const std::optional<std::string> failure = recalculateContours(state, ui);
  ASSERT_TRUE(failure);
  EXPECT_FALSE(state.holeTimes);
  // The chart is not rebuilt and the old contours and arrows stay, because the failure stops the
  // refresh before those stages.
  EXPECT_TRUE(ui.chartRebuilds.empty());
  EXPECT_EQ(state.contourLinesArray, someOldContours());
  EXPECT_EQ(state.directionArrows, someOldArrows());
  ASSERT_EQ(ui.diagnostics.size(), 1U);
  EXPECT_TRUE(ui.diagnostics[0].starts_with("Error in calculateTimes:")) << ui.diagnostics[0];
}

// Hole 2 fires 25,000,000 ms (about seven hours) after the others: at a 5 ms interval
// that is five million levels.
HoleList aLongBlast() {
  HoleList points = threeHoles();
  points[1].timingDelayMilliseconds = 25'000'000;
  return points;
}

TEST(TimeRefresh, TooManyLevelsDeclineWithOneWarningPerOccurrence) {
  AppState state;
  holesOf(state).rebuild(aLongBlast());
  state.intervalAmount = 5;
  state.contourLinesArray = someOldContours();
  state.directionArrows = someOldArrows();
  ChartUi ui(state);
  EXPECT_EQ(recalculateContours(state, ui), std::nullopt);
  // Timing still succeeds; only the contours and the chart are declined.
  EXPECT_EQ(state.points[1].holeTime, 25'000'000);
  // Nor can 8 ms windows chart so long a blast: the chart stays as it was.
  EXPECT_TRUE(ui.chartRebuilds.empty());
  EXPECT_TRUE(state.contourLinesArray.empty());
  EXPECT_TRUE(state.directionArrows.empty());
  const std::string reason =
      "too many contour levels (times up to 25000000 ms at an interval of 5 ms)";
  EXPECT_EQ(state.stages.contoursDeclined(), reason);
  EXPECT_EQ(ui.diagnostics,
            (std::vector<std::string>{
                "Error in timeChart: too many time windows (times up to 25000000 ms in windows "
                "of 8 ms)",
                "Contours and first-movement arrows left out: " + reason}));
  EXPECT_EQ(ui.warnings, std::vector<std::string>{std::string(kContoursDeclinedTitle) + "|" +
                                                  contoursDeclinedText(reason)});

  // Refreshing again, or at other intervals that decline as well, is the same occurrence.
  recalculateContours(state, ui);
  // An interval of 10 ms still gives 2,500,000 levels, so it declines too.
  state.intervalAmount = 10;
  recalculateContours(state, ui);
  EXPECT_EQ(ui.warnings.size(), 1U);
  EXPECT_EQ(ui.diagnostics.size(), 2U);

  // An interval that fits brings the contours and arrows back ...
  state.intervalAmount = 1000;
  EXPECT_EQ(recalculateContours(state, ui), std::nullopt);
  // 25,000,000 / 1000 gives 25,000 steps, which with level 0 makes 25,001 levels.
  EXPECT_EQ(state.contourLinesArray.size(), 25'001U);
  EXPECT_EQ(state.directionArrows.size(), 1U);
  EXPECT_FALSE(state.stages.contoursDeclined());
  // ... and declining again afterwards is a new occurrence, as are other times.
  state.intervalAmount = 5;
  recalculateContours(state, ui);
  EXPECT_EQ(ui.warnings.size(), 2U);
  EXPECT_TRUE(state.directionArrows.empty());
  // A new largest time gives a new decline reason, and so a new warning.
  holesOf(state).modify(1, [](BlastHole& h) { h.timingDelayMilliseconds = 26'000'000; });
  recalculateContours(state, ui);
  EXPECT_EQ(ui.warnings.size(), 3U);
}

TEST(TimeRefresh, FileLoadingWarnsOfLeftOutContoursAndLoads) {
  CoreFixture core;
  AppState& state = core.state;
  state.intervalAmount = 5;
  testing::FakeUi& ui = core.ui;
  // A row with a 25,000,000 ms delay at the 5 ms interval set above makes the load decline its
  // contours.
  const LoadOutcome outcome = core.upload("long.csv",
                                          "S,hole,1,0,0,0,0,0,-9,89,P,S:::1,0,red\n"
                                          "S,hole,2,10,0,0,10,0,-9,89,P,S:::1,25000000,red\n"
                                          "S,hole,3,0,10,0,0,10,-9,89,P,S:::3,0,red\n");
  // The load still succeeds; the decline shows only as one warning and one redraw.
  EXPECT_EQ(outcome, LoadOutcome::Loaded);
  EXPECT_TRUE(ui.formatErrors.empty());
  EXPECT_EQ(ui.warnings.size(), 1U);
  EXPECT_EQ(ui.redraws, 1);
  EXPECT_TRUE(state.contourLinesArray.empty());
}

// Subtracts field by field, in the order the fields are declared.
StageComputations operator-(const StageComputations& a, const StageComputations& b) {
  return {a.firingTimes - b.firingTimes,     a.contourSurface - b.contourSurface,
          a.contourLevels - b.contourLevels, a.firstMovementArrows - b.firstMovementArrows,
          a.collarSurface - b.collarSurface, a.mapValues - b.mapValues,
          a.chartBins - b.chartBins,         a.timingCheck - b.timingCheck};
}

// Reads what the window reads: the maps while a map is shown, and the chart windows.
void redraw(const AppState& state) {
  prepareScene(state);
  const PlanScene plan(state);
  // The test that calls this enables display8B beforehand, so the maps are built and must be
  // present.
  ASSERT_NE(plan.scene().surfaceMaps, nullptr);
  state.stages.chartBins(state);
}

TEST(TimeRefresh, EachStageComputesOnlyWhenItsInputsChange) {
  AppState state;
  holesOf(state).rebuild(threeHoles());
  holesOf(state).append(hole("4", 10, 10, "2", 30));
  // Turns on a map display, so redraws read the surface maps.
  state.display[DisplayOption::display8B] = true;
  testing::FakeUi ui;
  using Step = std::function<void()>;
  const auto refresh = [&] { recalculateContours(state, ui); };
  // Builds a step that applies change, refreshes unless told not to, and then redraws. The inner
  // step copies change, because the case table keeps it after this call returns.
  const auto then = [&](Step change, bool refreshes = true) {
    return Step([&state, &ui, change, refreshes] {
      change();
      if (refreshes) recalculateContours(state, ui);
      redraw(state);
    });
  };
  // Returns a step that edits hole i through holesOf, the way a user edit would.
  const auto edit = [&state](std::size_t i, auto change) {
    return [&state, i, change] { holesOf(state).modify(i, change); };
  };
  // The cases run in order and each builds on the state the earlier ones left. Designated fields
  // count one recomputation; every other counter must stay unchanged.
  const struct {
    const char* change;
    Step step;
    StageComputations computed;
  } cases[] = {
      {"the first refresh and redraw", then(refresh, false), {1, 1, 1, 1, 1, 1, 1}},
      {"nothing", then([] {}), {}},
      {"redraws alone", then([] {}, false), {}},
      {"the interval", then([&] { state.intervalAmount = 25; }), {.contourLevels = 1}},
      {"the arrow size", then([&] { state.firstMovementSize = 3; }), {.firstMovementArrows = 1}},
      {"the time window", then([&] { state.settings.timeRange = 2; }), {.chartBins = 1}},
      // Only keys, ties and delays time the holes again; the values the maps show are
      // worked out again after any change, but nothing is triangulated while no collar
      // moved and no timed hole changed its time.
      {"a diameter", then(edit(0, [](BlastHole& h) { h.holeDiameter = 250; })), {.mapValues = 1}},
      {"an elevation, without a refresh",
       then(edit(1, [](BlastHole& h) { h.startZLocation = 7; }), false),
       {.mapValues = 1}},
      {"a delay",
       then(edit(1, [](BlastHole& h) { h.timingDelayMilliseconds = 60; })),
       {1, 1, 1, 1, 0, 1, 1}},
      {"a collar, without a refresh",
       then(edit(2, [](BlastHole& h) { h.startXLocation = 1; }), false),
       {.collarSurface = 1, .mapValues = 1}},
      // The moved collar moves the contours, without timing the holes again.
      {"the refresh after it",
       then([] {}),
       {.contourSurface = 1, .contourLevels = 1, .firstMovementArrows = 1}},
      {"a hole added",
       then([&] { holesOf(state).append(hole("5", 20, 5, "4", 8)); }),
       {1, 1, 1, 1, 1, 1, 1}},
  };
  for (const auto& c : cases) {
    // Counters are cumulative, so each case compares the change across its own step.
    const StageComputations before = state.stages.computations();
    c.step();
    EXPECT_EQ(state.stages.computations() - before, c.computed) << c.change;
  }
}

TEST(TimeRefresh, TheMapsFollowTheCurrentHolesAndTimes) {
  AppState state;
  holesOf(state).rebuild(threeHoles());
  testing::FakeUi ui;
  recalculateContours(state, ui);
  // Every redraw shows what a fresh triangulation of the current holes gives.
  const auto expectCurrent = [&state](const char* after) {
    const SurfaceMaps& maps = state.stages.surfaceMaps(state.points);
    const SurfaceTriangles fresh = delaunayTriangles(state.points, AppState::maxEdgeLength);
    EXPECT_EQ(maps.triangles.resultTriangles, fresh.resultTriangles) << after;
    EXPECT_EQ(maps.triangles.reliefTriangles, fresh.reliefTriangles) << after;
    EXPECT_EQ(maps.values.reliefs, surfaceValues(fresh).reliefs) << after;
    EXPECT_EQ(maps.grid.size(), fresh.resultTriangles.size()) << after;
  };
  expectCurrent("the refresh");
  // An elevation change without a refresh.
  holesOf(state).modify(2, [](BlastHole& h) { h.startZLocation = 4; });
  expectCurrent("an elevation");
  holesOf(state).modify(1, [](BlastHole& h) { h.timingDelayMilliseconds = 250; });
  recalculateContours(state, ui);
  expectCurrent("a delay and its refresh");
  holesOf(state).remove(0);
  holesOf(state).append(hole("7", 3, 12, "7", 0));
  holesOf(state).append(hole("8", 12, 3, "8", 0));
  expectCurrent("holes removed and added");
}

TEST(TimeRefresh, TheChartWindowsCountTheTimesOfTheLastRefresh) {
  AppState state;
  // Before any refresh there is no time result to bin.
  EXPECT_FALSE(state.stages.chartBins(state)) << "no time result yet";
  HoleList points = threeHoles();
  points.push_back(hole("4", 5, 5, "4", 16));
  // Hole 5 is tied from the absent "9".
  points.push_back(hole("5", 6, 6, "9", 0));  // no time: counts as 0
  holesOf(state).rebuild(points);
  testing::FakeUi ui;
  recalculateContours(state, ui);
  const std::optional<TimeChartBins>& bins = state.stages.chartBins(state);
  ASSERT_TRUE(bins);
  EXPECT_EQ(bins->windowMilliseconds, 8);
  // 100 / 8 gives 12.5, so the last window, 96 to 104 ms, is index 12.
  ASSERT_EQ(bins->counts.size(), 13U);  // 0 to 100 ms in windows of 8 ms
  // Holes 1 and 3 at 0 ms, plus untimed hole 5 counted at 0.
  EXPECT_EQ(bins->counts[0], 3U);
  // Hole 4 at 16 ms falls in window 16 / 8 = 2.
  EXPECT_EQ(bins->counts[2], 1U);
  EXPECT_EQ(bins->counts[12], 1U);

  AppState empty;
  // A refresh over no holes leaves no bins and records the reason instead.
  empty.stages.refresh(empty, ui);
  EXPECT_FALSE(empty.stages.chartBins(empty));
  EXPECT_EQ(empty.stages.chartBinsFailure(), "there are no firing times to chart");
}

}  // namespace
}  // namespace pelta
