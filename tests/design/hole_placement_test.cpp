/*
 * Tests how new holes are placed and checked. A single hole goes through addHole or makeHole, and
 * a grid goes through layOutPattern or addPattern. New hole numbers come from the size of the
 * whole list, counted over every blast, so the tests expect duplicate IDs where an earlier hole
 * was removed. Pattern collars start at the given point, run along the row orientation one spacing
 * apart and step one burden to the left for each new row. checkAddHole and checkAddPattern return
 * the FieldRefusal for the first bad entry in a fixed order, or nullopt when every entry is
 * accepted.
 */
#include "design/hole_placement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "support/hole_builder.h"

namespace pelta {
namespace {

using testing::hole;

// Stands for an entry that holds no number. The toe cases show which stored value falls back to 0
// for each missing entry and where the toe is then placed.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Leaves useCustomHoleID at its default. addHole therefore numbers the hole itself, which is how
// the first test gets the IDs "1" and "2".
NewHole numbered(std::string_view blast, double x = 0, double y = 0) {
  NewHole made;
  made.entityName = blast;
  made.startXLocation = x;
  made.startYLocation = y;
  made.type = "P";
  return made;
}

// Takes only the hole ID, without the blast name, so holes of several blasts compare as one
// sequence in list order.
std::vector<std::string> ids(const HoleList& holes) {
  std::vector<std::string> list;
  for (const BlastHole& h : holes) list.push_back(h.holeID.str());
  return list;
}

TEST(AddHole, NumbersCountEveryHoleOfEveryBlastAndAreNotSearched) {
  HoleStore points;
  addHole(points, numbered("A"));
  addHole(points, numbered("A"));
  EXPECT_EQ(ids(points), (std::vector<std::string>{"1", "2"}));

  // Three holes of A and two of B: a hole of C is the sixth.
  points.rebuild({hole("A", "1"), hole("A", "2"), hole("A", "3"), hole("B", "1"), hole("B", "2")});
  // The rebuilt list holds five holes, so the next number is 5 + 1 = 6, even though blast C has no
  // holes yet.
  addHole(points, numbered("C"));
  EXPECT_EQ(combinedHoleID(points.back()), "C:::6");

  // A of 1, 2, 3 without 2: the next number is 3 again.
  points.rebuild({hole("A", "1"), hole("A", "3")});
  addHole(points, numbered("A"));
  EXPECT_EQ(ids(points), (std::vector<std::string>{"1", "3", "3"}));
}

TEST(AddHole, MakesAStartHoleWithTheRecordDefaults) {
  // The surrounding blanks are trimmed away: the key below reads "North", not "  North ".
  NewHole given = numbered("  North ", 10, 20);
  given.useCustomHoleID = true;
  given.holeID = "P-17";
  given.startZLocation = 100;
  given.diameter = 229;
  given.type = "Buffer";
  HoleStore points;
  addHole(points, given);
  const BlastHole& made = points.back();
  EXPECT_EQ(combinedHoleID(made), "North:::P-17");
  // A hole whose tie source is its own key is a start hole, the same form the edit tests use for
  // their starting holes.
  EXPECT_EQ(made.fromHoleID, "North:::P-17");
  EXPECT_EQ(made.entityType, "hole");
  EXPECT_EQ(made.timingDelayMilliseconds, 0);
  EXPECT_EQ(made.colourHexDecimal, "red");
  EXPECT_EQ(made.holeDiameter, 229);
  EXPECT_EQ(made.holeType, "Buffer");
  EXPECT_EQ(made.measuredComment, "None");
  // Holds the fixed default stamp, which matches the untouched mass stamp checked in the
  // measurement tests.
  EXPECT_EQ(made.measuredMassTimeStamp, "09/05/1975 00:00:00");
  EXPECT_EQ(made.holeTime, std::nullopt);

  // A name of blanks only joins the blast "undefined".
  addHole(points, numbered("   "));
  // The list already holds one hole, so this hole is numbered 2.
  EXPECT_EQ(combinedHoleID(points.back()), "undefined:::2");
}

// The angle is measured from the vertical and the bearing clockwise from north. Angle 0 drops a 10
// m hole straight down to z 90, and bearing 90 points towards +x.
TEST(AddHole, PlacesTheToeFromLengthAngleAndBearing) {
  const struct {
    const char* name;
    double length, angle, bearing;
    Point3 toe;
    double storedLength, storedAngle, storedBearing;
  } cases[] = {
      {"tilted east", 10, 30, 90, {5, 0, 100 - 10 * std::cos(M_PI / 6)}, 10, 30, 90},
      {"no length keeps angle and bearing", 0, 30, 180, {0, 0, 100}, 0, 30, 180},
      {"vertical whatever the bearing", 10, 0, 237, {0, 0, 90}, 10, 0, 237},
      {"no length number", kNaN, 30, 90, {0, 0, 100}, 0, 30, 90},
      {"no angle number", 10, kNaN, 90, {0, 0, 100}, 10, 0, 90},
      {"no bearing number", 10, 30, kNaN, {0, 0, 100 - 10 * std::cos(M_PI / 6)}, 10, 30, 0},
  };
  // For "tilted east", the hole runs 10·sin 30° = 5 m east and drops 10·cos 30° ≈ 8.66 m, so its
  // toe lies at (5, 0, 91.34).
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NewHole given = numbered("A");
    given.startZLocation = 100;
    given.length = c.length;
    given.angle = c.angle;
    given.bearing = c.bearing;
    const BlastHole made = makeHole(given, 0);
    EXPECT_NEAR(made.endXLocation, c.toe.x, 1e-9);
    EXPECT_NEAR(made.endYLocation, c.toe.y, 1e-9);
    EXPECT_NEAR(made.endZLocation, c.toe.z, 1e-9);
    EXPECT_EQ(made.holeLengthCalculated, c.storedLength);
    EXPECT_EQ(made.holeAngle, c.storedAngle);
    EXPECT_EQ(made.holeBearing, c.storedBearing);
  }
  // Pins the expected literal of the tilted cases: 100 − 8.660 = 91.340.
  EXPECT_NEAR(100 - 10 * std::cos(M_PI / 6), 91.34, 0.001);
}

TEST(AddHoleChecks, RefuseTheFirstBadEntryInTheirOrderWithBoundsIncluded) {
  HoleStore points;
  points.append(hole("North", "P-1"));
  // Each case starts from the default entries with blast "North" and changes only the fields it
  // sets. Any refusal therefore comes from those fields alone.
  const auto entries = [](auto change) {
    AddHoleEntries e;
    e.blastName = "North";
    change(e);
    return e;
  };
  const struct {
    const char* name;
    AddHoleEntries entries;
    std::string refusedTitle;  // "" when accepted
  } cases[] = {
      {"defaults", entries([](AddHoleEntries&) {}), ""},
      {"blanks are a name", entries([](AddHoleEntries& e) { e.blastName = "  "; }), ""},
      {"no name", entries([](AddHoleEntries& e) { e.blastName.clear(); }), "Invalid Blast Name"},
      {"bearing 360, length 100", entries([](AddHoleEntries& e) {
         // Both upper bounds are inclusive: 360 and 100 are accepted, while 360.01 and 100.5 are
         // refused.
         e.bearing = 360;
         e.length = 100;
       }),
       ""},
      {"bearing 360.01", entries([](AddHoleEntries& e) { e.bearing = 360.01; }), "Invalid Bearing"},
      {"length 100.5", entries([](AddHoleEntries& e) { e.length = 100.5; }), "Invalid length"},
      {"diameter before type", entries([](AddHoleEntries& e) {
         // Both the diameter and the type are bad, and the diameter is reported, which pins the
         // checking order.
         e.diameter = kNaN;
         e.type.clear();
       }),
       "Invalid Diameter"},
      {"type before elevation", entries([](AddHoleEntries& e) {
         e.type.clear();
         // The elevation 8000.5 is also out of range, but the type is checked first.
         e.elevation = 8000.5;
       }),
       "Invalid Type"},
      {"elevation -2000", entries([](AddHoleEntries& e) { e.elevation = -2000; }), ""},
      {"elevation below", entries([](AddHoleEntries& e) { e.elevation = -2001; }),
       "Invalid Elevation"},
      {"angle 60.5", entries([](AddHoleEntries& e) { e.angle = 60.5; }), "Invalid Angle"},
      {"an unused custom ID is not checked",
       entries([](AddHoleEntries& e) { e.customHoleID = "P-1"; }), ""},
      {"custom ID empty", entries([](AddHoleEntries& e) {
         e.useCustomHoleID = true;
         // A custom ID of blanks only is refused, although a blast name of blanks only is
         // accepted.
         e.customHoleID = " ";
       }),
       "Invalid Hole ID"},
      {"custom ID the blast has", entries([](AddHoleEntries& e) {
         e.useCustomHoleID = true;
         // The name is trimmed before the search, so " North " finds the existing hole P-1.
         e.blastName = " North ";
         e.customHoleID = "P-1";
       }),
       "Invalid Hole ID"},
      {"custom ID of another blast", entries([](AddHoleEntries& e) {
         e.useCustomHoleID = true;
         e.blastName = "South";
         // Custom IDs only need to be unique within their own blast.
         e.customHoleID = "P-1";
       }),
       ""},
      {"the table comes first", entries([](AddHoleEntries& e) {
         e.useCustomHoleID = true;
         // The custom ID " " is also bad, but the range table is checked before the custom ID.
         e.angle = -1;
       }),
       "Invalid Angle"},
      {"a comma in the blast name",
       entries([](AddHoleEntries& e) { e.blastName = "Bench,12"; }), "Invalid Blast Name"},
      {"the key separator in a custom ID",
       entries([](AddHoleEntries& e) {
         e.useCustomHoleID = true;
         // The key separator is refused in a hole ID, which is part of a key. The last case shows
         // it is accepted in a type.
         e.customHoleID = "G:::7";
       }),
       "Invalid Hole ID"},
      {"a line break in the type", entries([](AddHoleEntries& e) { e.type = "Wet\nhole"; }),
       "Invalid Type"},
      {"the key separator in a type", entries([](AddHoleEntries& e) { e.type = "A:::B"; }), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<FieldRefusal> refused = checkAddHole(c.entries, points);
    // An accepted entry compares as "", matching the marker used in the table.
    EXPECT_EQ(refused ? refused->title : "", c.refusedTitle);
  }
  // The indexes point into the cases table, so inserting a row above them shifts them: 4 is
  // "bearing 360.01", 13 is "custom ID the blast has" and 16 is "a comma in the blast name".
  const std::optional<FieldRefusal> bearing = checkAddHole(cases[4].entries, points);
  ASSERT_TRUE(bearing);
  EXPECT_EQ(bearing->text, "Please enter an bearing between 0 and 360 degrees.");
  const std::optional<FieldRefusal> taken = checkAddHole(cases[13].entries, points);
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->text, "The blast North already has a hole P-1. Please enter another Hole ID.");
  const std::optional<FieldRefusal> comma = checkAddHole(cases[16].entries, points);
  ASSERT_TRUE(comma);
  EXPECT_EQ(comma->text, R"(The blast name cannot contain a comma (",").)");
}

struct Collar {
  std::string id;
  double x, y;
};

// ASSERT stops the test when the sizes differ, so the loop never indexes past either list.
void expectCollars(const HoleList& holes, const std::vector<Collar>& expected) {
  ASSERT_EQ(holes.size(), expected.size());
  for (std::size_t i = 0; i < holes.size(); ++i) {
    SCOPED_TRACE(expected[i].id);
    EXPECT_EQ(holes[i].holeID, expected[i].id);
    EXPECT_NEAR(holes[i].startXLocation, expected[i].x, 1e-4);
    EXPECT_NEAR(holes[i].startYLocation, expected[i].y, 1e-4);
  }
}

// Builds a 3 by 3 lettered pattern with spacing 4 along a row, burden 3 between rows and an offset
// of half a spacing.
AddPatternEntries lettered(double orientation, double x, double y) {
  AddPatternEntries p;
  p.blastName = "P";
  p.nameTypeIsNumerical = false;
  p.rowOrientation = orientation;
  p.x = x;
  p.y = y;
  p.burden = 3;
  p.spacing = 4;
  p.offset = 0.5;
  p.rows = 3;
  p.holesPerRow = 3;
  return p;
}

TEST(AddPattern, RowsRunAlongTheOrientationAndStepToTheLeftOfIt) {
  // At orientation 90, rows run east in steps of 4. Left of east is north, so row B starts 3 m
  // north and 0.5 × 4 = 2 m along. Row C has no offset and starts back at x 1000.
  expectCollars(layOutPattern(lettered(90, 1000, 2000), 0), {{"A1", 1000, 2000},
                                                             {"A2", 1004, 2000},
                                                             {"A3", 1008, 2000},
                                                             {"B1", 1002, 2003},
                                                             {"B2", 1006, 2003},
                                                             {"B3", 1010, 2003},
                                                             {"C1", 1000, 2006},
                                                             {"C2", 1004, 2006},
                                                             {"C3", 1008, 2006}});
  // At orientation 0, rows run north, and left of north is west: row B sits at x 1000 − 3 = 997.
  expectCollars(layOutPattern(lettered(0, 1000, 2000), 0), {{"A1", 1000, 2000},
                                                            {"A2", 1000, 2004},
                                                            {"A3", 1000, 2008},
                                                            {"B1", 997, 2002},
                                                            {"B2", 997, 2006},
                                                            {"B3", 997, 2010},
                                                            {"C1", 994, 2000},
                                                            {"C2", 994, 2004},
                                                            {"C3", 994, 2008}});
  const HoleList diagonal = layOutPattern(lettered(45, 0, 0), 0);
  // The second hole lies 4 m along 45°, at 4·sin 45° = 2.8284 in both x and y.
  EXPECT_NEAR(diagonal[1].startXLocation, 2.8284, 1e-4);
  EXPECT_NEAR(diagonal[1].startYLocation, 2.8284, 1e-4);
  // Row B takes a burden of 3 to the left, (−2.1213, 2.1213), plus a 2 m offset along the row,
  // (1.4142, 1.4142), which gives (−0.7071, 3.5355).
  EXPECT_NEAR(diagonal[3].startXLocation, -0.7071, 1e-4);
  EXPECT_NEAR(diagonal[3].startYLocation, 3.5355, 1e-4);
}

TEST(AddPattern, NumbersContinueTheCountOfTheWholeList) {
  HoleStore points;
  // Seven holes alternate between blasts X and Y. The four pattern holes of Q are therefore
  // numbered 8 to 11.
  for (int i = 1; i <= 7; ++i) points.append(hole(i % 2 ? "X" : "Y", std::to_string(i)));
  AddPatternEntries p;
  p.blastName = "Q";
  p.rows = 2;
  p.holesPerRow = 2;
  addPattern(points, p);
  EXPECT_EQ(ids(points),
            (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}));
  // The last pattern hole is tied from its own key, so it is a start hole.
  EXPECT_EQ(points.back().fromHoleID, "Q:::11");
}

