#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "analysis/surface_types.h"

namespace pelta {

// One triangle as indices into the triangulated points, clockwise in plan (X east,
// Y north).
using TriangleIndices = std::array<std::uint32_t, 3>;

// The Delaunay triangulation of plan points, with exact predicates, so co-circular
// drill grids and collinear rows are decided consistently. Points at the same position
// are represented once, by the lowest index among them; points with a coordinate that
// is not a finite number are left out. When fewer than three distinct points remain,
// or all of them lie on one straight line (a single row of holes), there are no
// triangles. Each triangle starts from its lowest index; the order of the triangles is
// the same on every run for the same points.
std::vector<TriangleIndices> delaunayTriangulation(std::span<const PlanPoint> points);

// The bare triangulation and nothing else (no indices kept, no triangles handed out):
// what every triangulation of these points costs at least. Returns the number of
// triangles. The benchmarks measure the time refresh against it.
std::size_t bareDelaunayTriangleCount(std::span<const PlanPoint> points);

}  // namespace pelta
