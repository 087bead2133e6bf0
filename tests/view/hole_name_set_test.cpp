/*
 * Tests HoleNameSet, which answers whether a hole's blast name and hole ID, taken as a pair, are
 * among the names it was built from. It uses a few thousand names, a name given twice, the empty
 * pair and names with ":::" in them.
 */
#include "view/hole_name_set.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelta {
namespace {

TEST(HoleNameSet, MatchesBlastAndHoleIDTogether) {
  std::vector<std::string> ids;
  for (int i = 0; i < 3000; ++i) ids.push_back(std::to_string(i));
  std::vector<HoleName> names;
  // Only every third ID of blast B1 goes in, so the check below expects a match exactly where i %
  // 3 == 0.
  for (int i = 0; i < 3000; i += 3) names.push_back({"B1", ids[static_cast<std::size_t>(i)]});
  names.push_back({"B1", "0"});  // a name given twice
  names.push_back({"", ""});
  // A blast name with ":::" in it; the pair A / B:::C must not match it, so the two parts are
  // compared as a pair and not as joined text.
  names.push_back({"A:::B", "C"});
  const HoleNameSet set(names);
  BlastHole hole;
  // A single hole is reused, with its two name fields overwritten for each query.
  const auto contains = [&](const HoleNameSet& s, std::string_view blast, std::string_view id) {
    hole.entityName = blast;
    hole.holeID = id;
    return s.contains(hole);
  };
  for (int i = 0; i < 3000; ++i) {
    const std::string id = std::to_string(i);
    EXPECT_EQ(contains(set, "B1", id), i % 3 == 0) << i;
    EXPECT_FALSE(contains(set, "B2", id)) << i;
  }
  EXPECT_TRUE(contains(set, "", ""));
  EXPECT_TRUE(contains(set, "A:::B", "C"));
  EXPECT_FALSE(contains(set, "A", "B:::C"));
  EXPECT_FALSE(contains(set, "1", "B1"));

  // A set built from no names reports empty and matches nothing.
  const HoleNameSet empty({});
  EXPECT_TRUE(empty.empty());
  EXPECT_FALSE(contains(empty, "B1", "0"));
}

}  // namespace
}  // namespace pelta
