/*
 * Checks that HoleKeyIndex lookups agree with a linear findHoleIndex scan, including its
 * first-match rule. Keys that are empty, malformed or contain the separator are covered, as is an
 * index built from an empty list.
 */
#include "model/hole_key_index.h"

#include <gtest/gtest.h>

#include <string>

namespace pelta {
namespace {

BlastHole named(std::string blast, std::string id) {
  BlastHole hole;
  hole.entityName = blast;
  hole.holeID = id;
  return hole;
}

TEST(HoleKeyIndex, FindsWhatAScanFromTheStartFinds) {
  HoleList points;
  for (int i = 0; i < 5000; ++i) {
    // Hole i goes to blast B(i % 7) with ID i/7. For example, i = 3 gives B3:::0 at index 3, and i
    // = 4999 gives B1:::714.
    points.push_back(named(std::string("B") + std::to_string(i % 7), std::to_string(i / 7)));
  }
  // This duplicate lands at index 5000, so find("B3","0") must still return 3.
  points.push_back(named("B3", "0"));  // a second hole of an existing name
  points.push_back(named("", ""));
  // A blast name containing ":::" cannot be reached by a combined key: "A:::B:::C" splits into
  // blast A and hole B. The index must agree with the scan on that split.
  points.push_back(named("A:::B", "C"));
  const HoleKeyIndex index(points);
  for (const std::string key : {"B3:::0", "B6:::714", "B0:::0", ":::", "B9:::1",
                                "B3:::", "B3:::0:::tail", "A:::B:::C", "A:::B", "", "B1:::99999"}) {
    const SplitHoleKey split = splitCombinedHoleID(key);
    EXPECT_EQ(index.findCombined(key), findHoleIndex(points, split.entityName, split.holeID))
        << key;
  }
  EXPECT_EQ(index.find("B3", "0"), 3u);
  EXPECT_EQ(index.find("", ""), 5001u);
  // IDs are compared as exact text, so "00" does not match "0".
  EXPECT_FALSE(index.find("B3", "00"));

  const HoleKeyIndex empty(HoleList{});
  EXPECT_FALSE(empty.find("B3", "0"));
}

}  // namespace
}  // namespace pelta
