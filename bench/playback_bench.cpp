// (a) One tick of the firing playback at 250,000 holes, 100 of which fire in the tick:
// the clock moves on, the fired holes are found and added to the selection, and the
// window draws their rings onto its kept image of the plan and that image onto the
// screen. It must cost no more than twice the baseline: drawing the window-sized image
// alone. The holes of each tick lie in view, so their rings are all drawn.
//
// (b) The playback in the window itself at 50,000 holes (200 rows of 250, every hole in
// view, about 10 firing per millisecond) at 1.000x, where the timer ticks every
// millisecond and the clock moves on by a millisecond per tick: the playback runs at
// real speed while the ticks, with all the window does for them, keep up with that
// period. The baseline is the period itself as the event loop delivers it: the same
// repeating timer with nothing to do, 100 times. The window's 100 ticks, driven by its
// own timer, must take no more real time than the baseline (ideally the 100 ms they
// stand for). Where a tick spends its time: the core's tick alone, and the paint of a
// frame (one per screen refresh, every 16 ticks).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/firing_playback.h"
#include "app/playback_frames.h"
#include "bench_data.h"
#include "timing/playback.h"
#include "ui/main_window.h"
#include "ui/plan_view.h"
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
    holesOf(state).rebuild(std::move(holes));
    state.holeTimes =
        holesOf(state).writeHoleTimes([](HoleList& list) { return calculateTimes(list, nullptr); });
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

constexpr int kTicksPerRun = 100;
constexpr int kTicksPerFrame = 16;  // a frame per screen refresh at 60 Hz, 1 ms a tick

// The window, playing a blast of 50,000 holes that fit its plan view.
class PlayingWindow {
 public:
  PlayingWindow() {
    ensureApplication();
    window_ = std::make_unique<MainWindow>(std::make_unique<MemoryKeyValueStore>());
    window_->show();
    // The start-up sequence runs once the window is shown; its notice is not wanted.
    spin(200);
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top != window_.get() && top->isVisible()) top->close();
    }
    const std::string holes = makeFourteenColumnFile(200, 250);
    controller().chooseFile("fifty.csv", holes);
    if (controller().state().points.size() != 50000) throw std::logic_error("the blast is missing");
    controller().pressButton(ButtonControl::fitViewButton);
    settle();
  }

  Controller& controller() { return window_->controller(); }
  MainWindow& window() { return *window_; }
  const PlaybackState& playback() { return controller().state().playback; }
  double ticks() { return playback().clock.clock() / playback().clock.step(); }

  // Play, with the plan's frame for the playback drawn.
  void play() {
    controller().pressButton(ButtonControl::play);
    settle();
  }

  // Runs the event loop, the window's timer included, until the clock has moved on by
  // `count` ticks or the playback ended; false when it ended.
  bool runTicks(int count) {
    const double until = ticks() + count;
    while (playback().running && ticks() < until) {
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return playback().running;
  }

  static void spin(int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }

 private:
  void settle() {
    QElapsedTimer waited;
    waited.start();
    while (!window_->planFrameIsCurrent() && waited.elapsed() < 60000) spin(5);
  }

  std::unique_ptr<MainWindow> window_;
};

PlayingWindow& playingWindow() {
  static PlayingWindow window;
  return window;
}

void BM_Baseline_PlaybackPeriod_1x_100Ticks(benchmark::State& state) {
  ensureApplication();
  QTimer timer;
  timer.setTimerType(Qt::PreciseTimer);
  int timeouts = 0;
  QObject::connect(&timer, &QTimer::timeout, [&timeouts] { ++timeouts; });
  timer.start(playbackPeriod(playbackStep(1.0)));
  for (auto _ : state) {
    const int until = timeouts + kTicksPerRun;
    while (timeouts < until) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
}
BENCHMARK(BM_Baseline_PlaybackPeriod_1x_100Ticks)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WindowPlayback_100Ticks_50000(benchmark::State& state) {
  PlayingWindow& playing = playingWindow();
  playing.play();
  std::size_t fired = 0;
  for (auto _ : state) {
    const std::size_t before = playing.controller().state().timingWindowHolesSelected.size();
    if (!playing.runTicks(kTicksPerRun)) {
      state.PauseTiming();
      playing.play();
      state.ResumeTiming();
      continue;
    }
    fired += playing.controller().state().timingWindowHolesSelected.size() - before;
  }
  playing.controller().pressButton(ButtonControl::stop);
  state.counters["firedPerTick"] =
      static_cast<double>(fired) / static_cast<double>(state.iterations() * kTicksPerRun);
}
BENCHMARK(BM_WindowPlayback_100Ticks_50000)->Unit(benchmark::kMillisecond)->UseRealTime();

// A frame's worth of ticks by hand, the window's timer stopped: 16 ticks of the core (the
// clock, the fired holes, the frame asked for) and the paint of their frame (the rings
// fired since the last frame, the kept plan onto the screen, the clock), in counters per
// tick and per frame.
void BM_WindowPlaybackFrameParts_50000(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  PlayingWindow& playing = playingWindow();
  Clock::duration core{};
  Clock::duration paint{};
  const auto start = [&playing] {
    playing.play();
    playing.window().stopTimer(TimerKind::Playback);
  };
  start();
  for (auto _ : state) {
    if (!playing.playback().running) {
      state.PauseTiming();
      start();
      state.ResumeTiming();
    }
    const Clock::time_point t0 = Clock::now();
    for (int i = 0; i < kTicksPerFrame; ++i) {
      playing.controller().timerFired(TimerKind::Playback);
    }
    const Clock::time_point t1 = Clock::now();
    playing.window().planView()->repaint();
    const Clock::time_point t2 = Clock::now();
    core += t1 - t0;
    paint += t2 - t1;
  }
  playing.controller().pressButton(ButtonControl::stop);
  const auto micros = [](Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
  };
  const double frames = static_cast<double>(state.iterations());
  state.counters["coreUsPerTick"] = micros(core) / (frames * kTicksPerFrame);
  state.counters["paintUsPerFrame"] = micros(paint) / frames;
}
BENCHMARK(BM_WindowPlaybackFrameParts_50000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pelta::bench
