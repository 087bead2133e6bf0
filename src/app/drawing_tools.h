#pragma once

#include "app/tool_context.h"

namespace pelta {

// A click with a drawing tool on: its world position is where the tool's next vertex
// goes.
void handlePDWPointClick(ToolContext& tool, const ToolPick& pick);
void handlePDWLineClick(ToolContext& tool, const ToolPick& pick);
void handlePDWPolyClick(ToolContext& tool, const ToolPick& pick);
void handlePDWCircleClick(ToolContext& tool, const ToolPick& pick);
void handlePDWTextClick(ToolContext& tool, const ToolPick& pick);

// A click with a drawing removal tool on: the pick says where, and how far around, a
// vertex is looked for. Redraws.
void getClickedPoint(ToolContext& tool, const ToolPick& pick);

}  // namespace pelta
