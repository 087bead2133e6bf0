/*
 * Finds which holes a plan-view click lands on by comparing each hole's collar position (start X
 * and Y) with the click, turned into world coordinates, against a tolerance that depends on the
 * zoom. holeIndexAt gives the first index in reach, getClickedHole gives a handle and may clear
 * the selected hole, and getMultipleClickedHoles toggles holes in the multiple selection.
 */
#include "app/picking.h"

#include <algorithm>
#include <cmath>

namespace pelta {

namespace {

double distanceTo(const BlastHole& hole, const PlanPoint& at) {
  return std::hypot(hole.startXLocation - at.x, hole.startYLocation - at.y);
}

// A pick at a plan-view position: the world point and how far from it a collar counts.
struct PickReach {
  PlanPoint at;
  double tolerance;
  bool reaches(const BlastHole& hole) const { return distanceTo(hole, at) <= tolerance; }
};

PickReach pickReach(const ViewState& view, double x, double y) {
  return {surfaceToWorld(view, x, y), pickTolerance(view.currentScale)};
}

}  // namespace

// The reach is 20 divided by the scale, kept between 0.2 and 1.5. For example, scale 40 gives 0.5,
// scale 10 gives 2.0 and so 1.5, and scale 200 gives 0.1 and so 0.2.
double pickTolerance(double currentScale) { return std::clamp(20.0 / currentScale, 0.2, 1.5); }

std::optional<std::size_t> holeIndexAt(const AppState& state, double x, double y) {
  const PickReach pick = pickReach(state.view, x, y);
  for (std::size_t i = 0; i < state.points.size(); ++i) {
    if (pick.reaches(state.points[i])) return i;
  }
  return std::nullopt;
}

// The first hole in reach is picked. The loop stops once it has both a pick and a hole out of
// reach, since neither result can change after that.
HoleRef getClickedHole(AppState& state, double clickX, double clickY) {
  const PickReach pick = pickReach(state.view, clickX, clickY);
  HoleRef picked;
  bool anyBeyond = false;
  for (std::size_t i = 0; i < state.points.size() && !(picked && anyBeyond); ++i) {
    if (pick.reaches(state.points[i])) {
      if (!picked) picked = state.points.handleAt(i);
    } else {
      anyBeyond = true;
    }
  }
  // The selected hole is reset whenever at least one hole lies out of reach, even when another was
  // picked. It is kept only when every hole is in reach, or when there are no holes at all.
  if (anyBeyond) state.selectedHole.reset();
  return picked;
}

std::vector<HoleHandle> getMultipleClickedHoles(AppState& state, UiPort& ui, double clickX,
                                                double clickY) {
  // Outside selection mode the current selection is returned unchanged.
  if (!state.modes.selectionMode) return state.selectedMultipleHoles;
  const PlanPoint at = surfaceToWorld(state.view, clickX, clickY);
  const double tolerance = pickTolerance(state.view.currentScale);
  auto& selection = state.selectedMultipleHoles;
  for (std::size_t i = 0; i < state.points.size(); ++i) {
    // Strictly less than the tolerance here, while getClickedHole also accepts a hole at exactly
    // the tolerance.
    if (!(distanceTo(state.points[i], at) < tolerance)) continue;
    const HoleHandle hole = state.points.handleAt(i);
    // Every hole in reach is toggled, not just the first: one already selected is removed, and any
    // other is added. A redraw is requested only when a hole is added.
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
