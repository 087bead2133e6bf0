// Undo and the command path at 250,000 holes, each against its baseline in this run:
// - undoing "All" against deleting all, in the design's history alone and in the
//   window, where the undo also times, contours and saves the holes it brings back;
// - the history a hundred slider gestures over 10,000 holes hold, against the bytes of
//   the records they moved;
// - a slider move as the window's command against the same slide on the design alone;
// - one deletion with renumbering, as the window makes it, against loading the file.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "app/commands.h"
#include "app/controller.h"
#include "bench_data.h"
#include "model/design.h"
#include "model/key_value_store.h"

namespace pelta::bench {
namespace {

constexpr std::size_t kSelected = 10'000;

const std::string& fileText() {
  static const std::string text = makeFourteenColumnFile(1000, 250);
  return text;
}

// A window's controller holding the 250,000-hole file, loaded and saving as at work.
struct LoadedWindow {
  QuietUi ui;
  MemoryKeyValueStore store;
  Controller controller{ui, store};
  LoadedWindow() {
    controller.startUp(1600, 1000);
    controller.chooseFile("shot.csv", fileText());
  }
  HoleHandle handleAt(std::size_t position) const {
    return controller.state().points.handleAt(position);
  }
  // Every 25th hole: 10,000 holes spread over the list.
  std::vector<HoleHandle> spreadSelection() const {
    std::vector<HoleHandle> handles;
    const std::size_t stride = controller.state().points.size() / kSelected;
    for (std::size_t i = 0; i < kSelected; ++i) handles.push_back(handleAt(i * stride));
    return handles;
  }
};

// A command carried out on a design with its changes recorded and kept as one step of
// the history: what the window's execute does before its refresh, save and redraw.
void executeInHistory(Design& design, AppState& state, DesignHistory& history,
                      const Command& command) {
  const DesignRevisions before = revisionsOf(design);
  ChangeJournal journal;
  CommandRun run;
  {
    const DesignRecording recording(design, journal);
    run = runCommand(design, state, command);
  }
  history.push(design, before, run.label, journal.take());
}

void BM_History_DeleteAll(benchmark::State& state) {
  AppState app;
  holesOf(app).rebuild(quarterMillionHoles());
  Design& design = DesignAccess::design(app);
  DesignHistory history;
  for (auto _ : state) {
    executeInHistory(design, app, history, DeleteAllCommand{});
    state.PauseTiming();
    history.undo(design);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * 250'000);
}
BENCHMARK(BM_History_DeleteAll)->Unit(benchmark::kMillisecond);

void BM_History_UndoDeleteAll(benchmark::State& state) {
  AppState app;
  holesOf(app).rebuild(quarterMillionHoles());
  Design& design = DesignAccess::design(app);
  DesignHistory history;
  for (auto _ : state) {
    state.PauseTiming();
    executeInHistory(design, app, history, DeleteAllCommand{});
    state.ResumeTiming();
    history.undo(design);
    benchmark::DoNotOptimize(design.points.data());
  }
  state.SetItemsProcessed(state.iterations() * 250'000);
}
BENCHMARK(BM_History_UndoDeleteAll)->Unit(benchmark::kMillisecond);

// The same two in the window: the deletion leaves nothing to time or save, while the
// undo brings back 250,000 holes whose times, contours and saved text follow.
void BM_Window_DeleteAll(benchmark::State& state) {
  LoadedWindow window;
  for (auto _ : state) {
    window.controller.execute(DeleteAllCommand{});
    state.PauseTiming();
    window.controller.undo();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Window_DeleteAll)->Unit(benchmark::kMillisecond);

void BM_Window_UndoDeleteAll(benchmark::State& state) {
  LoadedWindow window;
  for (auto _ : state) {
    state.PauseTiming();
    window.controller.execute(DeleteAllCommand{});
    state.ResumeTiming();
    window.controller.undo();
  }
}
BENCHMARK(BM_Window_UndoDeleteAll)->Unit(benchmark::kMillisecond);

// A hundred gestures, each five moves of the length slider over the selection: the
// history's bytes against a hundred times the bytes of the selected records.
void BM_History_HundredSliderGestures(benchmark::State& state) {
  LoadedWindow window;
  const std::vector<HoleHandle> selection = window.spreadSelection();
  HoleChange records;
  for (const HoleHandle hole : selection)
    records.holes.push_back(*window.controller.state().points.find(hole));
  records.holes.shrink_to_fit();
  const double recordBytes = static_cast<double>(records.bytes());
  double ratio = 0;
  for (auto _ : state) {
    for (int gesture = 0; gesture < 100; ++gesture) {
      window.controller.holeSliderPressed();
      for (int move = 1; move <= 5; ++move) {
        window.controller.execute(SlideCommand{HoleSlider::length, 10.0 + gesture % 7 + move * 0.1,
                                               std::nullopt, selection});
      }
      window.controller.holeSliderReleased();
    }
    ratio = static_cast<double>(window.controller.history().bytes()) / (100 * recordBytes);
  }
  state.counters["historyBytesPerSelectedRecordBytes"] = ratio;
  state.counters["steps"] = static_cast<double>(window.controller.history().undoCount());
}
BENCHMARK(BM_History_HundredSliderGestures)->Unit(benchmark::kMillisecond)->Iterations(1);

// One move of the length slider over the selection, to and fro: the slide carried out
// on the design alone (no journal, history, refresh check or redraw), and as the
// window's command inside a gesture.
void BM_Baseline_SlideOnTheDesign(benchmark::State& state) {
  LoadedWindow window;
  AppState& app = window.controller.toolContext().state();
  const std::vector<HoleHandle> selection = window.spreadSelection();
  bool forth = false;
  for (auto _ : state) {
    forth = !forth;
    runCommand(DesignAccess::design(app), app,
               SlideCommand{HoleSlider::length, forth ? 11.0 : 12.0, std::nullopt, selection});
    benchmark::DoNotOptimize(app.points.data());
  }
  state.SetItemsProcessed(state.iterations() * kSelected);
}
BENCHMARK(BM_Baseline_SlideOnTheDesign)->Unit(benchmark::kMillisecond);

void BM_SlideAsCommand(benchmark::State& state) {
  LoadedWindow window;
  const std::vector<HoleHandle> selection = window.spreadSelection();
  window.controller.holeSliderPressed();
  bool forth = false;
  for (auto _ : state) {
    forth = !forth;
    window.controller.execute(
        SlideCommand{HoleSlider::length, forth ? 11.0 : 12.0, std::nullopt, selection});
  }
  window.controller.holeSliderReleased();
  state.SetItemsProcessed(state.iterations() * kSelected);
}
BENCHMARK(BM_SlideAsCommand)->Unit(benchmark::kMillisecond);

// Deleting a hole in the middle of the blast and renumbering the blast from 1: the
// list saved and read back, the times refreshed, as the window does it. Loading the
// same file is measured by BM_LoadHoleFile.
void BM_DeleteAndRenumber(benchmark::State& state) {
  LoadedWindow window;
  for (auto _ : state) {
    window.controller.execute(DeleteHoleCommand{window.handleAt(125'125), 1});
    state.PauseTiming();
    window.controller.undo();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_DeleteAndRenumber)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pelta::bench
