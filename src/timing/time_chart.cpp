/*
 * Finds the latest firing time, decides which holes carry a time written by the calculation, and
 * groups those holes into fixed-width time bars. TimeWindows is built once from the store and the
 * bins. TimeChart keeps one selected flag per bar, which selectBox, clickBar and clearSelection
 * change and model() reads to colour each bar.
 */
#include "timing/time_chart.h"

#include <algorithm>

namespace pelta {

// Missing times count as 0, so times {none, -5} give 0; an empty result gives nothing.
std::optional<std::int64_t> latestHoleTime(const HoleTimes& holeTimes) {
  std::optional<std::int64_t> latest;
  for (const HoleTime pair : holeTimes) {
    const std::int64_t time = pair.time.value_or(0);
    if (!latest || time > *latest) latest = time;
  }
  return latest;
}

namespace {

// This is the same non-empty name and ID test that calculateTimes applies, plus the index's
// isFirstOfName check at this position.
bool writtenTime(const BlastHole& hole, const HoleKeyIndex& index, std::size_t position) {
  return !hole.entityName.empty() && !hole.holeID.empty() && index.isFirstOfName(position);
}

}  // namespace

bool hasWrittenTime(const HoleStore& points, std::size_t position) {
  return writtenTime(points[position], points.keyIndex(), position);
}

TimeWindows TimeWindows::build(const HoleStore& points, const TimeChartBins& bins) {
  const std::int64_t w = bins.windowMilliseconds;
  const auto bars = static_cast<std::int64_t>(bins.counts.size());
  const auto barOf = [&](std::int64_t time) -> std::size_t {
    // With 50 ms bars and 4 bars, time 120 goes to bar 2, while 200 and any negative time get
    // SIZE_MAX and are left out.
    return time < 0 || time / w >= bars ? SIZE_MAX : static_cast<std::size_t>(time / w);
  };

  TimeWindows windows;
  windows.windowMilliseconds_ = bins.windowMilliseconds;
  windows.counts_.assign(bins.counts.begin(), bins.counts.end());

  // The holes, bar by bar in list order: count them per bar first, then place them.
  const HoleKeyIndex& index = points.keyIndex();
  std::vector<std::size_t> barOfHole(points.size(), SIZE_MAX);
  windows.offsets_.assign(windows.counts_.size() + 1, 0);
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (!writtenTime(points[i], index, i)) continue;
    const std::size_t bar = barOf(points[i].holeTime.value_or(0));
    if (bar == SIZE_MAX) continue;
    barOfHole[i] = bar;
    // Counts go one slot up, so the running sum below turns them into starts: counts {2, 0, 3}
    // give offsets {0, 2, 2, 5}.
    ++windows.offsets_[bar + 1];
  }
  for (std::size_t k = 1; k < windows.offsets_.size(); ++k) {
    windows.offsets_[k] += windows.offsets_[k - 1];
  }
  windows.holes_.resize(windows.offsets_.back());
  // Each bar's next free place starts at its offset, so filling in list order keeps each bar's
  // holes in list order.
  std::vector<std::size_t> next(windows.offsets_.begin(), windows.offsets_.end() - 1);
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (barOfHole[i] != SIZE_MAX) windows.holes_[next[barOfHole[i]]++] = points.handleAt(i);
  }
  return windows;
}

std::string hoverText(const HoleStore& points, std::span<const HoleHandle> holes) {
  std::string text;
  for (const HoleHandle handle : holes) {
    const BlastHole* hole = points.find(handle);
    if (hole == nullptr) continue;
    if (!text.empty()) text += ", ";
    text += hole->entityName.view();
    text += ':';
    text += hole->holeID.view();
  }
  return text;
}

TimeChart::TimeChart(TimeWindows windows)
    : windows_(std::move(windows)), selected_(windows_.size(), 0) {}

namespace {

void appendHoles(std::vector<HoleHandle>& holes, std::span<const HoleHandle> bar) {
  holes.insert(holes.end(), bar.begin(), bar.end());
}

}  // namespace

std::vector<HoleHandle> TimeChart::selectBox(std::span<const std::size_t> bars) {
  // A box replaces any earlier selection. Repeated and out-of-range bars are skipped, so each
  // bar's holes are added once.
  std::fill(selected_.begin(), selected_.end(), 0);
  std::vector<HoleHandle> holes;
  for (const std::size_t bar : bars) {
    if (bar >= windows_.size() || selected_[bar]) continue;
    selected_[bar] = 1;
    appendHoles(holes, windows_.holes(bar));
  }
  return holes;
}

std::vector<HoleHandle> TimeChart::clickBar(std::optional<std::size_t> bar) {
  std::vector<HoleHandle> holes;
  if (!bar || *bar >= windows_.size()) {
    lastClicked_.reset();
    return holes;
  }
  // Only the previously clicked bar is cleared, so bars lit by a box stay selected.
  if (lastClicked_) selected_[*lastClicked_] = 0;
  selected_[*bar] = 1;
  lastClicked_ = bar;
  appendHoles(holes, windows_.holes(*bar));
  return holes;
}

void TimeChart::clearSelection() {
  std::fill(selected_.begin(), selected_.end(), 0);
  lastClicked_.reset();
}

TimeChartModel TimeChart::model(int widthPixels, std::int64_t holeLimit) const {
  TimeChartModel model;
  model.windowMilliseconds = windows_.windowMilliseconds();
  model.widthPixels = widthPixels;
  model.holeLimit = holeLimit;
  const std::size_t bars = windows_.size();
  model.barStarts.reserve(bars);
  model.counts.reserve(bars);
  model.barColours.reserve(bars);
  for (std::size_t k = 0; k < bars; ++k) {
    model.barStarts.push_back(windows_.start(k));
    model.counts.push_back(windows_.count(k));
    // A limit of 0 or less turns the over colour off, and a selected bar shows as selected even
    // when it is over the limit.
    const bool over = holeLimit > 0 && windows_.count(k) > holeLimit;
    model.barColours.push_back(selected_[k] ? kTimeChartSelectedColour
                               : over       ? kTimeChartOverColour
                                            : kTimeChartBarColour);
  }
  return model;
}

}  // namespace pelta
