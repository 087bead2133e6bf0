#pragma once

#include <chrono>
#include <ctime>
#include <vector>

#include "app/controller.h"
#include "model/key_value_store.h"
#include "support/design_access.h"
#include "support/fake_ui.h"

namespace pelta::testing {

// The moment the local clock shows this date and time.
inline std::chrono::system_clock::time_point localMoment(int year, int month, int day, int hour,
                                                         int minute, int second) {
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  local.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

// The core of a window started up at its start size (a 1060 by 792 plan view centred
// on the origin at the start scale, so the pick tolerance is 1.5 m), with a scripted
// UI, a store of its own and a clock the test sets.
struct ControllerWindow {
  FakeUi ui;
  MemoryKeyValueStore store;
  std::chrono::system_clock::time_point clock = localMoment(2025, 3, 5, 9, 7, 3);
  Controller controller{ui, store, [this] { return clock; }};
  AppState& state = stateOf(controller);

  ControllerWindow() { controller.startUp(1100, 900); }

  // A click at a world position; the modes whose tools took it.
  std::vector<ModeSwitch> click(double x, double y = 0) {
    const SurfacePoint at = worldToSurface(state.view, x, y);
    return controller.deliverClick(at.x, at.y);
  }
};

}  // namespace pelta::testing
