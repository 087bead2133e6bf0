#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "model/hole_store.h"

namespace pelta {

// The milliseconds the playback clock moves on by each tick: the play speed, but
// never less than 0.1.
double playbackStep(double playSpeed);

// The period of the repeating playback timer for a step: the step in whole
// milliseconds, at least the 1 ms the timer offers. A step of 0.1 ms still moves the
// clock by 0.1 ms per tick, only more slowly than real time.
int playbackPeriod(double step);

// The firing playback's clock: 0 at the first frame, one step more at each tick. Kept
// as a count of steps, so that a hundred steps of 0.1 ms make exactly 10 ms.
class PlaybackClock {
 public:
  PlaybackClock() = default;
  explicit PlaybackClock(double step) : step_(step) {}

  double step() const { return step_; }
  double clock() const { return static_cast<double>(ticks_) * step_; }
  // The latest whole millisecond the clock has reached.
  std::int64_t reached() const;
  // Whether the clock still shows a frame: it has not passed the latest firing time
  // by more than 16 steps of the play speed (read afresh at every tick).
  bool showsFrame(std::int64_t maxTime, double playSpeed) const;
  void advance() { ++ticks_; }
  // The clock of the last frame shown: one step back, once a tick has moved it on.
  std::optional<double> lastFrame() const {
    if (ticks_ == 0) return std::nullopt;
    return static_cast<double>(ticks_ - 1) * step_;
  }

 private:
  double step_ = 1;
  std::uint64_t ticks_ = 0;
};

// The holes whose times the last calculation wrote, in firing order: by time (a
// missing time counting as 0), equal times in list order. Made once per playback, and
// again when times or holes change, so that a tick costs only the holes it fires.
class FiringOrder {
 public:
  FiringOrder() = default;
  explicit FiringOrder(const HoleStore& points);

  // Whether the order still describes the store's holes and times.
  bool describes(const HoleStore& points) const {
    return points.timesRevision() == timesRevision_ &&
           points.structureRevision() == structureRevision_;
  }

  // Moves on to the whole millisecond `reached` and returns the holes that fire after
  // the last one and by it.
  std::span<const HoleHandle> fireUntil(std::int64_t reached);
  // Every hole fired so far, in firing order.
  std::span<const HoleHandle> fired() const {
    return std::span<const HoleHandle>(holes_).first(fired_);
  }

 private:
  std::vector<std::int64_t> times_;
  std::vector<HoleHandle> holes_;
  std::size_t fired_ = 0;
  std::uint64_t timesRevision_ = 0;
  std::uint64_t structureRevision_ = 0;
};

}  // namespace pelta
