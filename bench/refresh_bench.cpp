// The time refresh (firing times, contour points, one triangulation, every contour
// level, the first-movement arrows) against the bare triangulation of the same collars,
// and the refresh after an interval change against the contour-level stage alone.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "analysis/delaunay.h"
#include "app/time_refresh.h"
#include "bench_data.h"
#include "formats/hole_csv.h"

namespace pelta::bench {
namespace {

// A staggered pattern, burden 3 m and spacing 3.3 m, in mine coordinates. The first hole
// of each row is tied from the first hole of the row before, every other hole from the
// hole before it in its row, each tie `delay` ms, so the blast lasts
// (rows - 1 + holesPerRow - 1) x delay.
std::string makeChainedPattern(int rows, int holesPerRow, int delay) {
  std::string text;
  text.reserve(static_cast<std::size_t>(rows) * holesPerRow * 100);
  char line[256];
  for (int r = 0; r < rows; ++r) {
    for (int h = 0; h < holesPerRow; ++h) {
      const double x = 476000.0 + h * 3.3 + (r % 2) * 1.65;
      const double y = 6952000.0 + r * 3.0;
      // The first hole of the first row is the start hole, tied from itself.
      const bool rowStart = h == 0;
      const int fromRow = rowStart && r > 0 ? r - 1 : r;
      const int fromHole = rowStart ? 0 : h - 1;
      const int tieDelay = rowStart && r == 0 ? 0 : delay;
      std::snprintf(line, sizeof line,
                    "B7,hole,R%03dH%03d,%.3f,%.3f,312.5,%.3f,%.3f,300,115,Production,"
                    "B7:::R%03dH%03d,%d,red\n",
                    r, h, x, y, x, y, fromRow, fromHole, tieDelay);
      text += line;
    }
  }
  return text;
}

struct Blast {
  AppState state;
  std::vector<PlanPoint> collars;
};

// Built once per size and shared by the refresh and its baseline.
Blast& blast(int rows, int holesPerRow, int delay) {
  static std::map<int, std::unique_ptr<Blast>> blasts;
  std::unique_ptr<Blast>& b = blasts[rows * holesPerRow];
  if (!b) {
    b = std::make_unique<Blast>();
    HoleList points;
    readHoleCSV(makeChainedPattern(rows, holesPerRow, delay), "", points);
    holesOf(b->state).appendAll(std::move(points));
    for (const BlastHole& hole : b->state.points) {
      b->collars.push_back({hole.startXLocation, hole.startYLocation});
    }
  }
  return *b;
}

// A full refresh: every round moves the start hole's delay by 1 ms from where the
// round before left it (the blast is shared by every run of the benchmark), so that
// every time changes and every stage runs; a round in which a stage did not run would
// measure less than a refresh, and fails the benchmark.
void BM_TimeRefresh(benchmark::State& state, int rows, int holesPerRow, int delay) {
  Blast& b = blast(rows, holesPerRow, delay);
  QuietUi ui;
  const StageComputations before = b.state.stages.computations();
  for (auto _ : state) {
    holesOf(b.state).modify(0, [](BlastHole& h) {
      h.timingDelayMilliseconds = h.timingDelayMilliseconds == 0 ? 1 : 0;
    });
    const std::optional<std::string> failure = recalculateContours(b.state, ui);
    benchmark::DoNotOptimize(failure);
  }
  const StageComputations after = b.state.stages.computations();
  const auto rounds = static_cast<std::size_t>(state.iterations());
  if (after.firingTimes - before.firingTimes != rounds ||
      after.contourSurface - before.contourSurface != rounds ||
      after.contourLevels - before.contourLevels != rounds ||
      after.firstMovementArrows - before.firstMovementArrows != rounds) {
    state.SkipWithError("a round of the refresh left a stage as it was");
  }
  std::size_t segments = 0;
  for (const auto& level : b.state.contourLinesArray) segments += level.size();
  state.counters["levels"] = static_cast<double>(b.state.contourLinesArray.size());
  state.counters["segments"] = static_cast<double>(segments);
  state.counters["arrows"] = static_cast<double>(b.state.directionArrows.size());
  state.SetItemsProcessed(state.iterations() * rows * holesPerRow);
}

void BM_BareTriangulation(benchmark::State& state, int rows, int holesPerRow, int delay) {
  const Blast& b = blast(rows, holesPerRow, delay);
  std::size_t triangles = 0;
  for (auto _ : state) {
    triangles = bareDelaunayTriangleCount(b.collars);
    benchmark::DoNotOptimize(triangles);
  }
  state.counters["triangles"] = static_cast<double>(triangles);
  state.SetItemsProcessed(state.iterations() * rows * holesPerRow);
}

// The refresh after the interval slider moved (100 and 105 ms in turn), against the
// contour-level stage alone on the same surface.
void BM_IntervalChange(benchmark::State& state, int rows, int holesPerRow, int delay) {
  Blast& b = blast(rows, holesPerRow, delay);
  QuietUi ui;
  recalculateContours(b.state, ui);
  const StageComputations before = b.state.stages.computations();
  for (auto _ : state) {
    b.state.intervalAmount = b.state.intervalAmount == 100 ? 105 : 100;
    const std::optional<std::string> failure = recalculateContours(b.state, ui);
    benchmark::DoNotOptimize(failure);
  }
  b.state.intervalAmount = 100;
  const StageComputations after = b.state.stages.computations();
  state.counters["levelRuns"] = static_cast<double>(after.contourLevels - before.contourLevels);
  state.counters["otherRuns"] = static_cast<double>(
      after.firingTimes - before.firingTimes + after.contourSurface - before.contourSurface +
      after.firstMovementArrows - before.firstMovementArrows);
  state.SetItemsProcessed(state.iterations() * rows * holesPerRow);
}

void BM_ContourLevelStageAlone(benchmark::State& state, int rows, int holesPerRow, int delay) {
  Blast& b = blast(rows, holesPerRow, delay);
  QuietUi ui;
  recalculateContours(b.state, ui);
  const ContourSurface surface =
      triangulateContourPoints(contourPoints(b.state.points, *b.state.holeTimes));
  int interval = 100;
  std::string failure;
  for (auto _ : state) {
    interval = interval == 100 ? 105 : 100;
    std::optional<ContourLines> lines =
        contourLevels(surface, interval, AppState::maxEdgeLength, failure);
    benchmark::DoNotOptimize(lines);
  }
  state.SetItemsProcessed(state.iterations() * rows * holesPerRow);
}

// About 3 s of firing at both sizes: 31 levels at the default interval of 100 ms.
BENCHMARK_CAPTURE(BM_BareTriangulation, holes10000, 80, 125, 15)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TimeRefresh, holes10000, 80, 125, 15)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BareTriangulation, holes250000, 400, 625, 3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TimeRefresh, holes250000, 400, 625, 3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ContourLevelStageAlone, holes250000, 400, 625, 3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_IntervalChange, holes250000, 400, 625, 3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pelta::bench
