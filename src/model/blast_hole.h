#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/compact_string.h"
#include "model/large_block_allocator.h"

namespace pelta {

inline constexpr std::string_view kKeySeparator = ":::";
inline constexpr std::string_view kDefaultTimeStamp = "09/05/1975 00:00:00";

// One blast hole: a straight line from its collar to its toe, its one incoming tie
// and its field measurements. Coordinates are plan-grid metres (X east, Y north,
// Z up), angles degrees, diameter millimetres, times milliseconds.
struct BlastHole {
  CompactString entityName;
  CompactString entityType = "hole";
  CompactString holeID;
  double startXLocation = 0;
  double startYLocation = 0;
  double startZLocation = 0;
  double endXLocation = 0;
  double endYLocation = 0;
  double endZLocation = 0;
  double holeDiameter = 0;  // 0: no diameter given; NaN when a file held no number
  CompactString holeType = "Undefined";
  CompactString fromHoleID;  // combinedHoleID of the tie's source; the hole's own for a start hole
  std::int64_t timingDelayMilliseconds = 0;
  CompactString colourHexDecimal = "red";
  double holeLengthCalculated = 0;
  double holeAngle = 0;    // from vertical: 0 down, 90 horizontal, 180 up
  double holeBearing = 0;  // clockwise from grid north, [0, 360)
  double measuredLength = 0;
  CompactString measuredLengthTimeStamp{kDefaultTimeStamp};
  double measuredMass = 0;
  CompactString measuredMassTimeStamp{kDefaultTimeStamp};
  CompactString measuredComment = "None";
  CompactString measuredCommentTimeStamp{kDefaultTimeStamp};
  std::optional<std::int64_t> holeTime;  // written only by calculateTimes

  bool operator==(const BlastHole&) const = default;
};

// Whether two records hold the same values, a number that is not a number matching
// another that is not: what a change of the list compares to tell whether it changes
// anything.
bool sameRecord(const BlastHole& a, const BlastHole& b);

// The hole list, in order of arrival: the drawing order, the export order and the
// tie-break of every lookup.
using HoleList = std::vector<BlastHole, LargeBlockAllocator<BlastHole>>;

struct HoleGeometry {
  double holeLengthCalculated = 0;
  double holeAngle = 0;
  double holeBearing = 0;
};

struct Point3 {
  double x = 0;
  double y = 0;
  double z = 0;
  bool operator==(const Point3&) const = default;
};

// entityName + ":::" + holeID: names a hole across blasts.
std::string combinedHoleID(std::string_view entityName, std::string_view holeID);
std::string combinedHoleID(const BlastHole& hole);

struct SplitHoleKey {
  std::string_view entityName;
  std::string_view holeID;
};
// The blast name is the text before the first ":::", the hole ID the text between
// the first and a second ":::" (or to the end).
SplitHoleKey splitCombinedHoleID(std::string_view key);

// Index of the first hole in list order with this blast name and hole ID.
std::optional<std::size_t> findHoleIndex(const HoleList& points, std::string_view entityName,
                                         std::string_view holeID);

// Length, angle from vertical and bearing from collar and toe.
HoleGeometry calculateHoleGeometry(const Point3& collar, const Point3& toe);
void deriveHoleGeometry(BlastHole& hole);

// Toe placed from collar, length, angle and bearing.
Point3 toeFromCollar(const Point3& collar, double length, double angle, double bearing);

enum class HoleProperty { Length = 1, Angle = 2, Bearing = 3, Diameter = 7 };

// The toe that setting one property of `hole` to `newValue` places, from its collar and
// its stored length, angle and bearing (one of them replaced); none for the diameter,
// which leaves the toe alone. The edit itself is calculateEndXYZ (hole_store.h).
std::optional<Point3> toeForProperty(const BlastHole& hole, double newValue, HoleProperty modeLAB);
// Stores the property, and the toe computed for it, into `target`.
void storeHoleProperty(BlastHole& target, double newValue, HoleProperty modeLAB,
                       const std::optional<Point3>& toe);

}  // namespace pelta
