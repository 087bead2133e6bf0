/*
 * Checks the hole CSV reader and writers. readHoleCSV appends holes to a list and picks the layout
 * of each line by its field count: 4, 7, 9, 12, 14 or 20. It fills fields a layout lacks with
 * defaults, derives length, angle and bearing from the coordinates, and can count skipped lines by
 * reason. The writers produce the 14-column file, which reads back to the same holes, and the
 * all-data and measured-data reports, which the reader skips. The last test checks that
 * storedHoleReadBack predicts, without writing and parsing, what a round trip through
 * holeListStoreText and readHoleListStoreText yields.
 */
#include "formats/hole_csv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "timing/firing_times.h"

namespace pelta {
namespace {

// Reads into a fresh list; blastName names the blast for the layouts that have no entity-name
// field.
HoleList read(std::string_view text, std::string_view blastName = "B") {
  HoleList points;
  readHoleCSV(text, blastName, points);
  return points;
}

TEST(ReadHoleCSV, TakesEachLayoutByItsFieldCount) {
  // The twenty-field layout is the fourteen-field one followed by measured length, its stamp,
  // measured mass, its stamp, the comment and its stamp.
  const std::string line20 =
      "N,hole,1,1,2,3,1,2,-7,115,Production,N:::1,0,#FF0000,6.5,10/2/2024 9:05:00,120,"
      "10/2/2024 9:06:00,wet,10/2/2024 9:07:00";
  const HoleList points = read(line20 + "\n" +
                               "N,hole,2,1,2,3,1,2,-7,115,Production,N:::1,25,blue\n"
                               "3,1,2,3,1,2,-7,89,Buffer,2,42,green\n"
                               "4,1,2,3,1,2,-7,102,Trim\n"
                               "5,1,2,3,1,2,-7\n"
                               "6,1,2,3\n");
  ASSERT_EQ(points.size(), 6U);
  const BlastHole& full = points[0];
  EXPECT_EQ(full.entityName, "N");
  EXPECT_EQ(full.measuredLength, 6.5);
  EXPECT_EQ(full.measuredLengthTimeStamp, "10/2/2024 9:05:00");
  EXPECT_EQ(full.measuredMass, 120);
  EXPECT_EQ(full.measuredComment, "wet");
  EXPECT_EQ(full.measuredCommentTimeStamp, "10/2/2024 9:07:00");
  // The start (1, 2, 3) and end (1, 2, -7) are 10 apart, which gives a length of 10.
  EXPECT_EQ(full.holeLengthCalculated, 10);

  const BlastHole& fourteen = points[1];
  EXPECT_EQ(fourteen.entityName, "N");  // names its own blast
  EXPECT_EQ(fourteen.fromHoleID, "N:::1");
  EXPECT_EQ(fourteen.timingDelayMilliseconds, 25);
  EXPECT_EQ(fourteen.colourHexDecimal, "blue");
  // Measurements a layout lacks get defaults: the comment "None" and a fixed stamp.
  EXPECT_EQ(fourteen.measuredComment, "None");
  EXPECT_EQ(fourteen.measuredMassTimeStamp, "09/05/1975 00:00:00");

  const BlastHole& twelve = points[2];
  // The twelve-field layout has no name field, so the blast name passed to read is used, and its
  // bare from-hole ID 2 is joined to that name as B:::2.
  EXPECT_EQ(twelve.entityName, "B");
  EXPECT_EQ(twelve.holeID, "3");
  EXPECT_EQ(twelve.holeDiameter, 89);
  EXPECT_EQ(twelve.holeType, "Buffer");
  EXPECT_EQ(twelve.fromHoleID, "B:::2");
  EXPECT_EQ(twelve.timingDelayMilliseconds, 42);

  const BlastHole& nine = points[3];
  EXPECT_EQ(nine.holeType, "Trim");
  EXPECT_EQ(nine.holeDiameter, 102);
  EXPECT_EQ(nine.fromHoleID, "B:::4");
  EXPECT_EQ(nine.colourHexDecimal, "red");
  // Nine fields add diameter and type. The colour defaults to red, the from-hole ID points to the
  // hole itself, and a hole going straight down gets angle 0 and bearing 90.
  EXPECT_EQ(nine.holeAngle, 0);
  EXPECT_EQ(nine.holeBearing, 90);

  const BlastHole& seven = points[4];
  // Seven fields carry coordinates only, so the diameter is 0 and the type is Undefined.
  EXPECT_EQ(seven.holeDiameter, 0);
  EXPECT_EQ(seven.holeType, "Undefined");
  EXPECT_EQ(seven.fromHoleID, "B:::5");

  const BlastHole& four = points[5];
  // Four fields give the collar only; the toe is copied from it, so the length is 0.
  EXPECT_EQ(four.endXLocation, 1);
  EXPECT_EQ(four.endYLocation, 2);
  EXPECT_EQ(four.endZLocation, 3);
  EXPECT_EQ(four.holeLengthCalculated, 0);
  EXPECT_EQ(four.holeAngle, 0);  // set, not derived
  EXPECT_EQ(four.holeBearing, 0);
  EXPECT_EQ(four.fromHoleID, "B:::6");
  for (const BlastHole& h : points) {
    EXPECT_EQ(h.entityType, "hole");
    // None of the holes read has a firing time; in the tests below, calculateTimes sets it
    // afterwards.
    EXPECT_FALSE(h.holeTime);
  }
}

TEST(ReadHoleCSV, SkipsLinesOfEveryOtherFieldCount) {
  // Each line is "7" followed by ",5" fields, so every field parses as a number and only the field
  // count decides the outcome.
  for (int fields = 1; fields <= 25; ++fields) {
    std::string line = "7";
    for (int i = 1; i < fields; ++i) line += ",5";
    const bool layout =
        fields == 4 || fields == 7 || fields == 9 || fields == 12 || fields == 14 || fields == 20;
    EXPECT_EQ(read(line).size(), layout ? 1U : 0U) << fields << " fields";
  }
}

TEST(ReadHoleCSV, SkipsLinesWhoseCoordinatesOrDelayAreNotNumbersAndCountsWhy) {
  // Outcome names the counter of SkippedHoleLines expected to rise: the second member for
  // coordinates, the third for the delay.
  enum Outcome { Read, Coordinate, Delay };
  const struct {
    const char* line;
    Outcome outcome;
  } cases[] = {
      {"entityName,entityType,holeID,startXLocation,startYLocation,startZLocation,endXLocation,"
       "endYLocation,endZLocation,holeDiameter,holeType,fromHoleID,timingDelayMilliseconds,"
       "colourHexDecimal",
       Coordinate},  // a header line
      {"N,hole,1,1,2,3,1,2,-7,115,P,N:::1,abc,red", Delay},
      {"N,hole,1,1,2,3,1,2,-7,115,P,N:::1,,red", Delay},
      {"N,hole,1,1,2,3,1,x,-7,115,P,N:::1,0,red", Coordinate},
      {"N,hole,1,1e400,2,3,1,2,-7,115,P,N:::1,abc,red", Coordinate},  // the first reason
      {"N,hole,1,1,2,3,1,2,-7,abc,P,N:::1,0,red", Read},              // diameter is not checked
      {"3,1,2,3,1,2,-7,89,P,2,x,green", Delay},
      {"4,1,2,three,1,2,-7,102,Trim", Coordinate},
      {"5,1,2,3,1,2,", Coordinate},
      {"6,1,,3", Coordinate},
      {"6, 1,2 ,3m", Read},  // leading white space and trailing text
  };
  // The 1e400 line overflows X and is counted only under coordinates, though its delay is also
  // bad, so coordinates are checked before the delay.
  for (const auto& c : cases) {
    HoleList points;
    SkippedHoleLines skipped;
    readHoleCSV(c.line, "B", points, &skipped);
    EXPECT_EQ(points.size(), c.outcome == Read ? 1U : 0U) << c.line;
    // The first member counts lines with no layout's field count; it stays 0 because every line
    // here has a valid count.
    EXPECT_EQ(skipped, (SkippedHoleLines{0, c.outcome == Coordinate ? 1U : 0U,
                                         c.outcome == Delay ? 1U : 0U}))
        << c.line;
  }
}

TEST(ReadHoleCSV, CountsTheSkippedLinesOfAFileByReasonButNotItsBlankLines) {
  HoleList points;
  // The prior counts of 9 are replaced, not added to.
  SkippedHoleLines skipped{9, 9, 9};  // what a caller held before is replaced
  // The mark at the start is dropped, so the header has three fields. Lines left empty after their
  // carriage return is removed are not counted. The line of spaces is one field, so it counts as a
  // wrong field count.
  readHoleCSV(
      "\xEF\xBB\xBFid,x,y\r\n\r\n1,2,3,4\n\na,b,c,d\n1,2,3,4,5\n"
      "N,hole,1,1,2,3,1,2,-7,115,P,N:::1,soon,red\n   \n",
      "B", points, &skipped);
  EXPECT_EQ(points.size(), 1U);
  // "id,x,y", "1,2,3,4,5" and the line of spaces have no layout's field count.
  EXPECT_EQ(skipped, (SkippedHoleLines{3, 1, 1}));
  EXPECT_EQ(skipped.total(), 5U);
}

TEST(ReadHoleCSV, ReadsTheLeadingIntegerOfTheDelay) {
  // Only the leading integer is read: 25ms and 25.9 both give 25, and a minus sign is kept.
  EXPECT_EQ(read("N,hole,1,1,2,3,1,2,-7,115,P,N:::0,25ms,red")[0].timingDelayMilliseconds, 25);
  EXPECT_EQ(read("N,hole,1,1,2,3,1,2,-7,115,P,N:::0,25.9,red")[0].timingDelayMilliseconds, 25);
  EXPECT_EQ(read("N,hole,1,1,2,3,1,2,-7,115,P,N:::0,-17,red")[0].timingDelayMilliseconds, -17);
}

TEST(ReadHoleCSV, StoresBadDiameterAndMeasurementsAsNotANumber) {
  const BlastHole hole = read("N,hole,1,1,2,3,1,2,-7,,P,N:::1,0,red")[0];
  EXPECT_TRUE(std::isnan(hole.holeDiameter));
  // A NaN diameter is written as NaN in the 14-column file.
  EXPECT_EQ(convertPointsTo14ColumnCSV({hole}), "N,hole,1,1,2,3,1,2,-7,NaN,P,N:::1,0,red\n");
  const BlastHole measured = read("N,hole,1,1,2,3,1,2,-7,1,P,N:::1,0,red,dry,t1,heavy,t2,c,t3")[0];
  // The measured values dry and heavy are not numbers and become NaN, yet the line is still read.
  EXPECT_TRUE(std::isnan(measured.measuredLength));
  EXPECT_TRUE(std::isnan(measured.measuredMass));
}

TEST(ReadHoleCSV, DropsTheCarriageReturnBeforeALineFeed) {
  // The last line ends in a lone carriage return with no line feed; the return is still dropped,
  // so Z reads as 3.
  const HoleList points =
      read("N,hole,1,1,2,3,1,2,-7,115,P,N:::1,0,red\r\n4,1,2,3,1,2,-7,102,Trim\r\n5,1,2,3\r");
  ASSERT_EQ(points.size(), 3U);
  EXPECT_EQ(points[0].colourHexDecimal, "red");
  EXPECT_EQ(points[1].holeType, "Trim");
  EXPECT_EQ(points[2].startZLocation, 3);
}

TEST(ReadHoleCSV, DropsByteOrderMarksAndCarriageReturnsSoTheWrittenFileReadsBackTheSame) {
  // Two files joined, each with its byte order mark; carriage returns inside fields.
  const std::string text =
      "\xEF\xBB\xBF"
      "B1,hole,1,0,0,0,0,0,-10,115,P,B1:::1,0,red\r\n"
      "\xEF\xBB\xBF"
      "B1,hole,2,3,0,0,3,0,-10,115,P,B1:::1,25,red\r\n"
      "B1,hole,3 ,6,0,0,6,0,-10,115,P\r,B1:::3\r,5,red\r\n"
      "B1,hole,4,9,0,0,9,0,-10,115,P,B1:::\xEF\xBB\xBF"
      "2,17,r\red\n"
      "5\r,9,0,0,9,0,-10,115,P,\xEF\xBB\xBF"
      "4,1,red\n";
  HoleList points = read(text, "B1");
  // The expected times work out as follows. Hole 1 ties to itself at 0, and hole 2 adds 25 to get
  // 25. Hole 3 points at B1:::3, but its own ID is "3 " with a space, so no hole has that key and
  // its time stays empty. Hole 4 adds 17 to hole 2 for 42, and the twelve-field hole 5 adds 1 to
  // hole 4 for 43.
  ASSERT_TRUE(calculateTimes(points, nullptr));
  ASSERT_EQ(points.size(), 5U);
  EXPECT_EQ(points[1].entityName, "B1");
  EXPECT_EQ(points[2].holeID, "3 ");
  EXPECT_EQ(points[2].holeType, "P");
  EXPECT_EQ(points[2].fromHoleID, "B1:::3");  // no hole has this key: the tie dangles
  EXPECT_EQ(points[3].colourHexDecimal, "red");
  const std::vector<std::optional<std::int64_t>> times{0, 25, std::nullopt, 42, 43};
  for (std::size_t i = 0; i < points.size(); ++i) EXPECT_EQ(points[i].holeTime, times[i]) << i;

  // Reading back under another blast name still gives the same holes, because the written lines
  // have fourteen fields and so name their own blast.
  HoleList back = read(convertPointsTo14ColumnCSV(points), "ignored");
  ASSERT_TRUE(calculateTimes(back, nullptr));
  EXPECT_EQ(back, points);
}

TEST(ReadHoleCSV, TwelveFieldSourcesNameTheSameBlastUnlessTheyCarryAKey) {
  EXPECT_EQ(read("8,1,2,3,1,2,-7,89,P,7,42,red", "B")[0].fromHoleID, "B:::7");
  // A from-hole ID that already holds the ::: separator is kept as it is instead of being joined
  // to the blast name.
  EXPECT_EQ(read("8,1,2,3,1,2,-7,89,P,A:::7,42,red", "B")[0].fromHoleID, "A:::7");
}

TEST(ReadHoleCSV, ZeroLengthHoleHasAngleAndBearing90) {
  // A seven-field hole whose collar and toe coincide derives angle 90 and bearing 90, unlike the
  // four-field layout, which sets both to 0.
  const BlastHole hole = read("5,1,2,3,1,2,3")[0];
  EXPECT_EQ(hole.holeLengthCalculated, 0);
  EXPECT_EQ(hole.holeAngle, 90);
  EXPECT_EQ(hole.holeBearing, 90);
}

TEST(ReadHoleCSV, AppendsToWhatIsLoaded) {
  HoleList points;
  const std::string text = "1,0,0,0\n2,5,0,0\n";
  // Each call returns the number of holes it read, and the new holes follow the ones already
  // loaded.
  EXPECT_EQ(readHoleCSV(text, "B", points), 2U);
  EXPECT_EQ(readHoleCSV(text, "C", points), 2U);
  ASSERT_EQ(points.size(), 4U);
  EXPECT_EQ(points[0].entityName, "B");
  EXPECT_EQ(points[3].entityName, "C");
  EXPECT_EQ(points[3].holeID, "2");
}

TEST(ReadHoleCSV, ReportsAndOtherFilesReadAsNothing) {
  BlastHole hole;
  hole.entityName = "N";
  hole.holeID = "1";
  hole.fromHoleID = "N:::1";
  // The all-data report has 24 fields per line and matches no layout. The measured report has nine
  // fields, but text stands where X is read, so its lines are skipped as well.
  EXPECT_TRUE(read(convertPointsToAllDataCSV({hole, hole})).empty());
  EXPECT_TRUE(read(convertPointsToActualDataCSV({hole, hole})).empty());
}

TEST(ReadHoleCSV, SurvivesJunk) {
  std::mt19937 random(11);
  std::string junk(1 << 20, '\0');
  // A megabyte of random bytes from a fixed seed; only the absence of a crash is checked.
  for (char& c : junk) c = static_cast<char>(random());
  HoleList points;
  readHoleCSV(junk, "B", points);  // whatever it reads, it must not crash

  EXPECT_TRUE(read(std::string(1'000'000, ',')).empty());
  EXPECT_TRUE(read("").empty());
  EXPECT_TRUE(read("\n\n\r\n").empty());
  // The first line's Y field is not a number, so only the second line is read.
  EXPECT_EQ(read("1,\xFF\xFE,2,3\n2,1,2,3").size(), 1U);
  const BlastHole zero = read("1,-0,-0,-0")[0];
  // Negative zeros are written as 0, and the four-field defaults appear: diameter 0, type
  // Undefined, the hole's own key as from-hole ID, delay 0 and colour red.
  EXPECT_EQ(convertPointsTo14ColumnCSV({zero}), "B,hole,1,0,0,0,0,0,0,0,Undefined,B:::1,0,red\n");
}

BlastHole sampleHole() {
  BlastHole h;
  h.entityName = "North_12";
  h.holeID = "A7";
  h.startXLocation = 476123.456;
  h.startYLocation = 6952000.1;
  h.startZLocation = 312.75;
  h.endXLocation = 476124.5;
  h.endYLocation = 6952000.1;
  // The end Z of 300.0000001 checks that the writer keeps more than a fixed handful of decimals.
  h.endZLocation = 300.0000001;
  h.holeDiameter = 115;
  h.holeType = "Production";
  h.fromHoleID = "North_12:::A6";
  h.timingDelayMilliseconds = 42;
  h.colourHexDecimal = "#FF0000";
  h.holeLengthCalculated = 12.8;
  h.holeAngle = 4.7;
  h.holeBearing = 90;
  h.holeTime = 167;
  return h;
}

TEST(HoleWriters, WriteTheFilesExactly) {
  BlastHole untimed = sampleHole();
  untimed.holeID = "A8";
  untimed.holeTime.reset();
  untimed.measuredLength = 11.5;
  untimed.measuredLengthTimeStamp = "3/4/2025 7:08:09";
  const HoleList points{sampleHole(), untimed};

  // The 14-column file writes neither the derived values nor the firing time, so the two holes
  // give lines that differ only in their IDs.
  EXPECT_EQ(convertPointsTo14ColumnCSV(points),
            "North_12,hole,A7,476123.456,6952000.1,312.75,476124.5,6952000.1,300.0000001,115,"
            "Production,North_12:::A6,42,#FF0000\n"
            "North_12,hole,A8,476123.456,6952000.1,312.75,476124.5,6952000.1,300.0000001,115,"
            "Production,North_12:::A6,42,#FF0000\n");
  // The all-data report writes an unset firing time as null, and writes defaults for measurements
  // that were never set.
  EXPECT_EQ(convertPointsToAllDataCSV(points),
            "entityName,entityType,holeID,startXLocation,startYLocation,startZLocation,"
            "endXLocation,endYLocation,endZLocation,holeDiameter,holeType,fromHoleID,"
            "timingDelayMilliseconds,colourHexDecimal,holeLengthCalculated,holeAngle,holeBearing,"
            "initiationTime,measuredLength,measuredLengthTimeStamp,measuredMass,"
            "measuredMassTimeStamp,measuredComment,measuredCommentTimeStamp\n"
            "North_12,hole,A7,476123.456,6952000.1,312.75,476124.5,6952000.1,300.0000001,115,"
            "Production,North_12:::A6,42,#FF0000,12.8,4.7,90,167,0,09/05/1975 00:00:00,0,"
            "09/05/1975 00:00:00,None,09/05/1975 00:00:00\n"
            "North_12,hole,A8,476123.456,6952000.1,312.75,476124.5,6952000.1,300.0000001,115,"
            "Production,North_12:::A6,42,#FF0000,12.8,4.7,90,null,11.5,3/4/2025 7:08:09,0,"
            "09/05/1975 00:00:00,None,09/05/1975 00:00:00\n");
  EXPECT_EQ(convertPointsToActualDataCSV(points),
            "entityName,entityType,holeID,measuredLength,measuredLengthTimeStamp,measuredMass,"
            "measuredMassTimeStamp,measuredComment,measuredCommentTimeStamp\n"
            "North_12,hole,A7,0,09/05/1975 00:00:00,0,09/05/1975 00:00:00,None,"
            "09/05/1975 00:00:00\n"
            "North_12,hole,A8,11.5,3/4/2025 7:08:09,0,09/05/1975 00:00:00,None,"
            "09/05/1975 00:00:00\n");
}

TEST(HoleWriters, EmptyListWritesEmptyFileAndHeaderOnlyReports) {
  EXPECT_EQ(convertPointsTo14ColumnCSV({}), "");
  for (const std::string& report :
       {convertPointsToAllDataCSV({}), convertPointsToActualDataCSV({})}) {
    EXPECT_TRUE(report.starts_with("entityName,entityType,holeID,"));
    // Each report holds just its header, ending in a single line feed, while the 14-column file
    // for no holes is empty.
    EXPECT_EQ(report.find('\n'), report.size() - 1);
  }
}

TEST(HoleWriters, KeepOneHolePerLineWhenTextsHoldCommasOrLineBreaks) {
  BlastHole hole = sampleHole();
  hole.holeType = "Pre,split";
  hole.measuredComment = "wet\nhole";
  // The 14-column writer turns commas into semicolons and the measured report turns a line break
  // into a space, so each hole stays on one line.
  EXPECT_EQ(read(convertPointsTo14ColumnCSV({hole}))[0].holeType, "Pre;split");
  const std::string measured = convertPointsToActualDataCSV({hole});
  EXPECT_NE(measured.find(",wet hole,"), std::string::npos);
}

TEST(HoleWriters, FourteenColumnFileReadsBackToTheSameHoles) {
  std::mt19937_64 random(3);
  std::uniform_real_distribution<double> coordinate(-1e7, 1e7);
  HoleList points;
  for (int i = 0; i < 500; ++i) {
    BlastHole h = sampleHole();
    h.holeID = std::to_string(i);
    h.startXLocation = coordinate(random);
    // Tiny Y values and huge Z values check that each written number parses back to the same
    // double.
    h.startYLocation = coordinate(random) * 1e-9;
    h.startZLocation = coordinate(random) * 1e15;
    h.endXLocation = coordinate(random);
    h.endYLocation = coordinate(random);
    h.endZLocation = coordinate(random);
    h.holeDiameter = coordinate(random) / 3;
    h.timingDelayMilliseconds = static_cast<std::int64_t>(random() % 2000) - 1000;
    h.measuredLength = 7;  // not written by the 14-column file
    points.push_back(h);
  }
  const HoleList back = read(convertPointsTo14ColumnCSV(points), "ignored");
  ASSERT_EQ(back.size(), points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    BlastHole expected = points[i];
    expected.measuredLength = 0;
    expected.holeTime.reset();
    // The reader recomputes length, angle and bearing from the coordinates, and the 14-column file
    // carries no measurements or firing time. The expected hole therefore resets those fields and
    // rederives its geometry.
    deriveHoleGeometry(expected);
    EXPECT_EQ(back[i], expected) << i;
  }
}

TEST(HoleFileNames, CarryTheUtcStamp) {
  using namespace std::chrono;
  const auto when = sys_days{year{2024} / 12 / 1} + hours{8} + minutes{30} + seconds{5};
  // The stamp is in UTC: the date, an underscore, then the time, with each part zero-padded.
  EXPECT_EQ(holesFileName(when), "PELTA14_20241201_083005.csv");
  EXPECT_EQ(allDataFileName(when), "PELTA_ALL_output_20241201_083005.csv");
  EXPECT_EQ(measuredDataFileName(when), "PELTA_MEASURED_output_20241201_083005.csv");
}

TEST(HasLineWithFieldCount, LooksAtEveryLine) {
  // One line with exactly the count is enough; a line of 15 fields does not match 14, and an empty
  // text has no line.
  EXPECT_TRUE(hasLineWithFieldCount("1,2,3,4\na,b,c,d,e,f,g,h,i,j,k,l,m,n\r\n", 14));
  EXPECT_FALSE(hasLineWithFieldCount("1,2,3,4\n1,2,3,4,5,6,7,8,9,10,11,12,13,14,15\n", 14));
  EXPECT_FALSE(hasLineWithFieldCount("", 14));
}

}  // namespace
}  // namespace pelta

