/*
 * Builds new holes from the add-hole and add-pattern dialogs. Each dialog's entries first pass its
 * check table through firstRefusal, in table order. Text checks on the placed blast name, a custom
 * hole ID and the type follow. makeHole turns a NewHole into a start-hole record. layOutPattern
 * lays a grid rotated by the row orientation, and addHole and addPattern append the results to the
 * store.
 */
#include "design/hole_placement.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <numbers>

#include "model/name_text.h"
#include "model/number_text.h"
#include "model/utf8_text.h"

namespace pelta {

namespace {

// The blast a hole joins when its name is blank.
constexpr std::string_view kUndefinedBlast = "undefined";

// Not-a-number becomes 0; any other value, infinities included, is kept.
double orZero(double value) { return std::isnan(value) ? 0 : value; }

// A not-a-number toe coordinate falls back to the collar's.
double orCollar(double toe, double collar) { return std::isnan(toe) ? collar : toe; }

// The decimal text of a whole number, without allocating.
struct NumberName {
  // Room for the decimal digits of any 64-bit std::size_t (at most 20).
  std::array<char, 24> digits{};
  std::size_t size = 0;
  explicit NumberName(std::size_t value) {
    size = static_cast<std::size_t>(
        std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr - digits.data());
  }
  std::string_view view() const { return {digits.data(), size}; }
};

using HoleEntries = AddHoleEntries;
using PatternEntries = AddPatternEntries;

// Titles and texts shared by both tables and by the checks that follow them.
constexpr std::string_view kBlastNameTitle = "Invalid Blast Name";
constexpr std::string_view kDiameterTitle = "Invalid Diameter";
constexpr std::string_view kDiameterText =
    "Please enter an diameter between 0 and 1000 millimeters.";
constexpr std::string_view kTypeTitle = "Invalid Type";
constexpr std::string_view kTypeText = "Please enter a Type.";
constexpr std::string_view kAngleTitle = "Invalid Angle";
constexpr std::string_view kAngleText = "Please enter an angle between 0 and 60 degrees.";
constexpr std::string_view kBearingTitle = "Invalid Bearing";
constexpr std::string_view kBearingText = "Please enter an bearing between 0 and 360 degrees.";

// Order matters because only the first refusal is shown. The blast name entry is refused only when
// it is empty; blanks alone pass and later become "undefined".
const std::array<FieldCheck<HoleEntries>, 7> kAddHoleChecks{{
    {&HoleEntries::blastName, {}, {}, kBlastNameTitle, "Error parsing Blast Name"},
    {&HoleEntries::diameter, 0, 1000, kDiameterTitle, kDiameterText},
    {&HoleEntries::type, {}, {}, kTypeTitle, kTypeText},
    {&HoleEntries::elevation, -2000, 8000, "Invalid Elevation",
     "Please enter an elevation between -2000 and 8000 meters."},
    {&HoleEntries::length, 0, 100, "Invalid length",
     "Please enter an length between 0 and 100 meters."},
    {&HoleEntries::angle, 0, 60, kAngleTitle, kAngleText},
    {&HoleEntries::bearing, 0, 360, kBearingTitle, kBearingText},
}};

// Unbounded limits still refuse not-a-number, because firstRefusal tests isnan first.
constexpr double kAnyLow = -std::numeric_limits<double>::infinity();
constexpr double kAnyHigh = std::numeric_limits<double>::infinity();

// Rows and holes per row are checked as real numbers from 1 to 500, so 2.5 passes and is truncated
// later.
const std::array<FieldCheck<PatternEntries>, 15> kAddPatternChecks{{
    {&PatternEntries::blastName, {}, {}, kBlastNameTitle, "Please enter a Blast Name."},
    {&PatternEntries::offset, -1, 1, "Invalid Offset", "Please enter an offset between -1 and 1."},
    {&PatternEntries::rowOrientation, 0, 359.999, "Invalid Row Orientation",
     "Please enter a row orientation between 0 and 359.999 degrees."},
    {&PatternEntries::x, kAnyLow, kAnyHigh, "Invalid X", "Please enter an X value in meters."},
    {&PatternEntries::y, kAnyLow, kAnyHigh, "Invalid Y", "Please enter an Y value in meters."},
    {&PatternEntries::z, kAnyLow, kAnyHigh, "Invalid Z", "Please enter an Z value in meters."},
    {&PatternEntries::diameter, 0, 1000, kDiameterTitle, kDiameterText},
    {&PatternEntries::type, {}, {}, kTypeTitle, kTypeText},
    {&PatternEntries::angle, 0, 60, kAngleTitle, kAngleText},
    {&PatternEntries::bearing, 0, 360, kBearingTitle, kBearingText},
    {&PatternEntries::length, 0, 200, "Invalid Length",
     "Please enter an length between 0 and 200 meters."},
    {&PatternEntries::burden, 0.1, 50, "Invalid Burden",
     "Please enter an burden between 0.1 and 50 meters."},
    {&PatternEntries::spacing, 0.1, 50, "Invalid Spacing",
     "Please enter an spacing between 0.1 and 50 meters."},
    {&PatternEntries::rows, 1, 500, "Invalid Rows", "Please enter an rows between 1 and 500."},
    {&PatternEntries::holesPerRow, 1, 500, "Invalid Holes Per Row",
     "Please enter an holes per row between 1 and 500."},
}};

constexpr std::string_view kHoleIDTitle = "Invalid Hole ID";
// The problem's first character is upper-cased through unsigned char to keep std::toupper's range,
// and a full stop is appended.
FieldRefusal refusal(std::string_view title, std::string problem) {
  // The problem as a sentence of the message.
  problem[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(problem[0])));
  return FieldRefusal{std::string(title), problem + "."};
}

// A blast name or hole ID that the files or the tie keys cannot carry.
std::optional<FieldRefusal> textRefusal(std::string_view title, std::string_view text,
                                        std::string_view what) {
  std::optional<std::string> problem = nameTextProblem(text, what);
  if (!problem) return std::nullopt;
  return refusal(title, std::move(*problem));
}

std::optional<FieldRefusal> typeRefusal(std::string_view type) {
  std::optional<std::string> problem = plainTextProblem(type, "type");
  if (!problem) return std::nullopt;
  return refusal(kTypeTitle, std::move(*problem));
}

}  // namespace

