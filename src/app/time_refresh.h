#pragma once

#include <optional>
#include <string>

#include "app/app_state.h"
#include "app/ui_port.h"

namespace pelta {

// The time refresh run after every change to holes, ties or timing settings:
// recomputes every firing time, rebuilds the time chart, and rebuilds
// the time contours (levels from 0 in steps of `intervalAmount`) and first-movement
// arrows from one triangulation of the timed holes.
//
// With no timed hole, writes "No valid contour data points found." and empties the
// contours and arrows; that is not a failure. Returns the failure text when a
// computation failed, after its diagnostic line: `holeTimes` then holds what the
// firing time calculation gave (nothing when that failed) and the contours and arrows
// keep their previous result.
std::optional<std::string> recalculateContours(AppState& state, UiPort& ui);

}  // namespace pelta
