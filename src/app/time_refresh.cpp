/*
 * Forwards to the state's stages, which run the whole refresh.
 */
#include "app/time_refresh.h"

namespace pelta {

std::optional<std::string> recalculateContours(AppState& state, UiPort& ui) {
  return state.stages.refresh(state, ui);
}

}  // namespace pelta
