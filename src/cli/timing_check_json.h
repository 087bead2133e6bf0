#pragma once

#include <string>

#include "app/app_state.h"

namespace pelta {

// The timing check of the state as JSON, members in this order:
//   inputs         {timeWindow, maxHoles, maxKg, charge, siteK, siteB}
//   worstByHoles   {start, end, holes, kg, keys} or null without timed holes
//   worstByCharge  the same
//   overloads      [{start, end, holes, kg}] every window over a limit, in time order
//   smallestGap    {ms, from, to} or null with fewer than two distinct times
//   sharedTimes    the number of holes firing at the same time as another
//   untimed        [keys] of the holes without a firing time
//   uncharged      the number of timed holes without a charge
//   monitors       [{name, x, y, limit, ppv, windowStart, over}], ppv and windowStart
//                  null when no window has a charge
// Times in milliseconds (a window is [start, end)), charges in kg, PPV in mm/s; holes
// by their keys, blast name + ":::" + hole ID. Whole numbers are written without a
// fraction. Needs a firing time result.
std::string timingCheckJson(const AppState& state);

}  // namespace pelta
