// The drill-rig exports of a 250,000-hole blast, each against the 14-column hole file
// writer, which writes the same holes as plain text with the same number writer.

#include <benchmark/benchmark.h>

#include <string_view>

#include "bench_data.h"
#include "formats/aqm_csv.h"
#include "formats/hole_csv.h"
#include "formats/iredes_xml.h"

namespace pelta::bench {
namespace {

const HoleList& holes() { return quarterMillionHoles(); }

void BM_ExportBaseline14ColumnCSV(benchmark::State& state) {
  for (auto _ : state) {
    std::string text = convertPointsTo14ColumnCSV(holes());
    benchmark::DoNotOptimize(text.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(holes().size()));
}
BENCHMARK(BM_ExportBaseline14ColumnCSV)->Unit(benchmark::kMillisecond);

void BM_ConvertPointsToAQMCSV(benchmark::State& state) {
  AQMTexts texts;
  texts.blastName = "North 3";
  texts.patternName = "North 3";
  texts.materialType = "Material";
  texts.instruction = "Instruction";
  for (auto _ : state) {
    std::string text = convertPointsToAQMCSV(holes(), texts);
    benchmark::DoNotOptimize(text.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(holes().size()));
}
BENCHMARK(BM_ConvertPointsToAQMCSV)->Unit(benchmark::kMillisecond);

// Sorted with plain text order; the window's collation costs what the collator costs.
void BM_ConvertPointsToIREDESXML(benchmark::State& state) {
  IREDESPlan plan;
  plan.planID = "North 3";
  plan.siteID = "Pit";
  plan.timeStamp = "2024-09-17T22:04:05";
  const HoleIDLess less = [](std::string_view a, std::string_view b) { return a < b; };
  for (auto _ : state) {
    std::string text = convertPointsToIREDESXML(holes(), plan, less);
    benchmark::DoNotOptimize(text.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(holes().size()));
}
BENCHMARK(BM_ConvertPointsToIREDESXML)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pelta::bench