namespace pelta {
namespace {

// The read-back a deletion makes without writing and parsing the text must give, record
// for record, what the real round trip through the stored text gives.
TEST(StoredHoleReadBack, IsTheRoundTripThroughTheStoredText) {
  std::mt19937 rng(7);
  // Draws a uniform index from 0 to count - 1.
  const auto pick = [&rng](std::size_t count) {
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(rng);
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The numbers stress text round trips: negative zero, NaN, infinity, very small and very large
  // magnitudes, and 0.1 + 0.2, which is not exactly 0.3.
  const double numbers[] = {0,          -0.0, 1.5,
                            -12.25,     1e-7, 1e21,
                            123456.789, nan,  std::numeric_limits<double>::infinity(),
                            0.1 + 0.2};
  // The texts hold a comma, a line break, a backslash, a leading byte order mark, a carriage
  // return, non-ASCII letters, surrounding spaces and an empty string.
  const std::string texts[] = {"A",
                               "",
                               "North, upper",
                               "line\nbreak",
                               "back\\slash",
                               "\xEF\xBB\xBF"
                               "B",
                               "cr\r",
                               "Ünïcode",
                               "  spaced  "};
  HoleList holes;
  for (int i = 0; i < 2000; ++i) {
    BlastHole h;
    h.entityName = texts[pick(std::size(texts))];
    h.holeID = pick(3) == 0 ? texts[pick(std::size(texts))] : std::to_string(i);
    h.entityType = pick(10) == 0 ? "dummy" : "hole";
    for (double* value : {&h.startXLocation, &h.startYLocation, &h.startZLocation, &h.endXLocation,
                          &h.endYLocation, &h.endZLocation, &h.holeDiameter, &h.measuredLength,
                          &h.measuredMass, &h.holeLengthCalculated, &h.holeAngle, &h.holeBearing}) {
      // Mostly plain numbers, so that most records take the quick way.
      *value = pick(4) == 0 ? numbers[pick(std::size(numbers))]
                            : static_cast<double>(pick(2000)) / 8 - 100;
    }
    // Half the holes get geometry that agrees with their coordinates; the rest keep random length,
    // angle and bearing.
    if (pick(2) == 0) deriveHoleGeometry(h);
    h.holeType = texts[pick(std::size(texts))];
    // The from-hole ID is the hole's own combined key, so each hole ties to itself.
    h.fromHoleID = combinedHoleID(h);
    h.timingDelayMilliseconds = static_cast<std::int64_t>(pick(100)) - 5;
    h.measuredComment = texts[pick(std::size(texts))];
    h.holeTime = pick(2) == 0 ? std::optional<std::int64_t>(7) : std::nullopt;
    holes.push_back(h);
  }
  for (const BlastHole& hole : holes) {
    HoleList one;
    one.push_back(hole);
    HoleList read;
    readHoleListStoreText(holeListStoreText(one), read);
    const std::optional<BlastHole> quick = storedHoleReadBack(hole);
    // The quick read-back must give no value exactly when the stored text reads back to no hole.
    ASSERT_EQ(quick.has_value(), !read.empty()) << holeListStoreText(one);
    if (read.empty()) continue;
    ASSERT_EQ(read.size(), 1U);
    EXPECT_TRUE(sameRecord(*quick, read[0])) << holeListStoreText(one);
    BlastHole timed = read[0];
    timed.holeTime = hole.holeTime;
    // The firing time is copied from the original before comparing, so readsBackUnchanged must
    // agree with whether the round trip returns the same record in every other field.
    EXPECT_EQ(readsBackUnchanged(hole), sameRecord(timed, hole)) << holeListStoreText(one);
  }
}

}  // namespace
}  // namespace pelta
