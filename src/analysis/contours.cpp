#include "analysis/contours.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace pelta {

namespace {

constexpr std::uint32_t kNoHole = std::numeric_limits<std::uint32_t>::max();

bool hasKey(const BlastHole& hole) { return !hole.entityName.empty() && !hole.holeID.empty(); }

// For each pair of the result, the index of the first hole with its key, found through
// a table of the keys (needed only when keys repeat).
std::vector<std::uint32_t> firstHoleOfEachPair(const HoleList& points, const HoleTimes& holeTimes) {
  std::unordered_map<std::string_view, std::uint32_t> pairOfKey;
  pairOfKey.reserve(holeTimes.size());
  for (std::size_t k = 0; k < holeTimes.size(); ++k) {
    pairOfKey.emplace(holeTimes[k].combinedHoleID, static_cast<std::uint32_t>(k));
  }
  std::vector<std::uint32_t> holes(holeTimes.size(), kNoHole);
  std::string key;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const BlastHole& hole = points[i];
    if (!hasKey(hole)) continue;
    key.assign(hole.entityName.view());
    key += kKeySeparator;
    key += hole.holeID.view();
    const auto it = pairOfKey.find(key);
    if (it != pairOfKey.end() && holes[it->second] == kNoHole) {
      holes[it->second] = static_cast<std::uint32_t>(i);
    }
  }
  return holes;
}

// Whether the edge from a to b counts as crossed by `level`.
bool crosses(const ContourPoint& a, const ContourPoint& b, std::int64_t level,
             double maxEdgeLength) {
  if (!((a.time < level && level <= b.time) || (b.time < level && level <= a.time))) {
    return false;
  }
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  return std::sqrt(dx * dx + dy * dy) <= maxEdgeLength;
}

// The segment of one triangle at one level, when exactly two of its edges count as
// crossed.
std::optional<ContourSegment> segmentOf(const ContourSurface& surface, const TriangleIndices& t,
                                        std::int64_t level, double maxEdgeLength) {
  PlanPoint ends[2];
  int crossed = 0;
  for (std::size_t e = 0; e < 3; ++e) {
    const ContourPoint& a = surface.points[t[e]];
    const ContourPoint& b = surface.points[t[(e + 1) % 3]];
    if (!crosses(a, b, level, maxEdgeLength)) continue;
    if (crossed == 2) return std::nullopt;
    ends[crossed++] = interpolate(a, b, level);
  }
  if (crossed != 2) return std::nullopt;
  return ContourSegment{ends[0], ends[1]};
}

}  // namespace

std::vector<ContourPoint> contourPoints(const HoleList& points, const HoleTimes& holeTimes) {
  std::vector<ContourPoint> result;
  result.reserve(holeTimes.size());
  // The result has one pair per distinct key of the holes that have one, in order of
  // first appearance; when there are as many pairs as such holes, no key repeats and
  // the n-th such hole belongs to the n-th pair.
  std::size_t pair = 0;
  for (const BlastHole& hole : points) {
    if (!hasKey(hole)) continue;
    if (pair == holeTimes.size()) {
      ++pair;
      break;
    }
    if (const std::optional<std::int64_t> time = holeTimes[pair++].time) {
      result.push_back({hole.startXLocation, hole.startYLocation, *time});
    }
  }
  if (pair == holeTimes.size()) return result;

  result.clear();
  const std::vector<std::uint32_t> holes = firstHoleOfEachPair(points, holeTimes);
  for (std::size_t k = 0; k < holeTimes.size(); ++k) {
    const std::optional<std::int64_t> time = holeTimes[k].time;
    if (!time || holes[k] == kNoHole) continue;
    const BlastHole& hole = points[holes[k]];
    result.push_back({hole.startXLocation, hole.startYLocation, *time});
  }
  return result;
}

ContourSurface triangulateContourPoints(std::vector<ContourPoint> points) {
  std::vector<PlanPoint> plan;
  plan.reserve(points.size());
  for (const ContourPoint& p : points) plan.push_back({p.x, p.y});
  ContourSurface surface;
  surface.triangles = delaunayTriangulation(plan);
  surface.points = std::move(points);
  return surface;
}

PlanPoint interpolate(const ContourPoint& p1, const ContourPoint& p2, std::int64_t contourLevel) {
  const double t1 = static_cast<double>(p1.time);
  const double f = (static_cast<double>(contourLevel) - t1) / (static_cast<double>(p2.time) - t1);
  return {p1.x + f * (p2.x - p1.x), p1.y + f * (p2.y - p1.y)};
}

