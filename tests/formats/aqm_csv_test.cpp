/*
 * Checks the AQM text export. convertPointsToAQMCSV writes one comma-separated line per hole,
 * choosing what goes in each column from an AQMColumnOrder and from the blast, pattern, material
 * and instruction texts in AQMTexts. appendAQMAzimuthText and appendAQMPositionText format the
 * azimuth and coordinate fields. Every writer case starts from the same example hole and texts,
 * and changes only the flags and the column order before the call. The column names are checked to
 * map back to their kinds by exact spelling.
 */
#include "formats/aqm_csv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace pelta {
namespace {

// Blast B1, hole 7, toe (123.45678, 456.7, 310), angle 0, bearing 90, diameter 115.
BlastHole exampleHole() {
  // The start Z of 320 differs from the end Z of 310, so the expected elevation of 310 shows that
  // the toe, not the collar, is written.
  BlastHole hole;
  hole.entityName = "B1";
  hole.holeID = "7";
  hole.startXLocation = 123.45678;
  hole.startYLocation = 456.7;
  hole.startZLocation = 320;
  hole.endXLocation = 123.45678;
  hole.endYLocation = 456.7;
  hole.endZLocation = 310;
  hole.holeAngle = 0;
  hole.holeBearing = 90;
  hole.holeDiameter = 115;
  hole.holeType = "Production";
  return hole;
}

AQMTexts exampleTexts() {
  AQMTexts texts;
  texts.blastName = "B1";
  texts.patternName = "B1";
  texts.materialType = "Material";
  texts.instruction = "Instruction";
  return texts;
}

// Starts from the default order and turns the given positions into Ignore; withIgnoreAt({9, 10})
// drops the instruction and the material type, which sit last in the default order.
AQMColumnOrder withIgnoreAt(std::initializer_list<std::size_t> columns) {
  AQMColumnOrder order = kDefaultAQMColumnOrder;
  for (std::size_t i : columns) order[i] = AQMColumn::Ignore;
  return order;
}

// The first expected line gives the default order: blast, pattern, hole, easting, northing,
// elevation, angle, azimuth, diameter, instruction, material type. The bearing of 90 is written as
// azimuth 270.
TEST(ConvertPointsToAQMCSV, WritesTheExampleHoleInEachVariant) {
  const struct {
    const char* name;
    bool useHoleType;
    bool writeIgnore;
    AQMColumnOrder columns;
    const char* line;
  } cases[] = {
      {"default columns", false, true, kDefaultAQMColumnOrder,
       "B1,B1,7,123.4568,456.7,310,0,270,115,Instruction,Material\n"},
      {"hole type as instruction", true, true, kDefaultAQMColumnOrder,
       "B1,B1,7,123.4568,456.7,310,0,270,115,Production,Material\n"},
      {"ignore columns written", false, true, withIgnoreAt({9, 10}),
       "B1,B1,7,123.4568,456.7,310,0,270,115,ignored,ignored\n"},
      {"ignore columns left out", false, false, withIgnoreAt({9, 10}),
       "B1,B1,7,123.4568,456.7,310,0,270,115\n"},
      {"ignore first column left out", false, false, withIgnoreAt({0}),
       "B1,7,123.4568,456.7,310,0,270,115,Instruction,Material\n"},
      {"kinds chosen twice",
       false,
       true,
       {AQMColumn::Name, AQMColumn::Name, AQMColumn::Diameter, AQMColumn::Azimuth, AQMColumn::Angle,
        AQMColumn::Elevation, AQMColumn::Northing, AQMColumn::Easting, AQMColumn::MaterialType,
        AQMColumn::Pattern, AQMColumn::Blast},
       "7,7,115,270,0,310,456.7,123.4568,Material,B1,B1\n"},
  };
  HoleList points;
  points.push_back(exampleHole());
  for (const auto& c : cases) {
    AQMTexts texts = exampleTexts();
    texts.useHoleTypeAsInstruction = c.useHoleType;
    texts.writeIgnoreColumn = c.writeIgnore;
    // The last case lists Name twice and swaps Blast and Pattern to the end, showing that one kind
    // may fill several columns and that the order is free.
    texts.columnOrder = c.columns;
    EXPECT_EQ(convertPointsToAQMCSV(points, texts), c.line) << c.name;
  }
}

TEST(ConvertPointsToAQMCSV, WritesOneLinePerHoleInListOrder) {
  HoleList points;
  for (const char* id : {"3", "1", "2"}) {
    BlastHole hole = exampleHole();
    hole.holeID = id;
    hole.entityName = std::string("Blast") + id;
    points.push_back(hole);
  }
  AQMTexts texts = exampleTexts();
  // With every column from index 3 on ignored and left out, only blast, pattern and hole ID
  // remain.
  texts.columnOrder = withIgnoreAt({3, 4, 5, 6, 7, 8, 9, 10});
  texts.writeIgnoreColumn = false;
  // The entries name the blast and pattern, whatever blast a hole belongs to.
  EXPECT_EQ(convertPointsToAQMCSV(points, texts), "B1,B1,3\nB1,B1,1\nB1,B1,2\n");
  // An empty list gives an empty text, with no header line.
  EXPECT_EQ(convertPointsToAQMCSV(HoleList{}, texts), "");
}

TEST(ConvertPointsToAQMCSV, KeepsTheColumnsOfHolesWithCommasInTheirTexts) {
  HoleList points;
  points.push_back(exampleHole());
  points[0].holeID = "7,A";
  points[0].holeType = "Pre,split";
  // Commas inside the hole ID and the hole type become semicolons, so the line keeps its eleven
  // columns; a NaN diameter is written as NaN.
  points[0].holeDiameter = std::numeric_limits<double>::quiet_NaN();
  AQMTexts texts = exampleTexts();
  texts.useHoleTypeAsInstruction = true;
  EXPECT_EQ(convertPointsToAQMCSV(points, texts),
            "B1,B1,7;A,123.4568,456.7,310,0,270,NaN,Pre;split,Material\n");
}

// The expected azimuths match this rule: turn the bearing by 180 degrees, round to one decimal,
// and add 360 only when the rounded value is below zero. For example, 45.25 gives -134.75, which
// rounds away from zero to -134.8 and becomes 225.2. Likewise 0.02 gives -179.98, which rounds to
// -180.0 and becomes 180.
TEST(AQMAzimuth, TurnsTheBearingRoundsToOneDecimalAndStaysInARound) {
  const struct {
    double bearing;
    const char* azimuth;
  } cases[] = {
      {90, "270"},      {270, "90"},     {0, "180"},
      {180, "0"},       {179.97, "0"},  // rounds to negative zero, which is not below 0
      {0.02, "180"},    {359.99, "180"}, {179.94, "359.9"},
      {45.25, "225.2"}, {180.25, "0.3"}, {179.75, "359.7"},  // exact halves round away from zero
      {180.05, "0.1"},                                       // 0.0500000000000114 after turning
      {-90, "90"},      {450, "270"},    {std::numeric_limits<double>::quiet_NaN(), "NaN"},
  };
  for (const auto& c : cases) {
    std::string text;
    appendAQMAzimuthText(text, c.bearing);
    EXPECT_EQ(text, c.azimuth) << c.bearing;
  }
}

// Positions are rounded to four decimals from their stored binary value, so a case near a half
// goes by which side of it the double lies on; a magnitude like 1e21 is written in exponent form.
TEST(AQMPosition, RoundsToFourDecimalsWithoutTrailingZeros) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {123.45678, "123.4568"},
      {123.1, "123.1"},
      {310, "310"},
      {456.70001, "456.7"},
      {-12.34565, "-12.3456"},          // stored as -12.3456499999...: below the half
      {1.00005, "1.0001"},              // stored as 1.0000500000...1: above the half
      {0.00005, "0.0001"},              // stored as 5.0000000000000004e-05
      {-0.00004, "0"},                  // a rounded negative zero is written 0
      {6543210.98765, "6543210.9876"},  // stored as 6543210.9876499996
      {1e21, "1e+21"},
      {std::numeric_limits<double>::quiet_NaN(), "NaN"},
  };
  for (const auto& c : cases) {
    std::string text;
    appendAQMPositionText(text, c.value);
    EXPECT_EQ(text, c.text) << c.value;
  }
}

TEST(AQMColumnNames, NameEveryKindInListOrder) {
  // Each index below the size of kAQMColumnNames is cast to a kind, so the enum's kinds must stay
  // in the same order as the names list.
  for (std::size_t i = 0; i < kAQMColumnNames.size(); ++i) {
    const auto column = static_cast<AQMColumn>(i);
    EXPECT_EQ(aqmColumnFromName(aqmColumnName(column)), column);
  }
  EXPECT_EQ(aqmColumnName(AQMColumn::MaterialType), "Material Type");
  // Lookup by name is exact: a different letter case or a missing space gives no kind.
  EXPECT_EQ(aqmColumnFromName("angle"), std::nullopt);
  EXPECT_EQ(aqmColumnFromName("MaterialType"), std::nullopt);
}

}  // namespace
}  // namespace pelta
