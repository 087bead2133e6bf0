#include "app/hole_design_tools.h"

#include "app/hole_edit_tools.h"

namespace pelta {

void handleHoleAddingClick(ToolContext& tool, const ToolPick& pick) {
  tool.state().worldPosition = pick.world;
}

void handlePatternAddingClick(ToolContext& tool, const ToolPick& pick) {
  tool.state().worldPosition = pick.world;
}

void handleHoleDeletingClick(ToolContext& tool, const ToolPick& pick) {
  selectHoleToEdit(tool, pick);
}

}  // namespace pelta
