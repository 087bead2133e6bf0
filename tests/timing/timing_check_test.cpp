#include "timing/timing_check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <set>

#include "support/hole_builder.h"
#include "timing/exact_sum.h"
#include "timing/firing_times.h"

namespace pelta {
namespace {

using testing::hole;

// Start holes along the X axis, 10 m apart, firing at these times, timed by the
// calculation.
HoleStore timedAt(std::initializer_list<std::int64_t> times) {
  HoleList holes;
  int n = 0;
  for (const std::int64_t time : times) {
    holes.push_back(hole("B", std::to_string(n + 1)).at(10.0 * n, 0).startHole(time));
    ++n;
  }
  HoleStore points(std::move(holes));
  points.writeHoleTimes([](HoleList& list) { return calculateTimes(list, nullptr); });
  return points;
}

HoleStore timed(HoleList holes) {
  HoleStore points(std::move(holes));
  points.writeHoleTimes([](HoleList& list) { return calculateTimes(list, nullptr); });
  return points;
}

std::vector<std::string> ids(const HoleStore& points, std::span<const std::size_t> positions) {
  std::vector<std::string> out;
  for (const std::size_t i : positions) out.push_back(points[i].holeID.str());
  return out;
}

using Ids = std::vector<std::string>;

TEST(ExactSum, IsTheExactSumRoundedOnceWhateverTheOrder) {
  ExactSum tenths;
  for (int i = 0; i < 10; ++i) tenths.add(0.1);
  EXPECT_EQ(tenths.value(), 1.0);  // added one by one in doubles: 0.9999999999999999

  // A large value that comes and goes leaves the small ones exactly as they were.
  ExactSum sliding;
  sliding.add(1e16);
  sliding.add(1);
  sliding.add(0.25);
  sliding.subtract(1e16);
  EXPECT_EQ(sliding.value(), 1.25);
  sliding.subtract(1.25);
  EXPECT_EQ(sliding.value(), 0.0);
}

TEST(TimingCheck, SlidingWindowsFindTheCrowdThatStraddlesABinEdge) {
  // Fixed 8 ms bins see two holes in each of [0, 8) and [8, 16); the window from 6 ms
  // holds all four.
  const HoleStore points = timedAt({6, 7, 8, 9});
  TimingLimits limits;
  limits.maxHolesPerWindow = 3;
  const TimingCheck check = checkTiming(points, {}, limits);
  ASSERT_TRUE(check.worstByHoles);
  EXPECT_EQ(check.worstByHoles->start, 6);
  EXPECT_EQ(check.worstByHoles->holes, 4U);
  EXPECT_EQ(ids(points, check.holesOf(*check.worstByHoles)), (Ids{"1", "2", "3", "4"}));
  EXPECT_EQ(check.windows, 4U);
  ASSERT_EQ(check.overloads.size(), 1U);
  EXPECT_EQ(check.overloads[0].start, 6);

  // The window ends before t + w: at 2 ms, 6 and 8 never share one.
  limits.windowMilliseconds = 2;
  EXPECT_EQ(checkTiming(points, {}, limits).worstByHoles->holes, 2U);
}

TEST(TimingCheck, TheWorstWindowIsTheEarliestOfEquals) {
  HoleStore points = timedAt({20, 0, 21, 1});
  TimingLimits limits;
  limits.chargePerHole = 10;
  TimingCheck check = checkTiming(points, {}, limits);
  EXPECT_EQ(check.worstByHoles->start, 0);
  EXPECT_EQ(check.worstByCharge->start, 0);
  EXPECT_EQ(check.worstByCharge->kg, 20);

  // A heavier hole at 21 ms makes the later window the worst by charge only.
  points.modify(2, [](BlastHole& h) { h.measuredMass = 10.5; });
  check = checkTiming(points, {}, limits);
  EXPECT_EQ(check.worstByHoles->start, 0);
  EXPECT_EQ(check.worstByCharge->start, 20);
  EXPECT_EQ(check.worstByCharge->kg, 20.5);
  EXPECT_EQ(ids(points, check.holesOf(*check.worstByCharge)), (Ids{"1", "3"}));
}

TEST(TimingCheck, HolesSharingATimeShareOneWindowAndLeaveNoGapBetweenThem) {
  const HoleStore points = timedAt({13, 0, 13, 10, 0, 30, 13});
  const TimingCheck check = checkTiming(points, {}, TimingLimits{});
  // Windows start at 0, 10, 13 and 30, one for each time.
  EXPECT_EQ(check.windows, 4U);
  EXPECT_EQ(ids(points, check.sharedTimes), (Ids{"2", "5", "1", "3", "7"}));
  // Distinct times 0, 10, 13, 30: the gap of 3 ms runs from the first hole at 10 to the
  // first hole at 13.
  ASSERT_TRUE(check.smallestGap);
  EXPECT_EQ(check.smallestGap->milliseconds, 3U);
  EXPECT_EQ(points[check.smallestGap->from].holeID.str(), "4");
  EXPECT_EQ(points[check.smallestGap->to].holeID.str(), "1");
  // One distinct time has no gap.
  EXPECT_FALSE(checkTiming(timedAt({5, 5}), {}, TimingLimits{}).smallestGap);
}

TEST(TimingCheck, OverloadsAreWindowsOverEitherLimitAndZeroMeansNone) {
  // 10 kg a hole, 10.5 kg at 2 ms. The windows from 0, 2, 4, 30 and 31 ms hold 3, 2, 1,
  // 2 and 1 holes and 30.5, 20.5, 10, 20 and 10 kg.
  HoleStore points = timedAt({0, 2, 4, 30, 31});
  points.modify(1, [](BlastHole& h) { h.measuredMass = 10.5; });
  struct Case {
    std::int64_t maxHoles;
    double maxKg;
    std::vector<std::int64_t> starts;
  };
  const Case cases[] = {
      {0, 0, {}},          // no limits
      {2, 0, {0}},         // [0, 8) holds 3 holes
      {3, 0, {}},          // a limit reached is not exceeded
      {0, 20, {0, 2}},     // 20 kg at 30 ms reaches the limit only
      {1, 20, {0, 2, 30}}  // either limit
  };
  for (const Case& c : cases) {
    TimingLimits limits;
    limits.chargePerHole = 10;
    limits.maxHolesPerWindow = c.maxHoles;
    limits.maxKgPerWindow = c.maxKg;
    const TimingCheck check = checkTiming(points, {}, limits);
    std::vector<std::int64_t> starts;
    for (const CheckWindow& w : check.overloads) starts.push_back(w.start);
    EXPECT_EQ(starts, c.starts) << c.maxHoles << " holes, " << c.maxKg << " kg";
  }
  EXPECT_EQ(checkTiming(points, {}, TimingLimits{}).windows, 5U);
}

TEST(TimingCheck, ChargeIsTheMeasuredMassAboveZeroElseThePanelsCharge) {
  HoleList holes{hole("B", "1").startHole(0).measuredMass(50),
                 hole("B", "2").startHole(0).measuredMass(0),
                 hole("B", "3").startHole(0).measuredMass(std::nan("")),
                 hole("B", "4").startHole(0).measuredMass(-5)};
  const HoleStore points = timed(std::move(holes));
  TimingLimits limits;
  limits.chargePerHole = 20;
  TimingCheck check = checkTiming(points, {}, limits);
  EXPECT_EQ(check.worstByCharge->kg, 110);
  EXPECT_TRUE(check.uncharged.empty());

  limits.chargePerHole = 0;
  check = checkTiming(points, {}, limits);
  EXPECT_EQ(check.worstByCharge->kg, 50);
  EXPECT_EQ(ids(points, check.uncharged), (Ids{"2", "3", "4"}));

  // Charges whose sum no double holds weigh infinitely much, not nothing.
  HoleList huge{hole("B", "1").startHole(0).measuredMass(1e308),
                hole("B", "2").startHole(1).measuredMass(1e308)};
  limits.maxKgPerWindow = 1e300;
  check = checkTiming(timed(std::move(huge)), {}, limits);
  EXPECT_EQ(check.worstByCharge->kg, std::numeric_limits<double>::infinity());
  ASSERT_EQ(check.overloads.size(), 2U);
  EXPECT_EQ(check.overloads[1].kg, 1e308);
}

TEST(TimingCheck, HolesWithoutATimeAreListedOncePerKeyAndLeftOut) {
  // The second B:::2 is a copy whose time no result stands behind; a hole without a
  // blast name has no key.
  HoleList holes{hole("B", "1").startHole(0), hole("B", "2").tiedFrom("B:::gone", 25),
                 hole("B", "2").at(5, 5).tiedFrom("B:::gone", 25), hole("", "4").startHole(0)};
  const HoleStore points = timed(std::move(holes));
  const TimingCheck check = checkTiming(points, {}, TimingLimits{});
  EXPECT_EQ(check.untimed, (std::vector<std::size_t>{1}));
  EXPECT_EQ(ids(points, check.order), (Ids{"1"}));
  EXPECT_EQ(check.windows, 1U);

  // Without timed holes there is no window at all.
  const TimingCheck none = checkTiming(HoleStore(), {}, TimingLimits{});
  EXPECT_FALSE(none.worstByHoles);
  EXPECT_FALSE(none.worstByCharge);
  EXPECT_EQ(none.windows, 0U);
}

// Two holes, 50 m apart, and one monitoring point, worked by hand with K = 1 and B = 2,
// where PPV = Q / D^2.
TEST(TimingCheck, PeakParticleVelocityFollowsTheSquareRootScalingLaw) {
  HoleList holes{hole("B", "A").at(0, 0).startHole(0).measuredMass(100),
                 hole("B", "B").at(30, 40).startHole(5).measuredMass(100)};
  const HoleStore points = timed(std::move(holes));
  TimingLimits limits;
  limits.siteK = 1;
  limits.siteB = 2;
  struct Case {
    const char* what;
    double x;
    double y;
    double limit;
    double ppv;
    std::int64_t windowStart;
    const char* nearest;
    double distance;
  };
  const Case cases[] = {
      // [0, 8) holds both: Q = 200, nearest B at 40 m: 200 / 1600. [5, 13): 100 / 1600.
      {"far", 30, 80, 0.1, 0.125, 0, "B", 40},
      // 0.5 m from B: both windows count 1 m, and the one with more charge wins.
      {"floor", 30, 40.5, 10, 200, 0, "B", 1},
      // Beside A, which is only in the first window: 200 / 1 against 100 / 50^2.
      {"beside A", 0, 0, 10, 200, 0, "A", 1},
  };
  for (const Case& c : cases) {
    const MonitorPoint monitors[] = {{"M", c.x, c.y, c.limit}};
    const TimingCheck check = checkTiming(points, monitors, limits);
    ASSERT_EQ(check.monitors.size(), 1U);
    const MonitorPrediction& p = check.monitors[0];
    ASSERT_TRUE(p.ppv) << c.what;
    EXPECT_DOUBLE_EQ(*p.ppv, c.ppv) << c.what;
    EXPECT_EQ(p.window.start, c.windowStart) << c.what;
    EXPECT_EQ(points[p.nearestHole].holeID.str(), c.nearest) << c.what;
    EXPECT_EQ(p.distance, c.distance) << c.what;
    EXPECT_EQ(p.over, c.ppv > c.limit) << c.what;
  }

  // The site's defaults: 1140 (40 / sqrt(200))^-1.6, about 216 mm/s.
  const MonitorPoint far[] = {{"M", 30, 80, 10}};
  const TimingCheck check = checkTiming(points, far, TimingLimits{});
  EXPECT_NEAR(*check.monitors[0].ppv, 215.98, 0.01);
}

TEST(TimingCheck, AWindowWithoutChargeGivesNoVibration) {
  // A, beside the point, has no charge; B, 100 m off, fires 20 ms later with 100 kg.
  HoleList holes{hole("B", "A").at(0, 0).startHole(0),
                 hole("B", "B").at(100, 0).startHole(20).measuredMass(100)};
  const HoleStore points = timed(std::move(holes));
  TimingLimits limits;
  limits.siteK = 1;
  limits.siteB = 2;
  const MonitorPoint monitors[] = {{"M", 0, 0, 10}};
  TimingCheck check = checkTiming(points, monitors, limits);
  EXPECT_EQ(check.monitors[0].window.start, 20);
  EXPECT_DOUBLE_EQ(*check.monitors[0].ppv, 0.01);
  EXPECT_EQ(ids(points, check.uncharged), (Ids{"A"}));

  // No charge anywhere: no prediction, and nothing over the limit.
  check = checkTiming(timedAt({0, 1}), monitors, limits);
  EXPECT_FALSE(check.monitors[0].ppv);
  EXPECT_FALSE(check.monitors[0].over);
}

// The moving ends against every window counted out in full, on random blasts.
TEST(TimingCheck, MovingEndsAgreeWithCountingEachWindowInFull) {
  std::mt19937 random(7);
  for (int round = 0; round < 30; ++round) {
    std::uniform_int_distribution<int> time(-5, 60);
    std::uniform_int_distribution<int> place(-50, 50);
    std::uniform_int_distribution<int> mass(0, 4);
    HoleList holes;
    for (int i = 0; i < 120; ++i) {
      holes.push_back(hole("B", std::to_string(i))
                          .at(place(random), place(random))
                          .startHole(time(random))
                          .measuredMass(5.0 * mass(random)));
    }
    const HoleStore points = timed(std::move(holes));
    TimingLimits limits;
    limits.windowMilliseconds = 1 + round % 9;
    limits.maxHolesPerWindow = 4;
    limits.maxKgPerWindow = 30;
    const std::vector<MonitorPoint> monitors{{"P", 0, 0, 5}, {"Q", 60, -20, 5}, {"R", 3, 7, 5}};
    const TimingCheck check = checkTiming(points, monitors, limits);

    std::set<std::int64_t> starts;
    for (const BlastHole& h : points) starts.insert(*h.holeTime);
    std::size_t mostHoles = 0;
    double mostKg = -1;
    std::vector<std::int64_t> overloaded;
    std::vector<double> bestPPV(monitors.size(), -1);
    for (const std::int64_t start : starts) {
      std::size_t count = 0;
      double kg = 0;
      std::vector<double> nearest(monitors.size(), 1e300);
      for (const BlastHole& h : points) {
        if (*h.holeTime < start || *h.holeTime >= start + limits.windowMilliseconds) continue;
        ++count;
        kg += h.measuredMass;
        for (std::size_t m = 0; m < monitors.size(); ++m) {
          nearest[m] = std::min(nearest[m], std::hypot(h.startXLocation - monitors[m].x,
                                                       h.startYLocation - monitors[m].y));
        }
      }
      mostHoles = std::max(mostHoles, count);
      mostKg = std::max(mostKg, kg);
      if (count > 4 || kg > 30) overloaded.push_back(start);
      for (std::size_t m = 0; m < monitors.size() && kg > 0; ++m) {
        const double d = std::max(1.0, nearest[m]);
        bestPPV[m] = std::max(bestPPV[m], 1140 * std::pow(d / std::sqrt(kg), -1.6));
      }
    }
    EXPECT_EQ(check.windows, starts.size());
    EXPECT_EQ(check.worstByHoles->holes, mostHoles);
    EXPECT_EQ(check.worstByCharge->kg, mostKg);
    std::vector<std::int64_t> found;
    for (const CheckWindow& w : check.overloads) found.push_back(w.start);
    EXPECT_EQ(found, overloaded);
    for (std::size_t m = 0; m < monitors.size(); ++m) {
      if (bestPPV[m] < 0) {
        EXPECT_FALSE(check.monitors[m].ppv);
      } else {
        EXPECT_NEAR(check.monitors[m].ppv.value_or(-1), bestPPV[m], 1e-9 * bestPPV[m]);
      }
    }
  }
}

}  // namespace
}  // namespace pelta
