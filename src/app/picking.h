#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "app/app_state.h"
#include "app/ui_port.h"
#include "drawing/drawing_tools.h"  // drawingPickRadius, the reach of a drawing vertex pick

namespace pelta {

// The pick tolerance in metres: 20 screen pixels, never below 0.2 m nor above 1.5 m.
double pickTolerance(double currentScale);

// The first hole in list order whose collar lies within the pick tolerance of a
// position (plan-view pixels), as a click picks it, without touching any selection.
std::optional<std::size_t> holeIndexAt(const AppState& state, double x, double y);

// Picks one hole at a pointer position (plan-view pixels): the first hole in list
// order whose collar lies within the tolerance, not the nearest. Clears the single
// selection first unless every hole is within reach. What the pick then means is the
// tool's to decide.
HoleRef getClickedHole(AppState& state, double clickX, double clickY);

// In multiple-selection mode, toggles every hole whose collar lies strictly closer
// than the tolerance in or out of the multiple selection, and returns the selection.
std::vector<HoleHandle> getMultipleClickedHoles(AppState& state, UiPort& ui, double clickX,
                                                double clickY);

}  // namespace pelta
