/*
 * Turns the hole collars into Delaunay triangles with an edge limit and pairs each triangle's
 * corners with elevation and firing time. edgeLimitedTriangles pushes one collar per hole in list
 * order, so the indices it returns are positions in that same list. surfaceTrianglesOf looks those
 * positions up again, so its triangles must come from the same list, unchanged. delaunayTriangles
 * runs one into the other.
 */
#include "analysis/surface_triangles.h"

namespace pelta {

std::vector<TriangleIndices> edgeLimitedTriangles(const HoleList& points, double maxEdgeLength) {
  std::vector<PlanPoint> collars;
  collars.reserve(points.size());
  for (const BlastHole& hole : points)
    collars.push_back({hole.startXLocation, hole.startYLocation});

  // Squared lengths are compared, so no square root is taken per edge: a 10 m limit gives 100, and
  // an edge of dx 6 and dy 8 gives exactly 100 and is kept.
  const double limit = maxEdgeLength * maxEdgeLength;
  const auto shortEnough = [&collars, limit](std::uint32_t a, std::uint32_t b) {
    const double dx = collars[b].x - collars[a].x;
    const double dy = collars[b].y - collars[a].y;
    return dx * dx + dy * dy <= limit;
  };

  std::vector<TriangleIndices> triangles = delaunayTriangulation(collars);
  std::erase_if(triangles, [&shortEnough](const TriangleIndices& t) {
    return !shortEnough(t[0], t[1]) || !shortEnough(t[1], t[2]) || !shortEnough(t[2], t[0]);
  });
  return triangles;
}

SurfaceTriangles surfaceTrianglesOf(const HoleList& points,
                                    std::span<const TriangleIndices> triangles) {
  SurfaceTriangles result;
  result.resultTriangles.resize(triangles.size());
  result.reliefTriangles.resize(triangles.size());
  for (std::size_t i = 0; i < triangles.size(); ++i) {
    for (std::size_t corner = 0; corner < 3; ++corner) {
      const BlastHole& hole = points[triangles[i][corner]];
      result.resultTriangles[i][corner] = {hole.startXLocation, hole.startYLocation,
                                           hole.startZLocation};
      // A hole without a time keeps none here, which leaves that triangle without a relief value.
      result.reliefTriangles[i][corner] = {hole.startXLocation, hole.startYLocation, hole.holeTime};
    }
  }
  return result;
}

SurfaceTriangles delaunayTriangles(const HoleList& points, double maxEdgeLength) {
  return surfaceTrianglesOf(points, edgeLimitedTriangles(points, maxEdgeLength));
}

}  // namespace pelta
