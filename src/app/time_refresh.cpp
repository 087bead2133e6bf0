#include "app/time_refresh.h"

#include <exception>

#include "analysis/contours.h"
#include "app/time_window_chart.h"

namespace pelta {

std::optional<std::string> recalculateContours(AppState& state, UiPort& ui) {
  state.holeTimes = state.points.writeHoleTimes([&ui](HoleList& points) {
    return calculateTimes(points, [&ui](std::string_view line) { ui.writeDiagnostic(line); });
  });
  if (!state.holeTimes) return "the firing times could not be calculated";
  timeChart(state, ui);

  std::vector<ContourPoint> points = contourPoints(state.points, *state.holeTimes);
  if (points.empty()) {
    ui.writeDiagnostic("No valid contour data points found.");
    state.contourLinesArray.clear();
    state.directionArrows.clear();
    return std::nullopt;
  }

  std::string failure;
  try {
    const ContourSurface surface = triangulateContourPoints(std::move(points));
    std::optional<ContourLines> lines =
        contourLevels(surface, state.intervalAmount, AppState::maxEdgeLength, failure);
    if (lines) {
      state.contourLinesArray = std::move(*lines);
      // The arrows do not depend on the level, but come only with at least one level.
      if (state.contourLinesArray.empty()) {
        state.directionArrows.clear();
      } else {
        firstMovementArrows(surface, state.firstMovementSize, state.directionArrows);
      }
      return std::nullopt;
    }
  } catch (const std::exception& e) {
    failure = e.what();
  }
  ui.writeDiagnostic("Error in recalculateContours: " + failure);
  return failure;
}

}  // namespace pelta