TEST(AddPattern, TheDefaultsLayOutSixStaggeredRowsOfTenVerticalHoles) {
  AddPatternEntries p;
  p.blastName = " ";
  HoleStore points;
  // The list keeps a revision count. A pattern of 60 holes is expected to raise it by exactly one.
  const std::uint64_t before = points.revision();
  addPattern(points, p);
  EXPECT_EQ(points.revision(), before + 1);  // one change for the whole pattern
  ASSERT_EQ(points.size(), 60U);
  EXPECT_EQ(points[0].holeID, "1");
  EXPECT_EQ(points[59].holeID, "60");
  // Rows run east from the start; the second starts 1.65 m along, 3 m north.
  EXPECT_NEAR(points[10].startXLocation, 1.65, 1e-9);
  EXPECT_NEAR(points[10].startYLocation, 3, 1e-9);
  // Every default hole is vertical, with its toe 6.2 m below the collar. It still stores bearing
  // 180, and its blank blast name becomes "undefined".
  for (const BlastHole& h : points) {
    EXPECT_EQ(h.entityName, "undefined");
    EXPECT_NEAR(h.endXLocation, h.startXLocation, 1e-9);
    EXPECT_NEAR(h.endYLocation, h.startYLocation, 1e-9);
    EXPECT_NEAR(h.endZLocation, 100 - 6.2, 1e-9);
    EXPECT_EQ(h.holeBearing, 180);
    EXPECT_EQ(h.holeType, "Production");
    EXPECT_EQ(h.holeDiameter, 115);
  }
}

