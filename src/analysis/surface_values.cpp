/*
 * Computes one dip and one burden relief per triangle for the slope and burden-relief maps, and
 * picks band colours for them. surfaceValues walks both triangle lists in order, so each value
 * sits at the same index as its triangle. surfaceMapsOf keeps the values, the grid and the
 * triangles together. The band functions map a single value to a fixed colour table.
 */
#include "analysis/surface_values.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace pelta {

double getDipAngle(const SlopeTriangle& triangle) {
  const SlopeVertex& a = triangle[0];
  const SlopeVertex& b = triangle[1];
  const SlopeVertex& c = triangle[2];
  const double e1x = b.x - a.x, e1y = b.y - a.y, e1z = b.z - a.z;
  const double e2x = c.x - a.x, e2y = c.y - a.y, e2z = c.z - a.z;
  // The normal is the cross product of the two edges leaving the first corner.
  const double nx = e1y * e2z - e1z * e2y;
  const double ny = e1z * e2x - e1x * e2z;
  const double nz = e1x * e2y - e1y * e2x;
  const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
  // Coincident or collinear corners give a near-zero normal, so the dip is 0 rather than a
  // division by zero.
  if (length < 0.000001) return 0;
  // Clockwise corners make the normal point down, so this is the angle to the level.
  const double cosine = std::clamp(nz / length, -1.0, 1.0);
  // The clamp keeps rounding from pushing acos past 1 and giving NaN. A level clockwise triangle
  // has cosine -1, so acos is 180 and the dip is 0. A vertical face has cosine 0, which gives 90.
  return 180 - std::acos(cosine) * 180 / std::numbers::pi;
}

std::optional<double> getBurdenRelief(const ReliefTriangle& triangle) {
  for (const ReliefVertex& v : triangle) {
    // One untimed corner leaves the whole triangle without a value.
    if (!v.time) return std::nullopt;
  }
  const std::int64_t earliest = std::min({*triangle[0].time, *triangle[1].time, *triangle[2].time});
  const std::int64_t latest = std::max({*triangle[0].time, *triangle[1].time, *triangle[2].time});
  // Equal times would otherwise divide 0 by a zero distance, since both extremes would be the
  // first corner.
  if (earliest == latest) return 0.0;
  // The first corner, in the triangle's order, that holds each extreme.
  const auto firstWith = [&triangle](std::int64_t time) -> const ReliefVertex& {
    for (const ReliefVertex& v : triangle) {
      if (*v.time == time) return v;
    }
    return triangle[0];  // not reached: the extremes are corner times
  };
  const ReliefVertex& p1 = firstWith(earliest);
  const ReliefVertex& p2 = firstWith(latest);
  const double dx = p2.x - p1.x;
  const double dy = p2.y - p1.y;
  // Milliseconds per metre from the earliest corner to the latest. For example, 100 ms at (0,0)
  // and 130 ms at (3,4) give 30 / 5 = 6.
  return (static_cast<double>(latest) - static_cast<double>(earliest)) /
         std::sqrt(dx * dx + dy * dy);
}

SurfaceValues surfaceValues(const SurfaceTriangles& triangles) {
  SurfaceValues values;
  values.dips.reserve(triangles.resultTriangles.size());
  for (const SlopeTriangle& t : triangles.resultTriangles) values.dips.push_back(getDipAngle(t));
  values.reliefs.reserve(triangles.reliefTriangles.size());
  for (const ReliefTriangle& t : triangles.reliefTriangles) {
    values.reliefs.push_back(getBurdenRelief(t));
  }
  return values;
}

SurfaceMaps surfaceMapsOf(SurfaceTriangles triangles) {
  SurfaceMaps maps;
  maps.values = surfaceValues(triangles);
  // The grid has to be built before the triangles are moved into the maps.
  maps.grid = TriangleGrid(triangles.resultTriangles);
  maps.triangles = std::move(triangles);
  return maps;
}

namespace {

template <typename Triangle>
PlanPoint centroidOf(const Triangle& t) {
  return {(t[0].x + t[1].x + t[2].x) / 3, (t[0].y + t[1].y + t[2].y) / 3};
}

}  // namespace

PlanPoint calculateTriangleCentroid(const SlopeTriangle& triangle) { return centroidOf(triangle); }
PlanPoint calculateTriangleCentroid(const ReliefTriangle& triangle) { return centroidOf(triangle); }

// Each band holds the values from the bound before it up to below its own bound;
// comparisons with a value that is not a number all fail, so it takes the last band.
Rgb slopeBandColour(double dip) {
  static constexpr struct {
    double below;
    Rgb colour;
  } kBands[] = {
      {5, {51, 139, 255}}, {7, {0, 102, 204}},  {9, {0, 204, 204}}, {12, {102, 204, 0}},
      {15, {204, 204, 0}}, {17, {255, 128, 0}}, {20, {255, 0, 0}},
  };
  // Bands are checked in rising order. A dip of 10 fails 5, 7 and 9, then falls below 12.
  for (const auto& band : kBands) {
    if (dip < band.below) return band.colour;
  }
  // This is the colour for 20 degrees and above.
  return {153, 0, 76};
}

Rgb reliefBandColour(double relief) {
  static constexpr struct {
    double below;
    Rgb colour;
  } kBands[] = {
      {4, {75, 20, 20}},    {7, {255, 40, 40}},   {10, {255, 120, 50}}, {13, {255, 255, 50}},
      {16, {50, 255, 70}},  {19, {50, 255, 200}}, {22, {50, 230, 255}}, {25, {50, 180, 255}},
      {30, {50, 100, 255}}, {40, {50, 0, 255}},
  };
  for (const auto& band : kBands) {
    if (relief < band.below) return band.colour;
  }
  // This is the colour for 40 and above.
  return {75, 0, 150};
}

}  // namespace pelta
