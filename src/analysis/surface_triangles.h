#pragma once

#include "analysis/surface_types.h"
#include "model/blast_hole.h"

namespace pelta {

// The Delaunay triangles of all hole collars, timed or not, that have no edge longer
// than `maxEdgeLength` in plan, for the slope and burden-relief maps. Coincident
// collars count once, as the first of them in list order.
SurfaceTriangles delaunayTriangles(const HoleList& points, double maxEdgeLength);

}  // namespace pelta
