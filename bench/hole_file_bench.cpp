// Reading and timing a 250,000-hole blast, each against a minimal pass that only
// splits the bytes and reads the numbers; loading it against the least it needs.

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "analysis/contours.h"
#include "app/controller.h"
#include "app/file_loading.h"
#include "bench_data.h"
#include "formats/hole_csv.h"
#include "model/utf8_text.h"
#include "timing/firing_times.h"

namespace pelta::bench {
namespace {

constexpr int kRows = 1000;
constexpr int kHolesPerRow = 250;

const std::string& fileText() {
  static const std::string text = makeFourteenColumnFile(kRows, kHolesPerRow);
  return text;
}

struct PlainHole {
  double values[7];
};

// Baseline: split lines and fields, parse the seven numeric fields with std::from_chars.
void BM_ReadBaseline(benchmark::State& state) {
  const std::string& text = fileText();
  for (auto _ : state) {
    std::vector<PlainHole> holes;
    splitLinesBare<14>(text, [&](const std::string_view* fields, std::size_t count) {
      if (count != 14) return;
      PlainHole hole;
      for (int i = 0; i < 7; ++i) {
        const std::string_view field = fields[3 + i];
        std::from_chars(field.data(), field.data() + field.size(), hole.values[i]);
      }
      holes.push_back(hole);
    });
    benchmark::DoNotOptimize(holes.data());
  }
  state.SetItemsProcessed(state.iterations() * kRows * kHolesPerRow);
}
BENCHMARK(BM_ReadBaseline)->Unit(benchmark::kMillisecond);

using FileMaker = std::string (*)();

std::string chainsOf250() { return fileText(); }
std::string oneChainOf250000() { return makeFourteenColumnFile(1, 250'000); }
std::string halvingLadder250000() { return makeHalvingLadderFile(250'000); }

void BM_CalculateTimes(benchmark::State& state, FileMaker makeFile) {
  HoleList points;
  readHoleCSV(makeFile(), "", points);
  for (auto _ : state) {
    std::optional<HoleTimes> times = calculateTimes(points, nullptr);
    benchmark::DoNotOptimize(times);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(points.size()));
}

// The full read: records, geometry and firing times.
void BM_ParseCSV(benchmark::State& state, FileMaker makeFile) {
  const std::string text = makeFile();
  std::int64_t holes = 0;
  for (auto _ : state) {
    HoleStore points;
    parseCSV(points, text, "", nullptr);
    benchmark::DoNotOptimize(points.data());
    state.PauseTiming();
    holes = static_cast<std::int64_t>(points.size());
    points.clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * holes);
}

// Loading the file as the window does (reading, recentring, the time refresh), against
// the least that loading needs: the read, one firing time calculation and the contour
// stages, called one after the other. Loading computes the firing times once.
void BM_LoadHoleFile(benchmark::State& state) {
  const std::string& text = fileText();
  QuietUi ui;
  std::size_t timeRuns = 0;
  for (auto _ : state) {
    state.PauseTiming();
    MemoryKeyValueStore store;
    auto controller = std::make_unique<Controller>(ui, store);
    state.ResumeTiming();
    controller->chooseFile("shot.csv", text);
    const AppState& loaded = controller->state();
    timeRuns += loaded.stages.computations().firingTimes;
    benchmark::DoNotOptimize(loaded.contourLinesArray.data());
    state.PauseTiming();
    controller.reset();
    state.ResumeTiming();
  }
  state.counters["firingTimeRuns"] =
      static_cast<double>(timeRuns) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations() * kRows * kHolesPerRow);
}
BENCHMARK(BM_LoadHoleFile)->Unit(benchmark::kMillisecond);

void BM_Baseline_ReadTimeOnceAndContour(benchmark::State& state) {
  const std::string& text = fileText();
  struct Loaded {
    HoleList points;
    std::optional<HoleTimes> times;
    ContourSurface surface;
    std::optional<ContourLines> lines;
    std::vector<DirectionArrow> arrows;
  };
  std::string failure;
  for (auto _ : state) {
    state.PauseTiming();
    auto loaded = std::make_unique<Loaded>();
    state.ResumeTiming();
    readHoleCSV(decodeUtf8Text(text), "", loaded->points);
    loaded->times = calculateTimes(loaded->points, nullptr);
    loaded->surface = triangulateContourPoints(contourPoints(loaded->points, *loaded->times));
    loaded->lines = contourLevels(loaded->surface, 100, 15, failure);
    loaded->arrows = firstMovementArrows(loaded->surface, 2);
    benchmark::DoNotOptimize(loaded->arrows.data());
    state.PauseTiming();
    loaded.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRows * kHolesPerRow);
}
BENCHMARK(BM_Baseline_ReadTimeOnceAndContour)->Unit(benchmark::kMillisecond);

// Target: the halving ladder costs at most 3x the one chain of as many lines, both
// for the firing times alone and for the whole read.
BENCHMARK_CAPTURE(BM_CalculateTimes, 1000ChainsOf250, chainsOf250)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CalculateTimes, OneChainOf250000, oneChainOf250000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CalculateTimes, HalvingLadder250000, halvingLadder250000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ParseCSV, 1000ChainsOf250, chainsOf250)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ParseCSV, OneChainOf250000, oneChainOf250000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ParseCSV, HalvingLadder250000, halvingLadder250000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pelta::bench
