#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/hole_store.h"
#include "timing/firing_times.h"
#include "timing/time_chart_bins.h"
#include "timing/time_chart_model.h"

namespace pelta {

// The latest firing time of a result, a missing time counting as 0; none for a result
// without pairs.
std::optional<std::int64_t> latestHoleTime(const HoleTimes& holeTimes);

// Whether the last firing time calculation wrote the hole's time: the hole has a blast
// name and a hole ID, and no hole before it has both. Only these holes take part in
// the chart and the playback; a later copy of a hole keeps a time of its own that no
// result stands behind.
bool hasWrittenTime(const HoleStore& points, std::size_t position);

// The time windows of a firing sequence (the counts of its TimeChartBins), each with
// the holes of the list firing in it.
class TimeWindows {
 public:
  int windowMilliseconds() const { return windowMilliseconds_; }
  std::size_t size() const { return counts_.size(); }
  // Where bar k starts, in milliseconds.
  double start(std::size_t bar) const { return static_cast<double>(bar) * windowMilliseconds_; }
  // The firing times of the result in this window.
  int count(std::size_t bar) const { return counts_[bar]; }
  // The holes of the list firing in this window, in list order.
  std::span<const HoleHandle> holes(std::size_t bar) const {
    return std::span<const HoleHandle>(holes_).subspan(offsets_[bar],
                                                       offsets_[bar + 1] - offsets_[bar]);
  }

  // The windows of these bins, with the holes whose times the result behind them
  // wrote.
  static TimeWindows build(const HoleStore& points, const TimeChartBins& bins);

 private:
  int windowMilliseconds_ = 8;
  std::vector<int> counts_;
  std::vector<std::size_t> offsets_;  // bar k's holes are holes_[offsets_[k], offsets_[k + 1])
  std::vector<HoleHandle> holes_;
};

// The text shown under the pointer on a bar: its holes as blast name + ":" + hole ID,
// joined by ", ". Holes that have left the list since the chart was built are left out.
std::string hoverText(const HoleStore& points, std::span<const HoleHandle> holes);

// The chart as it is shown: its windows, which bars are selected ("lime", the others
// "red") and the bar clicked last. Every selection returns the holes it selects, bar by
// bar, each bar's holes in list order.
class TimeChart {
 public:
  explicit TimeChart(TimeWindows windows);

  const TimeWindows& windows() const { return windows_; }
  bool isSelected(std::size_t bar) const { return selected_[bar] != 0; }
  std::optional<std::size_t> lastClicked() const { return lastClicked_; }

  // A box selection: the bars in it, in the order the chart reports them, are
  // selected and every other bar is not. A box without bars selects nothing.
  std::vector<HoleHandle> selectBox(std::span<const std::size_t> bars);
  // A click on a bar selects it and unselects the bar clicked before it, leaving the
  // others as they are; the holes are the clicked bar's. A click beside the bars
  // (none) selects no holes and forgets the bar clicked last, but leaves the colours.
  std::vector<HoleHandle> clickBar(std::optional<std::size_t> bar);
  // The clear gesture: no bar selected, none clicked.
  void clearSelection();

  // What the chart widget draws, at this width, with bars over a limit of holes per
  // window (0: none) marked.
  TimeChartModel model(int widthPixels, std::int64_t holeLimit = 0) const;

 private:
  TimeWindows windows_;
  std::vector<unsigned char> selected_;
  std::optional<std::size_t> lastClicked_;
};

}  // namespace pelta
