#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "model/blast_hole.h"

namespace pelta {

// The kinds of column an AQM drill file can hold, in the order the column lists
// offer them.
enum class AQMColumn {
  Angle,
  Azimuth,
  Blast,
  Diameter,
  Easting,
  Elevation,
  Ignore,
  Instruction,
  MaterialType,
  Name,
  Northing,
  Pattern,
};

inline constexpr std::size_t kAQMColumnCount = 11;
using AQMColumnOrder = std::array<AQMColumn, kAQMColumnCount>;

// The names the column lists show and the remembered settings store, in list order.
inline constexpr std::array<std::string_view, 12> kAQMColumnNames = {
    "Angle",  "Azimuth",     "Blast",         "Diameter", "Easting",  "Elevation",
    "Ignore", "Instruction", "Material Type", "Name",     "Northing", "Pattern"};

inline constexpr AQMColumnOrder kDefaultAQMColumnOrder = {
    AQMColumn::Pattern,  AQMColumn::Blast,       AQMColumn::Name,        AQMColumn::Easting,
    AQMColumn::Northing, AQMColumn::Elevation,   AQMColumn::Angle,       AQMColumn::Azimuth,
    AQMColumn::Diameter, AQMColumn::Instruction, AQMColumn::MaterialType};

std::string_view aqmColumnName(AQMColumn column);
// The kind with exactly this name, or nothing.
std::optional<AQMColumn> aqmColumnFromName(std::string_view name);

// What the AQM file writes besides the holes themselves.
struct AQMTexts {
  std::string blastName;
  std::string patternName;
  std::string materialType;
  std::string instruction;
  bool useHoleTypeAsInstruction = false;
  bool writeIgnoreColumn = true;
  AQMColumnOrder columnOrder = kDefaultAQMColumnOrder;
};

// One line per hole in list order: the eleven columns joined by "," and ended by
// "\n", no header. Positions are the toe. An "Ignore" column writes "ignored", or is
// left out of the line when `writeIgnoreColumn` is off. The entries are written as
// they stand (the export dialog refuses commas in them); a comma or line break in a
// hole's own ID or type is written as in the hole files (";" and a space), so every
// line keeps its columns.
std::string convertPointsToAQMCSV(const HoleList& points, const AQMTexts& texts);

// A toe coordinate: rounded to 4 decimals, halves away from zero, then written as
// the shortest text of the rounded number (123.1, not 123.1000).
void appendAQMPositionText(std::string& out, double value);

// The azimuth of a hole with bearing `bearing` in degrees: turned through 180
// degrees, rounded to 1 decimal (halves away from zero) and brought into [0, 360).
void appendAQMAzimuthText(std::string& out, double bearing);

}  // namespace pelta
