#include "app/plan_scene.h"

#include "app/modes.h"

namespace pelta {

namespace {

// The holes of a selection still in the list, by name.
std::vector<HoleName> namesOf(const HoleStore& points, std::span<const HoleHandle> holes) {
  std::vector<HoleName> names;
  names.reserve(holes.size());
  for (const HoleHandle handle : holes) {
    if (const BlastHole* hole = points.find(handle)) {
      names.push_back({hole->entityName.view(), hole->holeID.view()});
    }
  }
  return names;
}

std::optional<std::size_t> positionOf(const HoleStore& points, const HoleRef& hole) {
  return hole ? points.positionOf(*hole) : std::nullopt;
}

}  // namespace

PlanScene::PlanScene(const AppState& state, Parts parts)
    : selected_(namesOf(state.points, state.selectedMultipleHoles)),
      timingWindow_(parts.timingHighlights ? namesOf(state.points, state.timingWindowHolesSelected)
                                           : std::vector<HoleName>()) {
  scene_.points = state.points;
  scene_.view = state.view;
  scene_.display = state.display;
  scene_.sliders.holeScale = state.settings.holeScale;
  scene_.sliders.toeSize = state.settings.toeSize;
  scene_.sliders.connScale = state.settings.connScale;
  scene_.sliders.firstMovementSize = state.firstMovementSize;
  scene_.dark = state.darkMode;
  if (parts.singleSelection) scene_.selectedHole = positionOf(state.points, state.selectedHole);
  // The tie tools' pick stage colours the selection: a first hole that has left the
  // list is no longer pending.
  scene_.tieSourcePending = positionOf(state.points, state.firstSelectedHole).has_value();
  scene_.selectionCaption = selectionCaption(state.modes);
  scene_.selectedMultipleHoles = selected_;
  scene_.isPlaying = state.modes.isPlaying;
  scene_.timingWindowHolesSelected = timingWindow_;
  scene_.contourLinesArray = state.contourLinesArray;
  scene_.directionArrows = state.directionArrows;
  scene_.drawings = &state.drawings;
  for (const MonitorMarkData& mark : monitorMarks(state)) {
    monitors_.push_back({{mark.point->x, mark.point->y}, mark.point->name, mark.ppv, mark.over});
  }
  scene_.monitors = monitors_;
  if (state.drawingTools.selectedPoint) {
    if (const DrawingVertex* picked = state.drawings.find(*state.drawingTools.selectedPoint)) {
      scene_.pickedDrawingVertex = PlanPoint{picked->pointXLocation, picked->pointYLocation};
    }
  }
  // The maps follow the current holes and times: the controller makes them after each
  // change while they are shown, so a pass never triangulates.
  if (state.isShown(DisplayOption::display8A) || state.isShown(DisplayOption::display8B)) {
    scene_.surfaceMaps = state.stages.readySurfaceMaps(state.points);
  }
  // The store keeps the tie sources until a name or tie changes; they are asked for
  // only while ties or their delays are shown.
  if (state.isShown(DisplayOption::display5A) || state.isShown(DisplayOption::display6)) {
    scene_.tieSources = &state.points.tieSources();
  }
}

void prepareScene(const AppState& state) {
  if (state.isShown(DisplayOption::display8A) || state.isShown(DisplayOption::display8B)) {
    state.stages.surfaceMaps(state.points);
  }
}

SceneRevisions sceneRevisions(const AppState& state) {
  return SceneRevisions{state.points.revision(), state.points.timesRevision(),
                        state.drawings.revision(), state.stages.resultsRevision(),
                        state.stages.mapsVersion()};
}

}  // namespace pelta