std::vector<ContourSegment> delaunayContours(const ContourSurface& surface,
                                             std::int64_t contourLevel, double maxEdgeLength) {
  std::vector<ContourSegment> segments;
  for (const TriangleIndices& t : surface.triangles) {
    if (const auto segment = segmentOf(surface, t, contourLevel, maxEdgeLength)) {
      segments.push_back(*segment);
    }
  }
  return segments;
}

std::optional<ContourLines> contourLevels(const ContourSurface& surface, std::int64_t interval,
                                          double maxEdgeLength, std::string& failure) {
  if (interval < 1) {
    failure = "the contour interval must be at least 1 ms";
    return std::nullopt;
  }
  ContourLines lines;
  if (surface.points.empty()) return lines;
  std::int64_t maxTime = surface.points.front().time;
  for (const ContourPoint& p : surface.points) maxTime = std::max(maxTime, p.time);
  if (maxTime < 0) return lines;
  const std::int64_t lastLevel = maxTime / interval;
  if (static_cast<std::uint64_t>(lastLevel) >= kMaxContourLevels) {
    failure = "too many contour levels (times up to " + std::to_string(maxTime) +
              " ms at an interval of " + std::to_string(interval) + " ms)";
    return std::nullopt;
  }
  lines.resize(static_cast<std::size_t>(lastLevel) + 1);

  // Each triangle is visited once and gives segments only to the levels between its
  // earliest time (excluded) and its latest (included); within a level the segments
  // keep the triangle order.
  std::size_t total = 0;
  for (const TriangleIndices& t : surface.triangles) {
    const std::int64_t ta = surface.points[t[0]].time;
    const std::int64_t tb = surface.points[t[1]].time;
    const std::int64_t tc = surface.points[t[2]].time;
    const std::int64_t earliest = std::min({ta, tb, tc});
    const std::int64_t latest = std::max({ta, tb, tc});
    if (latest < 0 || earliest == latest) continue;
    const std::int64_t first = earliest < 0 ? 0 : earliest / interval + 1;
    const std::int64_t last = latest / interval;
    for (std::int64_t k = first; k <= last; ++k) {
      const auto segment = segmentOf(surface, t, k * interval, maxEdgeLength);
      if (!segment) continue;
      if (++total > kMaxContourSegments) {
        failure =
            "too many contour segments (more than " + std::to_string(kMaxContourSegments) + ")";
        return std::nullopt;
      }
      lines[static_cast<std::size_t>(k)].push_back(*segment);
    }
  }
  return lines;
}

std::vector<DirectionArrow> firstMovementArrows(const ContourSurface& surface,
                                                double firstMovementSize) {
  std::vector<DirectionArrow> arrows;
  firstMovementArrows(surface, firstMovementSize, arrows);
  return arrows;
}

void firstMovementArrows(const ContourSurface& surface, double firstMovementSize,
                         std::vector<DirectionArrow>& arrows) {
  // Arrows already there are overwritten in place: their colour text is usually the
  // same and need not be made again.
  std::size_t count = 0;
  for (const TriangleIndices& t : surface.triangles) {
    const ContourPoint& p1 = surface.points[t[0]];
    const ContourPoint& p2 = surface.points[t[1]];
    const ContourPoint& p3 = surface.points[t[2]];
    const double e1x = p2.x - p1.x, e1y = p2.y - p1.y;
    const double e2x = p3.x - p1.x, e2y = p3.y - p1.y;
    const double area = std::abs(e1x * e2y - e1y * e2x) / 2;
    if (!(area > 0.2)) continue;
    const double t1 = static_cast<double>(p1.time);
    const double e1t = static_cast<double>(p2.time) - t1;
    const double e2t = static_cast<double>(p3.time) - t1;
    // The plan part of e1 x e2: with clockwise corners it points up the time surface.
    const double sx = e1y * e2t - e1t * e2y;
    const double sy = e1t * e2x - e1x * e2t;
    const double length = std::sqrt(sx * sx + sy * sy);
    // Three holes firing together give no direction.
    if (!(length > 0) || !std::isfinite(length)) continue;
    if (count == arrows.size()) {
      if (count == 0) arrows.reserve(surface.triangles.size());
      arrows.emplace_back();
    }
    DirectionArrow& arrow = arrows[count++];
    arrow.startX = (p1.x + p2.x + p3.x) / 3;
    arrow.startY = (p1.y + p2.y + p3.y) / 3;
    arrow.endX = arrow.startX - sx / length * firstMovementSize;
    arrow.endY = arrow.startY - sy / length * firstMovementSize;
    if (arrow.colour != kFirstMovementColour) arrow.colour = kFirstMovementColour;
    arrow.size = firstMovementSize;
  }
  arrows.resize(count);
}

}  // namespace pelta
