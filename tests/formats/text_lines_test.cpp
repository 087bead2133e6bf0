#include "formats/text_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelta {
namespace {

// Each line as its field count and its fields joined by '|'.
std::vector<std::string> split(std::string_view text) {
  std::vector<std::string> lines;
  forEachLineFields<3>(text, [&](const std::string_view(&fields)[3], std::size_t count) {
    std::string line = std::to_string(count);
    for (std::size_t i = 0; i < std::min<std::size_t>(count, 3); ++i) {
      line.push_back(i == 0 ? ':' : '|');
      line += fields[i];
    }
    lines.push_back(line);
  });
  return lines;
}

TEST(ForEachLineFields, SplitsLinesAndFields) {
  using Lines = std::vector<std::string>;
  const struct {
    const char* text;
    Lines lines;
  } cases[] = {
      {"", {"1:"}},
      {"a", {"1:a"}},
      {"a\n", {"1:a", "1:"}},
      {"a,b\r\nc", {"2:a|b", "1:c"}},
      {",\n,,", {"2:|", "3:||"}},
      {"a,b\r", {"2:a|b"}},                    // a carriage return at the very end
      {"a\rb,c\r\r\n", {"2:a\rb|c\r", "1:"}},  // only the last one goes
      {"a,b\r,c", {"3:a|b\r|c"}},
      {"1,2,3,4,5\n6", {"4:1|2|3", "1:6"}},  // more fields than asked for
      {"1,2,3,\r\n", {"4:1|2|3", "1:"}},
  };
  for (const auto& c : cases) EXPECT_EQ(split(c.text), c.lines) << c.text;
  EXPECT_EQ(countLines(""), 1U);
  EXPECT_EQ(countLines("a\nb\n"), 3U);
}

}  // namespace
}  // namespace pelta
