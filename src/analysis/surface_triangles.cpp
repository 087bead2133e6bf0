#include "analysis/surface_triangles.h"

#include "analysis/delaunay.h"

namespace pelta {

SurfaceTriangles delaunayTriangles(const HoleList& points, double maxEdgeLength) {
  std::vector<PlanPoint> collars;
  collars.reserve(points.size());
  for (const BlastHole& hole : points)
    collars.push_back({hole.startXLocation, hole.startYLocation});

  const double limit = maxEdgeLength * maxEdgeLength;
  const auto shortEnough = [&collars, limit](std::uint32_t a, std::uint32_t b) {
    const double dx = collars[b].x - collars[a].x;
    const double dy = collars[b].y - collars[a].y;
    return dx * dx + dy * dy <= limit;
  };

  SurfaceTriangles result;
  for (const TriangleIndices& t : delaunayTriangulation(collars)) {
    if (!shortEnough(t[0], t[1]) || !shortEnough(t[1], t[2]) || !shortEnough(t[2], t[0])) continue;
    std::array<SlopeVertex, 3>& slope = result.resultTriangles.emplace_back();
    std::array<ReliefVertex, 3>& relief = result.reliefTriangles.emplace_back();
    for (std::size_t corner = 0; corner < 3; ++corner) {
      const BlastHole& hole = points[t[corner]];
      slope[corner] = {hole.startXLocation, hole.startYLocation, hole.startZLocation};
      relief[corner] = {hole.startXLocation, hole.startYLocation, hole.holeTime};
    }
  }
  return result;
}

}  // namespace pelta
