#include "analysis/triangle_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace pelta {
namespace {

using Triangle = std::array<SlopeVertex, 3>;

bool boxMeets(const Triangle& t, double minX, double minY, double maxX, double maxY) {
  const auto [left, right] = std::minmax({t[0].x, t[1].x, t[2].x});
  const auto [bottom, top] = std::minmax({t[0].y, t[1].y, t[2].y});
  return right >= minX && left <= maxX && top >= minY && bottom <= maxY;
}

// Small triangles over a pit, a few long slivers across it, one with a corner that is
// not a number, and one far away.
std::vector<Triangle> scatteredTriangles() {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> where(-500, 500);
  std::uniform_real_distribution<double> size(0.5, 15);
  std::vector<Triangle> triangles;
  for (int i = 0; i < 5000; ++i) {
    const double x = where(random), y = where(random), s = size(random);
    triangles.push_back({SlopeVertex{x, y, 0}, SlopeVertex{x, y + s, 0}, SlopeVertex{x + s, y, 0}});
  }
  for (int i = 0; i < 5; ++i) {
    const double y = where(random);
    triangles.push_back(
        {SlopeVertex{-490, y, 0}, SlopeVertex{-490, y + 1, 0}, SlopeVertex{490, y - 3, 0}});
  }
  const double nan = std::numeric_limits<double>::quiet_NaN();
  triangles.push_back({SlopeVertex{nan, 0, 0}, SlopeVertex{1, 1, 0}, SlopeVertex{2, 0, 0}});
  triangles.push_back(
      {SlopeVertex{1e6, 1e6, 0}, SlopeVertex{1e6, 1e6 + 3, 0}, SlopeVertex{1e6 + 3, 1e6, 0}});
  return triangles;
}

TEST(TriangleGrid, FindsEveryTriangleWhoseBoxMeetsTheRectangleInOrder) {
  const std::vector<Triangle> triangles = scatteredTriangles();
  const TriangleGrid grid(triangles);
  std::mt19937 random(11);
  std::uniform_real_distribution<double> where(-700, 700);
  std::uniform_real_distribution<double> size(0, 120);
  std::vector<std::uint32_t> found;
  for (int query = 0; query < 300; ++query) {
    const double minX = where(random), minY = where(random);
    const double maxX = minX + size(random), maxY = minY + size(random);
    grid.near(minX, minY, maxX, maxY, found);
    ASSERT_TRUE(std::is_sorted(found.begin(), found.end()));
    ASSERT_EQ(std::adjacent_find(found.begin(), found.end()), found.end()) << "each once";
    std::size_t meeting = 0;
    for (std::uint32_t i = 0; i < triangles.size(); ++i) {
      if (!boxMeets(triangles[i], minX, minY, maxX, maxY)) continue;
      ++meeting;
      ASSERT_TRUE(std::binary_search(found.begin(), found.end(), i))
          << "triangle " << i << " in " << minX << "," << minY << " to " << maxX << "," << maxY;
    }
    // A small view reads few triangles beyond those it shows.
    EXPECT_LE(found.size(), meeting + 400) << query;
  }
  // Far from everything: only what every query gets.
  grid.near(5000, 5000, 5100, 5100, found);
  EXPECT_LE(found.size(), 10U);
  // A view of the whole pit, or one with a bound that is not a number, reads them all.
  grid.near(-1e7, -1e7, 1e7, 1e7, found);
  EXPECT_EQ(found.size(), triangles.size());
  grid.near(std::nan(""), 0, 1, 1, found);
  EXPECT_EQ(found.size(), triangles.size());
}

TEST(TriangleGrid, NoTrianglesOrOnlyDegenerateOnes) {
  std::vector<std::uint32_t> found{1, 2};
  TriangleGrid().near(0, 0, 1, 1, found);
  EXPECT_TRUE(found.empty());
  const std::vector<Triangle> points(3, Triangle{});  // all corners at the origin
  TriangleGrid(points).near(-1, -1, 1, 1, found);
  EXPECT_EQ(found, (std::vector<std::uint32_t>{0, 1, 2}));
  TriangleGrid(points).near(5, 5, 6, 6, found);
  EXPECT_TRUE(found.empty());
}

}  // namespace
}  // namespace pelta