std::string_view placedBlastName(std::string_view entityName) {
  const std::string_view trimmed = trimWhiteSpace(entityName);
  // For example, "  B1 " gives "B1" and "   " gives "undefined". The view points into the argument
  // or into the constant.
  return trimmed.empty() ? kUndefinedBlast : trimmed;
}

BlastHole makeHole(const NewHole& hole, std::size_t holesBefore) {
  BlastHole made;
  made.entityName = placedBlastName(hole.entityName);
  if (hole.useCustomHoleID) {
    made.holeID = hole.holeID;
  } else {
    // Numbered over the whole list: with 12 holes already, the new hole is "13", whatever its
    // blast.
    made.holeID = NumberName(holesBefore + 1).view();
  }
  made.startXLocation = hole.startXLocation;
  made.startYLocation = hole.startYLocation;
  made.startZLocation = hole.startZLocation;
  const Point3 collar{hole.startXLocation, hole.startYLocation, hole.startZLocation};
  // A not-a-number length, angle or bearing can make toe coordinates not-a-number; each one falls
  // back to the collar separately.
  const Point3 toe = toeFromCollar(collar, hole.length, hole.angle, hole.bearing);
  made.endXLocation = orCollar(toe.x, collar.x);
  made.endYLocation = orCollar(toe.y, collar.y);
  made.endZLocation = orCollar(toe.z, collar.z);
  made.holeDiameter = hole.diameter;
  made.holeType = hole.type;
  // A start hole, tied from its own key under the placed blast name.
  made.fromHoleID = combinedHoleID(made.entityName, made.holeID);
  // The stored values are cleaned, though the toe above was computed from the raw ones.
  made.holeLengthCalculated = orZero(hole.length);
  made.holeAngle = orZero(hole.angle);
  made.holeBearing = orZero(hole.bearing);
  // The tie, the measurements and their stamps keep the record's defaults: delay 0,
  // "red", nothing measured, no firing time until the next calculation.
  return made;
}

