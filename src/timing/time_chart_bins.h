#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "timing/firing_times.h"

namespace pelta {

// How many holes fire in each time window: window k holds the times t with
// k * w <= t < (k + 1) * w, for k from 0 to floor(maxTime / w), maxTime being the
// latest time of the result. A pair without a time counts as 0; times before 0 fall in
// no window.
struct TimeChartBins {
  int windowMilliseconds = 8;
  std::int64_t maxTime = 0;
  std::vector<std::uint32_t> counts;
  bool operator==(const TimeChartBins&) const = default;
};

// More windows than a chart can show (a delay of days at a 1 ms window).
inline constexpr std::size_t kMaxChartBins = 1'000'000;

// The windows of a firing time result. Returns nothing, with the reason in `failure`,
// when there is no pair at all (no holes), when the window is below 1 ms, or when the
// windows would exceed the limit above.
std::optional<TimeChartBins> timeChartBins(const HoleTimes& holeTimes, int windowMilliseconds,
                                           std::string& failure);

}  // namespace pelta
