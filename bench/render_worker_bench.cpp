// The plan view drawn on the worker, 250,000 holes at overview scale (every hole on
// the 1060 by 792 surface) with hole IDs and ties, each against its baseline in the
// same binary:
//   (a) a pointer-move frame while panning, as the window paints it: the worker is
//       asked for a frame of the new view (the pass in progress cancelled, the scene
//       made from the state) and the last finished frame is drawn moved, against
//       drawing the window-sized image alone (target: at most twice the baseline);
//   (b) a finished frame: the scene made, the pass drawn on the worker and its frame
//       handed to the window's thread, against the render pass alone on this thread
//       (target: at most the pass plus 10 %).

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <memory>

#include "app/plan_scene.h"
#include "bench_data.h"
#include "formats/hole_csv.h"
#include "render/plan_image.h"
#include "render/qpainter_canvas.h"
#include "timing/firing_times.h"
#include "ui/render_worker.h"

namespace pelta::bench {
namespace {

constexpr int kWidth = 1060;
constexpr int kHeight = 792;

// 1000 rows of 250 holes, the view fitting them all.
struct Overview {
  AppState state;
  Overview() {
    HoleList points;
    readHoleCSV(makeFourteenColumnFile(1000, 250), "", points);
    calculateTimes(points, nullptr);
    state.view = viewFitting(points, kWidth, kHeight);
    holesOf(state).rebuild(std::move(points));
    state.display[DisplayOption::display1] = true;
    state.display[DisplayOption::display5A] = true;
  }
};

Overview& overview() {
  static Overview data;
  return data;
}

// The last finished frame the window keeps.
PlanFrame finishedFrame(const AppState& state) {
  PlanFrame frame;
  frame.view = state.view;
  const PlanScene plan(state);
  drawPlanFrame(frame.image, plan.scene(), 1, nullptr, nullptr);
  return frame;
}

// (a) Baseline: the window-sized image drawn onto the plan view's surface.
void BM_Overview_WindowImageAlone(benchmark::State& state) {
  ensureApplication();
  const PlanFrame frame = finishedFrame(overview().state);
  QImage window(kWidth, kHeight, QImage::Format_RGB32);
  for (auto _ : state) {
    QPainter painter(&window);
    painter.fillRect(window.rect(), Qt::white);
    painter.drawImage(0, 0, frame.image);
    painter.end();
    benchmark::DoNotOptimize(window.constBits());
  }
}
BENCHMARK(BM_Overview_WindowImageAlone)->Unit(benchmark::kMillisecond);

// (a) A pointer move of a pan, as the window's paint does it.
void BM_Overview_PanFrame_250000(benchmark::State& state) {
  ensureApplication();
  AppState& app = overview().state;
  const ViewState start = app.view;
  const PlanFrame frame = finishedFrame(app);
  QImage window(kWidth, kHeight, QImage::Format_RGB32);
  RenderWorker worker;
  std::uint64_t generation = 0;
  for (auto _ : state) {
    app.view.centroidX += 3 / app.view.currentScale;  // three pixels to the side
    worker.hold();
    worker.start(std::make_unique<PlanScene>(app), 1, ++generation);
    worker.release();
    QPainter painter(&window);
    painter.fillRect(window.rect(), Qt::white);
    paintFrame(painter, frame, app.view);
    painter.end();
    benchmark::DoNotOptimize(window.constBits());
  }
  worker.cancel();
  app.view = start;
}
BENCHMARK(BM_Overview_PanFrame_250000)->Unit(benchmark::kMillisecond);

// (b) Baseline: the render pass alone, on this thread.
void BM_Overview_PassAlone_250000(benchmark::State& state) {
  ensureApplication();
  const AppState& app = overview().state;
  const PlanScene plan(app);
  CircleStamps stamps;
  QImage image;
  for (auto _ : state) {
    drawPlanFrame(image, plan.scene(), 1, &stamps, nullptr);
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BM_Overview_PassAlone_250000)->Unit(benchmark::kMillisecond)->UseRealTime();

// (b) A finished frame from the worker, from asking to having it on this thread.
void BM_Overview_WorkerFrame_250000(benchmark::State& state) {
  ensureApplication();
  const AppState& app = overview().state;
  RenderWorker worker;
  std::uint64_t finished = 0;
  QObject::connect(&worker, &RenderWorker::finished,
                   [&finished](const PlanFrame& frame) { finished = frame.generation; });
  std::uint64_t generation = 0;
  for (auto _ : state) {
    worker.start(std::make_unique<PlanScene>(app), 1, ++generation);
    while (finished != generation) {
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
  }
}
BENCHMARK(BM_Overview_WorkerFrame_250000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace pelta::bench
