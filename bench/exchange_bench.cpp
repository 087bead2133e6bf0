// Exchange with CAD through GDAL/OGR, each against a baseline in the same binary:
//   writing the DXF of a 250,000-hole blast (collars, hole lines, IDs, ties and their
//   delays), against BM_ExportBaseline14ColumnCSV in export_bench.cpp, the 14-column
//   hole file of the same holes (target: at most 4 times as long);
//   reading a DXF of 100,000 vertices of survey strings (1,000 3D polylines of 100),
//   against reading the same vertices from the program's own drawing file (target: at
//   most 3 times as long).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <variant>

#include "bench_data.h"
#include "exchange/design_export.h"
#include "exchange/dxf_drawings.h"
#include "formats/drawing_file.h"

namespace pelta::bench {
namespace {

constexpr int kStrings = 1000;
constexpr int kVerticesPerString = 100;

void BM_WriteDXF_250000(benchmark::State& state) {
  const HoleList& holes = quarterMillionHoles();
  TieSources sources;
  sources.resolve(holes);
  const DrawingStores drawings;
  const ContourLines contours;
  const std::vector<DirectionArrow> arrows;
  const DesignOutput design{holes, sources, drawings, contours, 100, arrows};
  for (auto _ : state) {
    std::string dxf = designDXF(design);
    benchmark::DoNotOptimize(dxf.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(holes.size()));
}
BENCHMARK(BM_WriteDXF_250000)->Unit(benchmark::kMillisecond);

// Survey strings along the benches of a pit, each vertex with its own elevation.
const DrawingStores& surveyStrings() {
  static const DrawingStores stores = [] {
    DrawingStores made;
    for (int s = 0; s < kStrings; ++s) {
      const std::string name = "Survey " + std::to_string(s + 1);
      for (int v = 0; v < kVerticesPerString; ++v) {
        DrawingVertex vertex;
        vertex.pointID = std::to_string(v + 1);
        vertex.pointXLocation = 476000 + v * 10.1;
        vertex.pointYLocation = 6952000 + s * 0.8 + ((v * 7 + s) % 13) * 0.05;
        vertex.pointZLocation = 300 - s * 0.1 - v * 0.013;
        vertex.lineWidth = 1;
        vertex.colour = "#FF0000";
        made.appendVertex(DrawingKind::Line, name, vertex);
      }
    }
    return made;
  }();
  return stores;
}

const std::string& surveyDXF() {
  static const std::string dxf = [] {
    const HoleList noHoles;
    const TieSources noTies;
    const ContourLines noContours;
    const std::vector<DirectionArrow> noArrows;
    return designDXF({noHoles, noTies, surveyStrings(), noContours, 100, noArrows});
  }();
  return dxf;
}

void BM_DXFReadBaseline_DrawingFile(benchmark::State& state) {
  const std::string text = drawingStoreText(surveyStrings());
  timeMakingOnly(state, [&] {
    auto stores = std::make_unique<DrawingStores>();
    readDrawingText(text, *stores);
    return stores;
  });
  state.SetItemsProcessed(state.iterations() * kStrings * kVerticesPerString);
}
BENCHMARK(BM_DXFReadBaseline_DrawingFile)->Unit(benchmark::kMillisecond);

void BM_ReadDXF_SurveyStrings(benchmark::State& state) {
  const std::string& dxf = surveyDXF();
  if (!std::holds_alternative<DXFDrawings>(readDXFDrawings(dxf))) {
    state.SkipWithError("the survey DXF was refused");
    return;
  }
  timeMakingOnly(state, [&] {
    return std::make_unique<std::variant<DXFDrawings, DXFRefusal>>(readDXFDrawings(dxf));
  });
  state.SetItemsProcessed(state.iterations() * kStrings * kVerticesPerString);
}
BENCHMARK(BM_ReadDXF_SurveyStrings)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pelta::bench
