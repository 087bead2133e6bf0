#pragma once

#include <optional>
#include <string>

#include "analysis/surface_types.h"
#include "model/blast_hole.h"
#include "timing/firing_times.h"
#include "view/view_state.h"

namespace pelta {

inline constexpr std::string_view kInitialBlastName = "BlastName0";

// Everything the program knows during a run. It lives in the controller; nothing is
// reset between files.
struct AppState {
  HoleList points;
  ViewState view;
  // The name offered by the blast-name prompt; after each hole file, the name used for it.
  std::string blastNameValue{kInitialBlastName};
  // The latest firing time result; empty until the first time refresh.
  std::optional<HoleTimes> holeTimes;
  // Time contours and first-movement arrows of the last time refresh.
  ContourLines contourLinesArray;
  std::vector<DirectionArrow> directionArrows;

  // Settings taken from the panel controls.
  int intervalAmount = 100;        // contour interval, ms
  double firstMovementSize = 2;    // first-movement arrow length, m
  static constexpr double maxEdgeLength = 15;  // triangle edge limit, m
};

}  // namespace pelta
