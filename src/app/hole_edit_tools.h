#pragma once

#include "app/tool_context.h"

namespace pelta {

// How the hole-editing tools, and the hole-deleting tool, take a click:
// - toggled in multiple selection: the single selection is cleared;
// - a single pick while multiple selection is on selects nothing;
// - a hole hit becomes the selected hole;
// - a miss ends a first tie pick and, while contours or first-movement arrows are
//   shown, runs the time refresh.
// Returns the hole selected, if any.
HoleRef selectHoleToEdit(ToolContext& tool, const ToolPick& pick);

// The click of each editing mode. "Edit Length" and "Edit Length with dialog" share
// the length handler; their rows pick differently.
void handleBlastNameClick(ToolContext& tool, const ToolPick& pick);
void handleHoleLengthEditClick(ToolContext& tool, const ToolPick& pick);
void handleHoleTypeEditClick(ToolContext& tool, const ToolPick& pick);
void handleEastingEditClick(ToolContext& tool, const ToolPick& pick);
void handleNorthingEditClick(ToolContext& tool, const ToolPick& pick);
void handleElevationEditClick(ToolContext& tool, const ToolPick& pick);
void handleHoleDiameterEditClick(ToolContext& tool, const ToolPick& pick);
void handleAngleEditClick(ToolContext& tool, const ToolPick& pick);
void handleBearingEditClick(ToolContext& tool, const ToolPick& pick);

}  // namespace pelta
