#include "app/hole_edit_tools.h"

namespace pelta {

HoleRef selectHoleToEdit(ToolContext& tool, const ToolPick& pick) {
  AppState& state = tool.state();
  if (pick.toggled) {
    state.selectedHole.reset();
    tool.redraw();
    return std::nullopt;
  }
  if (state.modes.selectionMode) return std::nullopt;
  if (pick.hole) {
    state.selectedHole = pick.hole;
    tool.redraw();
    return pick.hole;
  }
  if (state.modes.isDisplayingContours || state.modes.isDisplayingDirectionArrows) {
    tool.refresh(true);
  }
  state.firstSelectedHole.reset();
  return std::nullopt;
}

void handleBlastNameClick(ToolContext& tool, const ToolPick& pick) { selectHoleToEdit(tool, pick); }

void handleHoleLengthEditClick(ToolContext& tool, const ToolPick& pick) {
  selectHoleToEdit(tool, pick);
}

void handleHoleTypeEditClick(ToolContext& tool, const ToolPick& pick) {
  selectHoleToEdit(tool, pick);
}

void handleEastingEditClick(ToolContext& tool, const ToolPick& pick) {
  selectHoleToEdit(tool, pick);
}

void handleNorthingEditClick(ToolContext& tool, const ToolPick& pick) {
  selectHoleToEdit(tool, pick);
}

void handleElevationEditClick(ToolContext& tool, const ToolPick& pick) {
  selectHoleToEdit(tool, pick);
}

void handleHoleDiameterEditClick(ToolContext& tool, const ToolPick& pick) {
  selectHoleToEdit(tool, pick);
}

void handleAngleEditClick(ToolContext& tool, const ToolPick& pick) { selectHoleToEdit(tool, pick); }

void handleBearingEditClick(ToolContext& tool, const ToolPick& pick) {
  selectHoleToEdit(tool, pick);
}

}  // namespace pelta
