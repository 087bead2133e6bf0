#include "app/drawing_tools.h"

namespace pelta {

void handlePDWPointClick(ToolContext& tool, const ToolPick& pick) {
  tool.state().worldPosition = pick.world;
}

void handlePDWLineClick(ToolContext& tool, const ToolPick& pick) {
  tool.state().worldPosition = pick.world;
}

void handlePDWPolyClick(ToolContext& tool, const ToolPick& pick) {
  tool.state().worldPosition = pick.world;
}

void handlePDWCircleClick(ToolContext& tool, const ToolPick& pick) {
  tool.state().worldPosition = pick.world;
}

void handlePDWTextClick(ToolContext& tool, const ToolPick& pick) {
  tool.state().worldPosition = pick.world;
}

void getClickedPoint(ToolContext& tool, const ToolPick& /*pick*/) { tool.redraw(); }

}  // namespace pelta
