/*
 * Tests the slider panel used to edit holes. The cases fix each label, the starting range of each
 * slider and how loading a picked hole centres the three position sliders within ±20 of its
 * values. A value is snapped onto a slider's grid counted from its minimum and is held to the
 * range. Position sliders move whole holes, carrying the toe with the collar, and for a selection
 * they move every hole by the change in the mean. Length, angle and bearing sliders rebuild the
 * toe from the collar.
 */
#include "design/hole_sliders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/hole_builder.h"

namespace pelta {
namespace {

using enum HoleSlider;
using testing::hole;

void expectToe(const BlastHole& h, double x, double y, double z) {
  EXPECT_NEAR(h.endXLocation, x, 1e-9);
  EXPECT_NEAR(h.endYLocation, y, 1e-9);
  EXPECT_NEAR(h.endZLocation, z, 1e-9);
}

// The expected texts fix the spacing around each colon, which differs by kind. They also fix the
// decimals: two for positions, none for diameter and angle, one for length and bearing.
TEST(HoleSliderText, EachLabelWithItsWordsDecimalsAndUnit) {
  const struct {
    HoleSlider slider;
    HoleSliderText kind;
    double value;
    const char* text;
  } cases[] = {
      {easting, HoleSliderText::Single, 102.456, "Hole Easting (X) : 102.46mE"},
      {easting, HoleSliderText::Multiple, 15, "Hole Easting av(X) : 15.00mE"},
      {easting, HoleSliderText::Moving, 102.5, "Hole Easting (X): 102.50mE"},
      {northing, HoleSliderText::Single, 200, "Hole Northing (Y): 200.00mN"},
      {northing, HoleSliderText::Multiple, 200.125, "Hole Northing av(Y): 200.13mN"},
      {northing, HoleSliderText::Moving, -3, "Hole Northing (Y): -3.00mN"},
      {elevation, HoleSliderText::Single, 50, "Hole Elevation (Z) : 50.00m"},
      {elevation, HoleSliderText::Multiple, 50, "Hole Elevation av(Z) : 50.00m"},
      {elevation, HoleSliderText::Moving, 49.9, "Hole Elevation (Z): 49.90m"},
      {diameter, HoleSliderText::Single, 2.5, "Hole Diameter: 3mm"},
      {diameter, HoleSliderText::Multiple, 115, "Hole Diameter: 115mm"},
      {diameter, HoleSliderText::Moving, 500, "Hole Diameter : 500mm"},
      {length, HoleSliderText::Single, 12, "Hole Length: 12.0m"},
      {length, HoleSliderText::Multiple, 9.95, "Hole Length: 9.9m"},  // 9.95 is stored below
      {length, HoleSliderText::Moving, 10.25, "Hole Length : 10.3m"},
      {angle, HoleSliderText::Single, 30, "Hole Angle: 30\u00B0"},
      {angle, HoleSliderText::Moving, 29.5, "Hole Angle : 30\u00B0"},
      {bearing, HoleSliderText::Multiple, 180.25, "Hole Bearing: 180.3\u00B0"},
      {bearing, HoleSliderText::Moving, 180, "Hole Bearing : 180.0\u00B0"},
  };
  for (const auto& c : cases) EXPECT_EQ(holeSliderText(c.slider, c.kind, c.value), c.text);
}

TEST(HoleSliderPanel, StartsAsThePanelAndAPickCentresOnlyThePositionSliders) {
  const HoleSliderPanel start = initialHoleSliders();
  // Each slider state reads {minimum, maximum, step, value}. Indexes 0 to 6 are easting, northing,
  // elevation, diameter, length, angle and bearing.
  EXPECT_EQ(start[0], (HoleSliderState{-20, 20, 0.1, 0}));
  EXPECT_EQ(start[3], (HoleSliderState{0, 500, 1, 200}));
  EXPECT_EQ(start[4], (HoleSliderState{0, 100, 0.1, 10}));
  EXPECT_EQ(start[5], (HoleSliderState{0, 60, 1, 0}));
  EXPECT_EQ(start[6], (HoleSliderState{0, 360, 0.5, 0}));

  // The toe lies 1 m east of the collar and 10 m below it, so the hole's bearing is 90.
  const BlastHole picked = hole("A", "1").at(100, 200, 50).toe(101, 200, 40).diameter(800);
  const HoleSliderPanel loaded = loadHoleSliders(start, holeValues(picked));
  EXPECT_EQ(loaded[0], (HoleSliderState{80, 120, 0.1, 100}));
  EXPECT_EQ(loaded[1], (HoleSliderState{180, 220, 0.1, 200}));
  EXPECT_EQ(loaded[2], (HoleSliderState{30, 70, 0.1, 50}));
  // The diameter slider keeps its range; the hole's 800 shows it at its end.
  EXPECT_EQ(loaded[3], (HoleSliderState{0, 500, 1, 800}));
  // The stored value 800 stays outside the slider's range, and only snapping clamps it to 500.
  EXPECT_EQ(snapToSlider(loaded[3], loaded[3].value), 500);
  EXPECT_EQ(loaded[4].value, picked.holeLengthCalculated);
  EXPECT_EQ(loaded[6].value, 90);
}

TEST(HoleSliderPanel, ValuesSnapToTheGridFromTheRangeMinimum) {
  EXPECT_EQ(snapToSliderGrid(80, 120, 0.1, 102.5), 102.5);
  // The value lies 22.13 above the minimum, which is 221.3 steps of 0.1. This rounds to 221 steps
  // and gives 80.37 + 22.1 = 102.47.
  EXPECT_EQ(snapToSliderGrid(80.37, 120.37, 0.1, 102.5), 102.47);
  EXPECT_EQ(snapToSliderGrid(80, 120, 0.1, 130), 120);
  EXPECT_EQ(snapToSliderGrid(0, 500, 1, 800), 500);
  // 180.3 is 360.6 half-steps from 0, which rounds to 361 and gives 180.5.
  EXPECT_EQ(snapToSliderGrid(0, 360, 0.5, 180.3), 180.5);
  // Grid-coordinates of a mine grid keep their decimals.
  EXPECT_EQ(snapToSliderGrid(6999980.37, 7000020.37, 0.1, 7000002.9), 7000002.87);
}

TEST(HoleSliderPanel, AveragesEachValueOverTheSelection) {
  HoleStore points;
  points.append(hole("A", "1").at(10, 0, 5).vertical(10).diameter(100));
  points.append(hole("A", "2").at(20, 4, 7).vertical(20).diameter(200));
  points.append(hole("A", "3").at(99, 99, 99));
  const std::vector<std::size_t> positions{1, 0};
  const std::optional<HoleValues> means = averageHoleValues(points, positions);
  ASSERT_TRUE(means);
  // The order of the positions does not matter, and hole 3 is left out. The means are x (10 + 20)
  // / 2 = 15, y 2, z 6, diameter 150 and length 15, with angle 0 and bearing 90 for vertical
  // holes.
  EXPECT_EQ(*means, (HoleValues{15, 2, 6, 150, 15, 0, 90}));
  EXPECT_EQ(averageHoleValues(points, {}), std::nullopt);
}

TEST(HoleSliders, TheEastingSliderMovesOneHoleWhole) {
  HoleStore points;
  points.append(hole("A", "1").at(100, 200, 50).toe(101, 200, 40));
  const HoleGeometry before{points[0].holeLengthCalculated, points[0].holeAngle,
                            points[0].holeBearing};
  moveHoleCollar(points, 0, easting, 102.5);
  EXPECT_EQ(points[0].startXLocation, 102.5);
  // The collar moved 2.5 east, so the toe moves from 101 to 103.5 and the length, angle and
  // bearing stay the same.
  expectToe(points[0], 103.5, 200, 40);
  EXPECT_EQ(points[0].holeLengthCalculated, before.holeLengthCalculated);
  EXPECT_EQ(points[0].holeAngle, before.holeAngle);
  EXPECT_EQ(points[0].holeBearing, before.holeBearing);

  moveHoleCollar(points, 0, elevation, 45);
  EXPECT_EQ(points[0].startZLocation, 45);
  // Lowering the collar by 5 lowers the toe from 40 to 35.
  expectToe(points[0], 103.5, 200, 35);
}

TEST(HoleSliders, TheEastingSliderMovesAMultipleSelectionByItsMean) {
  HoleStore points;
  points.append(hole("A", "1").at(10, 0, 0).toe(12, 0, -10));
  points.append(hole("A", "2").at(50, 0, 0));
  points.append(hole("A", "3").at(20, 3, 0).toe(20, 3, -10));
  const std::vector<std::size_t> selected{2, 0};
  // The selected holes have a mean x of (10 + 20) / 2 = 15. A target of 16 shifts each of them by
  // +1.
  shiftSelectedCollars(points, selected, easting, 16);
  EXPECT_EQ(points[0].startXLocation, 11);
  EXPECT_EQ(points[0].endXLocation, 13);
  EXPECT_EQ(points[2].startXLocation, 21);
  EXPECT_EQ(points[2].endXLocation, 21);
  EXPECT_EQ(points[1].startXLocation, 50);  // not selected

  shiftSelectedCollars(points, selected, northing, 0);  // mean 1.5 down to 0
  EXPECT_EQ(points[0].startYLocation, -1.5);
  EXPECT_EQ(points[2].endYLocation, 1.5);
}

TEST(HoleSliders, TheAngleSliderTiltsAHoleAlongItsBearing) {
  HoleStore points;
  points.append(hole("A", "1").at(0, 0, 100).vertical(10));
  // Drilled south: the bearing is set before the angle, as a vertical hole reads 90.
  setSelectedProperty(points, std::vector<std::size_t>{0}, bearing, 180);
  setSelectedProperty(points, std::vector<std::size_t>{0}, angle, 30);
  // A 10 m hole at 30° towards the south runs 5 m south and drops 5√3 m.
  expectToe(points[0], 0, -5, 100 - 5 * std::sqrt(3.0));
  EXPECT_EQ(points[0].holeAngle, 30);
  EXPECT_EQ(points[0].holeBearing, 180);
  EXPECT_EQ(points[0].startZLocation, 100);
}

TEST(HoleSliders, TheLengthSliderGivesEveryHoleTheLengthAlongItsOwnAngle) {
  HoleStore points;
  points.append(hole("A", "1").at(0, 0, 0).vertical(10));
  points.append(hole("A", "2").at(5, 0, 0).toe(5, 3, -4));   // 5 m, towards north
  points.append(hole("A", "3").at(9, 0, 0).toe(12, 0, -4));  // 5 m, towards east
  setSelectedProperty(points, std::vector<std::size_t>{0, 1, 2}, length, 20);
  expectToe(points[0], 0, 0, -20);
  // Hole 2 points along (0, 3, −4) / 5. At 20 m this gives (0, 12, −16), added to its collar (5,
  // 0, 0).
  expectToe(points[1], 5, 12, -16);
  expectToe(points[2], 21, 0, -16);
  for (const BlastHole& h : points) EXPECT_EQ(h.holeLengthCalculated, 20);

  setSelectedProperty(points, std::vector<std::size_t>{2}, diameter, 311);
  EXPECT_EQ(points[2].holeDiameter, 311);
  // Changing the diameter leaves the toe where the length edit put it.
  expectToe(points[2], 21, 0, -16);
}

TEST(HoleSliders, AnEditLandsOnTheFirstHoleWithTheSameKey) {
  HoleStore points;
  points.append(hole("A", "1").at(0, 0, 0).vertical(10));
  points.append(hole("A", "1").at(30, 0, 0).vertical(5));  // a later copy
  // The hole at position 1 shares the key A:::1 with position 0. The edit is applied to position
  // 0, measured from that hole's collar, and the copy is left unchanged.
  setSelectedProperty(points, std::vector<std::size_t>{1}, length, 8);
  EXPECT_EQ(points[0].holeLengthCalculated, 8);
  expectToe(points[0], 0, 0, -8);  // from the first hole's collar
  EXPECT_EQ(points[1].holeLengthCalculated, 5);
}

}  // namespace
}  // namespace pelta
