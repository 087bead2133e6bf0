// The hole store's batch changes on a 250,000-hole blast, each against the same work
// done on a plain vector in the same binary: appending a pattern, deleting a whole
// blast, editing 10,000 selected holes; and what the store adds to the window's work:
// resolving picks after a deletion, and the tie sources after a rename.

#include <benchmark/benchmark.h>

#include <algorithm>

#include "bench_data.h"
#include "model/hole_store.h"

namespace pelta::bench {
namespace {

// 1000 rows of 250 holes; the odd rows are renamed into a second blast.
const HoleList& quarterMillion() {
  static const HoleList points = [] {
    HoleList list = readFourteenColumnHoles(1000, 250);
    for (std::size_t i = 0; i < list.size(); ++i) {
      if ((i / 250) % 2 == 1) list[i].entityName = "PIT3_B0413";
    }
    return list;
  }();
  return points;
}

// Every 25th hole: 10,000 positions spread over the list.
std::vector<std::size_t> tenThousandPositions() {
  std::vector<std::size_t> positions;
  for (std::size_t i = 0; i < 10'000; ++i) positions.push_back(i * 25);
  return positions;
}

bool inSecondBlast(const BlastHole& hole) { return hole.entityName == "PIT3_B0413"; }

// Appending a 250,000-hole pattern after the holes already loaded.
void BM_Baseline_VectorAppend_250000(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    HoleList points(1, quarterMillion().front());
    HoleList pattern = quarterMillion();
    state.ResumeTiming();
    points.insert(points.end(), std::make_move_iterator(pattern.begin()),
                  std::make_move_iterator(pattern.end()));
    benchmark::DoNotOptimize(points.data());
  }
  state.SetItemsProcessed(state.iterations() * 250'000);
}
BENCHMARK(BM_Baseline_VectorAppend_250000)->Unit(benchmark::kMillisecond);

void BM_Store_AppendAll_250000(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    HoleStore points(HoleList(1, quarterMillion().front()));
    HoleList pattern = quarterMillion();
    state.ResumeTiming();
    HoleChange undo = points.appendAll(std::move(pattern));
    benchmark::DoNotOptimize(undo);
    benchmark::DoNotOptimize(points.data());
  }
  state.SetItemsProcessed(state.iterations() * 250'000);
}
BENCHMARK(BM_Store_AppendAll_250000)->Unit(benchmark::kMillisecond);

// Deleting one of two blasts of 125,000 holes each.
void BM_Baseline_VectorEraseBlast_250000(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    HoleList points = quarterMillion();
    state.ResumeTiming();
    std::erase_if(points, inSecondBlast);
    benchmark::DoNotOptimize(points.data());
  }
  state.SetItemsProcessed(state.iterations() * 250'000);
}
BENCHMARK(BM_Baseline_VectorEraseBlast_250000)->Unit(benchmark::kMillisecond);

void BM_Store_RemoveBlast_250000(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    HoleStore points(quarterMillion());
    state.ResumeTiming();
    HoleChange undo = points.removeIf(inSecondBlast);
    benchmark::DoNotOptimize(undo);
    benchmark::DoNotOptimize(points.data());
  }
  state.SetItemsProcessed(state.iterations() * 250'000);
}
BENCHMARK(BM_Store_RemoveBlast_250000)->Unit(benchmark::kMillisecond);

// Setting the diameter of 10,000 selected holes.
void BM_Baseline_VectorEdit_10000Of250000(benchmark::State& state) {
  HoleList points = quarterMillion();
  const std::vector<std::size_t> positions = tenThousandPositions();
  double diameter = 100;
  for (auto _ : state) {
    diameter += 1;
    for (const std::size_t i : positions) points[i].holeDiameter = diameter;
    benchmark::DoNotOptimize(points.data());
  }
  state.SetItemsProcessed(state.iterations() * 10'000);
}
BENCHMARK(BM_Baseline_VectorEdit_10000Of250000)->Unit(benchmark::kMillisecond);

void BM_Store_Modify_10000Of250000(benchmark::State& state) {
  HoleStore points(quarterMillion());
  const std::vector<std::size_t> positions = tenThousandPositions();
  double diameter = 100;
  for (auto _ : state) {
    diameter += 1;
    HoleChange undo = points.modify(positions, [&](BlastHole& h) { h.holeDiameter = diameter; });
    benchmark::DoNotOptimize(undo);
  }
  state.SetItemsProcessed(state.iterations() * 10'000);
}
BENCHMARK(BM_Store_Modify_10000Of250000)->Unit(benchmark::kMillisecond);

// Resolving 10,000 picks after one hole was deleted, which moved them all.
void BM_Store_PositionsAfterADeletion_10000Of250000(benchmark::State& state) {
  HoleStore points(quarterMillion());
  std::vector<HoleHandle> picks;
  for (const std::size_t i : tenThousandPositions()) picks.push_back(points.handleAt(i + 1));
  for (auto _ : state) {
    state.PauseTiming();
    HoleChange undo = points.remove(0);
    state.ResumeTiming();
    std::size_t sum = 0;
    for (const HoleHandle pick : picks) sum += points.positionOf(pick).value_or(0);
    benchmark::DoNotOptimize(sum);
    state.PauseTiming();
    points.apply(std::move(undo));
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * 10'000);
}
BENCHMARK(BM_Store_PositionsAfterADeletion_10000Of250000)->Unit(benchmark::kMillisecond);

// The tie sources after a hole was renamed (resolved once, then kept for every pass).
void BM_Store_TieSourcesAfterARename_250000(benchmark::State& state) {
  HoleStore points(quarterMillion());
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    points.modify(0, [&](BlastHole& h) { h.holeID = "R000H000" + std::to_string(round++ % 2); });
    state.ResumeTiming();
    benchmark::DoNotOptimize(points.tieSources().size());
  }
  state.SetItemsProcessed(state.iterations() * 250'000);
}
BENCHMARK(BM_Store_TieSourcesAfterARename_250000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pelta::bench
