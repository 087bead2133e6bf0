/*
 * Counts a firing time result into fixed-width windows. It first finds the latest time, with a
 * missing time read as 0. It then sizes the count vector to cover window 0 up to that time.
 * Finally it adds one to the window of each time at or after 0.
 */
#include "timing/time_chart_bins.h"

#include <algorithm>

namespace pelta {

std::optional<TimeChartBins> timeChartBins(const HoleTimes& holeTimes, int windowMilliseconds,
                                           std::string& failure) {
  if (holeTimes.empty()) {
    failure = "there are no firing times to chart";
    return std::nullopt;
  }
  if (windowMilliseconds < 1) {
    failure = "the time window must be at least 1 ms";
    return std::nullopt;
  }
  TimeChartBins bins;
  bins.windowMilliseconds = windowMilliseconds;
  bins.maxTime = holeTimes.front().time.value_or(0);
  for (const HoleTime pair : holeTimes)
    bins.maxTime = std::max(bins.maxTime, pair.time.value_or(0));
  if (bins.maxTime < 0) return bins;  // every time before 0: no window
  // Example: a latest time of 17 ms in 8 ms windows gives last 2, so three windows cover 0–7, 8–15
  // and 16–23 ms.
  const std::int64_t last = bins.maxTime / windowMilliseconds;
  if (static_cast<std::uint64_t>(last) >= kMaxChartBins) {
    failure = "too many time windows (times up to " + std::to_string(bins.maxTime) +
              " ms in windows of " + std::to_string(windowMilliseconds) + " ms)";
    return std::nullopt;
  }
  bins.counts.assign(static_cast<std::size_t>(last) + 1, 0);
  for (const HoleTime pair : holeTimes) {
    const std::int64_t time = pair.time.value_or(0);
    if (time >= 0) ++bins.counts[static_cast<std::size_t>(time / windowMilliseconds)];
  }
  return bins;
}

}  // namespace pelta
