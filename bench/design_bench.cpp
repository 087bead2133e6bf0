// Laying out a pattern of 500 rows of 500 holes as the window does it (the dialog
// confirmed at a click, the mode ended, the view reset), with its firing times and
// one render pass of the plan view. Its baseline is BM_ParseCSV in the same binary:
// reading a 250,000-line hole file with its firing times.

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <memory>

#include "app/controller.h"
#include "app/hole_design_forms.h"
#include "app/plan_scene.h"
#include "bench_data.h"
#include "render/qpainter_canvas.h"
#include "timing/firing_times.h"
#include "view/render_pass.h"

namespace pelta::bench {
namespace {

// Confirms the add-pattern dialog with 500 rows of 500 holes.
class PatternUi final : public QuietUi {
 public:
  std::optional<FormAnswer> askForm(const Form& form) override {
    FormAnswer answer = initialAnswer(form);
    answer.setText("rows", "500");
    answer.setText("holesPerRow", "500");
    return answer;
  }
};

void BM_AddPattern_500x500_TimedAndDrawn(benchmark::State& state) {
  ensureApplication();
  installLabelFont();
  QImage image(1060, 792, QImage::Format_ARGB32_Premultiplied);
  CircleStamps stamps;
  std::size_t holes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      PatternUi ui;
      MemoryKeyValueStore store;
      auto controller = std::make_unique<Controller>(ui, store);
      controller->startUp(1100, 900);
      controller->setModeSwitch(ModeSwitch::addPatternSwitch, true);
      state.ResumeTiming();

      controller->deliverClick(530, 396);
      AppState& app = controller->toolContext().state();
      holesOf(app).writeHoleTimes([](HoleList& points) { calculateTimes(points, nullptr); });
      QPainter painter(&image);
      QPainterCanvas canvas(painter, &stamps);
      const PlanScene plan(app);
      drawData(canvas, plan.scene());
      painter.end();
      benchmark::DoNotOptimize(image.constBits());
      holes = app.points.size();

      state.PauseTiming();
    }
    state.ResumeTiming();
  }
  state.counters["holes"] = static_cast<double>(holes);
  state.SetItemsProcessed(state.iterations() * 250'000);
}
BENCHMARK(BM_AddPattern_500x500_TimedAndDrawn)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pelta::bench