TEST(AddPattern, OffsetsShiftEverySecondRowForwardsOrBackwards) {
  const struct {
    double offset;
    double secondRowStart;
  } cases[] = {{0, 0}, {1, 4}, {-1, -4}, {-0.5, -2}};
  for (const auto& c : cases) {
    AddPatternEntries p = lettered(90, 0, 0);
    p.offset = c.offset;
    const HoleList holes = layOutPattern(p, 0);
    // The offset is a fraction of the spacing 4: an offset of 1 gives 4 and an offset of −0.5
    // gives −2. Row C, at index 6, always starts at 0.
    EXPECT_NEAR(holes[3].startXLocation, c.secondRowStart, 1e-9) << c.offset;
    EXPECT_NEAR(holes[6].startXLocation, 0, 1e-9) << c.offset;
  }
}

TEST(AddPattern, OneHoleStandsAtTheStartAndRowLettersRunOnPastZ) {
  AddPatternEntries p = lettered(90, 7, 8);
  p.rows = 1;
  p.holesPerRow = 1;
  expectCollars(layOutPattern(p, 12), {{"A1", 7, 8}});
  p.nameTypeIsNumerical = true;
  // With 12 holes already in the list, the numerical name is 12 + 1 = 13.
  expectCollars(layOutPattern(p, 12), {{"13", 7, 8}});

  p = lettered(90, 0, 0);
  p.rows = 28;
  p.holesPerRow = 1;
  const HoleList rows = layOutPattern(p, 0);
  // Rows 26, 27 and 28 get the letters Z, AA and AB, in the same way as spreadsheet column names.
  EXPECT_EQ(rows[25].holeID, "Z1");
  EXPECT_EQ(rows[26].holeID, "AA1");
  EXPECT_EQ(rows[27].holeID, "AB1");
}

