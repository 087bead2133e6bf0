/*
 * Tests the values and colours worked out for single triangles. getDipAngle gives the slope of a
 * triangle's plane in degrees, and slopeBandColour bands it. getBurdenRelief gives a
 * time-over-distance relief from a timed triangle, and reliefBandColour bands that.
 * calculateTriangleCentroid averages the corners. The cases pin each band bound and the handling
 * of NaN, infinity and missing times.
 */
#include "analysis/surface_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace pelta {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// A rise of 1 over 10 gives atan(0.1) = 5.7106°, 2 over 10 gives 11.3099° and 10 over 10 gives
// 45°. Collinear corners give 0.
TEST(SurfaceValues, DipOfClockwiseTriangles) {
  const struct {
    const char* what;
    SlopeTriangle triangle;
    double dip;
    Rgb band;
  } cases[] = {
      {"level", {{{0, 0, 7}, {0, 10, 7}, {10, 0, 7}}}, 0, {51, 139, 255}},
      {"1 m over 10 m", {{{0, 0, 0}, {0, 10, 1}, {10, 0, 0}}}, 5.710593137499643, {0, 102, 204}},
      {"2 m over 10 m", {{{0, 0, 0}, {0, 10, 0}, {10, 0, -2}}}, 11.309932474020215, {102, 204, 0}},
      {"steep", {{{0, 0, 0}, {0, 10, 0}, {10, 0, -10}}}, 45, {153, 0, 76}},
      {"degenerate", {{{0, 0, 0}, {5, 5, 3}, {10, 10, 6}}}, 0, {51, 139, 255}},
  };
  for (const auto& c : cases) {
    const double dip = getDipAngle(c.triangle);
    EXPECT_NEAR(dip, c.dip, 1e-9) << c.what;
    EXPECT_EQ(slopeBandColour(dip), c.band) << c.what;
    // The same plane from another starting corner.
    EXPECT_NEAR(getDipAngle({c.triangle[1], c.triangle[2], c.triangle[0]}), c.dip, 1e-9) << c.what;
  }
  // A NaN elevation gives a NaN dip, which falls into the top band.
  const double noDip = getDipAngle({{{0, 0, kNaN}, {0, 10, 0}, {10, 0, 0}}});
  EXPECT_TRUE(std::isnan(noDip));
  EXPECT_EQ(slopeBandColour(noDip), (Rgb{153, 0, 76}));
}

// Each band starts at its lower bound: 4.999 is still the first band and 5 opens the second. 20
// and above, and NaN, go to the last band.
TEST(SurfaceValues, SlopeBandsIncludeTheirLowerBound) {
  const struct {
    double dip;
    Rgb band;
  } cases[] = {
      {0, {51, 139, 255}}, {4.999, {51, 139, 255}}, {5, {0, 102, 204}},     {6.99, {0, 102, 204}},
      {7, {0, 204, 204}},  {9, {102, 204, 0}},      {11.99, {102, 204, 0}}, {12, {204, 204, 0}},
      {15, {255, 128, 0}}, {17, {255, 0, 0}},       {19.999, {255, 0, 0}},  {20, {153, 0, 76}},
      {90, {153, 0, 76}},  {kNaN, {153, 0, 76}},
  };
  for (const auto& c : cases) EXPECT_EQ(slopeBandColour(c.dip), c.band) << c.dip;
}

// Builds a relief corner with an optional firing time.
ReliefVertex at(double x, double y, std::optional<std::int64_t> time) { return {x, y, time}; }

// The earliest and latest times are each taken at the first corner, in order, that holds them. For
// example, with times 0, 0, 30 the earliest is (0, 0), so 30 over a distance of 3 gives 10;
// starting from (0, 4) instead, the distance is 5 and the relief is 30 / 5 = 6. Any missing time
// gives nullopt.
TEST(SurfaceValues, ReliefIsTheTimeSpreadOverTheDistanceOfItsFirstExtremes) {
  const struct {
    const char* what;
    ReliefTriangle triangle;
    std::optional<double> relief;
  } cases[] = {
      {"latest first met in corner order", {at(0, 0, 0), at(0, 10, 100), at(10, 0, 100)}, 10.0},
      {"earliest shared, first corner wins", {at(0, 0, 0), at(0, 4, 0), at(3, 0, 30)}, 10.0},
      {"the same from another corner", {at(0, 4, 0), at(3, 0, 30), at(0, 0, 0)}, 6.0},
      {"times before zero", {at(0, 0, -40), at(0, 8, -40), at(5, 0, 10)}, 10.0},
      {"three holes firing together: no relief", {at(0, 0, 25), at(0, 9, 25), at(9, 0, 25)}, 0.0},
      {"a hole without a time", {at(0, 0, 0), at(0, 9, std::nullopt), at(9, 0, 90)}, std::nullopt},
      {"all without a time",
       {at(0, 0, std::nullopt), at(0, 9, std::nullopt), at(9, 0, std::nullopt)},
       std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(getBurdenRelief(c.triangle), c.relief) << c.what;
  // A relief of 10 gets the band starting at 10, and 0 gets the lowest band.
  EXPECT_EQ(reliefBandColour(*getBurdenRelief(cases[0].triangle)), (Rgb{255, 255, 50}));
  // Holes firing together fall into the lowest band, never the highest.
  EXPECT_EQ(reliefBandColour(*getBurdenRelief(cases[4].triangle)), (Rgb{75, 20, 20}));
}

// Each band runs up to just below its bound: 3.99 is the lowest band and 4 the next. 40, infinity
// and NaN all land in the top band.
TEST(SurfaceValues, ReliefBandsRunUpToBelowTheirBound) {
  const struct {
    double relief;
    Rgb band;
  } cases[] = {
      {0, {75, 20, 20}},     {3.99, {75, 20, 20}}, {4, {255, 40, 40}},        {7, {255, 120, 50}},
      {10, {255, 255, 50}},  {13, {50, 255, 70}},  {16, {50, 255, 200}},      {19, {50, 230, 255}},
      {22, {50, 180, 255}},  {25, {50, 100, 255}}, {29.99, {50, 100, 255}},   {30, {50, 0, 255}},
      {39.99, {50, 0, 255}}, {40, {75, 0, 150}},   {kInfinity, {75, 0, 150}}, {kNaN, {75, 0, 150}},
  };
  for (const auto& c : cases) EXPECT_EQ(reliefBandColour(c.relief), c.band) << c.relief;
}

TEST(SurfaceValues, CentroidIsTheMeanOfTheCorners) {
  // (0 + 0 + 6) / 3 = 2 and (0 + 9 + 0) / 3 = 3. The second case shows a relief corner with no
  // time still counts.
  EXPECT_EQ(calculateTriangleCentroid(SlopeTriangle{{{0, 0, 5}, {0, 9, 1}, {6, 0, 0}}}),
            (PlanPoint{2, 3}));
  EXPECT_EQ(
      calculateTriangleCentroid(ReliefTriangle{at(3, 3, 0), at(3, 6, std::nullopt), at(9, 3, 1)}),
      (PlanPoint{5, 4}));
}

}  // namespace
}  // namespace pelta
