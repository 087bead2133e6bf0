#include "app/picking.h"

#include <algorithm>
#include <cmath>

#include "app/time_refresh.h"

namespace pelta {

namespace {

double distanceTo(const BlastHole& hole, const PlanPoint& at) {
  return std::hypot(hole.startXLocation - at.x, hole.startYLocation - at.y);
}

HoleRef firstWithin(const HoleStore& points, const PlanPoint& at, double tolerance) {
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (distanceTo(points[i], at) <= tolerance) return points.handleAt(i);
  }
  return std::nullopt;
}

bool anEditingToolIsOn(const ModeFlags& m) {
  return m.isDiameterEditing || m.isLengthEditing || m.isTypeEditing || m.isAngleEditing ||
         m.isBearingEditing || m.isEastingEditing || m.isNorthingEditing || m.isElevationEditing ||
         m.isDeletingHole || m.isBlastNameEditing;
}

}  // namespace

double pickTolerance(double currentScale) { return std::clamp(20.0 / currentScale, 0.2, 1.5); }

HoleRef getClickedHole(AppState& state, UiPort& ui, double clickX, double clickY) {
  const PlanPoint at = surfaceToWorld(state.view, clickX, clickY);
  const double tolerance = pickTolerance(state.view.currentScale);
  const ModeFlags& m = state.modes;

  const bool everyHoleWithin =
      std::all_of(state.points.begin(), state.points.end(),
                  [&](const BlastHole& h) { return distanceTo(h, at) <= tolerance; });
  if (!everyHoleWithin) state.selectedHole.reset();

  if (m.isAddingConnector || m.isAddingMultiConnector) {
    const HoleRef hole = firstWithin(state.points, at, tolerance);
    if (!hole) return std::nullopt;
    if (!state.firstSelectedHole) {
      state.firstSelectedHole = hole;
      state.secondSelectedHole.reset();
    } else if (!state.secondSelectedHole && hole != state.firstSelectedHole) {
      state.secondSelectedHole = hole;
      state.firstSelectedHole.reset();
    } else {
      state.firstSelectedHole.reset();
      state.secondSelectedHole = hole;
    }
    return hole;
  }
  if (m.isMeasureRecording && !m.selectionMode) {
    const HoleRef hole = firstWithin(state.points, at, tolerance);
    if (!hole) return std::nullopt;
    state.selectedHole = hole;
    ui.requestRedraw();
    return hole;
  }
  if (!m.selectionMode && anEditingToolIsOn(m)) {
    const HoleRef hole = firstWithin(state.points, at, tolerance);
    if (hole) {
      state.selectedHole = hole;
      ui.requestRedraw();
      return hole;
    }
    if (m.isDisplayingContours || m.isDisplayingDirectionArrows) recalculateContours(state, ui);
    state.firstSelectedHole.reset();
    return std::nullopt;
  }
  return std::nullopt;
}

std::vector<HoleHandle> getMultipleClickedHoles(AppState& state, UiPort& ui, double clickX,
                                                double clickY) {
  if (!state.modes.selectionMode) return state.selectedMultipleHoles;
  const PlanPoint at = surfaceToWorld(state.view, clickX, clickY);
  const double tolerance = pickTolerance(state.view.currentScale);
  auto& selection = state.selectedMultipleHoles;
  for (std::size_t i = 0; i < state.points.size(); ++i) {
    if (!(distanceTo(state.points[i], at) < tolerance)) continue;
    const HoleHandle hole = state.points.handleAt(i);
    const auto it = std::find(selection.begin(), selection.end(), hole);
    if (it != selection.end()) {
      selection.erase(it);
    } else {
      selection.push_back(hole);
      ui.requestRedraw();
    }
  }
  return selection;
}

}  // namespace pelta
