#pragma once

#include <vector>

#include "app/app_state.h"
#include "app/ui_port.h"

namespace pelta {

// The pick tolerance in metres: 20 screen pixels, never below 0.2 m nor above 1.5 m.
double pickTolerance(double currentScale);

// Picks one hole at a pointer position (plan-view pixels) for the active tool: the
// first hole in list order whose collar lies within the tolerance. Advances the pick
// stage of the tie tools, selects the hole for the record and edit tools, and clears
// the selection first unless every hole is within reach. Returns the hole's handle.
HoleRef getClickedHole(AppState& state, UiPort& ui, double clickX, double clickY);

// In multiple-selection mode, toggles every hole whose collar lies strictly closer
// than the tolerance in or out of the multiple selection, and returns the selection.
std::vector<HoleHandle> getMultipleClickedHoles(AppState& state, UiPort& ui, double clickX,
                                                double clickY);

}  // namespace pelta
