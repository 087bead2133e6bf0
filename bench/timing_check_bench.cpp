// The timing check of 250,000 holes with 5 monitoring points (sliding windows by holes
// and charge, the smallest gap, the shared times and a PPV prediction for each point)
// must take no longer than the firing time calculation of the same holes, the
// baseline here.

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "timing/firing_times.h"
#include "timing/timing_check.h"

namespace pelta::bench {
namespace {

constexpr int kRows = 500;
constexpr int kHolesPerRow = 500;

// A staggered pattern, burden 3 m and spacing 3.3 m, fired in echelon: each row's first
// hole 9 ms after the one before it, each hole 25 ms after its neighbour in the row, so
// that the times spread over 16.5 s with up to a few hundred holes at one time. Every
// seventh hole carries a measured mass.
struct Echelon {
  HoleStore points;
  HoleList unTimed;
  std::vector<MonitorPoint> monitors;

  // "R<row>H<hole>", built up piece by piece (GCC 12 warns wrongly of "R" + ...).
  static std::string holeName(int row, int hole) {
    std::string name(1, 'R');
    name += std::to_string(row);
    name += 'H';
    name += std::to_string(hole);
    return name;
  }

  Echelon() {
    HoleList holes;
    holes.reserve(static_cast<std::size_t>(kRows) * kHolesPerRow);
    for (int r = 0; r < kRows; ++r) {
      for (int h = 0; h < kHolesPerRow; ++h) {
        BlastHole hole;
        hole.entityName = "PIT3_B0412";
        hole.holeID = holeName(r, h);
        hole.startXLocation = 476000.0 + h * 3.3 + (r % 2) * 1.65;
        hole.startYLocation = 6952000.0 + r * 3.0;
        const bool first = h == 0;
        const std::string from = first ? holeName(r == 0 ? 0 : r - 1, 0) : holeName(r, h - 1);
        hole.fromHoleID = combinedHoleID("PIT3_B0412", from);
        hole.timingDelayMilliseconds = first ? (r == 0 ? 0 : 9) : 25;
        if ((r * kHolesPerRow + h) % 7 == 0) hole.measuredMass = 180 + h % 40;
        holes.push_back(std::move(hole));
      }
    }
    unTimed = holes;
    points.rebuild(std::move(holes));
    points.writeHoleTimes([](HoleList& list) { return calculateTimes(list, nullptr); });
    // Two houses beside the pattern, one far off, one inside it, one at a corner.
    monitors = {{"House 1", 475900, 6952700, 5},
                {"House 2", 477800, 6953100, 5},
                {"Village", 470000, 6960000, 2},
                {"Crusher", 476800, 6952750, 50},
                {"Seismograph", 477700, 6953510, 10}};
  }
};

Echelon& echelon() {
  static Echelon data;
  return data;
}

TimingLimits limits() {
  TimingLimits limits;
  limits.maxHolesPerWindow = 40;
  limits.maxKgPerWindow = 5000;
  limits.chargePerHole = 150;
  return limits;
}

// Baseline: the firing times of the same holes.
void BM_Baseline_FiringTimes_250000(benchmark::State& state) {
  HoleList points = echelon().unTimed;
  for (auto _ : state) {
    std::optional<HoleTimes> times = calculateTimes(points, nullptr);
    benchmark::DoNotOptimize(times);
  }
}
BENCHMARK(BM_Baseline_FiringTimes_250000)->Unit(benchmark::kMillisecond);

void BM_TimingCheck_250000_5Monitors(benchmark::State& state) {
  const Echelon& data = echelon();
  const TimingLimits checked = limits();
  std::size_t windows = 0;
  std::size_t overloads = 0;
  for (auto _ : state) {
    const TimingCheck check = checkTiming(data.points, data.monitors, checked);
    windows = check.windows;
    overloads = check.overloads.size();
    benchmark::DoNotOptimize(check.monitors.data());
  }
  if (windows < 10'000) throw std::logic_error("the echelon has too few distinct times");
  state.counters["windows"] = static_cast<double>(windows);
  state.counters["overloads"] = static_cast<double>(overloads);
}
BENCHMARK(BM_TimingCheck_250000_5Monitors)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pelta::bench
