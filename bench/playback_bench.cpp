// One tick of the firing playback at 250,000 holes, 100 of which fire in the tick:
// the clock moves on, the fired holes are found and added to the selection, and the
// window draws their rings onto its kept image of the plan and that image onto the
// screen. It must cost no more than twice the baseline: drawing the window-sized image
// alone. The holes of each tick lie in view, so their rings are all drawn.

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <stdexcept>

#include "app/firing_playback.h"
#include "app/playback_frames.h"
#include "bench_data.h"
#include "render/qpainter_canvas.h"
#include "view/render_pass.h"

namespace pelta::bench {
namespace {

constexpr int kWidth = 1060;
constexpr int kHeight = 792;
constexpr int kHolesPerMillisecond = 100;

// Forwards the playback's frames to the frame planner, as the window does.
class FramesUi : public UiPort {
 public:
  std::optional<FormAnswer> askForm(const Form&) override { return std::nullopt; }
  void showError(const std::string&, const std::string&, const std::string&) override {}
  void showFileFormatError(const std::string&) override {}
  void requestRedraw() override { frames.planChanged(); }
  void requestPlaybackFrame() override { frames.frameRequested(); }
  PlaybackFrames frames;
};

// 1000 rows of 250 holes; every hole a start hole, hole i firing at i / 100 ms, so a
// row fires in 2.5 ms. The view, at 1 pixel per metre, shows rows 300 to 500 whole.
struct Firing {
  AppState state;
  FramesUi ui;
  QImage plan{kWidth, kHeight, QImage::Format_RGB32};
  QImage screen{kWidth, kHeight, QImage::Format_RGB32};
  CircleStamps stamps;
  std::int64_t firstInView = 300 * 250 / kHolesPerMillisecond;
  std::int64_t lastInView = 500 * 250 / kHolesPerMillisecond;

  Firing() {
    HoleList holes = quarterMillionHoles();
    for (std::size_t i = 0; i < holes.size(); ++i) {
      holes[i].fromHoleID = combinedHoleID(holes[i]);
      holes[i].timingDelayMilliseconds = static_cast<std::int64_t>(i) / kHolesPerMillisecond;
    }
    state.points.rebuild(std::move(holes));
    state.holeTimes =
        state.points.writeHoleTimes([](HoleList& list) { return calculateTimes(list, nullptr); });
    const BlastHole& middle = state.points[400 * 250 + 125];
    state.view.surfaceWidth = kWidth;
    state.view.surfaceHeight = kHeight;
    state.view.centroidX = middle.startXLocation;
    state.view.centroidY = middle.startYLocation;
    state.view.currentScale = 1;
  }

  // Play, and run the clock up to the first row in view with the plan drawn once.
  void playToTheView() {
    startPlayback(state, ui);
    while (state.playback.clock.clock() < static_cast<double>(firstInView)) {
      playbackTick(state, ui);
    }
    paint();
  }

  // What the window's paint does while the playback runs.
  bool paint() {
    const PlaybackFrames::Paint step = ui.frames.nextPaint(state, kWidth, kHeight);
    if (step.drawPlan) {
      QPainter onPlan(&plan);
      QPainterCanvas canvas(onPlan, &stamps);
      Scene scene;
      scene.points = state.points;
      scene.view = state.view;
      drawData(canvas, scene);
    }
    if (!step.rings.empty()) {
      QPainter onPlan(&plan);
      QPainterCanvas canvas(onPlan, &stamps);
      drawTimingHighlights(canvas, state.points, step.rings, state.view, state.settings.holeScale,
                           step.isPlaying);
    }
    QPainter onScreen(&screen);
    onScreen.drawImage(0, 0, plan);
    return step.drawPlan;
  }
};

Firing& firing() {
  static Firing data;
  return data;
}

void BM_Baseline_DrawWindowSizedImage(benchmark::State& state) {
  ensureApplication();
  Firing& data = firing();
  for (auto _ : state) {
    QPainter onScreen(&data.screen);
    onScreen.drawImage(0, 0, data.plan);
    onScreen.end();
    benchmark::DoNotOptimize(data.screen.constBits());
  }
}
BENCHMARK(BM_Baseline_DrawWindowSizedImage)->Unit(benchmark::kMicrosecond);

void BM_PlaybackTick_100Firing_250000(benchmark::State& state) {
  ensureApplication();
  Firing& data = firing();
  data.playToTheView();
  std::size_t fired = 0;
  std::size_t ticks = 0;
  for (auto _ : state) {
    if (data.state.playback.clock.clock() > static_cast<double>(data.lastInView)) {
      state.PauseTiming();
      data.playToTheView();
      state.ResumeTiming();
    }
    const std::size_t before = data.state.timingWindowHolesSelected.size();
    playbackTick(data.state, data.ui);
    if (data.paint()) throw std::logic_error("a tick drew the whole plan");
    fired += data.state.timingWindowHolesSelected.size() - before;
    ++ticks;
    benchmark::DoNotOptimize(data.screen.constBits());
  }
  state.counters["firedPerTick"] = static_cast<double>(fired) / static_cast<double>(ticks);
}
BENCHMARK(BM_PlaybackTick_100Firing_250000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pelta::bench
