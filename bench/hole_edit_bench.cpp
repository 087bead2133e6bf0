// Slider edits on a multiple selection in a 250,000-hole list: one slider move over
// 1,000, 10,000 and 100,000 selected holes must cost the same per hole (linear, no
// lookup by scanning the list per hole). The baseline does the same arithmetic on the
// same holes of a plain vector, in the same binary.

#include <benchmark/benchmark.h>

#include "app/hole_edit_tools.h"
#include "bench_data.h"

namespace pelta::bench {
namespace {

// Every `list size / count`-th hole, spread over the list.
std::vector<std::size_t> spreadPositions(std::size_t listSize, std::size_t count) {
  std::vector<std::size_t> positions;
  positions.reserve(count);
  const std::size_t stride = listSize / count;
  for (std::size_t i = 0; i < count; ++i) positions.push_back(i * stride);
  return positions;
}

class QuietUi final : public UiPort {
 public:
  std::optional<FormAnswer> askForm(const Form& /*form*/) override { return std::nullopt; }
  void showError(const std::string&, const std::string&, const std::string&) override {}
  void showFileFormatError(const std::string& /*failure*/) override {}
  void requestRedraw() override {}
};

// The slider's own work only: its command carried out on the design, without the
// history, the time refresh and the redraw, which are measured elsewhere.
class QuietHost final : public ToolHost {
 public:
  explicit QuietHost(AppState& app) : app_(app) {}
  void refresh(bool /*evenWhenEmpty*/) override {}
  void redraw() override {}
  void setModeSwitch(ModeSwitch /*id*/, bool /*on*/) override {}
  std::chrono::system_clock::time_point now() override { return {}; }
  void resetZoom() override {}
  CommandOutcome execute(const Command& command) override {
    CommandRun run = runCommand(DesignAccess::design(app_), app_, command);
    return {std::move(run.refused), std::move(run.label), true, std::nullopt};
  }

 private:
  AppState& app_;
};

void BM_Baseline_VectorLengthEdit(benchmark::State& state) {
  HoleList points = quarterMillionHoles();
  const std::vector<std::size_t> positions =
      spreadPositions(points.size(), static_cast<std::size_t>(state.range(0)));
  double length = 10;
  for (auto _ : state) {
    length = length == 10 ? 12 : 10;
    for (const std::size_t i : positions) {
      BlastHole& h = points[i];
      const Point3 toe = toeFromCollar({h.startXLocation, h.startYLocation, h.startZLocation},
                                       length, h.holeAngle, h.holeBearing);
      h.endXLocation = toe.x;
      h.endYLocation = toe.y;
      h.endZLocation = toe.z;
      h.holeLengthCalculated = length;
    }
    benchmark::DoNotOptimize(points.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Baseline_VectorLengthEdit)
    ->RangeMultiplier(10)
    ->Range(1'000, 100'000)
    ->Complexity(benchmark::oN);

// One move of a hole slider over a multiple selection, as the window makes it, to and
// fro by a metre about where the pick put it.
void slideSelection(benchmark::State& state, HoleSlider slider) {
  AppState app;
  holesOf(app).rebuild(quarterMillionHoles());
  for (const std::size_t i :
       spreadPositions(app.points.size(), static_cast<std::size_t>(state.range(0)))) {
    app.selectedMultipleHoles.push_back(app.points.handleAt(i));
  }
  QuietUi ui;
  QuietHost host(app);
  loadHoleSlidersFromSelection(app, ui);
  const double picked = app.holeSliders[static_cast<std::size_t>(slider)].value;
  bool forth = false;
  for (auto _ : state) {
    forth = !forth;
    moveHoleSlider(app, ui, host, slider, forth ? picked + 1 : picked - 1, true);
    benchmark::DoNotOptimize(app.points.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetComplexityN(state.range(0));
}

void BM_Slide_LengthOverSelection(benchmark::State& state) {
  slideSelection(state, HoleSlider::length);
}
BENCHMARK(BM_Slide_LengthOverSelection)
    ->RangeMultiplier(10)
    ->Range(1'000, 100'000)
    ->Complexity(benchmark::oN);

void BM_Slide_EastingOverSelection(benchmark::State& state) {
  slideSelection(state, HoleSlider::easting);
}
BENCHMARK(BM_Slide_EastingOverSelection)
    ->RangeMultiplier(10)
    ->Range(1'000, 100'000)
    ->Complexity(benchmark::oN);

}  // namespace
}  // namespace pelta::bench
