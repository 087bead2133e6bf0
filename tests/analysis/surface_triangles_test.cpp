/*
 * Tests delaunayTriangles, which builds two parallel lists from hole collars. resultTriangles
 * carry elevations, and reliefTriangles carry hole times, with matching corners in matching order.
 * Only triangles whose every edge is within the limit are kept. A collar shared by several holes
 * takes the first of them.
 */
#include "analysis/surface_triangles.h"

#include <gtest/gtest.h>

#include "support/hole_builder.h"

namespace pelta {
namespace {

// Every hole gets the same blast and ID, since only position, elevation and time matter here. A
// nullopt time still yields a corner.
BlastHole collar(double x, double y, double z, std::optional<std::int64_t> time) {
  return testing::hole("B", "1").at(x, y, z).time(time);
}

// Twice the signed plan area: negative for a clockwise triangle.
double orientation(const auto& t) {
  return (t[1].x - t[0].x) * (t[2].y - t[0].y) - (t[1].y - t[0].y) * (t[2].x - t[0].x);
}

TEST(DelaunayTriangles, KeepOnlyTrianglesWithEveryEdgeWithinTheLimit) {
  HoleList points;
  points.push_back(collar(0, 0, 100, 0));
  points.push_back(collar(10, 0, 101, 50));
  points.push_back(collar(0, 10, 102, std::nullopt));
  points.push_back(collar(10, 10, 103, 70));
  // Its edges to the square are all longer than 15, so every triangle using it is dropped, leaving
  // the two that split the square.
  points.push_back(collar(40, 5, 90, 10));  // joined only by long edges
  points.push_back(collar(0, 0, 55, 99));   // the same collar as the first hole

  const SurfaceTriangles triangles = delaunayTriangles(points, 15);
  ASSERT_EQ(triangles.resultTriangles.size(), 2U);
  ASSERT_EQ(triangles.reliefTriangles.size(), 2U);
  for (std::size_t i = 0; i < 2; ++i) {
    const auto& slope = triangles.resultTriangles[i];
    const auto& relief = triangles.reliefTriangles[i];
    EXPECT_LT(orientation(slope), 0) << "clockwise";
    for (std::size_t k = 0; k < 3; ++k) {
      EXPECT_EQ(slope[k].x, relief[k].x);
      EXPECT_EQ(slope[k].y, relief[k].y);
      EXPECT_NE(slope[k].z, 55) << "a repeated collar is the first hole there";
      // Each corner carries its own hole's elevation and time.
      const auto hole = static_cast<std::size_t>(slope[k].x / 10 + 2 * (slope[k].y / 10));
      EXPECT_EQ(slope[k].z, points[hole].startZLocation);
      EXPECT_EQ(relief[k].time, points[hole].holeTime);
    }
  }
}

TEST(DelaunayTriangles, TheEdgeLimitIncludesItsLength) {
  // The sides are about 9.01 long, so only the base decides. A base of exactly 15 is kept and one
  // of 15.01 is dropped.
  for (const auto& [east, kept] : {std::pair{15.0, 1U}, std::pair{15.01, 0U}}) {
    HoleList points;
    points.push_back(collar(0, 0, 0, 0));
    points.push_back(collar(east, 0, 0, 0));
    points.push_back(collar(7.5, 5, 0, 0));
    EXPECT_EQ(delaunayTriangles(points, 15).resultTriangles.size(), kept) << east;
  }
}

TEST(DelaunayTriangles, FewHolesOrOneRowGiveNone) {
  HoleList row;
  for (int i = 0; i < 8; ++i) row.push_back(collar(i * 3.5, 100 + i * 0.5, 0, 0));
  HoleList two;
  two.push_back(collar(0, 0, 0, 0));
  two.push_back(collar(3, 0, 0, 0));
  HoleList none;
  for (const HoleList* points : {&row, &two, &none}) {
    const SurfaceTriangles triangles = delaunayTriangles(*points, 15);
    EXPECT_TRUE(triangles.resultTriangles.empty());
    EXPECT_TRUE(triangles.reliefTriangles.empty());
  }
}

}  // namespace
}  // namespace pelta