TEST(IncrementLetter, CarriesLikeColumnNames) {
  const std::pair<const char*, const char*> cases[] = {{"A", "B"},   {"Y", "Z"},    {"Z", "AA"},
                                                       {"AZ", "BA"}, {"ZZ", "AAA"}, {"", "A"}};
  for (const auto& [from, to] : cases) EXPECT_EQ(incrementLetter(from), to) << from;
  std::string letters = "A";
  // Letter number 500 is S (19) × 26 + F (6) = 500, so "SF" is the row letter of the largest
  // pattern the checks accept.
  for (int row = 1; row < 500; ++row) letters = incrementLetter(letters);
  EXPECT_EQ(letters, "SF");
}

TEST(AddPatternChecks, RefuseTheFirstBadEntryInTheirOrder) {
  const auto with = [](auto change) {
    AddPatternEntries e;
    e.blastName = "P";
    change(e);
    return e;
  };
  const struct {
    const char* name;
    AddPatternEntries entries;
    std::string refusedTitle;
  } cases[] = {
      {"defaults", with([](AddPatternEntries&) {}), ""},
      {"no offset number", with([](AddPatternEntries& e) { e.offset = kNaN; }), "Invalid Offset"},
      {"offset before orientation", with([](AddPatternEntries& e) {
         // The offset 1.5 is refused before the out-of-range orientation is looked at.
         e.offset = 1.5;
         e.rowOrientation = 360;
       }),
       "Invalid Offset"},
      {"orientation 359.999", with([](AddPatternEntries& e) { e.rowOrientation = 359.999; }), ""},
      {"orientation 360", with([](AddPatternEntries& e) { e.rowOrientation = 360; }),
       "Invalid Row Orientation"},
      {"no Y", with([](AddPatternEntries& e) { e.y = kNaN; }), "Invalid Y"},
      {"length 200", with([](AddPatternEntries& e) { e.length = 200; }), ""},
      {"length 200.1", with([](AddPatternEntries& e) { e.length = 200.1; }), "Invalid Length"},
      {"burden 0.09", with([](AddPatternEntries& e) { e.burden = 0.09; }), "Invalid Burden"},
      {"500 by 500", with([](AddPatternEntries& e) {
         // The upper bounds for rows and holes per row are inclusive, so a pattern of 250,000
         // holes passes the checks.
         e.rows = 500;
         e.holesPerRow = 500;
       }),
       ""},
      {"501 rows", with([](AddPatternEntries& e) { e.rows = 501; }), "Invalid Rows"},
      {"no holes per row", with([](AddPatternEntries& e) { e.holesPerRow = 0; }),
       "Invalid Holes Per Row"},
      {"a tie separator in the blast name",
       with([](AddPatternEntries& e) { e.blastName = "N>=|=<1"; }), "Invalid Blast Name"},
      {"a comma in the type", with([](AddPatternEntries& e) { e.type = "a,b"; }), "Invalid Type"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<FieldRefusal> refused = checkAddPattern(c.entries);
    EXPECT_EQ(refused ? refused->title : "", c.refusedTitle);
  }
}

}  // namespace
}  // namespace pelta
