/*
 * Tests for the hole geometry helpers. calculateHoleGeometry derives length, angle and bearing
 * from a collar and a toe, and toeFromCollar goes the other way. calculateEndXYZ sets one property
 * on a hole held in a HoleStore, moves that hole's toe to match and returns the new toe. The tests
 * also cover combinedHoleID and splitCombinedHoleID, which join and split a blast name and a hole
 * ID around ":::", and findHoleIndex, which finds a hole by those two names. The cases fix the
 * conventions: angle 0 points straight down, 90 is horizontal and 180 points straight up. Bearing
 * is measured clockwise from north, so north is 0, east is 90 and west is 270.
 */
#include "model/blast_hole.h"

#include <gtest/gtest.h>

#include <cmath>

#include "model/hole_store.h"

namespace pelta {
namespace {

// Worked case: a collar at (0,0,0) and a toe at (3,4,0) give a length of sqrt(9+16) = 5. The angle
// is 90 because the hole is flat, and the bearing is atan(3/4) ≈ 36.87 degrees east of north. A
// hole that is vertical or has zero length reports bearing 90, since it has no horizontal
// direction.
TEST(HoleGeometry, DerivesLengthAngleAndBearing) {
  const struct {
    Point3 collar, toe;
    double length, angle, bearing;
  } cases[] = {
      {{100, 200, 50}, {100, 200, 40}, 10, 0, 90},     // straight down
      {{0, 0, 0}, {3, 4, 0}, 5, 90, 36.869897645844},  // horizontal
      {{0, 0, 0}, {0, -1, -1}, 1.4142135623731, 45, 180},
      {{5, 5, 5}, {5, 5, 5}, 0, 90, 90},  // zero length is not a division error
      {{0, 0, 0}, {0, 1, 0}, 1, 90, 0},   // north
      {{0, 0, 0}, {1, 0, 0}, 1, 90, 90},  // east
      {{0, 0, 0}, {-1, 0, 0}, 1, 90, 270},
      {{0, 0, 0}, {0, 0, 1}, 1, 180, 90},      // straight up
      {{0, 0, 6}, {-0.0, 0, -10}, 16, 0, 90},  // a negative zero is zero
      {{0, 0, 6}, {-0.0, -0.0, 6}, 0, 90, 90},
  };
  for (const auto& c : cases) {
    const HoleGeometry g = calculateHoleGeometry(c.collar, c.toe);
    EXPECT_NEAR(g.holeLengthCalculated, c.length, 1e-9);
    EXPECT_NEAR(g.holeAngle, c.angle, 1e-9);
    EXPECT_NEAR(g.holeBearing, c.bearing, 1e-9);
    // Whatever the input, including negative zeros, the bearing must stay in [0, 360).
    EXPECT_GE(g.holeBearing, 0);
    EXPECT_LT(g.holeBearing, 360);
  }
}

// Builds one hole B1:::7 with its collar at (0,0,collarZ) and the given stored angle, bearing and
// length. The toe is left at its default, so each test shows that calculateEndXYZ places it.
HoleList oneHole(double angle, double bearing, double length, double collarZ = 0) {
  BlastHole h;
  h.startZLocation = collarZ;
  h.entityName = "B1";
  h.holeID = "7";
  h.holeAngle = angle;
  h.holeBearing = bearing;
  h.holeLengthCalculated = length;
  return {h};
}

TEST(CalculateEndXYZ, LengthMovesTheToeAlongTheHole) {
  HoleStore points(oneHole(0, 90, 5, 100));
  // With angle 0 and bearing 90, a new length of 10 from a collar at z 100 puts the toe at z 90.
  // The new length and toe are written into the stored hole.
  const auto toe = calculateEndXYZ(points, points[0], 10, HoleProperty::Length);
  ASSERT_TRUE(toe);
  EXPECT_NEAR(toe->x, 0, 1e-15);
  EXPECT_NEAR(toe->y, 0, 1e-15);
  EXPECT_DOUBLE_EQ(toe->z, 90);
  EXPECT_EQ(points[0].holeLengthCalculated, 10);
  EXPECT_EQ(points[0].endZLocation, 90);
}

TEST(CalculateEndXYZ, BearingTurnsTheToe) {
  HoleStore points(oneHole(90, 90, 10));
  // Angle 90 is horizontal, so turning the bearing to 270 (west) puts a 10 m toe at x = -10 on the
  // collar's level.
  const auto toe = calculateEndXYZ(points, points[0], 270, HoleProperty::Bearing);
  ASSERT_TRUE(toe);
  EXPECT_NEAR(toe->x, -10, 1e-12);
  EXPECT_NEAR(toe->y, 0, 1e-12);
  EXPECT_NEAR(toe->z, 0, 1e-12);
  EXPECT_EQ(points[0].holeBearing, 270);
  EXPECT_EQ(points[0].holeLengthCalculated, 10);  // untouched
}

TEST(CalculateEndXYZ, AngleKeepsTheStoredBearing) {
  // A vertical hole read from a file has bearing 90: tilting it leans it east.
  HoleStore points(oneHole(0, 90, 10));
  // Tilting to 30 degrees along the stored bearing of 90: x = 10·sin 30° = 5 and z = -10·cos 30°.
  const auto toe = calculateEndXYZ(points, points[0], 30, HoleProperty::Angle);
  ASSERT_TRUE(toe);
  EXPECT_NEAR(toe->x, 5, 1e-12);
  EXPECT_NEAR(toe->y, 0, 1e-12);
  EXPECT_NEAR(toe->z, -10 * std::cos(30 * 3.14159265358979323846 / 180), 1e-12);
  EXPECT_EQ(points[0].holeAngle, 30);
}

TEST(CalculateEndXYZ, DiameterLeavesTheToe) {
  HoleList hole = oneHole(0, 90, 10);
  hole[0].endZLocation = -10;
  HoleStore points(hole);
  // A diameter has no effect on the toe: the call returns an empty optional, stores the diameter
  // and leaves endZLocation at -10.
  EXPECT_FALSE(calculateEndXYZ(points, points[0], 115, HoleProperty::Diameter));
  EXPECT_EQ(points[0].holeDiameter, 115);
  EXPECT_EQ(points[0].endZLocation, -10);
}

TEST(CalculateEndXYZ, EditsTheFirstOfTwoCopiesAndStoresNothingWithoutAMatch) {
  HoleList twice = oneHole(0, 90, 10);
  twice.push_back(twice[0]);
  HoleStore points(twice);
  // Both holes have the key B1:::7, and the edit lands on points[0], the first hole with the key
  // given by points[1].
  calculateEndXYZ(points, points[1], 20, HoleProperty::Length);
  EXPECT_EQ(points[0].holeLengthCalculated, 20);
  EXPECT_EQ(points[1].holeLengthCalculated, 10);

  // A copy elsewhere: the first hole's toe moves along the first hole, from its collar.
  points.modify(1, [](BlastHole& h) {
    h.startXLocation += 50;
    h.endXLocation += 50;
  });
  // The passed hole's own coordinates are not used: the toe is computed from points[0]'s collar,
  // so its endX equals its startX and its endZ is 30 below its startZ.
  calculateEndXYZ(points, points[1], 30, HoleProperty::Length);
  EXPECT_EQ(points[0].holeLengthCalculated, 30);
  EXPECT_NEAR(points[0].endXLocation, points[0].startXLocation, 1e-9);
  EXPECT_NEAR(points[0].endZLocation, points[0].startZLocation - 30, 1e-9);
  EXPECT_EQ(points[1].holeLengthCalculated, 10);

  BlastHole stranger = points[0];
  stranger.holeID = "99";
  const HoleList before = points;
  const std::uint64_t revision = points.revision();
  // No hole is named B1:::99, so the toe is still returned, but the list and its revision stay
  // exactly as they were.
  const auto toe = calculateEndXYZ(points, stranger, 5, HoleProperty::Length);
  ASSERT_TRUE(toe);  // still computed
  EXPECT_EQ(points.points(), before);
  EXPECT_EQ(points.revision(), revision);
}

TEST(CalculateEndXYZ, IsTheInverseOfTheDerivedGeometry) {
  for (double angle : {0.0, 12.5, 45.0, 90.0, 135.0, 180.0}) {
    for (double bearing : {0.0, 33.0, 90.0, 181.0, 359.0}) {
      const Point3 collar{10, 20, 30};
      const Point3 toe = toeFromCollar(collar, 12, angle, bearing);
      const HoleGeometry g = calculateHoleGeometry(collar, toe);
      EXPECT_NEAR(g.holeLengthCalculated, 12, 1e-9);
      EXPECT_NEAR(g.holeAngle, angle, 1e-6);
      // Bearing is checked only for holes that are not vertical, because a vertical toe has no
      // horizontal direction and derives bearing 90 whatever bearing was given.
      if (angle > 0.001 && angle < 179.999) {
        EXPECT_NEAR(g.holeBearing, bearing, 1e-6);
      }
    }
  }
}

TEST(CombinedHoleID, JoinsAndSplits) {
  // A split takes the text before the first ":::" as the blast and the text up to the next ":::"
  // as the hole; anything after that is dropped. A missing hole part gives "".
  EXPECT_EQ(combinedHoleID("B12", "7"), "B12:::7");
  const struct {
    const char* key;
    const char* blast;
    const char* hole;
  } cases[] = {
      {"B1:::7", "B1", "7"}, {"B1:::7:::x", "B1", "7"}, {":::7", "", "7"},
      {"B1:::", "B1", ""},   {"B1", "B1", ""},
  };
  for (const auto& c : cases) {
    const SplitHoleKey split = splitCombinedHoleID(c.key);
    EXPECT_EQ(split.entityName, c.blast) << c.key;
    EXPECT_EQ(split.holeID, c.hole) << c.key;
  }
}

TEST(FindHoleIndex, TakesTheFirstMatchInListOrder) {
  HoleList points(4);
  points[0].entityName = "A";
  points[0].holeID = "1";
  points[1].entityName = "B";
  points[1].holeID = "1";
  points[2] = points[1];
  points[3].entityName = "B";
  points[3].holeID = "2";
  // B:::1 appears at both 1 and 2, and the lower index wins. A key that matches nothing gives
  // nullopt.
  EXPECT_EQ(findHoleIndex(points, "B", "1"), 1U);
  EXPECT_EQ(findHoleIndex(points, "B", "2"), 3U);
  EXPECT_EQ(findHoleIndex(points, "C", "1"), std::nullopt);
}

}  // namespace
}  // namespace pelta
