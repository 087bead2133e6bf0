#pragma once

#include <optional>
#include <string>

#include "app/app_state.h"
#include "app/ui_port.h"

namespace pelta {

// The time refresh run after every change to holes, ties or timing settings. It runs
// the stages whose inputs changed since the last refresh, in order: the firing times,
// then the time chart (built afresh and shown), then the contour surface (one
// triangulation of the timed holes), the contour levels (from 0 in steps of
// `intervalAmount`) and the first-movement arrows.
//
// With no timed hole, writes "No valid contour data points found." and empties the
// contours and arrows; that is not a failure. When the levels would not fit in memory
// (a delay of days at a short interval), the contour stage declines: the contours and
// arrows are emptied and the user is warned once, with a diagnostic line and
// UiPort::showWarning; that is not a failure either. Returns the failure text when a
// computation failed, after its diagnostic line: `holeTimes` then holds what the
// firing time calculation gave (nothing when that failed) and the contours and arrows
// keep their previous result.
std::optional<std::string> recalculateContours(AppState& state, UiPort& ui);

}  // namespace pelta
