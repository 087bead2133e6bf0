#pragma once

#include "app/tool_context.h"

namespace pelta {

// A click in "Adding Hole:": its world position becomes the collar of the hole the
// add-hole dialog adds.
void handleHoleAddingClick(ToolContext& tool, const ToolPick& pick);

// A click in "Add Pattern:": its world position becomes the start of the pattern.
void handlePatternAddingClick(ToolContext& tool, const ToolPick& pick);

// A click in "Delete :": picks the hole the delete buttons act on, as the editing
// tools pick.
void handleHoleDeletingClick(ToolContext& tool, const ToolPick& pick);

}  // namespace pelta
