/*
 * Tests playback. PlaybackClock moves by playbackStep(speed) and draws frames while showsFrame
 * allows, playbackPeriod turns a step into a timer period, and FiringOrder hands out the holes due
 * at each tick from a HoleStore whose times calculateTimes wrote.
 */
#include "timing/playback.h"

#include <gtest/gtest.h>

#include "support/hole_builder.h"
#include "timing/firing_times.h"

namespace pelta {
namespace {

using testing::hole;

// The clocks of the frames a playback draws.
std::vector<double> frames(std::int64_t maxTime, double speed) {
  PlaybackClock clock(playbackStep(speed));
  std::vector<double> shown;
  // The 100,000 cap stops a clock that never ends the playback.
  while (clock.showsFrame(maxTime, speed) && shown.size() < 100'000) {
    shown.push_back(clock.clock());
    clock.advance();
  }
  return shown;
}

// Frames run while the clock is no later than maxTime + 16 steps. At speed 1 that is 0..116, 117
// frames. At speed 10 it is 0..260 in steps of 10, 27 frames.
TEST(Playback, FramesRunSixteenStepsPastTheLatestTime) {
  const std::vector<double> atOne = frames(100, 1);
  ASSERT_EQ(atOne.size(), 117U);
  EXPECT_EQ(atOne.back(), 116);
  const std::vector<double> atTen = frames(100, 10);
  ASSERT_EQ(atTen.size(), 27U);
  EXPECT_EQ(atTen.back(), 260);
  // Small steps add up exactly: 0.1 ms steps up to 101.6 ms.
  EXPECT_EQ(frames(100, 0.1).size(), 1017U);
  // A speed below the smallest step still moves the clock by 0.1 ms.
  EXPECT_EQ(playbackStep(0.01), 0.1);
  // With maxTime = -20, the first frame at 0 already lies past -20 + 16 = -4.
  EXPECT_EQ(frames(-20, 1).size(), 0U);  // 0 is past -20 + 16
}

TEST(Playback, TheTimerPeriodIsTheStepInWholeMillisecondsAtLeastOne) {
  EXPECT_EQ(playbackPeriod(0.1), 1);
  EXPECT_EQ(playbackPeriod(1), 1);
  EXPECT_EQ(playbackPeriod(2.4), 2);
  EXPECT_EQ(playbackPeriod(50), 50);
}

TEST(Playback, HolesFireInTimeOrderOncePerTick) {
  HoleList holes;
  holes.push_back(hole("B", "late").startHole(7));
  holes.push_back(hole("B", "early").startHole(-5));
  holes.push_back(hole("B", "untimed").tiedFrom("B:::gone", 3));  // fires at 0
  holes.push_back(hole("B", "also 7").startHole(7));
  // This copy of B:::late keeps its own delay of 20, yet playback uses the result's time of 7.
  holes.push_back(hole("B", "late").startHole(20));  // a later copy: not the result's time
  HoleStore points(std::move(holes));
  points.writeHoleTimes([](HoleList& list) { return calculateTimes(list, nullptr); });

  FiringOrder order(points);
  const auto named = [&](std::span<const HoleHandle> fired) {
    std::vector<std::string> ids;
    for (const HoleHandle h : fired) ids.push_back(points.find(h)->holeID.str());
    return ids;
  };
  // Each call returns only the holes newly due up to the given time, in time order and, at equal
  // times, in list order. The untimed hole fires at 0, and nothing falls between 1 and 6.
  EXPECT_EQ(named(order.fireUntil(0)), (std::vector<std::string>{"early", "untimed"}));
  EXPECT_TRUE(order.fireUntil(6).empty());
  EXPECT_EQ(named(order.fireUntil(7)), (std::vector<std::string>{"late", "also 7"}));
  EXPECT_EQ(order.fired().size(), 4U);

  EXPECT_TRUE(order.describes(points));
  points.writeHoleTimes([](HoleList& list) { return calculateTimes(list, nullptr); });
  // Writing the same times again still makes the order stop describing the store.
  EXPECT_FALSE(order.describes(points));
}

}  // namespace
}  // namespace pelta
