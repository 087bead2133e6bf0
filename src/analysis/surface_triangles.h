#pragma once

#include <span>
#include <vector>

#include "analysis/delaunay.h"
#include "analysis/surface_types.h"
#include "model/blast_hole.h"

namespace pelta {

// The Delaunay triangles of all hole collars, timed or not, that have no edge longer
// than `maxEdgeLength` in plan, as positions in the list. Coincident collars count
// once, as the first of them in list order. Depends on the collars in plan alone.
std::vector<TriangleIndices> edgeLimitedTriangles(const HoleList& points, double maxEdgeLength);

// The corners of those triangles as the slope and burden-relief maps read them: each
// hole's collar with its elevation and with its firing time.
SurfaceTriangles surfaceTrianglesOf(const HoleList& points,
                                    std::span<const TriangleIndices> triangles);

// Both of the above: the triangles of the slope and burden-relief maps.
SurfaceTriangles delaunayTriangles(const HoleList& points, double maxEdgeLength);

}  // namespace pelta
