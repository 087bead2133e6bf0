/*
 * Tests timeChartBins, which counts result times into windows of `window` ms that start at 0, or
 * gives nothing and a failure message when no chart can be drawn. resultOf builds the HoleTimes
 * from one joined key string and (offset, length) ranges.
 */
#include "timing/time_chart_bins.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace pelta {
namespace {

// A result with one pair per time, keyed "B:::0", "B:::1", ...
HoleTimes resultOf(const std::vector<std::optional<std::int64_t>>& times) {
  std::string keys;
  std::vector<HoleTimes::KeyRange> ranges;
  for (std::size_t i = 0; i < times.size(); ++i) {
    const std::string key = "B:::" + std::to_string(i);
    // "B:::0" lies at offset 0 with length 5, and "B:::1" at offset 5.
    ranges.push_back({keys.size(), key.size()});
    keys += key;
  }
  HoleTimes result(keys, ranges);
  for (std::size_t i = 0; i < times.size(); ++i) result.setTime(i, times[i]);
  return result;
}

// Window k counts times in [k·w, (k+1)·w), and the windows run up to the latest time: {0, 8, 16}
// with w = 8 gives three windows. A missing time counts at 0, and negative times fall in no
// window.
TEST(TimeChartBins, CountThePairsOfEachWindow) {
  const struct {
    const char* what;
    std::vector<std::optional<std::int64_t>> times;
    int window;
    std::vector<std::uint32_t> counts;
  } cases[] = {
      {"the last window holds the latest time", {0, 8, 16}, 8, {1, 1, 1}},
      {"a window runs up to below its end", {0, 7, 9, 15}, 8, {2, 2}},
      {"all at 0", {0, 0, 0, 0}, 8, {4}},
      {"no time counts as 0", {std::nullopt, 12}, 8, {1, 1}},
      {"times before 0 are in no window", {-5, 3}, 8, {1}},
      {"every time before 0: no window", {-5, -1}, 8, {}},
  };
  for (const auto& c : cases) {
    std::string failure;
    const std::optional<TimeChartBins> bins = timeChartBins(resultOf(c.times), c.window, failure);
    ASSERT_TRUE(bins) << c.what << ": " << failure;
    EXPECT_EQ(bins->counts, c.counts) << c.what;
  }
  std::string failure;
  // Times 0 and 3000 in 1 ms windows need 3001 windows, which is still allowed.
  EXPECT_EQ(timeChartBins(resultOf({0, 3000}), 1, failure)->counts.size(), 3001U);
}

// An empty result, a zero window and 25,000,001 windows of 1 ms are refused, each with its own
// message.
TEST(TimeChartBins, RefuseWhatNoChartCanShow) {
  const struct {
    std::vector<std::optional<std::int64_t>> times;
    int window;
    const char* failure;
  } cases[] = {
      {{}, 8, "there are no firing times to chart"},
      {{0, 5}, 0, "the time window must be at least 1 ms"},
      {{0, 25'000'000}, 1, "too many time windows (times up to 25000000 ms in windows of 1 ms)"},
  };
  for (const auto& c : cases) {
    std::string failure;
    EXPECT_FALSE(timeChartBins(resultOf(c.times), c.window, failure));
    EXPECT_EQ(failure, c.failure);
  }
}

}  // namespace
}  // namespace pelta
