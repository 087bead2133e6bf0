/*
 * Helpers for blast-hole records: building and splitting the "blast:::hole" keys, finding a hole
 * by name, turning collar and toe into length, angle and bearing and back, and comparing records
 * field by field with NaN matching NaN. A property edit runs in two steps. toeForProperty computes
 * the new toe from the stored length, angle and bearing, with one of them replaced.
 * storeHoleProperty then writes that toe and the new value into a record, so the toe is known
 * before anything changes.
 */
#include "model/blast_hole.h"

#include <cmath>
#include <numbers>

namespace pelta {

namespace {
constexpr double kDegToRad = std::numbers::pi / 180.0;
constexpr double kRadToDeg = 180.0 / std::numbers::pi;
}  // namespace

std::string combinedHoleID(std::string_view entityName, std::string_view holeID) {
  std::string key;
  key.reserve(entityName.size() + kKeySeparator.size() + holeID.size());
  key += entityName;
  key += kKeySeparator;
  key += holeID;
  return key;
}

std::string combinedHoleID(const BlastHole& hole) {
  return combinedHoleID(hole.entityName, hole.holeID);
}

SplitHoleKey splitCombinedHoleID(std::string_view key) {
  const std::size_t first = key.find(kKeySeparator);
  // With no separator the whole key is the blast name and the hole ID is empty.
  if (first == std::string_view::npos) return {key, {}};
  std::string_view rest = key.substr(first + kKeySeparator.size());
  const std::size_t second = rest.find(kKeySeparator);
  // Example: "B:::7:::x" splits into "B" and "7"; the text after a second separator is dropped.
  if (second != std::string_view::npos) rest = rest.substr(0, second);
  return {key.substr(0, first), rest};
}

std::optional<std::size_t> findHoleIndex(const HoleList& points, std::string_view entityName,
                                         std::string_view holeID) {
  for (std::size_t i = 0; i < points.size(); ++i) {
    // A linear scan, so when names repeat the first match in list order wins.
    if (points[i].holeID == holeID && points[i].entityName == entityName) return i;
  }
  return std::nullopt;
}

HoleGeometry calculateHoleGeometry(const Point3& collar, const Point3& toe) {
  // Adding 0 turns a negative zero into zero: the files write both as 0, and a
  // vertical hole must keep its bearing when read back (atan2(0, -0) is 180 degrees).
  const double dx = toe.x - collar.x + 0.0;
  const double dy = toe.y - collar.y + 0.0;
  const double dz = toe.z - collar.z;
  HoleGeometry g;
  g.holeLengthCalculated = std::sqrt(dx * dx + dy * dy + dz * dz);
  // For a zero-length hole n is 0, which gives an angle of 90 degrees instead of a NaN from
  // dividing by zero.
  const double n = g.holeLengthCalculated < 1e-10 ? 0.0 : dz / g.holeLengthCalculated;
  // n is the cosine of the angle from straight up, so subtracting acos from 180 measures the angle
  // from straight down. Example: a toe 10 m directly below gives n = -1, acos 180 degrees, angle
  // 0.
  g.holeAngle = 180.0 - std::acos(n) * kRadToDeg;
  // The dividend lies in [270, 630]; fmod keeps its sign, so the result is in [0, 360).
  g.holeBearing = std::fmod(450.0 - std::atan2(dy, dx) * kRadToDeg, 360.0);
  return g;
}

bool sameRecord(const BlastHole& a, const BlastHole& b) {
  // Plain == would never match two records that both hold a NaN, such as a diameter that a file
  // gave no number for; here NaN matches NaN.
  const auto same = [](double x, double y) { return x == y || (std::isnan(x) && std::isnan(y)); };
  return a.entityName == b.entityName && a.entityType == b.entityType && a.holeID == b.holeID &&
         same(a.startXLocation, b.startXLocation) && same(a.startYLocation, b.startYLocation) &&
         same(a.startZLocation, b.startZLocation) && same(a.endXLocation, b.endXLocation) &&
         same(a.endYLocation, b.endYLocation) && same(a.endZLocation, b.endZLocation) &&
         same(a.holeDiameter, b.holeDiameter) && a.holeType == b.holeType &&
         a.fromHoleID == b.fromHoleID && a.timingDelayMilliseconds == b.timingDelayMilliseconds &&
         a.colourHexDecimal == b.colourHexDecimal &&
         same(a.holeLengthCalculated, b.holeLengthCalculated) && same(a.holeAngle, b.holeAngle) &&
         same(a.holeBearing, b.holeBearing) && same(a.measuredLength, b.measuredLength) &&
         a.measuredLengthTimeStamp == b.measuredLengthTimeStamp &&
         same(a.measuredMass, b.measuredMass) &&
         a.measuredMassTimeStamp == b.measuredMassTimeStamp &&
         a.measuredComment == b.measuredComment &&
         a.measuredCommentTimeStamp == b.measuredCommentTimeStamp && a.holeTime == b.holeTime;
}

void deriveHoleGeometry(BlastHole& hole) {
  const HoleGeometry g =
      calculateHoleGeometry({hole.startXLocation, hole.startYLocation, hole.startZLocation},
                            {hole.endXLocation, hole.endYLocation, hole.endZLocation});
  hole.holeLengthCalculated = g.holeLengthCalculated;
  hole.holeAngle = g.holeAngle;
  hole.holeBearing = g.holeBearing;
}

Point3 toeFromCollar(const Point3& collar, double length, double angle, double bearing) {
  // The horizontal reach is length times sin(angle), written as cos(90 − angle), and the drop is
  // length times cos(angle). Example: length 10 at angle 90 reaches 10 and drops almost 0.
  const double reach = length * std::cos((90.0 - angle) * kDegToRad);
  // 450 − bearing turns a clockwise bearing from north into an anticlockwise angle from east:
  // bearing 90 gives 360 mod 360 = 0, along +X.
  const double direction = std::fmod(450.0 - bearing, 360.0) * kDegToRad;
  return {collar.x + reach * std::cos(direction), collar.y + reach * std::sin(direction),
          collar.z - length * std::cos(angle * kDegToRad)};
}

std::optional<Point3> toeForProperty(const BlastHole& hole, double newValue, HoleProperty modeLAB) {
  const Point3 collar{hole.startXLocation, hole.startYLocation, hole.startZLocation};
  double length = hole.holeLengthCalculated;
  double angle = hole.holeAngle;
  double bearing = hole.holeBearing;
  switch (modeLAB) {
    case HoleProperty::Length:
      length = newValue;
      break;
    case HoleProperty::Angle:
      angle = newValue;
      break;
    case HoleProperty::Bearing:
      bearing = newValue;
      break;
    case HoleProperty::Diameter:
      return std::nullopt;
  }
  return toeFromCollar(collar, length, angle, bearing);
}

void storeHoleProperty(BlastHole& target, double newValue, HoleProperty modeLAB,
                       const std::optional<Point3>& toe) {
  // Without a toe, as for a diameter, the end coordinates stay as they were.
  if (toe) {
    target.endXLocation = toe->x;
    target.endYLocation = toe->y;
    target.endZLocation = toe->z;
  }
  switch (modeLAB) {
    case HoleProperty::Length:
      // The new value is stored as given, not derived again from the new toe.
      target.holeLengthCalculated = newValue;
      break;
    case HoleProperty::Angle:
      target.holeAngle = newValue;
      break;
    case HoleProperty::Bearing:
      target.holeBearing = newValue;
      break;
    case HoleProperty::Diameter:
      target.holeDiameter = newValue;
      break;
  }
}

}  // namespace pelta
