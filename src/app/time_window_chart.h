#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>

#include "app/app_state.h"
#include "app/ui_port.h"

namespace pelta {

// The chart's width: 280 pixels, or fitted to the right panel (its reference width
// less 50), as after opening the panel, moving the time window slider or dragging the
// panel's edge.
enum class ChartWidth { Standard, Panel };

// Whether a chart that cannot be built says so. A window being resized sends a stream
// of resizes: a dialog for each would hold the user up, so they stay quiet.
enum class ChartFailure { Shown, Quiet };

// Builds the time chart afresh from the latest firing times and the time window, and
// shows it with every bar "red" and no bar clicked. Does nothing before the first time
// result, or without a chart to show it (UiPort::hasTimeChart). A result without times cannot be
// charted: the format error dialog says so and the chart stays as it was; so it does, after a
// diagnostic line, when the chart would need more than kMaxChartBins bars. The holes selected on
// the plan stay selected.
void timeChart(AppState& state, UiPort& ui, ChartWidth width = ChartWidth::Standard,
               ChartFailure failure = ChartFailure::Shown);

// The chart shown again as it is, after its limit of holes per window changed.
void reshowTimeChart(AppState& state, UiPort& ui);

// The chart fitted to a new width of the right panel, its selection kept.
void fitTimeChart(AppState& state, UiPort& ui, int rightPanelWidth);

// The chart's selection gestures. Each sets `timingWindowHolesSelected` to the holes
// of the bars then selected (or none) and shows the bar colours; the caller redraws.
void selectTimeChartBars(AppState& state, UiPort& ui, std::span<const std::size_t> bars);
void clickTimeChartBar(AppState& state, UiPort& ui, std::optional<std::size_t> bar);
void clearTimeChartSelection(AppState& state, UiPort& ui);

// The holes shown under the pointer on a bar, beside its count; empty for no bar.
std::string timeChartHoverText(const AppState& state, std::size_t bar);

}  // namespace pelta
