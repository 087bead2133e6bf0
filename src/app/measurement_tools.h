#pragma once

#include "app/tool_context.h"

namespace pelta {

// A click in "Record Length with dialog", "Record Mass with dialog" or "Record
// Comment with dialog": a hole hit becomes the selected hole, outside multiple
// selection; a miss only leaves the selection cleared.
void handleMeasuredLengthClick(ToolContext& tool, const ToolPick& pick);
void handleMeasuredMassClick(ToolContext& tool, const ToolPick& pick);
void handleMeasuredCommentClick(ToolContext& tool, const ToolPick& pick);

}  // namespace pelta
