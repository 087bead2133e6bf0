/*
 * Tests the UTF-8 helpers: decodeUtf8Text drops a leading byte order mark and replaces each
 * maximal ill-formed prefix with one replacement character; the two stripping functions return
 * nullopt when nothing would change and otherwise remove every byte order mark, and carriage
 * return for one of them, in a single pass; forEachUtf16CodeUnit hands out UTF-16 units with the
 * same replacement; trimWhiteSpace cuts white space from both ends.
 */
#include "model/utf8_text.h"

#include <gtest/gtest.h>

namespace pelta {
namespace {

// The text decoding puts in place of each ill-formed piece.
const std::string kReplacement = "\xEF\xBF\xBD";

TEST(DecodeUtf8Text, KeepsValidTextAndReplacesIllFormedSequences) {
  const struct {
    std::string bytes;
    std::string text;
  } cases[] = {
      {"plain,1,2,3", "plain,1,2,3"},
      {"\xEF\xBB\xBFH1,1,2,3", "H1,1,2,3"},  // byte order mark dropped
      {"Bl\xC3\xA4st \xE2\x82\xAC \xF0\x9F\x92\xA5", "Bl\xC3\xA4st \xE2\x82\xAC \xF0\x9F\x92\xA5"},
      {"a\xFF"
       "b",
       "a" + kReplacement + "b"},
      {"a\xC3", "a" + kReplacement},  // cut short at the end
      {"\xE2\x82"
       "x",
       kReplacement + "x"},                       // one replacement per maximal prefix
      {"\xC0\xAF", kReplacement + kReplacement},  // overlong
      {"\xED\xA0\x80", kReplacement + kReplacement + kReplacement},  // surrogate
      {"\xF4\x90\x80\x80", kReplacement + kReplacement + kReplacement + kReplacement},
      {std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const auto& c : cases) EXPECT_EQ(decodeUtf8Text(c.bytes), c.text);
}

TEST(WithoutByteOrderMarksAndCarriageReturns, DropsEveryOneWhereverItStands) {
  const struct {
    std::string_view text;
    std::optional<std::string> expected;
  } cases[] = {
      {"", std::nullopt},
      {"plain,text\n", std::nullopt},
      {"\xEF\xBB\xBE\xEF\xBB", std::nullopt},  // U+FEFE and a cut-off sequence stay
      {"\r", ""},
      {"a\r\nb\r", "a\nb"},
      {"\xEF\xBB\xBF"
       "a\xEF\xBB\xBF"
       "b\xEF\xBB\xBF",
       "ab"},
      {"\xEF\xBB\xBF\r\xEF\xBB\xBF\r\r", ""},
      {"\xEF\xEF\xBB\xBF\xBB\xBF", "\xEF\xBB\xBF"},  // one pass: what is left stays
  };
  for (const auto& c : cases) {
    EXPECT_EQ(withoutByteOrderMarksAndCarriageReturns(c.text), c.expected) << c.text;
  }
}

TEST(WithoutByteOrderMarks, DropsEveryMarkAndKeepsCarriageReturns) {
  const struct {
    std::string_view text;
    std::optional<std::string> expected;
  } cases[] = {
      {"", std::nullopt},
      {"a\r\nb\r", std::nullopt},
      {"\xEF\xBB\xBE\xEF\xBB", std::nullopt},
      {"\xEF\xBB\xBF"
       "a\r\n\xEF\xBB\xBF"
       "b\xEF\xBB\xBF",
       "a\r\nb"},
      {"\xEF\xEF\xBB\xBF\xBB\xBF", "\xEF\xBB\xBF"},
  };
  for (const auto& c : cases) EXPECT_EQ(withoutByteOrderMarks(c.text), c.expected) << c.text;
}

TEST(ForEachUtf16CodeUnit, GivesTheCodeUnitsOfEachCharacter) {
  const struct {
    std::string text;
    std::u16string units;
  } cases[] = {
      {"", u""},
      {"A1,", u"A1,"},
      {"\xC3\xA9", u"\u00E9"},                  // two bytes, one unit
      {"\xE2\x82\xAC", u"\u20AC"},              // three bytes, one unit
      {"\xF0\x9F\x98\x80x", u"\xD83D\xDE00x"},  // outside the first plane: a surrogate pair
      {"a\xFF"
       "b",
       u"a\uFFFD"
       "b"},  // ill-formed: U+FFFD, as decoding makes it
      {"\xE2\x82"
       "x",
       u"\uFFFDx"},
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
  };
  for (const auto& c : cases) {
    std::u16string units;
    forEachUtf16CodeUnit(c.text, [&units](char16_t unit) { units.push_back(unit); });
    EXPECT_EQ(units, c.units) << c.text;
  }
}

TEST(TrimWhiteSpace, RemovesWhiteSpaceAtBothEnds) {
  EXPECT_EQ(trimWhiteSpace("  B1 "), "B1");
  // A trailing multi-byte character counts as white space here, while spaces inside the text and a
  // non-space multi-byte character are kept.
  EXPECT_EQ(trimWhiteSpace("\tNorth pit\xC2\xA0"), "North pit");
  EXPECT_EQ(trimWhiteSpace("B 1"), "B 1");
  EXPECT_EQ(trimWhiteSpace("   "), "");
  EXPECT_EQ(trimWhiteSpace(""), "");
  EXPECT_EQ(trimWhiteSpace(" \xC3\xA4 "), "\xC3\xA4");
}

}  // namespace
}  // namespace pelta
