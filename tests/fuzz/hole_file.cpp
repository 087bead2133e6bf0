// Fuzz target: a hole file read as the program reads one, timed, written as the
// 14-column file and the two reports, and read and timed again.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>

#include "formats/hole_csv.h"
#include "fuzz_check.h"
#include "model/utf8_text.h"
#include "timing/firing_times.h"

namespace {

using pelta::BlastHole;
using pelta::HoleList;
using pelta::fuzz::check;

bool sameNumber(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// What the 14-column file keeps of a hole: everything but the measurements, with
// length, angle and bearing derived again from collar and toe.
bool keptByTheHoleFile(const BlastHole& original, const BlastHole& back) {
  BlastHole expected = original;
  expected.measuredLength = 0;
  expected.measuredLengthTimeStamp = pelta::kDefaultTimeStamp;
  expected.measuredMass = 0;
  expected.measuredMassTimeStamp = pelta::kDefaultTimeStamp;
  expected.measuredComment = "None";
  expected.measuredCommentTimeStamp = pelta::kDefaultTimeStamp;
  pelta::deriveHoleGeometry(expected);
  const double numbers[][2] = {
      {expected.startXLocation, back.startXLocation},
      {expected.startYLocation, back.startYLocation},
      {expected.startZLocation, back.startZLocation},
      {expected.endXLocation, back.endXLocation},
      {expected.endYLocation, back.endYLocation},
      {expected.endZLocation, back.endZLocation},
      {expected.holeDiameter, back.holeDiameter},
      {expected.holeLengthCalculated, back.holeLengthCalculated},
      {expected.holeAngle, back.holeAngle},
      {expected.holeBearing, back.holeBearing},
      {expected.measuredLength, back.measuredLength},
      {expected.measuredMass, back.measuredMass},
  };
  for (const auto& pair : numbers) {
    if (!sameNumber(pair[0], pair[1])) return false;
  }
  return expected.entityName == back.entityName && expected.entityType == back.entityType &&
         expected.holeID == back.holeID && expected.holeType == back.holeType &&
         expected.fromHoleID == back.fromHoleID &&
         expected.timingDelayMilliseconds == back.timingDelayMilliseconds &&
         expected.colourHexDecimal == back.colourHexDecimal &&
         expected.measuredLengthTimeStamp == back.measuredLengthTimeStamp &&
         expected.measuredMassTimeStamp == back.measuredMassTimeStamp &&
         expected.measuredComment == back.measuredComment &&
         expected.measuredCommentTimeStamp == back.measuredCommentTimeStamp &&
         expected.holeTime == back.holeTime;
}

// Every line ends with a line feed and has `fields` fields.
bool linesHaveFields(std::string_view text, std::size_t fields) {
  std::size_t commas = 0;
  for (const char c : text) {
    if (c == ',') {
      ++commas;
    } else if (c == '\n') {
      if (commas + 1 != fields) return false;
      commas = 0;
    }
  }
  return commas == 0 && (text.empty() || text.back() == '\n');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text =
      pelta::decodeUtf8Text(std::string_view(reinterpret_cast<const char*>(data), size));
  HoleList points;
  const std::size_t read = pelta::readHoleCSV(text, "F", points);
  check(read == points.size(), "every hole read is counted");
  const std::optional<pelta::HoleTimes> times = pelta::calculateTimes(points, nullptr);
  if (times) {
    std::unordered_set<std::string> keys;
    for (const BlastHole& hole : points) keys.insert(pelta::combinedHoleID(hole));
    for (const pelta::HoleTime& t : *times) {
      check(keys.contains(std::string(t.combinedHoleID)), "every timed key belongs to a hole");
    }
  }

  const std::string holeFile = pelta::convertPointsTo14ColumnCSV(points);
  check(linesHaveFields(holeFile, 14), "the hole file has 14 fields a line");
  check(pelta::hasLineWithFieldCount(holeFile, 14) == !points.empty(),
        "the hole file names its blasts itself");
  const std::string all = pelta::convertPointsToAllDataCSV(points);
  check(linesHaveFields(all, 24), "the all-data report has 24 fields a line");
  check(linesHaveFields(pelta::convertPointsToActualDataCSV(points), 9),
        "the measured-data report has 9 fields a line");
  HoleList fromReport;
  check(pelta::readHoleCSV(all, "F", fromReport) == 0, "the all-data report reads as nothing");

  HoleList back;
  check(pelta::readHoleCSV(holeFile, "ignored", back) == points.size(),
        "the hole file reads back every hole");
  const std::optional<pelta::HoleTimes> timesBack = pelta::calculateTimes(back, nullptr);
  check(times.has_value() == timesBack.has_value() && (!times || *times == *timesBack),
        "the ties keep their meaning");
  for (std::size_t i = 0; i < points.size(); ++i) {
    check(keptByTheHoleFile(points[i], back[i]), "the hole file reads back the same hole");
  }
  check(pelta::convertPointsTo14ColumnCSV(back) == holeFile, "the hole file is written again");
  return 0;
}
