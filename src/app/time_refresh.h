#pragma once

#include <optional>
#include <string>

#include "app/app_state.h"
#include "app/ui_port.h"

namespace pelta {

// The time refresh run after every change to holes, ties or timing settings:
// recomputes every firing time and keeps the result in the state. Returns the
// failure text when a computation failed; the previous result then stays in place.
std::optional<std::string> recalculateContours(AppState& state, UiPort& ui);

}  // namespace pelta
