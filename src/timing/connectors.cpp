/*
 * Builds timing ties along a line of holes and reads the delay and colour typed for them.
 * getPointsInLine picks the holes in a corridor between two chosen holes. connectPointsInLine
 * orders those holes by distance from the first and ties each one from the hole before it.
 * writeTies then applies all the ties to the store as one change.
 */
#include "timing/connectors.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "model/number_text.h"

namespace pelta {

double calculateDistance(const BlastHole& point1, const BlastHole& point2) {
  return std::hypot(point2.startXLocation - point1.startXLocation,
                    point2.startYLocation - point1.startYLocation);
}

// startPoint and endPoint must be valid positions in `points`; when they are equal, the result is
// that position twice.
std::vector<std::size_t> getPointsInLine(std::span<const BlastHole> points, std::size_t startPoint,
                                         std::size_t endPoint, double connectAmount) {
  const BlastHole& start = points[startPoint];
  const BlastHole& end = points[endPoint];
  std::vector<std::size_t> line{startPoint};
  const double dx = end.startXLocation - start.startXLocation;
  const double dy = end.startYLocation - start.startYLocation;
  const double length = std::hypot(dx, dy);
  // Without a direction there is no corridor to search.
  if (length > 0) {
    const double ux = dx / length;
    const double uy = dy / length;
    for (std::size_t i = 0; i < points.size(); ++i) {
      if (i == startPoint || i == endPoint) continue;
      const double vx = points[i].startXLocation - start.startXLocation;
      const double vy = points[i].startYLocation - start.startYLocation;
      // along is the distance along the line, and the cross product below is the distance off it.
      // Example: start (0,0), end (10,0), collar (5,1.5), connectAmount 2 gives along 5 and offset
      // 1.5, so the hole joins; a collar at (-1,0) has along -1 and is left out.
      const double along = vx * ux + vy * uy;
      // Written as a negation, so a NaN projection is rejected too.
      if (!(along >= 0 && along <= length)) continue;
      if (std::fabs(vx * uy - vy * ux) <= connectAmount) line.push_back(i);
    }
  }
  line.push_back(endPoint);
  return line;
}

void writeTie(BlastHole& target, const Tie& tie) {
  target.fromHoleID = tie.fromHoleID;
  target.timingDelayMilliseconds = tie.timingDelayMilliseconds;
  target.colourHexDecimal = tie.colourHexDecimal;
}

std::vector<TieToWrite> connectPointsInLine(std::span<const BlastHole> points,
                                            std::vector<std::size_t> pointsInLine,
                                            std::int64_t delay, std::string_view colour) {
  std::vector<TieToWrite> ties;
  if (pointsInLine.empty()) return ties;
  const BlastHole& source = points[pointsInLine.front()];
  // Each distance once, not once per comparison.
  std::vector<std::pair<double, std::size_t>> byDistance;
  byDistance.reserve(pointsInLine.size());
  for (const std::size_t i : pointsInLine) {
    byDistance.emplace_back(calculateDistance(source, points[i]), i);
  }
  // The source is listed first at distance 0, so the stable sort keeps it first. Example: holes 8
  // and 3 from the source give source, 3, 8; the hole at 3 is tied from the source and the hole at
  // 8 from the hole at 3.
  std::stable_sort(byDistance.begin(), byDistance.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  ties.reserve(byDistance.size() - 1);
  std::string previous = combinedHoleID(points[byDistance.front().second]);
  for (std::size_t k = 1; k < byDistance.size(); ++k) {
    const std::size_t target = byDistance[k].second;
    // Index 0 is never a target, so the source's own tie is left alone.
    ties.push_back({target, {previous, delay, std::string(colour)}});
    previous = combinedHoleID(points[target]);
  }
  return ties;
}

void writeTies(HoleStore& points, const std::vector<TieToWrite>& ties) {
  if (ties.empty()) return;
  std::vector<std::pair<std::size_t, const Tie*>> byPosition;
  byPosition.reserve(ties.size());
  for (const TieToWrite& t : ties) byPosition.emplace_back(t.target, &t.tie);
  // The last tie written to a hole is the one it keeps.
  std::stable_sort(byPosition.begin(), byPosition.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::size_t> positions;
  HoleList holes;
  positions.reserve(byPosition.size());
  holes.reserve(byPosition.size());
  for (const auto& [position, tie] : byPosition) {
    // Positions are ascending, so a repeat comes right after its first entry and rewrites the copy
    // already taken.
    if (!positions.empty() && positions.back() == position) {
      writeTie(holes.back(), *tie);
      continue;
    }
    positions.push_back(position);
    // The replacement starts as a copy of the stored hole, so only the tie fields change.
    holes.push_back(points[position]);
    writeTie(holes.back(), *tie);
  }
  points.apply(HoleChange::replace(std::move(positions), std::move(holes)));
}

std::optional<std::int64_t> tieDelay(std::string_view delayText) {
  return readLeadingInteger(delayText);
}

std::optional<std::string> tieColour(std::string_view colour) {
  // "#a1b2c3" gives "#A1B2C3"; "a1b2c3" and "#a1b2c" give none.
  if (colour.size() != 7 || colour[0] != '#') return std::nullopt;
  std::string stored = "#";
  for (const char c : colour.substr(1)) {
    // The cast to unsigned char keeps bytes above 127 valid arguments for isxdigit and toupper.
    if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    stored.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  }
  return stored;
}

}  // namespace pelta
