#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/blast_hole.h"
#include "model/hole_store.h"

namespace pelta {

// Plan distance between the collars of two holes.
double calculateDistance(const BlastHole& point1, const BlastHole& point2);

// The holes of the corridor from `startPoint` to `endPoint` (positions in `points`):
// [start, the holes in list order whose collar lies within `connectAmount` of the line
// between the two collars, end]. The corridor is a rectangle: a hole behind the start
// or beyond the end never joins, however near the line. Collars at one place (the same
// hole twice included) take nobody else in.
std::vector<std::size_t> getPointsInLine(std::span<const BlastHole> points, std::size_t startPoint,
                                         std::size_t endPoint, double connectAmount);

// What a tie writes into its target hole.
struct Tie {
  std::string fromHoleID;  // the source's combinedHoleID; the target's own for a start hole
  std::int64_t timingDelayMilliseconds = 0;
  std::string colourHexDecimal;
};

struct TieToWrite {
  std::size_t target;  // position in the hole list
  Tie tie;
};

// Stores a tie in its target: the one tie a hole has is replaced.
void writeTie(BlastHole& target, const Tie& tie);

// Writes the ties as one change of the hole list; where several go to one hole, the
// last is the one it keeps.
void writeTies(HoleStore& points, const std::vector<TieToWrite>& ties);

// The chain of a line: the holes of `pointsInLine` (whose first is the source) ordered
// by distance from the source, nearest first, equal distances keeping their order, and
// each tied from the one before it with the same delay and colour. The source keeps its
// own tie. A source listed twice ties to itself: it becomes a start hole.
std::vector<TieToWrite> connectPointsInLine(std::span<const BlastHole> points,
                                            std::vector<std::size_t> pointsInLine,
                                            std::int64_t delay, std::string_view colour);

// The tie delay the "Delay:" field gives: the whole number its text begins with (an
// optional sign, then digits; "25.9" gives 25). None when the text does not begin with
// one: such a field ties nothing.
std::optional<std::int64_t> tieDelay(std::string_view delayText);

// A tie colour as it is stored: "#" and six upper-case hexadecimal digits, from such a
// text in either case. None for any other text.
std::optional<std::string> tieColour(std::string_view colour);

}  // namespace pelta
