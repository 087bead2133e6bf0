/*
 * Turns a play speed into the clock's step and timer period, and reads the clock against whole
 * milliseconds. FiringOrder keeps the holes that have written times sorted by time, so that
 * fireUntil hands each tick only the holes newly reached.
 */
#include "timing/playback.h"

#include <algorithm>
#include <cmath>

#include "timing/time_chart.h"

namespace pelta {

namespace {

// Sums of steps such as 0.1 land a hair either side of the whole value they stand for.
double withinRounding(double value) { return value + 1e-9 * std::max(1.0, std::fabs(value)); }

}  // namespace

double playbackStep(double playSpeed) { return std::max(0.1, playSpeed); }

int playbackPeriod(double step) { return static_cast<int>(std::clamp(std::round(step), 1.0, 1e6)); }

std::int64_t PlaybackClock::reached() const {
  // A clock of 2.9999999999999996 is lifted past 3 before the floor, so reached gives 3, not 2.
  return static_cast<std::int64_t>(std::floor(withinRounding(clock())));
}

bool PlaybackClock::showsFrame(std::int64_t maxTime, double playSpeed) const {
  return clock() <= withinRounding(static_cast<double>(maxTime) + 16 * playSpeed);
}

FiringOrder::FiringOrder(const HoleStore& points)
    : timesRevision_(points.timesRevision()), structureRevision_(points.structureRevision()) {
  std::vector<std::size_t> positions;
  positions.reserve(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (hasWrittenTime(points, i)) positions.push_back(i);
  }
  const auto timeOf = [&](std::size_t i) { return points[i].holeTime.value_or(0); };
  // Stable, so holes with equal times stay in list order.
  std::stable_sort(positions.begin(), positions.end(),
                   [&](std::size_t a, std::size_t b) { return timeOf(a) < timeOf(b); });
  times_.reserve(positions.size());
  holes_.reserve(positions.size());
  for (const std::size_t i : positions) {
    times_.push_back(timeOf(i));
    holes_.push_back(points.handleAt(i));
  }
}

std::span<const HoleHandle> FiringOrder::fireUntil(std::int64_t reached) {
  const std::size_t from = fired_;
  while (fired_ < times_.size() && times_[fired_] <= reached) ++fired_;
  return std::span<const HoleHandle>(holes_).subspan(from, fired_ - from);
}

}  // namespace pelta
