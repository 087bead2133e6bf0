/*
 * Tests RepeatCountingDiagnostics, which passes each distinct line to its sink the first time it
 * is written and keeps a count of later repeats. writeRepeats then reports those counts and starts
 * counting afresh. groupedCountText is also checked for comma-grouped thousands.
 */
#include "model/diagnostics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelta {
namespace {

TEST(RepeatCountingDiagnostics, SaysEachLineOnceThenHowOftenItCameAgain) {
  std::vector<std::string> said;
  RepeatCountingDiagnostics diagnostics([&](std::string_view line) { said.emplace_back(line); });
  // "b" is written three times and "a" twice, so the repeat lines say 2 more and 1 more. They come
  // in first-seen order, and "c" gets no repeat line.
  for (const char* line : {"b", "a", "b", "c", "b", "a"}) diagnostics.write(line);
  EXPECT_EQ(said, (std::vector<std::string>{"b", "a", "c"}));
  diagnostics.writeRepeats();
  EXPECT_EQ(said, (std::vector<std::string>{"b", "a", "c", "b (repeated 2 more times)",
                                            "a (repeated 1 more time)"}));
  // Counted afresh afterwards.
  diagnostics.write("b");
  diagnostics.writeRepeats();
  // Because writeRepeats cleared the counts, this "b" counts as new and goes straight to the sink,
  // with nothing left to report.
  EXPECT_EQ(said.back(), "b");
}

TEST(GroupedCountText, GroupsThousandsWithCommas) {
  const std::pair<std::size_t, const char*> cases[] = {
      {0, "0"}, {999, "999"}, {1000, "1,000"}, {99999, "99,999"}, {1234567, "1,234,567"}};
  for (const auto& [count, text] : cases) EXPECT_EQ(groupedCountText(count), text);
}

}  // namespace
}  // namespace pelta
