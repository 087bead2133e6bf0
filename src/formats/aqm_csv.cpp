/*
 * Turns a hole list into the headerless AQM drill text. convertPointsToAQMCSV walks each hole
 * through the configured column order and hands coordinates and azimuth to the two number writers.
 * The column helpers map kinds to display names and back by position in kAQMColumnNames, whose
 * order must match the enum's.
 */
#include "formats/aqm_csv.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "formats/hole_csv.h"
#include "model/number_text.h"

namespace pelta {

std::string_view aqmColumnName(AQMColumn column) {
  return kAQMColumnNames[static_cast<std::size_t>(column)];
}

// A linear search over the names whose matching index is cast straight to the enum, so a name not
// spelled exactly, case included, gives nothing.
std::optional<AQMColumn> aqmColumnFromName(std::string_view name) {
  for (std::size_t i = 0; i < kAQMColumnNames.size(); ++i) {
    if (kAQMColumnNames[i] == name) return static_cast<AQMColumn>(i);
  }
  return std::nullopt;
}

void appendAQMPositionText(std::string& out, double value) {
  // NaN and infinities skip rounding and are written as appendNumberText writes them.
  if (!std::isfinite(value)) {
    appendNumberText(out, value);
    return;
  }
  // Round on the exact double, then write the rounded number in its shortest form,
  // which drops the trailing zeros and writes a rounded negative zero as 0.
  const std::string fixed = fixedDecimals(value, 4);
  double rounded = 0;
  // Reading the rounded text back gives the double nearest to it: 123.10004 becomes "123.1000",
  // then 123.1, written "123.1".
  std::from_chars(fixed.data(), fixed.data() + fixed.size(), rounded);
  appendNumberText(out, rounded);
}

void appendAQMAzimuthText(std::string& out, double bearing) {
  // The remainder of truncated division keeps the sign of b - 180.
  const double turned = std::fmod(bearing - 180, 360);
  if (!std::isfinite(turned)) {
    appendNumberText(out, turned);
    return;
  }
  // Work in whole tenths from the rounded text, so that adding 360 is exact.
  std::string fixed = fixedDecimals(turned, 1);
  std::erase(fixed, '.');
  std::int64_t tenths = 0;
  const char* first = fixed.data();
  if (*first == '-') ++first;
  std::from_chars(first, fixed.data() + fixed.size(), tenths);
  if (fixed.front() == '-') tenths = -tenths;  // "-0.0" stays 0: not below zero
  if (tenths < 0) tenths += 3600;
  appendIntegerText(out, tenths / 10);
  // Only a nonzero tenth gets a decimal point, so 2700 tenths print as "270" and 2705 as "270.5".
  if (tenths % 10 != 0) {
    out.push_back('.');
    out.push_back(static_cast<char>('0' + tenths % 10));
  }
}

std::string convertPointsToAQMCSV(const HoleList& points, const AQMTexts& texts) {
  std::string out;
  // About 96 bytes per line are reserved up front; longer lines only cost regrowth.
  out.reserve(points.size() * 96);
  for (const BlastHole& hole : points) {
    bool first = true;
    for (const AQMColumn column : texts.columnOrder) {
      // A skipped Ignore column also skips its comma, since first is left unchanged.
      if (column == AQMColumn::Ignore && !texts.writeIgnoreColumn) continue;
      if (!first) out.push_back(',');
      first = false;
      switch (column) {
        case AQMColumn::Pattern:
          out += texts.patternName;
          break;
        case AQMColumn::Blast:
          out += texts.blastName;
          break;
        case AQMColumn::Name:
          // The hole's own ID and type go through appendCsvTextField, unlike the dialog texts,
          // which are copied unchanged.
          appendCsvTextField(out, hole.holeID);
          break;
        case AQMColumn::Easting:
          appendAQMPositionText(out, hole.endXLocation);
          break;
        case AQMColumn::Northing:
          appendAQMPositionText(out, hole.endYLocation);
          break;
        case AQMColumn::Elevation:
          appendAQMPositionText(out, hole.endZLocation);
          break;
        case AQMColumn::Angle:
          appendNumberText(out, hole.holeAngle);
          break;
        case AQMColumn::Azimuth:
          appendAQMAzimuthText(out, hole.holeBearing);
          break;
        case AQMColumn::Diameter:
          appendNumberText(out, hole.holeDiameter);
          break;
        case AQMColumn::MaterialType:
          out += texts.materialType;
          break;
        case AQMColumn::Instruction:
          if (texts.useHoleTypeAsInstruction) {
            appendCsvTextField(out, hole.holeType);
          } else {
            out += texts.instruction;
          }
          break;
        case AQMColumn::Ignore:
          out += "ignored";
          break;
      }
    }
    out.push_back('\n');
  }
  return out;
}

}  // namespace pelta
