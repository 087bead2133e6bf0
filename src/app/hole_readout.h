#pragma once

#include <optional>
#include <string>

#include "app/app_state.h"
#include "model/blast_hole.h"

namespace pelta {

// The read-out of one hole, one item a line: its key, type, collar and toe, diameter,
// length, angle, bearing, firing time and incoming tie. Lengths and coordinates show
// 3 decimals in metres, the diameter 1 decimal in millimetres, angles 2 decimals in
// degrees.
std::string holeReadoutText(const BlastHole& hole);

// The read-out of the hole a click at a plan-view position would pick, or nothing when
// no hole is there or a tool that takes clicks is on (its own captions speak then).
// Reads the state only; it is computed when the window asks for it.
std::optional<std::string> holeReadoutAt(const AppState& state, double x, double y);

}  // namespace pelta
