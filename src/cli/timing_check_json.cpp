/*
 * Writes the state's timing check as indented JSON for the batch command. The check comes from the
 * state's stages. Its limits, worst windows, overloads, smallest gap, counts and monitor
 * predictions are written in a fixed order, since ordered_json keeps keys as inserted. Hole
 * positions are written as combined hole IDs.
 */
#include "cli/timing_check_json.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace pelta {

namespace {

using Json = nlohmann::ordered_json;

// A whole number as an integer, as every number text of the program is written.
Json number(double value) {
  // Below 2^53 every whole double converts to int64 exactly: 12.0 is written 12, while 12.5 stays
  // 12.5.
  if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 0x1p53) {
    return static_cast<std::int64_t>(value);
  }
  return value;  // not finite: null
}

// start + w exactly, past the largest signed time too.
Json windowEnd(std::int64_t start, int width) {
  // Past the signed range the sum is made unsigned: a start 5 below the largest int64 with a width
  // of 10 ends at 9223372036854775812.
  if (start <= std::numeric_limits<std::int64_t>::max() - width) return start + width;
  return static_cast<std::uint64_t>(start) + static_cast<std::uint64_t>(width);
}

Json keysOf(const HoleStore& points, std::span<const std::size_t> positions) {
  Json keys = Json::array();
  for (const std::size_t i : positions) keys.push_back(combinedHoleID(points[i]));
  return keys;
}

Json windowJson(const TimingCheck& check, const CheckWindow& window) {
  Json json;
  json["start"] = window.start;
  json["end"] = windowEnd(window.start, check.limits.windowMilliseconds);
  json["holes"] = window.holes;
  json["kg"] = number(window.kg);
  return json;
}

Json worstJson(const HoleStore& points, const TimingCheck& check,
               const std::optional<CheckWindow>& window) {
  // When there is no worst window, the field is written as null.
  if (!window) return nullptr;
  Json json = windowJson(check, *window);
  json["keys"] = keysOf(points, check.holesOf(*window));
  return json;
}

}  // namespace

std::string timingCheckJson(const AppState& state) {
  const TimingCheck* check = state.stages.timingCheck(state);
  // Without a check the call throws instead of writing partial JSON.
  if (check == nullptr) throw std::logic_error("the timing check needs firing times");
  const HoleStore& points = state.points;
  const TimingLimits& limits = check->limits;

  Json json;
  Json& inputs = json["inputs"];
  inputs["timeWindow"] = limits.windowMilliseconds;
  inputs["maxHoles"] = limits.maxHolesPerWindow;
  inputs["maxKg"] = number(limits.maxKgPerWindow);
  inputs["charge"] = number(limits.chargePerHole);
  inputs["siteK"] = number(limits.siteK);
  inputs["siteB"] = number(limits.siteB);
  json["worstByHoles"] = worstJson(points, *check, check->worstByHoles);
  json["worstByCharge"] = worstJson(points, *check, check->worstByCharge);
  Json& overloads = json["overloads"] = Json::array();
  for (const CheckWindow& window : check->overloads)
    overloads.push_back(windowJson(*check, window));
  if (check->smallestGap) {
    const SmallestGap& gap = *check->smallestGap;
    json["smallestGap"] = Json{{"ms", gap.milliseconds},
                               {"from", combinedHoleID(points[gap.from])},
                               {"to", combinedHoleID(points[gap.to])}};
  } else {
    json["smallestGap"] = nullptr;
  }
  // Shared times and uncharged holes are written as counts, untimed holes as their IDs.
  json["sharedTimes"] = check->sharedTimes.size();
  json["untimed"] = keysOf(points, check->untimed);
  json["uncharged"] = check->uncharged.size();
  Json& monitors = json["monitors"] = Json::array();
  // Predictions pair with the state's monitors by index, so state.monitors must hold at least as
  // many entries as the check has predictions.
  for (std::size_t m = 0; m < check->monitors.size(); ++m) {
    const MonitorPoint& point = state.monitors[m];
    const MonitorPrediction& p = check->monitors[m];
    Json monitor;
    monitor["name"] = point.name;
    monitor["x"] = number(point.x);
    monitor["y"] = number(point.y);
    monitor["limit"] = number(point.ppvLimit);
    // Without a predicted PPV, both ppv and windowStart are null.
    monitor["ppv"] = p.ppv ? number(*p.ppv) : Json(nullptr);
    monitor["windowStart"] = p.ppv ? Json(p.window.start) : Json(nullptr);
    monitor["over"] = p.over;
    monitors.push_back(std::move(monitor));
  }
  // Two-space indentation, ended by a newline.
  return json.dump(2) + "\n";
}

}  // namespace pelta
