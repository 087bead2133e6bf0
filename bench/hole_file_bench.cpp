// Reading and timing a 250,000-hole blast, each against a minimal pass that only
// splits the bytes and reads the numbers.

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstring>
#include <string_view>
#include <vector>

#include "app/file_loading.h"
#include "bench_data.h"
#include "formats/hole_csv.h"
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
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
      const auto* lf =
          static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
      const char* lineEnd = lf ? lf : end;
      std::string_view fields[14];
      std::size_t count = 0;
      const char* f = p;
      while (count < 14) {
        const auto* comma =
            static_cast<const char*>(std::memchr(f, ',', static_cast<std::size_t>(lineEnd - f)));
        const char* fieldEnd = comma ? comma : lineEnd;
        fields[count++] = std::string_view(f, static_cast<std::size_t>(fieldEnd - f));
        if (!comma) break;
        f = comma + 1;
      }
      if (count == 14) {
        PlainHole hole;
        for (int i = 0; i < 7; ++i) {
          const std::string_view field = fields[3 + i];
          std::from_chars(field.data(), field.data() + field.size(), hole.values[i]);
        }
        holes.push_back(hole);
      }
      p = lineEnd + 1;
    }
    benchmark::DoNotOptimize(holes.data());
  }
  state.SetItemsProcessed(state.iterations() * kRows * kHolesPerRow);
}
BENCHMARK(BM_ReadBaseline)->Unit(benchmark::kMillisecond);

// The full read: records, geometry and firing times.
void BM_ParseCSV(benchmark::State& state) {
  const std::string& text = fileText();
  for (auto _ : state) {
    HoleStore points;
    parseCSV(points, text, "", nullptr);
    benchmark::DoNotOptimize(points.data());
    state.PauseTiming();
    points.clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRows * kHolesPerRow);
}
BENCHMARK(BM_ParseCSV)->Unit(benchmark::kMillisecond);

void timeHoles(benchmark::State& state, int rows, int holesPerRow) {
  HoleList points;
  readHoleCSV(makeFourteenColumnFile(rows, holesPerRow), "", points);
  for (auto _ : state) {
    std::optional<HoleTimes> times = calculateTimes(points, nullptr);
    benchmark::DoNotOptimize(times);
  }
  state.SetItemsProcessed(state.iterations() * rows * holesPerRow);
}

void BM_CalculateTimes_1000ChainsOf250(benchmark::State& state) { timeHoles(state, 1000, 250); }
BENCHMARK(BM_CalculateTimes_1000ChainsOf250)->Unit(benchmark::kMillisecond);

void BM_CalculateTimes_OneChainOf250000(benchmark::State& state) { timeHoles(state, 1, 250'000); }
BENCHMARK(BM_CalculateTimes_OneChainOf250000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pelta::bench