void addHole(HoleStore& points, const NewHole& hole) {
  points.append(makeHole(hole, points.size()));
}

std::span<const FieldCheck<AddHoleEntries>> addHoleChecks() { return kAddHoleChecks; }

std::optional<FieldRefusal> checkAddHole(const AddHoleEntries& entries, const HoleStore& points) {
  // The table runs before the text checks, so a range error is reported ahead of a name problem.
  if (std::optional<FieldRefusal> refused = firstRefusal(addHoleChecks(), entries)) return refused;
  // Checks use the name as it will be placed, so a blank name is judged as "undefined".
  const std::string_view blast = placedBlastName(entries.blastName);
  if (std::optional<FieldRefusal> refused = textRefusal(kBlastNameTitle, blast, "blast name")) {
    return refused;
  }
  if (entries.useCustomHoleID) {
    const std::string& id = entries.customHoleID;
    // An ID of blanks alone is refused. Otherwise the ID is checked and looked up untrimmed, as
    // typed.
    if (trimWhiteSpace(id).empty()) {
      return FieldRefusal{std::string(kHoleIDTitle),
                          "Please enter a Hole ID, or untick Use Custom Hole ID."};
    }
    if (std::optional<FieldRefusal> refused = textRefusal(kHoleIDTitle, id, "hole ID")) {
      return refused;
    }
    // A key already in the store under the placed blast name is refused.
    if (points.keyIndex().find(blast, id)) {
      return FieldRefusal{std::string(kHoleIDTitle), "The blast " + std::string(blast) +
                                                         " already has a hole " + id +
                                                         ". Please enter another Hole ID."};
    }
  }
  // The type check comes last; nothing, when it passes, means the hole may be added.
  return typeRefusal(entries.type);
}

NewHole newHoleFromEntries(const AddHoleEntries& entries, double x, double y) {
  // The NewHole's text views point into `entries`, which must outlive it.
  return NewHole{.useCustomHoleID = entries.useCustomHoleID,
                 .entityName = entries.blastName,
                 .holeID = entries.customHoleID,
                 .startXLocation = x,
                 .startYLocation = y,
                 .startZLocation = entries.elevation,
                 .diameter = entries.diameter,
                 .type = entries.type,
                 .length = entries.length,
                 .angle = entries.angle,
                 .bearing = entries.bearing};
}

std::span<const FieldCheck<AddPatternEntries>> addPatternChecks() { return kAddPatternChecks; }

std::optional<FieldRefusal> checkAddPattern(const AddPatternEntries& entries) {
  if (std::optional<FieldRefusal> refused = firstRefusal(addPatternChecks(), entries)) {
    return refused;
  }
  const std::string_view blast = placedBlastName(entries.blastName);
  if (std::optional<FieldRefusal> refused = textRefusal(kBlastNameTitle, blast, "blast name")) {
    return refused;
  }
  return typeRefusal(entries.type);
}

std::optional<FieldRefusal> patternSizeRefusal(const AddPatternEntries& entries) {
  // Truncated as layOutPattern's cast does. For example, 2.9 rows counts as 2.
  const double rows = std::trunc(entries.rows);
  const double holesPerRow = std::trunc(entries.holesPerRow);
  constexpr std::string_view kTitle = "Invalid Pattern Size";
  // Written negated so that not-a-number, which fails every comparison, is refused too.
  if (!(rows >= 1 && holesPerRow >= 1)) {
    return FieldRefusal{std::string(kTitle),
                        "A pattern needs at least one row of at least one hole."};
  }
  // For example, 2000 rows of 600 holes make 1,200,000, above 1,000,000, and are refused with
  // those numbers.
  const double holes = rows * holesPerRow;
  if (holes <= kMostPatternHoles) return std::nullopt;
  const std::string most = "one pattern may hold at most " + numberText(kMostPatternHoles) + ".";
  // An infinite product cannot be printed as a count, so only the limit is stated.
  if (!std::isfinite(holes)) {
    return FieldRefusal{std::string(kTitle),
                        "The pattern would hold more holes than can be "
                        "counted; " +
                            most};
  }
  return FieldRefusal{std::string(kTitle), "A pattern of " + numberText(rows) + " rows of " +
                                               numberText(holesPerRow) + " holes would hold " +
                                               numberText(holes) + " holes; " + most};
}

