/*
 * Tests nameTextProblem and plainTextProblem, which return nullopt for acceptable text or a reason
 * built from the given field label. Names refuse commas, line feeds, carriage returns, byte order
 * marks and the ":::" and ">=|=<" separators; plain text refuses only commas and line breaks. Both
 * refuse more than 256 characters.
 */
#include "model/name_text.h"

#include <gtest/gtest.h>

namespace pelta {
namespace {

TEST(NameTextProblem, NamesTheFirstCharacterTheFilesOrKeysCannotCarry) {
  const struct {
    std::string_view text;
    std::optional<std::string> reason;
  } cases[] = {
      {"Pit 3 - B0412", std::nullopt},
      {"Ωμέγα 東", std::nullopt},
      {"a:b::c>=|", std::nullopt},
      {"A,B", R"(the blast name cannot contain a comma (","))"},
      {"A\nB", "the blast name cannot contain a line break (line feed, U+000A)"},
      {"A\r", "the blast name cannot contain a line break (carriage return, U+000D)"},
      {"A\xEF\xBB\xBF", "the blast name cannot contain a byte order mark (U+FEFF)"},
      {"A:::B", R"(the blast name cannot contain the key separator ":::")"},
      {"A>=|=<B", R"(the blast name cannot contain the tie separator ">=|=<")"},
      {":::,", R"(the blast name cannot contain a comma (","))"},
  };
  // Single colons and ">=|" are accepted; only the full separator sequences are refused. ":::,"
  // reports the comma, so the comma check comes first.
  for (const auto& c : cases) EXPECT_EQ(nameTextProblem(c.text, "blast name"), c.reason) << c.text;
  // The label is placed into the message as given.
  EXPECT_EQ(nameTextProblem("7,8", "hole ID"), R"(the hole ID cannot contain a comma (","))");
}

TEST(PlainTextProblem, RefusesOnlyWhatTheLinesCannotCarry) {
  EXPECT_EQ(plainTextProblem("a,b", "comment"), R"(the comment cannot contain a comma (","))");
  // "a\r\n" reports the line feed although the carriage return comes first in the text, so
  // problems are reported by kind, not by position.
  EXPECT_EQ(plainTextProblem("a\r\n", "type"),
            "the type cannot contain a line break (line feed, U+000A)");
  // Plain text accepts both separator sequences.
  EXPECT_EQ(plainTextProblem("Pre-split:::A>=|=<B", "type"), std::nullopt);
}

TEST(NameTextProblem, RefusesMoreThan256CharactersCountingCharactersNotBytes) {
  const auto repeated = [](std::string_view piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) text += piece;
    return text;
  };
  const struct {
    std::string text;
    std::optional<std::string> reason;
  } cases[] = {
      {repeated("N", 256), std::nullopt},
      {repeated("\xC3\xA9", 256), std::nullopt},  // 512 bytes, 256 characters
      {repeated("\xE6\x9D\xB1", 200), std::nullopt},
      {repeated("N", 257), "the comment cannot be longer than 256 characters (it has 257)"},
      {repeated("\xC3\xA9", 300), "the comment cannot be longer than 256 characters (it has 300)"},
      {repeated("N", 100000), "the comment cannot be longer than 256 characters (it has 100000)"},
      // What the lines cannot carry is named first.
      {repeated(",", 300), R"(the comment cannot contain a comma (","))"},
  };
  // Both functions count characters, not bytes: 256 characters of two bytes each pass, while 257
  // one-byte characters fail with the count in the message. 300 commas report the comma, not the
  // length.
  for (const auto& c : cases) {
    EXPECT_EQ(plainTextProblem(c.text, "comment"), c.reason) << c.text.size();
    EXPECT_EQ(nameTextProblem(c.text, "comment"), c.reason) << c.text.size();
  }
}

}  // namespace
}  // namespace pelta
