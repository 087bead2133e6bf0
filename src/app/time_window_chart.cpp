/*
 * Builds and redisplays the time chart held in AppState. timeChart asks the state's stages for the
 * chart bins, builds TimeWindows from them and sets the chart width. The other entries reuse the
 * chart already built, changing its selection or width. All of them display through showTimeChart,
 * which takes the model at the stored width and the timing check's hole limit, then colours its
 * text for the theme. Each entry other than timeChart does nothing until a chart exists.
 */
#include "app/time_window_chart.h"

#include "view/theme.h"

namespace pelta {

namespace {

constexpr int kStandardChartWidth = 280;
constexpr int kPanelMargin = 50;

// The timing check's limit of holes per window, while its field reads.
std::int64_t chartHoleLimit(const AppState& state) {
  const auto field = static_cast<std::size_t>(TimingCheckField::maxHolesPerWindow);
  // A refused hole-limit field passes 0, which the field table describes as no limit, instead of
  // the last accepted value.
  if (state.timingCheck.problems[field]) return 0;
  return state.timingCheck.limits.maxHolesPerWindow;
}

void showTimeChart(AppState& state, UiPort& ui) {
  TimeChartModel model = state.timeChart->model(state.timeChartWidth, chartHoleLimit(state));
  // The text colour follows dark mode and is set after the model is built.
  model.textColour = themeColours(state.darkMode).textFillColour;
  ui.showChart(model);
}

}  // namespace

void timeChart(AppState& state, UiPort& ui, ChartWidth width, ChartFailure failure) {
  if (!state.holeTimes || !ui.hasTimeChart()) return;
  // The counter is noted first, so the diagnostic is written only when this call ran the bin
  // computation, not when a failure already reported comes back again.
  const std::size_t computedBefore = state.stages.computations().chartBins;
  const std::optional<TimeChartBins>& bins = state.stages.chartBins(state);
  if (!bins) {
    // Without holes the user is told (the dialog's second line covers it); a chart too
    // long to draw is a failure of the computation, told once, which leaves the last
    // chart.
    if (!state.holeTimes->empty()) {
      if (state.stages.computations().chartBins != computedBefore) {
        ui.writeDiagnostic("Error in timeChart: " + state.stages.chartBinsFailure());
      }
    } else if (failure == ChartFailure::Shown) {
      // Only an empty time result shows a dialog, and Quiet callers such as resizes skip it.
      ui.showFileFormatError(state.stages.chartBinsFailure());
    }
    return;
  }
  state.timeChart.emplace(TimeWindows::build(state.points, *bins));
  // Example: a reference width of 400 gives a chart 350 pixels wide.
  state.timeChartWidth = width == ChartWidth::Panel ? state.rightPanelReferenceWidth - kPanelMargin
                                                    : kStandardChartWidth;
  showTimeChart(state, ui);
}

void reshowTimeChart(AppState& state, UiPort& ui) {
  if (state.timeChart) showTimeChart(state, ui);
}

void fitTimeChart(AppState& state, UiPort& ui, int rightPanelWidth) {
  // The width is remembered even with no chart, so a later Panel build uses it.
  state.rightPanelReferenceWidth = rightPanelWidth;
  if (!state.timeChart) return;
  state.timeChartWidth = rightPanelWidth - kPanelMargin;
  showTimeChart(state, ui);
}

void selectTimeChartBars(AppState& state, UiPort& ui, std::span<const std::size_t> bars) {
  if (!state.timeChart) return;
  // The chart's selection decides which holes the plan then marks.
  state.timingWindowHolesSelected = state.timeChart->selectBox(bars);
  showTimeChart(state, ui);
}

void clickTimeChartBar(AppState& state, UiPort& ui, std::optional<std::size_t> bar) {
  if (!state.timeChart) return;
  state.timingWindowHolesSelected = state.timeChart->clickBar(bar);
  showTimeChart(state, ui);
}

void clearTimeChartSelection(AppState& state, UiPort& ui) {
  if (!state.timeChart) return;
  state.timeChart->clearSelection();
  state.timingWindowHolesSelected.clear();
  showTimeChart(state, ui);
}

std::string timeChartHoverText(const AppState& state, std::size_t bar) {
  if (!state.timeChart || bar >= state.timeChart->windows().size()) return {};
  return hoverText(state.points, state.timeChart->windows().holes(bar));
}

}  // namespace pelta
