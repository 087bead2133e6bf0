// Plan sheets written as PDF, each against a baseline in the same binary:
//   (a) 10,000 holes with hole IDs and ties on an A1 landscape sheet at the scale "Fit"
//       picks, the whole sheet written as PDF bytes, against the render pass of the
//       same plan (same holes, view and size) onto an image of the same pixel count:
//       the plan frame at ten pixels per millimetre. Target: at most 2x.
//   (b) 250,000 holes with hole IDs on an A0 sheet written as PDF, with its time and
//       file size; and the same sheet with the pages of the hole table after it.

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include "bench_data.h"
#include "formats/hole_csv.h"
#include "model/tie_sources.h"
#include "render/qpainter_canvas.h"
#include "render/sheet_documents.h"
#include "timing/firing_times.h"
#include "view/render_pass.h"
#include "view/sheet.h"

namespace pelta::bench {
namespace {

// The scene as the window hands it over: looking at the middle of the holes, with
// these display options, and the tie sources the hole store keeps.
struct ShownHoles {
  HoleList points;
  TieSources sources;
  Scene view;

  ShownHoles(HoleList holes, std::initializer_list<DisplayOption> shown)
      : points(std::move(holes)) {
    sources.resolve(points);
    view.points = points;
    view.view = viewFitting(points, 1060, 792);
    view.display = DisplayOptions::none();
    for (const DisplayOption option : shown) view.display[option] = true;
    view.tieSources = &sources;
  }
};

const ShownHoles& tenThousand() {
  static const ShownHoles data = [] {
    HoleList points;
    readHoleCSV(makeFourteenColumnFile(80, 125), "", points);
    calculateTimes(points, nullptr);
    return ShownHoles(std::move(points), {DisplayOption::display1, DisplayOption::display5A});
  }();
  return data;
}

SheetSettings sheetOn(PaperSize paper, bool landscape, bool holeTable = false) {
  return {.page = {paper, landscape},
          .title = std::string("Benchmark"),
          .blastName = std::string("B"),
          .date = std::string("2025-03-05"),
          .holeTable = holeTable};
}

void reportSheet(benchmark::State& state, const Sheet& sheet, std::size_t bytes) {
  state.counters["scale"] = static_cast<double>(sheet.scale());
  state.counters["pages"] = static_cast<double>(sheet.pageCount());
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}

// Baseline of (a): the window's render pass of the sheet's plan on an image of the
// plan frame's size.
void BM_Baseline_SheetPlanPass_A1_10000(benchmark::State& state) {
  ensureApplication();
  Sheet sheet(sheetOn(PaperSize::A1, true), tenThousand().view, 100, std::nullopt);
  const Scene& plan = sheet.planScene();
  QImage image(static_cast<int>(plan.view.surfaceWidth), static_cast<int>(plan.view.surfaceHeight),
               QImage::Format_ARGB32_Premultiplied);
  CircleStamps stamps;
  for (auto _ : state) {
    QPainter painter(&image);
    QPainterCanvas canvas(painter, &stamps);
    benchmark::DoNotOptimize(drawData(canvas, plan).holesDrawn);
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["Mpixels"] = image.width() * static_cast<double>(image.height()) / 1e6;
  state.counters["scale"] = static_cast<double>(sheet.scale());
}
BENCHMARK(BM_Baseline_SheetPlanPass_A1_10000)->Unit(benchmark::kMillisecond);

// (a) The whole A1 sheet as PDF bytes.
void BM_SheetPdf_A1_10000(benchmark::State& state) {
  ensureApplication();
  Sheet sheet(sheetOn(PaperSize::A1, true), tenThousand().view, 100, std::nullopt);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string pdf = sheetPdf(sheet);
    bytes = pdf.size();
    benchmark::DoNotOptimize(pdf.data());
  }
  reportSheet(state, sheet, bytes);
}
BENCHMARK(BM_SheetPdf_A1_10000)->Unit(benchmark::kMillisecond);

const ShownHoles& quarterMillion() {
  static const ShownHoles data(quarterMillionHoles(), {DisplayOption::display1});
  return data;
}

// (b) 250,000 holes on A0, the plan alone and with the hole table's pages.
void BM_SheetPdf_A0_250000(benchmark::State& state) {
  ensureApplication();
  const bool table = state.range(0) != 0;
  Sheet sheet(sheetOn(PaperSize::A0, false, table), quarterMillion().view, 100, std::nullopt);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string pdf = sheetPdf(sheet);
    bytes = pdf.size();
    benchmark::DoNotOptimize(pdf.data());
  }
  reportSheet(state, sheet, bytes);
}
BENCHMARK(BM_SheetPdf_A0_250000)
    ->ArgName("table")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pelta::bench
