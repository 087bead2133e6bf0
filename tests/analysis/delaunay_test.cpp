/*
 * Checks delaunayTriangulation and bareDelaunayTriangleCount against an independent exact checker.
 * Positions are turned into integer cells of a sixteenth of a metre around a fixed origin, so
 * orientation and circumcircle tests run in 128-bit integers with no rounding. expectValidDelaunay
 * checks how repeated positions are represented, the winding and start corner, edge reuse,
 * coverage of the convex hull by area, and empty circumcircles. The inputs include random collars,
 * grids whose cells have four points on one circle, duplicates, and degenerate sets such as
 * straight rows, NaN and infinity.
 */
#include "analysis/delaunay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <utility>

namespace pelta {
namespace {

// The checks below work on whole sixteenths of a metre, where orientation and the
// circumcircle test can be decided exactly with 128-bit integers, without CGAL.
constexpr double kUnitsPerMetre = 16;
// Subtracted before scaling so cell values stay small. The tests that run the full check build
// their points as offsets from here through at().
constexpr double kOriginX = 476000;
constexpr double kOriginY = 6952000;

// Lets products of cell differences in orientation and inCircle be computed exactly.
__extension__ typedef __int128 Int;
// The defaulted comparison orders cells by x, then y. The map, the hull sort and the circumcircle
// scan all rely on that order.
struct Cell {
  std::int64_t x;
  std::int64_t y;
  auto operator<=>(const Cell&) const = default;
};

// Each coordinate must land on a whole sixteenth; the expectations flag any that does not before
// the cast truncates it.
Cell cellOf(const PlanPoint& p) {
  const double x = (p.x - kOriginX) * kUnitsPerMetre;
  const double y = (p.y - kOriginY) * kUnitsPerMetre;
  EXPECT_EQ(x, std::round(x));
  EXPECT_EQ(y, std::round(y));
  return {static_cast<std::int64_t>(x), static_cast<std::int64_t>(y)};
}

// Twice the signed area of a, b, c: positive when counter-clockwise, negative when clockwise, zero
// when collinear.
Int orientation(Cell a, Cell b, Cell c) {
  return Int(b.x - a.x) * (c.y - a.y) - Int(b.y - a.y) * (c.x - a.x);
}

// Positive when d lies strictly inside the circle through a, b, c taken
// counter-clockwise; negative inside for a clockwise a, b, c.
Int inCircle(Cell a, Cell b, Cell c, Cell d) {
  // Shifts every corner so that d sits at the origin, then evaluates the lifted 3x3 determinant.
  const Int adx = a.x - d.x, ady = a.y - d.y;
  const Int bdx = b.x - d.x, bdy = b.y - d.y;
  const Int cdx = c.x - d.x, cdy = c.y - d.y;
  const Int ad = adx * adx + ady * ady;
  const Int bd = bdx * bdx + bdy * bdy;
  const Int cd = cdx * cdx + cdy * cdy;
  return adx * (bdy * cd - bd * cdy) - ady * (bdx * cd - bd * cdx) + ad * (bdx * cdy - bdy * cdx);
}

// Twice the area of the convex hull (monotone chain).
Int hullDoubleArea(std::vector<Cell> cells) {
  // The first pass builds the lower chain over the sorted cells; after the reverse, the second
  // pass builds the upper chain. The test <= 0 drops collinear points, so only corners remain.
  std::sort(cells.begin(), cells.end());
  std::vector<Cell> hull;
  for (int pass = 0; pass < 2; ++pass) {
    const std::size_t base = hull.size();
    for (const Cell& c : cells) {
      while (hull.size() >= base + 2 && orientation(hull[hull.size() - 2], hull.back(), c) <= 0) {
        hull.pop_back();
      }
      hull.push_back(c);
    }
    // The last point of each chain is the first point of the other chain, so it is removed to
    // avoid counting it twice.
    hull.pop_back();
    std::reverse(cells.begin(), cells.end());
  }
  // Shoelace sum over the counter-clockwise hull, which gives twice the area as a positive number.
  Int area = 0;
  for (std::size_t i = 0; i < hull.size(); ++i) {
    const Cell& a = hull[i];
    const Cell& b = hull[(i + 1) % hull.size()];
    area += Int(a.x) * b.y - Int(b.x) * a.y;
  }
  return area;
}

// A valid Delaunay triangulation of the distinct positions, each represented by its
// lowest index: every triangle clockwise and starting from its lowest index, no edge
// used twice in one direction, together covering exactly the convex hull, and no
// position strictly inside any triangle's circumcircle.
void expectValidDelaunay(const std::vector<PlanPoint>& points,
                         const std::vector<TriangleIndices>& triangles) {
  // emplace keeps the first index seen for each cell, and indices rise, so each position maps to
  // its lowest index.
  std::map<Cell, std::uint32_t> lowest;
  for (std::uint32_t i = 0; i < points.size(); ++i) lowest.emplace(cellOf(points[i]), i);
  std::vector<Cell> distinct;
  for (const auto& [cell, index] : lowest) distinct.push_back(cell);

  std::set<std::pair<std::uint32_t, std::uint32_t>> directedEdges;
  std::set<std::uint32_t> used;
  Int area = 0;
  for (const TriangleIndices& t : triangles) {
    for (std::size_t k = 0; k < 3; ++k) {
      ASSERT_LT(t[k], points.size());
      ASSERT_EQ(lowest.at(cellOf(points[t[k]])), t[k])
          << "a repeated position not represented once";
      // A directed edge that appears twice means two triangles lie on the same side of it and
      // overlap.
      EXPECT_TRUE(directedEdges.emplace(t[k], t[(k + 1) % 3]).second) << "edge used twice";
      used.insert(t[k]);
    }
    EXPECT_LT(t[0], t[1]);
    EXPECT_LT(t[0], t[2]);
    const Int turn = orientation(cellOf(points[t[0]]), cellOf(points[t[1]]), cellOf(points[t[2]]));
    ASSERT_LT(turn, 0) << "not clockwise";
    // Clockwise turns are negative, so subtracting them adds up twice the triangle areas. Together
    // with no overlaps, an equal hull area means the hull is covered exactly.
    area -= turn;
  }
  EXPECT_TRUE(area == hullDoubleArea(distinct)) << "the triangles do not cover the hull";
  EXPECT_EQ(used.size(), distinct.size()) << "a position is left out";

  // Empty circumcircles. Candidates are found through a double-precision circle with
  // a margin; the exact test decides.
  std::sort(distinct.begin(), distinct.end());
  for (const TriangleIndices& t : triangles) {
    const Cell a = cellOf(points[t[0]]), b = cellOf(points[t[1]]), c = cellOf(points[t[2]]);
    // Finds the circumcentre in long double relative to a. The radius gets a margin of 2 cells for
    // rounding, and only cells whose x lies within centre ± radius are scanned, starting from
    // lower_bound on the sorted list.
    const long double bx = b.x - a.x, by = b.y - a.y, cx = c.x - a.x, cy = c.y - a.y;
    const long double d = 2 * (bx * cy - by * cx);
    const long double ux = (cy * (bx * bx + by * by) - by * (cx * cx + cy * cy)) / d;
    const long double uy = (bx * (cx * cx + cy * cy) - cx * (bx * bx + by * by)) / d;
    const long double radius = std::sqrt(ux * ux + uy * uy) + 2;
    const long double centreX = a.x + ux;
    const auto from = std::lower_bound(distinct.begin(), distinct.end(),
                                       Cell{static_cast<std::int64_t>(std::floor(centreX - radius)),
                                            std::numeric_limits<std::int64_t>::min()});
    for (auto it = from; it != distinct.end() && it->x <= centreX + radius; ++it) {
      // For a clockwise triangle a negative value means strictly inside. Zero, a point on the
      // circle as in the square grid, is allowed.
      ASSERT_GE(inCircle(a, b, c, *it), 0) << "a point lies inside a circumcircle";
    }
  }
}

// Turns east and north offsets in metres into a position relative to the shared origin.
PlanPoint at(double east, double north) { return {kOriginX + east, kOriginY + north}; }

TEST(DelaunayTriangulation, RandomCollarsGridsAndDuplicatesGiveAValidDelaunayTriangulation) {
  std::mt19937 random(7);
  // Draws whole sixteenths from 0 to 400 m, so every random point lands exactly on a cell.
  std::uniform_int_distribution<int> unit(0, 400 * 16);
  std::vector<PlanPoint> points;
  for (int i = 0; i < 3000; ++i) points.push_back(at(unit(random) / 16.0, unit(random) / 16.0));
  // A square grid (every cell's corners on one circle) and a staggered pattern.
  for (int r = 0; r < 20; ++r) {
    for (int c = 0; c < 20; ++c) points.push_back(at(450 + c * 4.0, r * 4.0));
  }
  for (int r = 0; r < 20; ++r) {
    for (int c = 0; c < 25; ++c) points.push_back(at(c * 3.25 + (r % 2) * 1.625, 450 + r * 3.0));
  }
  // Collars given twice or three times, in random places of the list.
  const std::size_t before = points.size();
  for (int i = 0; i < 300; ++i) {
    // Copies of earlier points. Whichever index is lowest must represent the position.
    points.push_back(points[std::uniform_int_distribution<std::size_t>(0, before - 1)(random)]);
  }
  // Shuffles only the second half, which mixes copies in among later originals.
  std::shuffle(points.begin() + static_cast<std::ptrdiff_t>(before / 2), points.end(), random);

  const std::vector<TriangleIndices> triangles = delaunayTriangulation(points);
  EXPECT_GT(triangles.size(), 7000U);
  expectValidDelaunay(points, triangles);
  // A second run must give identical triangles in identical order, and the bare count must match
  // the full result.
  EXPECT_EQ(delaunayTriangulation(points), triangles) << "not the same on every run";
  EXPECT_EQ(bareDelaunayTriangleCount(points), triangles.size());
}

TEST(DelaunayTriangulation, RegularGridsAloneAreTriangulatedWithoutFailure) {
  for (const double spacing : {1.0, 3.0, 4.5}) {
    std::vector<PlanPoint> points;
    for (int r = 0; r < 60; ++r) {
      for (int c = 0; c < 60; ++c) points.push_back(at(c * spacing, r * spacing));
    }
    const std::vector<TriangleIndices> triangles = delaunayTriangulation(points);
    // 59 * 59 grid squares, two triangles each.
    EXPECT_EQ(triangles.size(), 2U * 59 * 59);
    expectValidDelaunay(points, triangles);
  }
}

TEST(DelaunayTriangulation, ThreePointsGiveOneClockwiseTriangleFromTheLowestIndex) {
  // (0,0), (10,0), (0,10) run counter-clockwise, so the clockwise triangle from index 0 is 0, 2,
  // 1. The second list is already clockwise, so it stays 0, 1, 2.
  EXPECT_EQ(delaunayTriangulation(std::vector<PlanPoint>{{0, 0}, {10, 0}, {0, 10}}),
            (std::vector<TriangleIndices>{{0, 2, 1}}));
  EXPECT_EQ(delaunayTriangulation(std::vector<PlanPoint>{{0, 10}, {10, 0}, {0, 0}}),
            (std::vector<TriangleIndices>{{0, 1, 2}}));
}

TEST(DelaunayTriangulation, RepeatedPositionsAreRepresentedByTheirFirstIndex) {
  // Indices 3 and 5 repeat the positions of 1 and 2, so only 0, 1, 2 and 4 may appear.
  const std::vector<PlanPoint> points{{5, 5}, {0, 0}, {10, 0}, {0, 0}, {0, 10}, {10, 0}};
  const std::vector<TriangleIndices> triangles = delaunayTriangulation(points);
  ASSERT_FALSE(triangles.empty());
  for (const TriangleIndices& t : triangles) {
    for (const std::uint32_t i : t) EXPECT_TRUE(i == 0 || i == 1 || i == 2 || i == 4) << i;
  }
}

TEST(DelaunayTriangulation, NothingToTriangulateGivesNoTriangles) {
  // Every case leaves fewer than three distinct, finite, non-collinear positions, so none gives
  // any triangle.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    const char* what;
    std::vector<PlanPoint> points;
  } cases[] = {
      {"no points", {}},
      {"two points", {{0, 0}, {3, 4}}},
      {"three points, two at one place", {{0, 0}, {3, 4}, {0, 0}}},
      {"one straight row", {{0, 0}, {3.25, 1.5}, {6.5, 3}, {9.75, 4.5}, {13, 6}, {16.25, 7.5}}},
      {"one place many times", {{1, 1}, {1, 1}, {1, 1}, {1, 1}}},
      {"a third point that is not a number", {{0, 0}, {10, 0}, {nan, 10}}},
      {"a third point at infinity", {{0, 0}, {10, 0}, {5, inf}}},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(delaunayTriangulation(c.points).empty()) << c.what;
    EXPECT_EQ(bareDelaunayTriangleCount(c.points), 0U) << c.what;
  }
}

TEST(DelaunayTriangulation, PointsThatAreNotNumbersAreLeftOut) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The NaN point is dropped but the others keep their indices. (0,0), (10,0), (0,10) clockwise
  // from index 1 is 1, 3, 2.
  EXPECT_EQ(delaunayTriangulation(std::vector<PlanPoint>{{nan, 0}, {0, 0}, {10, 0}, {0, 10}}),
            (std::vector<TriangleIndices>{{1, 3, 2}}));
}

}  // namespace
}  // namespace pelta
