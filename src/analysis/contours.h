#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/delaunay.h"
#include "analysis/surface_types.h"
#include "model/blast_hole.h"
#include "timing/firing_times.h"

namespace pelta {

// A timed hole as the contours see it: its collar in plan and its firing time.
struct ContourPoint {
  double x = 0;
  double y = 0;
  std::int64_t time = 0;
  bool operator==(const ContourPoint&) const = default;
};

// The contour points of a firing time result: for each pair with a time, in the
// result's order, the collar of the first hole in list order with that key (the hole
// that carries the time). Pairs without a time take no part.
std::vector<ContourPoint> contourPoints(const HoleList& points, const HoleTimes& holeTimes);

// The contour points and their Delaunay triangles (no edge limit), made once per time
// refresh and shared by every contour level and the first-movement arrows.
struct ContourSurface {
  std::vector<ContourPoint> points;
  std::vector<TriangleIndices> triangles;  // clockwise
};
ContourSurface triangulateContourPoints(std::vector<ContourPoint> points);

// Where `contourLevel` crosses the edge from p1 to p2, by linear interpolation of the
// times along it.
PlanPoint interpolate(const ContourPoint& p1, const ContourPoint& p2, std::int64_t contourLevel);

// The segments of one contour level, in triangle order. An edge is crossed when it is
// at most `maxEdgeLength` long in plan and one end fires before the level while the
// other fires at or after it; a triangle with exactly two crossed edges gives the
// segment between their crossing points, in edge order.
std::vector<ContourSegment> delaunayContours(const ContourSurface& surface,
                                             std::int64_t contourLevel, double maxEdgeLength);

// Guards against a time range that would need more levels or segments than memory
// holds (a delay of a few days at a 5 ms interval).
inline constexpr std::size_t kMaxContourLevels = 1'000'000;
inline constexpr std::size_t kMaxContourSegments = 10'000'000;

// Every level 0, interval, 2 x interval, ... up to the latest time of the surface,
// one list per level, each as `delaunayContours` gives it; nothing when no time is 0
// or later. Costs one pass over the triangles, however many levels there are.
// Returns nothing, with the reason in `failure`, when the interval is below 1 or the
// levels or segments would exceed the limits above.
std::optional<ContourLines> contourLevels(const ContourSurface& surface, std::int64_t interval,
                                          double maxEdgeLength, std::string& failure);

inline constexpr std::string_view kFirstMovementColour = "goldenrod";

// One arrow per triangle of more than 0.2 m2 in plan whose corners do not all fire
// together: from the triangle's centroid, `firstMovementSize` metres in the direction
// in which the firing time falls fastest (towards the holes that fire earlier).
std::vector<DirectionArrow> firstMovementArrows(const ContourSurface& surface,
                                                double firstMovementSize);
// The same into `arrows`, replacing what it held but reusing its memory: a refresh of
// 250,000 holes would otherwise map half a million fresh arrows every time.
void firstMovementArrows(const ContourSurface& surface, double firstMovementSize,
                         std::vector<DirectionArrow>& arrows);

}  // namespace pelta
