// The time chart of a blast of 10,000 holes (80 rows of 125, all in view) firing over
// exactly 3 s, in 1 ms windows: 3,001 bars. Building it (windows, hole lists, the
// model the chart draws) must take no longer than one render pass of the same blast,
// the baseline here.

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <limits>
#include <stdexcept>

#include "app/time_window_chart.h"
#include "bench_data.h"
#include "render/qpainter_canvas.h"
#include "view/render_pass.h"

namespace pelta::bench {
namespace {

constexpr int kWidth = 1060;
constexpr int kHeight = 792;

// Takes the chart as the window would.
class ChartUi : public UiPort {
 public:
  std::optional<FormAnswer> askForm(const Form&) override { return std::nullopt; }
  void showError(const std::string&, const std::string&, const std::string&) override {}
  void showFileFormatError(const std::string&) override {}
  void requestRedraw() override {}
  bool hasTimeChart() const override { return true; }
  void showChart(const TimeChartModel& chart) override { bars = chart.counts.size(); }
  std::size_t bars = 0;
};

struct ThreeSeconds {
  AppState state;
  ThreeSeconds() {
    HoleList holes = readFourteenColumnHoles(80, 125);
    // Every row is one chain of 17 and 42 ms ties; the last hole of row 0 gets what
    // makes the latest time exactly 3,000 ms.
    calculateTimes(holes, nullptr);
    std::int64_t latest = 0;
    for (const BlastHole& hole : holes) latest = std::max(latest, hole.holeTime.value_or(0));
    holes[124].timingDelayMilliseconds += 3000 - latest;
    holesOf(state).rebuild(std::move(holes));
    state.holeTimes =
        holesOf(state).writeHoleTimes([](HoleList& list) { return calculateTimes(list, nullptr); });
    state.settings.timeRange = 1;

    ViewState& view = state.view;
    double minX = std::numeric_limits<double>::max(), maxX = -minX, minY = minX, maxY = -minX;
    for (const BlastHole& hole : state.points) {
      minX = std::min(minX, hole.startXLocation);
      maxX = std::max(maxX, hole.startXLocation);
      minY = std::min(minY, hole.startYLocation);
      maxY = std::max(maxY, hole.startYLocation);
    }
    view.surfaceWidth = kWidth;
    view.surfaceHeight = kHeight;
    view.centroidX = (minX + maxX) / 2;
    view.centroidY = (minY + maxY) / 2;
    view.currentScale = std::min((kWidth - 40) / (maxX - minX), (kHeight - 40) / (maxY - minY));
  }
};

ThreeSeconds& threeSeconds() {
  static ThreeSeconds data;
  return data;
}

// Baseline: the render pass of the blast as the window starts showing it (hole IDs).
void BM_Baseline_RenderPass_10000(benchmark::State& state) {
  ensureApplication();
  const AppState& app = threeSeconds().state;
  Scene scene;
  scene.points = app.points;
  scene.view = app.view;
  QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  CircleStamps stamps;
  for (auto _ : state) {
    QPainter painter(&image);
    QPainterCanvas canvas(painter, &stamps);
    benchmark::DoNotOptimize(drawData(canvas, scene).holesDrawn);
  }
}
BENCHMARK(BM_Baseline_RenderPass_10000)->Unit(benchmark::kMillisecond);

void BM_TimeChart_3001Bars_10000(benchmark::State& state) {
  AppState& app = threeSeconds().state;
  ChartUi ui;
  for (auto _ : state) {
    timeChart(app, ui);
    benchmark::DoNotOptimize(app.timeChart);
  }
  if (ui.bars != 3001) throw std::logic_error("the chart does not have 3,001 bars");
  state.counters["bars"] = static_cast<double>(ui.bars);
}
BENCHMARK(BM_TimeChart_3001Bars_10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pelta::bench
