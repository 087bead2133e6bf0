/*
 * Tests the contour and arrow analysis over a time surface. contourPoints turns timed holes into
 * (x, y, time) points, and triangulateContourPoints joins them into triangles. contourLevels cuts
 * the surface at every multiple of the interval, while delaunayContours cuts it at one level; both
 * interpolate along triangle edges and skip edges longer than the limit. firstMovementArrows puts
 * one arrow on each usable triangle, pointing down the time slope, and it has no edge limit. The
 * expected numbers below are traced by hand through linear interpolation on edges.
 */
#include "analysis/contours.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "support/hole_builder.h"

namespace pelta {
namespace {

using testing::hole;

// Edge limit passed to every contour call. An edge of exactly 15 is still crossed; one of 15.01 is
// not.
constexpr double kMaxEdge = 15;

// On failure, records a test failure that carries the reason and returns no levels, so later
// comparisons fail instead of dereferencing an empty optional.
ContourLines levelsOf(const ContourSurface& surface, std::int64_t interval) {
  std::string failure;
  std::optional<ContourLines> lines = contourLevels(surface, interval, kMaxEdge, failure);
  EXPECT_TRUE(lines) << failure;
  return lines.value_or(ContourLines{});
}

// Builds one contour segment from its two end points, in the order given.
ContourSegment segment(double x1, double y1, double x2, double y2) { return {{x1, y1}, {x2, y2}}; }

// Built once and shared by several tests. Corner times are 0, 100 and 0, so only the east corner
// (10, 0) fires late.
const ContourSurface& threeHoles() {
  static const ContourSurface surface =
      triangulateContourPoints({{0, 0, 0}, {10, 0, 100}, {0, 10, 0}});
  return surface;
}

TEST(Contours, ThreeHolesGiveOneSegmentPerLevelCrossingTheTriangle) {
  const ContourLines lines = levelsOf(threeHoles(), 25);
  // Levels are k * 25 for k = 0..4, since 100 / 25 + 1 = 5. At level 25, the edge from (0, 10, 0)
  // to (10, 0, 100) is crossed a quarter of the way, at (2.5, 7.5), and the base from (0, 0) is
  // crossed at (2.5, 0).
  const ContourLines expected = {
      {},                           // 0: no time lies below 0
      {segment(2.5, 7.5, 2.5, 0)},  // 25
      {segment(5, 5, 5, 0)},        // 50
      {segment(7.5, 2.5, 7.5, 0)},  // 75
      {segment(10, 0, 10, 0)},      // 100: of zero length, at the latest hole
  };
  EXPECT_EQ(lines, expected);
}

TEST(Contours, ThreeHolesGiveOneArrowTowardsTheEarlierHoles) {
  // The arrow starts at the centroid (10/3, 10/3). Times rise only eastward, so an arrow of length
  // 2 points due west. The last check shows the length follows the size argument.
  const std::vector<DirectionArrow> arrows = firstMovementArrows(threeHoles(), 2);
  ASSERT_EQ(arrows.size(), 1U);
  EXPECT_DOUBLE_EQ(arrows[0].startX, 10.0 / 3);
  EXPECT_DOUBLE_EQ(arrows[0].startY, 10.0 / 3);
  EXPECT_DOUBLE_EQ(arrows[0].endX, 10.0 / 3 - 2);
  EXPECT_DOUBLE_EQ(arrows[0].endY, 10.0 / 3);
  EXPECT_EQ(arrows[0].colour, "goldenrod");
  EXPECT_EQ(arrows[0].size, 2);
  EXPECT_EQ(firstMovementArrows(threeHoles(), 4.2)[0].endX, arrows[0].startX - 4.2);
}

TEST(Contours, InterpolateFollowsTheEdgeFromItsFirstEnd) {
  // The crossing point is the same whichever end of the edge comes first. In the third case, level
  // 0 lies halfway between -50 and 50, which gives the midpoint (6, 2).
  EXPECT_EQ(interpolate({0, 10, 0}, {10, 0, 100}, 25), (PlanPoint{2.5, 7.5}));
  EXPECT_EQ(interpolate({10, 0, 100}, {0, 10, 0}, 25), (PlanPoint{2.5, 7.5}));
  EXPECT_EQ(interpolate({4, 4, -50}, {8, 0, 50}, 0), (PlanPoint{6, 2}));
}

TEST(Contours, AnEdgeLongerThanTheLimitCountsAsNotCrossed) {
  // Level 50 crosses the long edge from (0, 0) and the short one from (7.5, 4).
  for (const auto& [east, segments] : {std::pair{15.0, 1U}, std::pair{15.01, 0U}}) {
    // The base from (0, 0) to (east, 0) is crossed at east / 2. At 15.01 that base is over the
    // limit, so the contour drops out while the arrow stays.
    const ContourSurface surface =
        triangulateContourPoints({{0, 0, 0}, {east, 0, 100}, {7.5, 4, 100}});
    ASSERT_EQ(surface.triangles.size(), 1U);
    EXPECT_EQ(delaunayContours(surface, 50, kMaxEdge).size(), segments) << east;
    EXPECT_EQ(firstMovementArrows(surface, 2).size(), 1U) << "arrows have no edge limit";
  }
}

TEST(Contours, TwoHolesGiveNoTriangleAndNothingElse) {
  // With no triangle there are still levels 0 and 100, both empty. The level count follows the
  // latest time, not the triangles.
  const ContourSurface surface = triangulateContourPoints({{0, 0, 0}, {20, 0, 100}});
  EXPECT_TRUE(surface.triangles.empty());
  EXPECT_EQ(levelsOf(surface, 100), (ContourLines{{}, {}}));
  EXPECT_TRUE(firstMovementArrows(surface, 2).empty());
}

TEST(Contours, LevelsRunFromZeroUpToTheLatestTime) {
  // The level count is latest / interval + 1. For example, 900 / 1000 gives 1 level, 1000 / 1000
  // gives 2 and 99 / 100 gives 1. A latest time of -1, or no points at all, gives none.
  const struct {
    std::vector<ContourPoint> points;
    std::int64_t interval;
    std::size_t levels;
  } cases[] = {
      {{{0, 0, 0}, {10, 0, 900}, {0, 10, 300}}, 1000, 1},  // a level above every time
      {{{0, 0, 0}, {10, 0, 1000}, {0, 10, 300}}, 1000, 2},
      {{{0, 0, -300}, {10, 0, 99}, {0, 10, 0}}, 100, 1},
      {{{0, 0, -300}, {10, 0, -1}, {0, 10, -200}}, 100, 0},  // all before 0: no level
      {{}, 100, 0},
  };
  for (const auto& c : cases) {
    const ContourSurface surface = triangulateContourPoints(c.points);
    EXPECT_EQ(levelsOf(surface, c.interval).size(), c.levels) << c.interval;
  }
}

TEST(Contours, TimesBeforeZeroGetNoLevelBelowZero) {
  // Level 0 lies halfway along both edges that run to the east corner, at (5, 5) and (5, 0). Level
  // 100 shrinks to the point (10, 0), and no level -100 exists.
  const ContourSurface surface =
      triangulateContourPoints({{0, 0, -100}, {10, 0, 100}, {0, 10, -100}});
  const ContourLines lines = levelsOf(surface, 100);
  ASSERT_EQ(lines.size(), 2U);
  EXPECT_EQ(lines[0], (std::vector{segment(5, 5, 5, 0)}));
  EXPECT_EQ(lines[1], (std::vector{segment(10, 0, 10, 0)}));
}

// All levels at once give exactly what each level gives on its own.
TEST(Contours, AllLevelsAtOnceMatchEachLevelOnItsOwn) {
  // Fixed seeds keep the random layout the same on every run.
  std::mt19937 random(11);
  std::uniform_real_distribution<double> place(0, 120);
  std::uniform_int_distribution<std::int64_t> time(-250, 2600);
  std::vector<ContourPoint> points;
  for (int i = 0; i < 600; ++i) points.push_back({place(random), place(random), time(random)});
  // Holes firing together and a regular grid, where vertices sit exactly on levels.
  for (int r = 0; r < 10; ++r) {
    // Grid times are (r + c) * 50, so vertices fall exactly on levels for intervals 5, 100 and
    // 1000.
    for (int c = 0; c < 10; ++c) points.push_back({200.0 + c * 4, r * 4.0, (r + c) * 50});
  }
  // Starts from 0, matching the rule that no levels exist below zero.
  std::int64_t latest = 0;
  for (const ContourPoint& p : points) latest = std::max(latest, p.time);
  const ContourSurface surface = triangulateContourPoints(points);
  for (const std::int64_t interval : {5, 100, 275, 1000}) {
    const ContourLines lines = levelsOf(surface, interval);
    // The result holds one entry per level from 0 up to the latest time.
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(latest / interval + 1));
    std::size_t total = 0;
    for (std::size_t k = 0; k < lines.size(); ++k) {
      // The combined pass must give, level by level, the same segments in the same order as a
      // separate delaunayContours call.
      EXPECT_EQ(lines[k],
                delaunayContours(surface, static_cast<std::int64_t>(k) * interval, kMaxEdge))
          << "level " << k * interval;
      total += lines[k].size();
    }
    // Guards against both sides agreeing only because every level is empty.
    EXPECT_GT(total, 0U);
  }
}

TEST(Contours, ArrowsPointDownTheTimeSurface) {
  // Times rising at (a, b) ms per metre; the arrow points along -(a, b).
  const struct { double a, b; } slopes[] = {{10, 0}, {0, 10}, {-5, -5}, {30, -20}, {1, 7}};
  const std::vector<PlanPoint> shapes[] = {
      {{0, 0}, {8, 1}, {2, 9}}, {{5, 5}, {1, -3}, {-4, 6}}, {{0, 0}, {12, 0}, {6, 1}}};
  for (const auto& s : slopes) {
    for (const auto& shape : shapes) {
      std::vector<ContourPoint> points;
      for (const PlanPoint& p : shape) {
        points.push_back({p.x, p.y, std::llround(1000 + s.a * p.x + s.b * p.y)});
      }
      const std::vector<DirectionArrow> arrows =
          firstMovementArrows(triangulateContourPoints(points), 1.5);
      ASSERT_EQ(arrows.size(), 1U);
      const double dx = arrows[0].endX - arrows[0].startX;
      const double dy = arrows[0].endY - arrows[0].startY;
      EXPECT_NEAR(std::hypot(dx, dy), 1.5, 1e-12);
      const double norm = std::hypot(s.a, s.b);
      EXPECT_NEAR(dx / 1.5, -s.a / norm, 1e-12) << s.a << "," << s.b;
      EXPECT_NEAR(dy / 1.5, -s.b / norm, 1e-12) << s.a << "," << s.b;
    }
  }
}

TEST(Contours, ArrowsNeedAnAreaAboveTheLimitAndADirection) {
  const struct {
    std::vector<ContourPoint> points;
    std::size_t arrows;
  } cases[] = {
      {{{0, 0, 0}, {1, 0, 10}, {0, 0.4, 20}}, 0},   // 0.2 m2 exactly
      {{{0, 0, 0}, {1, 0, 10}, {0, 0.42, 20}}, 1},  // 0.21 m2
      {{{0, 0, 50}, {10, 0, 50}, {0, 10, 50}}, 0},  // three holes firing together
  };
  for (const auto& c : cases) {
    EXPECT_EQ(firstMovementArrows(triangulateContourPoints(c.points), 2).size(), c.arrows);
  }
}

TEST(Contours, TooManyLevelsOrABadIntervalFail) {
  std::string failure;
  // At interval 5, a latest time of 5e9 needs 1e9 + 1 levels and fails. 4,999,990 / 5 + 1 =
  // 999,999 levels succeeds.
  const ContourSurface longBlast =
      triangulateContourPoints({{0, 0, 0}, {10, 0, 5'000'000'000}, {0, 10, 0}});
  EXPECT_FALSE(contourLevels(longBlast, 5, kMaxEdge, failure));
  EXPECT_NE(failure.find("too many contour levels"), std::string::npos) << failure;

  failure.clear();
  EXPECT_FALSE(contourLevels(threeHoles(), 0, kMaxEdge, failure));
  EXPECT_NE(failure.find("interval"), std::string::npos) << failure;

  // One triangle crossing a million levels but each level only once.
  failure.clear();
  const ContourSurface wide = triangulateContourPoints({{0, 0, 0}, {10, 0, 4'999'990}, {0, 10, 0}});
  const std::optional<ContourLines> lines = contourLevels(wide, 5, kMaxEdge, failure);
  ASSERT_TRUE(lines) << failure;
  EXPECT_EQ(lines->size(), 999'999U);
}

TEST(ContourPointsTest, TakeTheCollarOfTheFirstHoleOfEachTimedKey) {
  // Keys join blast name and hole ID with ":::". A:::1 starts at 0, A:::2 is tied from it with 10
  // so it gets 10, and A:::4 is tied from A:::2 so it gets 20. Hole 9 has no blast name, and A:::3
  // hangs off a key that is absent, so neither yields a point.
  HoleList distinct;
  distinct.push_back(hole("A", "1").at(0, 0).startHole(0));
  distinct.push_back(hole("A", "2").at(5, 0).tiedFrom("A:::1", 10));
  distinct.push_back(hole("", "9").at(50, 50).startHole(0));          // no key, no pair
  distinct.push_back(hole("A", "3").at(0, 5).tiedFrom("A:::7", 10));  // never reached
  distinct.push_back(hole("A", "4").at(0, 9).tiedFrom("A:::2", 10));
  HoleList repeated = distinct;
  // A second hole under an existing key gives no extra point. Only the first hole of each key
  // counts, even when the copy comes earlier in the list.
  repeated.insert(repeated.begin() + 2, hole("A", "1").at(100, 100).startHole(0));
  repeated.push_back(hole("A", "2").at(200, 0).tiedFrom("A:::1", 10));
  // Two holes whose blast name and hole ID join to one key.
  repeated.push_back(hole("B:::C", "D").at(7, 7).tiedFrom("B:::C:::D", 0));
  repeated.push_back(hole("B", "C:::D").at(8, 8).tiedFrom("B:::C:::D", 0));

  const std::vector<ContourPoint> expected = {{0, 0, 0}, {5, 0, 10}, {0, 9, 20}};
  std::optional<HoleTimes> times = calculateTimes(distinct, nullptr);
  ASSERT_TRUE(times);
  EXPECT_EQ(contourPoints(distinct, *times), expected);

  times = calculateTimes(repeated, nullptr);
  ASSERT_TRUE(times);
  std::vector<ContourPoint> withRepeats = expected;
  // Of the two holes whose names join to B:::C:::D, only the first, at (7, 7), adds a point.
  withRepeats.push_back({7, 7, 0});
  EXPECT_EQ(contourPoints(repeated, *times), withRepeats);
}

}  // namespace
}  // namespace pelta
