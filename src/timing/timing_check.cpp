#include "timing/timing_check.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "timing/exact_sum.h"
#include "timing/time_chart.h"

namespace pelta {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Whether `later` lies before the end of the window starting at `start` (later >= start);
// the difference of two times always fits in 64 bits without a sign.
bool inWindow(std::int64_t start, std::int64_t later, std::uint64_t width) {
  return static_cast<std::uint64_t>(later) - static_cast<std::uint64_t>(start) < width;
}

// The timed holes in time order, with what the windows read of each, side by side.
struct TimedHoles {
  std::vector<std::size_t> order;
  std::vector<std::int64_t> times;
  std::vector<double> xs;
  std::vector<double> ys;
  std::vector<double> kgs;  // scaled by `kgScale`
  double kgScale = 1;
};

// The smallest index of each run of equal firing times, and the first past the last.
std::vector<std::size_t> timeRuns(const std::vector<std::int64_t>& times) {
  std::vector<std::size_t> runs;
  for (std::size_t i = 0; i < times.size(); ++i) {
    if (i == 0 || times[i] != times[i - 1]) runs.push_back(i);
  }
  runs.push_back(times.size());
  return runs;
}

void sortByTime(std::vector<std::pair<std::int64_t, std::size_t>>& keyed) {
  // Most blasts span few milliseconds per hole: a counting sort by time is linear
  // then, and a comparison sort takes the rest.
  if (keyed.empty()) return;
  const auto [low, high] = std::minmax_element(
      keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  const std::uint64_t span =
      static_cast<std::uint64_t>(high->first) - static_cast<std::uint64_t>(low->first);
  if (span >= 4 * static_cast<std::uint64_t>(keyed.size()) + 1024) {
    std::sort(keyed.begin(), keyed.end());
    return;
  }
  const std::int64_t first = low->first;
  std::vector<std::size_t> starts(static_cast<std::size_t>(span) + 2, 0);
  for (const auto& entry : keyed) {
    ++starts[static_cast<std::size_t>(static_cast<std::uint64_t>(entry.first) -
                                      static_cast<std::uint64_t>(first)) +
             1];
  }
  for (std::size_t k = 1; k < starts.size(); ++k) starts[k] += starts[k - 1];
  // The entries come in list order, so each time's holes stay in it.
  std::vector<std::pair<std::int64_t, std::size_t>> sorted(keyed.size());
  for (const auto& entry : keyed) {
    sorted[starts[static_cast<std::size_t>(static_cast<std::uint64_t>(entry.first) -
                                           static_cast<std::uint64_t>(first))]++] = entry;
  }
  keyed.swap(sorted);
}

TimedHoles timedHoles(const HoleStore& points, double chargePerHole, TimingCheck& check) {
  // What the windows read is gathered in list order, where the records lie one after
  // another, and only then put in time order.
  struct Read {
    std::size_t position;
    double x;
    double y;
    double kg;
  };
  std::vector<Read> read;
  std::vector<std::pair<std::int64_t, std::size_t>> keyed;  // time, index in `read`
  read.reserve(points.size());
  keyed.reserve(points.size());
  double roughTotal = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (!hasWrittenTime(points, i)) continue;
    const BlastHole& hole = points[i];
    if (!hole.holeTime) {
      check.untimed.push_back(i);
      continue;
    }
    const std::optional<double> kg = holeCharge(hole, chargePerHole);
    if (!kg) check.uncharged.push_back(i);
    keyed.emplace_back(*hole.holeTime, read.size());
    read.push_back({i, hole.startXLocation, hole.startYLocation, kg.value_or(0)});
    roughTotal += kg.value_or(0);
  }
  sortByTime(keyed);

  TimedHoles timed;
  const std::size_t n = keyed.size();
  timed.order.resize(n);
  timed.times.resize(n);
  timed.xs.resize(n);
  timed.ys.resize(n);
  timed.kgs.resize(n);
  // Sums beyond the largest double are taken in a smaller unit, by a power of two,
  // which is exact; their windows then weigh infinitely much rather than nothing.
  if (!(roughTotal < 0x1p1000)) timed.kgScale = 0x1p-512;
  for (std::size_t k = 0; k < n; ++k) {
    const Read& hole = read[keyed[k].second];
    timed.order[k] = hole.position;
    timed.times[k] = keyed[k].first;
    timed.xs[k] = hole.x;
    timed.ys[k] = hole.y;
    timed.kgs[k] = hole.kg * timed.kgScale;
  }
  return timed;
}

// The nearest hole of each window to one point: a sliding minimum over the squared
// distances in time order. Holes enter at the back and leave at the front; a hole
// that a later, nearer one has entered after can never be the nearest again.
class NearestHole {
 public:
  NearestHole(const TimedHoles& holes, const MonitorPoint& point) : holes_(holes), point_(point) {}

