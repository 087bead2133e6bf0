#include "app/refresh_stages.h"

#include <exception>
#include <utility>

#include "analysis/surface_triangles.h"
#include "app/app_state.h"
#include "app/time_window_chart.h"
#include "app/timing_check_panel.h"
#include "app/ui_port.h"

namespace pelta {

std::string contoursDeclinedText(const std::string& reason) {
  return "The time contours and first-movement arrows are left out: " + reason +
         ". A larger contour interval may bring them back.";
}

std::optional<std::string> RefreshStages::refresh(AppState& state, UiPort& ui) {
  if (std::optional<std::string> failure = firingTimes(state, ui)) return failure;
  // A refresh the user did not ask of the chart (holes deleted, say) says nothing of a
  // chart without times; opening the chart or moving its slider does.
  timeChart(state, ui, ChartWidth::Standard, ChartFailure::Quiet);
  followTimingCheck(state, ui);
  try {
    contourSurface(state, ui);
    contourLevels(state, ui);
    firstMovementArrows(state);
  } catch (const std::exception& e) {
    // Each stage records its inputs only once it has its result, so the next refresh
    // tries again.
    ui.writeDiagnostic(std::string("Error in recalculateContours: ") + e.what());
    return e.what();
  }
  return std::nullopt;
}

std::optional<std::string> RefreshStages::firingTimes(AppState& state, UiPort& ui) {
  // The firing times are results kept in the records themselves: the one write into
  // the design that is no edit of it.
  HoleStore& points = DesignAccess::design(state).points;
  if (timesInputs_ == TimesInputs{points.timingRevision(), points.timesRevision()}) {
    return timesFailure_;
  }
  ++computations_.firingTimes;
  state.holeTimes = points.writeHoleTimes([&ui](HoleList& list) {
    return calculateTimes(list, [&ui](std::string_view line) { ui.writeDiagnostic(line); });
  });
  timesInputs_ = TimesInputs{points.timingRevision(), points.timesRevision()};
  ++timesVersion_;
  ++resultsRevision_;
  timesFailure_.reset();
  if (!state.holeTimes) timesFailure_ = "the firing times could not be calculated";
  return timesFailure_;
}

void RefreshStages::contourSurface(const AppState& state, UiPort& ui) {
  const SurfaceInputs inputs{timesVersion_, state.points.collarRevision()};
  if (surfaceInputs_ == inputs) return;
  std::vector<ContourPoint> points = contourPoints(state.points, *state.holeTimes);
  if (points.empty()) ui.writeDiagnostic("No valid contour data points found.");
  // New times that leave every timed collar and its time as they were (a hole's
  // diameter edited, say) keep the surface.
  if (surfaceVersion_ == 0 || points != surface_.points) {
    ++computations_.contourSurface;
    surface_ = triangulateContourPoints(std::move(points));
    ++surfaceVersion_;
  }
  surfaceInputs_ = inputs;
}

void RefreshStages::contourLevels(AppState& state, UiPort& ui) {
  const LevelInputs inputs{surfaceVersion_, state.intervalAmount};
  if (levelInputs_ == inputs) return;
  ++computations_.contourLevels;
  std::string reason;
  std::optional<ContourLines> lines =
      pelta::contourLevels(surface_, state.intervalAmount, AppState::maxEdgeLength, reason);
  levelInputs_ = inputs;
  ++resultsRevision_;
  if (lines) {
    state.contourLinesArray = std::move(*lines);
    anyLevel_ = !state.contourLinesArray.empty();
    declined_.reset();
    return;
  }
  state.contourLinesArray.clear();
  anyLevel_ = false;
  // One warning per occurrence: not again while the same surface keeps declining at
  // other intervals (a slider dragged through them).
  const bool sameOccurrence = declined_ && declinedSurface_ == surfaceVersion_;
  declined_ = reason;
  declinedSurface_ = surfaceVersion_;
  if (sameOccurrence) return;
  ui.writeDiagnostic("Contours and first-movement arrows left out: " + reason);
  ui.showWarning(std::string(kContoursDeclinedTitle), contoursDeclinedText(reason));
}

void RefreshStages::firstMovementArrows(AppState& state) {
  // The arrows do not depend on the level, but come only with at least one level.
  const ArrowInputs inputs{surfaceVersion_, state.firstMovementSize, anyLevel_};
  if (arrowInputs_ == inputs) return;
  ++computations_.firstMovementArrows;
  ++resultsRevision_;
  if (anyLevel_) {
    pelta::firstMovementArrows(surface_, state.firstMovementSize, state.directionArrows);
  } else {
    state.directionArrows.clear();
  }
  arrowInputs_ = inputs;
}

const SurfaceMaps& RefreshStages::surfaceMaps(const HoleStore& points) const {
  if (collarInputs_ != points.collarRevision()) {
    ++computations_.collarSurface;
    collarTriangles_ = edgeLimitedTriangles(points, AppState::maxEdgeLength);
    collarInputs_ = points.collarRevision();
    ++collarVersion_;
  }
  const MapInputs inputs{collarVersion_, points.revision(), points.timesRevision()};
  if (mapInputs_ != inputs) {
    ++computations_.mapValues;
    maps_.triangles = surfaceTrianglesOf(points, collarTriangles_);
    maps_.values = surfaceValues(maps_.triangles);
    maps_.version = computations_.mapValues;
    // The grid depends on the collars alone.
    if (gridCollarVersion_ != collarVersion_) {
      maps_.grid = TriangleGrid(maps_.triangles.resultTriangles);
      gridCollarVersion_ = collarVersion_;
    }
    mapInputs_ = inputs;
  }
  return maps_;
}

const SurfaceMaps* RefreshStages::readySurfaceMaps(const HoleStore& points) const {
  if (collarInputs_ != points.collarRevision()) return nullptr;
  if (mapInputs_ != MapInputs{collarVersion_, points.revision(), points.timesRevision()}) {
    return nullptr;
  }
  return &maps_;
}

const std::optional<TimeChartBins>& RefreshStages::chartBins(const AppState& state) const {
  const BinInputs inputs{timesVersion_, state.settings.timeRange};
  if (binInputs_ != inputs) {
    bins_.reset();
    binsFailure_.clear();
    if (state.holeTimes) {
      ++computations_.chartBins;
      bins_ = timeChartBins(*state.holeTimes, state.settings.timeRange, binsFailure_);
    }
    binInputs_ = inputs;
  }
  return bins_;
}

const TimingCheck* RefreshStages::timingCheck(const AppState& state) const {
  if (!state.holeTimes) return nullptr;
  const HoleStore& points = state.points;
  const CheckInputs inputs{points.revision(), points.timesRevision(), state.monitors.revision(),
                           timingLimits(state)};
  if (checkInputs_ != inputs) {
    ++computations_.timingCheck;
    check_ = checkTiming(points, state.monitors.points(), inputs.limits);
    checkInputs_ = inputs;
  }
  return &*check_;
}

}  // namespace pelta
