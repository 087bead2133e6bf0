#include "app/tie_tools.h"

namespace pelta {

void advanceTiePickStage(AppState& state, HoleHandle hole) {
  if (!state.firstSelectedHole) {
    state.firstSelectedHole = hole;
    state.secondSelectedHole.reset();
  } else if (!state.secondSelectedHole && hole != state.firstSelectedHole) {
    state.secondSelectedHole = hole;
    state.firstSelectedHole.reset();
  } else {
    state.firstSelectedHole.reset();
    state.secondSelectedHole = hole;
  }
}

void handleConnectorClick(ToolContext& tool, const ToolPick& pick) {
  if (!pick.hole) return;
  AppState& state = tool.state();
  advanceTiePickStage(state, *pick.hole);
  state.selectedHole = pick.hole;
  tool.redraw();
}

}  // namespace pelta
