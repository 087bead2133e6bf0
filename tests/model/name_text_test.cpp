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
  for (const auto& c : cases) EXPECT_EQ(nameTextProblem(c.text, "blast name"), c.reason) << c.text;
  EXPECT_EQ(nameTextProblem("7,8", "hole ID"), R"(the hole ID cannot contain a comma (","))");
}

TEST(PlainTextProblem, RefusesOnlyWhatTheLinesCannotCarry) {
  EXPECT_EQ(plainTextProblem("a,b", "comment"), R"(the comment cannot contain a comma (","))");
  EXPECT_EQ(plainTextProblem("a\r\n", "type"),
            "the type cannot contain a line break (line feed, U+000A)");
  EXPECT_EQ(plainTextProblem("Pre-split:::A>=|=<B", "type"), std::nullopt);
}

}  // namespace
}  // namespace pelta