  void enter(std::size_t k) {
    const double dx = holes_.xs[k] - point_.x;
    const double dy = holes_.ys[k] - point_.y;
    double squared = dx * dx + dy * dy;
    // A hole without a place is no one's nearest.
    if (std::isnan(squared)) squared = kInfinity;
    // Strictly farther ones go: of equals the earliest stays nearest.
    while (queue_.size() > head_ && queue_.back().squared > squared) queue_.pop_back();
    queue_.push_back({squared, k});
  }
  // The nearest of the holes entered from `first` on.
  std::pair<double, std::size_t> nearestFrom(std::size_t first) {
    while (queue_[head_].k < first) ++head_;
    const Entry nearest = queue_[head_];
    // The holes that left are dropped now and then, so the queue stays as long as a
    // window at most.
    if (head_ >= 1024 && 2 * head_ >= queue_.size()) {
      queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(head_));
      head_ = 0;
    }
    return {nearest.squared, nearest.k};
  }

 private:
  struct Entry {
    double squared;
    std::size_t k;
  };
  const TimedHoles& holes_;
  const MonitorPoint& point_;
  std::vector<Entry> queue_;  // rising distances from `head_` on
  std::size_t head_ = 0;
};

}  // namespace

std::optional<double> holeCharge(const BlastHole& hole, double chargePerHole) {
  if (std::isfinite(hole.measuredMass) && hole.measuredMass > 0) return hole.measuredMass;
  if (chargePerHole > 0) return chargePerHole;
  return std::nullopt;
}

TimingCheck checkTiming(const HoleStore& points, std::span<const MonitorPoint> monitors,
                        const TimingLimits& limits) {
  if (limits.windowMilliseconds < 1) {
    throw std::invalid_argument("the time window must be at least 1 ms");
  }
  TimingCheck check;
  check.limits = limits;
  TimedHoles timed = timedHoles(points, limits.chargePerHole, check);
  const std::size_t n = timed.order.size();
  const std::vector<std::size_t> runs = timeRuns(timed.times);
  const auto width = static_cast<std::uint64_t>(limits.windowMilliseconds);

  for (std::size_t r = 0; r + 1 < runs.size(); ++r) {
    if (runs[r + 1] - runs[r] > 1) {
      for (std::size_t k = runs[r]; k < runs[r + 1]; ++k)
        check.sharedTimes.push_back(timed.order[k]);
    }
    if (r + 2 < runs.size()) {
      const std::uint64_t gap = static_cast<std::uint64_t>(timed.times[runs[r + 1]]) -
                                static_cast<std::uint64_t>(timed.times[runs[r]]);
      if (!check.smallestGap || gap < check.smallestGap->milliseconds) {
        check.smallestGap = SmallestGap{gap, timed.order[runs[r]], timed.order[runs[r + 1]]};
      }
    }
  }

  std::vector<NearestHole> nearest;
  nearest.reserve(monitors.size());
  for (const MonitorPoint& point : monitors) nearest.emplace_back(timed, point);
  check.monitors.assign(monitors.size(), MonitorPrediction{});

  ExactSum charge;
  std::size_t end = 0;  // the first hole past the window
  for (std::size_t r = 0; r + 1 < runs.size(); ++r) {
    const std::size_t first = runs[r];
    const std::int64_t start = timed.times[first];
    if (r > 0) {
      for (std::size_t k = runs[r - 1]; k < first; ++k) charge.subtract(timed.kgs[k]);
    }
    while (end < n && inWindow(start, timed.times[end], width)) {
      charge.add(timed.kgs[end]);
      for (NearestHole& m : nearest) m.enter(end);
      ++end;
    }
    const CheckWindow window{start, first, end - first, charge.value() / timed.kgScale};
    ++check.windows;
    if (!check.worstByHoles || window.holes > check.worstByHoles->holes) {
      check.worstByHoles = window;
    }
    if (!check.worstByCharge || window.kg > check.worstByCharge->kg) check.worstByCharge = window;
    const bool tooMany = limits.maxHolesPerWindow > 0 &&
                         window.holes > static_cast<std::uint64_t>(limits.maxHolesPerWindow);
    const bool tooHeavy = limits.maxKgPerWindow > 0 && window.kg > limits.maxKgPerWindow;
    if (tooMany || tooHeavy) check.overloads.push_back(window);

    if (!(window.kg > 0)) continue;
    for (std::size_t m = 0; m < nearest.size(); ++m) {
      const auto [squared, k] = nearest[m].nearestFrom(first);
      if (squared == kInfinity) continue;
      const double distance = std::max(kNearestDistanceFloor, std::sqrt(squared));
      const double ppv = limits.siteK * std::pow(distance / std::sqrt(window.kg), -limits.siteB);
      MonitorPrediction& prediction = check.monitors[m];
      if (prediction.ppv && !(ppv > *prediction.ppv)) continue;
      prediction.ppv = ppv;
      prediction.window = window;
      prediction.nearestHole = timed.order[k];
      prediction.distance = distance;
    }
  }
  for (std::size_t m = 0; m < monitors.size(); ++m) {
    MonitorPrediction& prediction = check.monitors[m];
    prediction.over = prediction.ppv && *prediction.ppv > monitors[m].ppvLimit;
  }
  check.order = std::move(timed.order);
  return check;
}

}  // namespace pelta
