#include "app/measurement_tools.h"

namespace pelta {

namespace {

HoleRef selectHoleToRecord(ToolContext& tool, const ToolPick& pick) {
  AppState& state = tool.state();
  if (state.modes.selectionMode || !pick.hole) return std::nullopt;
  state.selectedHole = pick.hole;
  tool.redraw();
  return pick.hole;
}

}  // namespace

void handleMeasuredLengthClick(ToolContext& tool, const ToolPick& pick) {
  selectHoleToRecord(tool, pick);
}

void handleMeasuredMassClick(ToolContext& tool, const ToolPick& pick) {
  selectHoleToRecord(tool, pick);
}

void handleMeasuredCommentClick(ToolContext& tool, const ToolPick& pick) {
  selectHoleToRecord(tool, pick);
}

}  // namespace pelta
