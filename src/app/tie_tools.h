#pragma once

#include "app/tool_context.h"

namespace pelta {

// Moves the pick stage of the tie tools on by one picked hole: the first hole of a
// tie (`firstSelectedHole`), then the second (`secondSelectedHole`, the first cleared),
// then the first of the next tie. The same hole picked twice is the second hole of a
// tie from itself.
void advanceTiePickStage(AppState& state, HoleHandle hole);

// A click in "Tie-in one by one:" or "Tie-in all in a line:": a hole hit becomes the
// selected hole and moves the pick stage on, whatever multiple selection is; a miss
// changes nothing.
void handleConnectorClick(ToolContext& tool, const ToolPick& pick);

}  // namespace pelta
