/*
 * Tests the hole list store text, where each hole is one comma-separated record followed by a
 * blank line. Reading it back must give the same holes, with derived geometry recomputed and
 * firing time dropped. A comma or line break in any text switches the whole output to an escaped
 * form that opens with a marker line, and text without the marker is read literally. A seeded
 * random test sends every field through the round trip, NaN and extreme numbers included.
 */
#include "formats/stored_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "formats/hole_csv.h"
#include "support/hole_builder.h"

namespace pelta {
namespace {

using testing::hole;

// The list as it comes back from the stored text: every derived field recomputed from
// collar and toe, no firing time.
HoleList asReadBack(HoleList points) {
  // Recomputes the derived fields from collar and toe, as the reader does, so the expected list
  // matches what reading produces.
  for (BlastHole& h : points) {
    deriveHoleGeometry(h);
    h.holeTime.reset();
  }
  return points;
}

HoleList roundTrip(const HoleList& points) {
  HoleList read;
  // The reader's return value must equal the number of holes written; the filled list is what the
  // tests compare.
  EXPECT_EQ(readHoleListStoreText(holeListStoreText(points), read), points.size());
  return read;
}

TEST(HoleListStoreText, TwoHolesAreRecordBlankLineRecordLineBreak) {
  const HoleList points{hole("B", "1").at(100, 200, 50).toe(101, 200, 40).diameter(115).type("P"),
                        hole("B", "2").at(103.5, 200, 50).vertical(10).tiedFrom("B:::1", 25)};
  const std::string text = holeListStoreText(points);
  // vertical(10) puts the second toe 10 below its collar, at 40, an unset diameter writes 0 and an
  // unset type writes Undefined; an empty line separates the records and the text ends with a line
  // feed.
  EXPECT_EQ(text,
            "B,hole,1,100,200,50,101,200,40,115,P,,0,red,"
            "0,09/05/1975 00:00:00,0,09/05/1975 00:00:00,None,09/05/1975 00:00:00\n"
            "\n"
            "B,hole,2,103.5,200,50,103.5,200,40,0,Undefined,B:::1,25,red,"
            "0,09/05/1975 00:00:00,0,09/05/1975 00:00:00,None,09/05/1975 00:00:00\n");
  EXPECT_EQ(roundTrip(points), asReadBack(points));
  EXPECT_EQ(holeListStoreText({}), "");
}

TEST(HoleListStoreText, NotANumberIsStoredAsNaNAndComesBackSo) {
  HoleList points{hole("B", "1").at(1, 2, 3).diameter(std::nan("")).measuredMass(std::nan(""))};
  const std::string text = holeListStoreText(points);
  // NaN is spelled out as NaN, right before the type field.
  EXPECT_NE(text.find(",NaN,Undefined,"), std::string::npos) << text;
  const HoleList read = roundTrip(points);
  ASSERT_EQ(read.size(), 1U);
  EXPECT_TRUE(std::isnan(read[0].holeDiameter));
  EXPECT_TRUE(std::isnan(read[0].measuredMass));
}

// Texts the plain lines cannot carry, and texts that only look like escapes.
const char* const kAwkwardTexts[] = {
    "North, upper bench",  // comma
    "line one\nline two",  // line feed
    "ends in a return\r",  // carriage return, also before a line feed:
    "crlf\r\nafter",
    "C:\\shots\\B7",   // backslashes
    "Crest\\nRL 200",  // a note's own line break: backslash and n
    "\\c\\r\\\\",      // what the escapes look like
    "trailing\\",
    ",",
    "\n",
    "",
    "\xE2\x80\x8B\xC3\xA4 \xF0\x9F\x92\xA5",  // other UTF-8
};

TEST(HoleListStoreText, EveryTextFieldComesBackUnchanged) {
  for (const char* text : kAwkwardTexts) {
    BlastHole h = hole("B", "1").at(10, 20, 30).vertical(12);
    h.entityName = text;
    h.holeID = std::string(text) + "7";
    h.holeType = text;
    h.fromHoleID = std::string(text) + ":::7";
    h.colourHexDecimal = text;
    h.measuredLengthTimeStamp = text;
    h.measuredMassTimeStamp = text;
    h.measuredComment = text;
    h.measuredCommentTimeStamp = text;
    const HoleList points{h, hole("Plain", "2").at(1, 2, 3)};
    // A plain hole follows each awkward one, so a text that broke its record would also spoil the
    // second hole.
    EXPECT_EQ(roundTrip(points), asReadBack(points)) << text;
  }
}

TEST(HoleListStoreText, OnlyTextsThatNeedItAreEscaped) {
  // Backslashes alone leave the lines as they stand.
  const HoleList plain{hole("C:\\pit", "Crest\\n1").at(1, 2, 3)};
  const std::string text = holeListStoreText(plain);
  // rfind from position 0 matches only at the start: the record begins with the texts as given,
  // backslashes and all.
  EXPECT_EQ(text.rfind("C:\\pit,hole,Crest\\n1,", 0), 0U) << text;
  // A comma anywhere escapes the whole text: the marker line, then escaped fields.
  HoleList awkward{hole("C:\\pit", "1").at(1, 2, 3).comment("wet, cracked")};
  const std::string escaped = holeListStoreText(awkward);
  // The comma forces the marker line, and from then on every backslash is doubled, even in fields
  // with no comma.
  EXPECT_EQ(escaped.rfind("\\escaped\nC:\\\\pit,hole,1,", 0), 0U) << escaped;
  EXPECT_NE(escaped.find(",wet\\c cracked,"), std::string::npos) << escaped;
}

TEST(HoleListStoreText, TextsStoredWithoutEscapesReadAsTheyAlwaysDid) {
  HoleList read;
  readHoleListStoreText(
      "B\\1,hole,A\\n2,1,2,3,1,2,-7,0,P\\c,B\\1:::A\\n2,0,red,0,s,0,s,x\\\\y,s\n\n", read);
  ASSERT_EQ(read.size(), 1U);
  EXPECT_EQ(read[0].entityName, "B\\1");
  EXPECT_EQ(read[0].holeID, "A\\n2");
  EXPECT_EQ(read[0].holeType, "P\\c");
  EXPECT_EQ(read[0].measuredComment, "x\\\\y");
}

TEST(UnescapeStoreField, KeepsWhatIsNoEscape) {
  EXPECT_EQ(unescapeStoreField("a\\cb\\nc\\rd\\\\e"), "a,b\nc\rd\\e");
  // An unknown escape and a lone trailing backslash pass through unchanged.
  EXPECT_EQ(unescapeStoreField("\\x\\"), "\\x\\");
  // Read left to right, the doubled backslash is taken first, leaving the n a plain letter.
  EXPECT_EQ(unescapeStoreField("\\\\n"), "\\n");
}

// Random designs with every field: texts drawn from letters and the characters that
// need care, numbers of every size, whole and not.
TEST(HoleListStoreText, RandomDesignsComeBackTheSame) {
  // A fixed seed draws the same designs on every run, so a failure can be replayed.
  std::mt19937_64 random(20240512);
  const std::string alphabet = "aZ09:,\n\r\\ .-#\xC3\xA4";
  const auto text = [&] {
    std::string out;
    const std::size_t length = random() % 12;
    for (std::size_t i = 0; i < length; ++i) {
      const std::size_t at = random() % alphabet.size();
      // Keep the two bytes of the a-umlaut together.
      if (alphabet[at] == '\xC3' || alphabet[at] == '\xA4') {
        out += "\xC3\xA4";
      } else {
        out.push_back(alphabet[at]);
      }
    }
    return out;
  };
  const auto number = [&]() -> double {
    switch (random() % 5) {
      case 0:
        return static_cast<double>(static_cast<std::int64_t>(random() % 2000000) - 1000000);
      case 1:
        return std::uniform_real_distribution<double>(-1e7, 1e7)(random);
      case 2:
        // A fraction scaled by 2 to a power from -100 to 99 gives very small and very large
        // magnitudes.
        return std::ldexp(std::uniform_real_distribution<double>(-1, 1)(random),
                          static_cast<int>(random() % 200) - 100);
      case 3:
        // Reciprocals of 1 to 1000, most of which have no short decimal form.
        return 1.0 / static_cast<double>(random() % 1000 + 1);
      default:
        return 0.1 * static_cast<double>(random() % 100);
    }
  };
  for (int design = 0; design < 20; ++design) {
    HoleList points;
    const std::size_t count = random() % 60 + 1;
    for (std::size_t i = 0; i < count; ++i) {
      BlastHole h;
      h.entityName = text();
      h.holeID = text();
      h.startXLocation = number();
      h.startYLocation = number();
      h.startZLocation = number();
      h.endXLocation = number();
      h.endYLocation = number();
      h.endZLocation = number();
      h.holeDiameter = random() % 7 == 0 ? std::nan("") : number();
      h.holeType = text();
      h.fromHoleID = text() + ":::" + text();
      // Shifting a random 64-bit value right by 0 to 63 bits gives delays of every magnitude,
      // negative ones included.
      h.timingDelayMilliseconds = static_cast<std::int64_t>(random()) >> (random() % 64);
      h.colourHexDecimal = text();
      h.measuredLength = random() % 7 == 0 ? std::nan("") : number();
      h.measuredLengthTimeStamp = text();
      h.measuredMass = number();
      h.measuredMassTimeStamp = text();
      h.measuredComment = text();
      h.measuredCommentTimeStamp = text();
      // Set so that asReadBack has to clear it, which shows the stored text drops firing time.
      h.holeTime = 5;
      points.push_back(h);
    }
    const HoleList read = roundTrip(points);
    const HoleList expected = asReadBack(points);
    ASSERT_EQ(read.size(), expected.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
      // Not-a-number never equals itself: compare those fields by their text.
      BlastHole got = read[i];
      BlastHole want = expected[i];
      for (auto field : {&BlastHole::holeDiameter, &BlastHole::measuredLength}) {
        EXPECT_EQ(std::isnan(got.*field), std::isnan(want.*field));
        // Once both sides agree on NaN, zeroing both lets the whole-hole comparison below work.
        if (std::isnan(want.*field)) got.*field = want.*field = 0;
      }
      // Angle and bearing come from deriveHoleGeometry and can be NaN for these coordinates; all
      // four are cleared when the expected one is.
      if (std::isnan(want.holeAngle) || std::isnan(want.holeBearing)) {
        got.holeAngle = want.holeAngle = got.holeBearing = want.holeBearing = 0;
      }
      EXPECT_EQ(got, want) << "design " << design << ", hole " << i;
    }
  }
}

}  // namespace
}  // namespace pelta