HoleList layOutPattern(const AddPatternEntries& pattern, std::size_t holesBefore) {
  const auto rows = static_cast<std::size_t>(pattern.rows);
  const auto holesPerRow = static_cast<std::size_t>(pattern.holesPerRow);
  // Converts the row orientation into an angle from the x axis: 90 gives theta 0, so rows run
  // along +x; 0 gives rows along +y.
  const double theta = (90 - pattern.rowOrientation) * std::numbers::pi / 180;
  const double cosTheta = std::cos(theta);
  const double sinTheta = std::sin(theta);

  HoleList holes;
  holes.reserve(rows * holesPerRow);
  // Numbered holes take the count of the list so far, as a hole placed alone does.
  NewHole hole{.useCustomHoleID = !pattern.nameTypeIsNumerical,
               .entityName = pattern.blastName,
               .holeID = {},
               .startXLocation = 0,
               .startYLocation = 0,
               .startZLocation = pattern.z,
               .diameter = pattern.diameter,
               .type = pattern.type,
               .length = pattern.length,
               .angle = pattern.angle,
               .bearing = pattern.bearing};
  // The first row is lettered A; each later row takes the next letters.
  std::string letters = "A";
  std::string name;
  for (std::size_t i = 0; i < rows; ++i) {
    // Odd rows (second, fourth, ...) shift along the row. For example, offset 0.5 and spacing 3.3
    // give 1.65.
    const double shift = i % 2 == 1 ? pattern.offset * pattern.spacing : 0;
    const double v = static_cast<double>(i) * pattern.burden;
    for (std::size_t j = 0; j < holesPerRow; ++j) {
      const double u = static_cast<double>(j) * pattern.spacing + shift;
      // u runs along the row and v across rows by the burden. At theta 0, hole j=0 of row 1 with
      // defaults lies at (x + 1.65, y + 3).
      hole.startXLocation = pattern.x + u * cosTheta - v * sinTheta;
      hole.startYLocation = pattern.y + u * sinTheta + v * cosTheta;
      if (!pattern.nameTypeIsNumerical) {
        // Letters plus the 1-based place in the row, such as "A1" or "B3", built in one reused
        // buffer.
        name = letters;
        name += NumberName(j + 1).view();
        hole.holeID = name;
      }
      // Numbers carry on across the pattern. For example, a list of 40 holes gives the third
      // pattern hole "43".
      holes.push_back(makeHole(hole, holesBefore + holes.size()));
    }
    // Advanced after each row, so row 27 is "AA".
    letters = incrementLetter(letters);
  }
  return holes;
}

void addPattern(HoleStore& points, const AddPatternEntries& pattern) {
  // The whole pattern goes into the store as one change.
  points.appendAll(layOutPattern(pattern, points.size()));
}

std::string incrementLetter(std::string_view letters) {
  std::string next(letters);
  // Increments from the right with carry. For example, "AZ" gives "BA"; an empty input gives "A".
  for (std::size_t i = next.size(); i-- > 0;) {
    if (next[i] != 'Z') {
      ++next[i];
      return next;
    }
    next[i] = 'A';
  }
  // Every letter was Z and has been reset to A, so a new leading A is added: "ZZ" gives "AAA".
  next.insert(next.begin(), 'A');
  return next;
}

}  // namespace pelta
