#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelta {

struct PlanPoint {
  double x = 0;
  double y = 0;
  bool operator==(const PlanPoint&) const = default;
};

// One straight piece of a time contour.
struct ContourSegment {
  PlanPoint start;
  PlanPoint end;
  bool operator==(const ContourSegment&) const = default;
};

// The segments of every contour level, in rising level order, one list per level.
using ContourLines = std::vector<std::vector<ContourSegment>>;

// A first-movement arrow in world metres.
struct DirectionArrow {
  double startX = 0;
  double startY = 0;
  double endX = 0;
  double endY = 0;
  std::string colour;
  double size = 0;
  bool operator==(const DirectionArrow&) const = default;
};

// A triangle corner carrying the collar elevation (slope map).
struct SlopeVertex {
  double x = 0;
  double y = 0;
  double z = 0;
  bool operator==(const SlopeVertex&) const = default;
};

// A triangle corner carrying the hole's firing time, or none (burden-relief map).
struct ReliefVertex {
  double x = 0;
  double y = 0;
  std::optional<std::int64_t> time;
  bool operator==(const ReliefVertex&) const = default;
};

// The edge-limited triangles of the hole collars: the same triangles in the same
// order in both lists, each with its corners in clockwise order.
struct SurfaceTriangles {
  std::vector<std::array<SlopeVertex, 3>> resultTriangles;
  std::vector<std::array<ReliefVertex, 3>> reliefTriangles;
};

}  // namespace pelta
