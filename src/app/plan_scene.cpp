#include "app/plan_scene.h"

#include "analysis/surface_triangles.h"

namespace pelta {

namespace {

std::vector<HoleName> namesOf(const HoleList& points, const std::vector<std::size_t>& indices) {
  std::vector<HoleName> names;
  names.reserve(indices.size());
  for (std::size_t i : indices) {
    if (i < points.size()) names.push_back({points[i].entityName.view(), points[i].holeID.view()});
  }
  return names;
}

SelectionCaption captionFor(const ModeFlags& m) {
  if (m.isDiameterEditing || m.isLengthEditing || m.isAngleEditing || m.isBearingEditing ||
      m.isEastingEditing || m.isNorthingEditing || m.isElevationEditing || m.isDeletingHole) {
    return SelectionCaption::Editing;
  }
  if (m.isAddingConnector || m.isAddingMultiConnector) return SelectionCaption::SecondHole;
  return SelectionCaption::None;
}

}  // namespace

PlanScene::PlanScene(const AppState& state, TieSources* tieSources)
    : selected_(namesOf(state.points, state.selectedMultipleHoles)),
      timingWindow_(namesOf(state.points, state.timingWindowHolesSelected)) {
  scene_.points = state.points;
  scene_.view = state.view;
  scene_.display = state.display;
  scene_.sliders.holeScale = state.settings.holeScale;
  scene_.sliders.toeSize = state.settings.toeSize;
  scene_.sliders.connScale = state.settings.connScale;
  scene_.sliders.firstMovementSize = state.firstMovementSize;
  scene_.dark = state.darkMode;
  if (state.selectedHole && *state.selectedHole < state.points.size())
    scene_.selectedHole = state.selectedHole;
  scene_.tieSourcePending = state.fromHoleStore.has_value();
  scene_.selectionCaption = captionFor(state.modes);
  scene_.selectedMultipleHoles = selected_;
  scene_.isPlaying = state.modes.isPlaying;
  scene_.timingWindowHolesSelected = timingWindow_;
  scene_.contourLinesArray = state.contourLinesArray;
  scene_.directionArrows = state.directionArrows;
  // The maps follow the current holes and times: their triangles are made afresh.
  if (state.isShown(DisplayOption::display8A) || state.isShown(DisplayOption::display8B)) {
    triangles_ = delaunayTriangles(state.points, AppState::maxEdgeLength);
    scene_.surfaceTriangles = &triangles_;
  }
  scene_.tieSources = tieSources;
}

}  // namespace pelta
