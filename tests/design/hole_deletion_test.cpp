/*
 * Tests deleting holes from a HoleStore and renumbering the holes of a blast. deleteHole removes
 * the hole behind a handle and, when given a start number, renumbers the remaining holes of that
 * blast in list order, rewriting ties that named the old IDs. deletePattern removes every hole of
 * the chosen hole's blast, and renumberHolesFunction renumbers one blast without deleting. Firing
 * times are recomputed with calculateTimes through writeHoleTimes to see which rewritten ties
 * still resolve, and readRenumberStart's parsing of the start field is checked case by case.
 */
#include "design/hole_deletion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/hole_builder.h"
#include "timing/firing_times.h"

namespace pelta {
namespace {

using testing::hole;

// Each hole's combined key, in the "blast:::id" form the expectations use.
std::vector<std::string> keys(const HoleStore& points) {
  std::vector<std::string> list;
  for (const BlastHole& h : points) list.push_back(combinedHoleID(h));
  return list;
}

std::vector<std::string> sources(const HoleStore& points) {
  std::vector<std::string> list;
  for (const BlastHole& h : points) list.push_back(h.fromHoleID.str());
  return list;
}

TEST(Renumbering, FollowsListOrderAndTheTiesFollowTheHoles) {
  // Blast A as 5, 7, 9, 11; "Hole" on 7 with renumbering from 1. A hole of B is tied
  // from A:::9, and holes of A from each other.
  HoleStore points({hole("A", "5").startHole(0), hole("A", "7").tiedFrom("A:::5", 25),
                    hole("B", "1").tiedFrom("A:::9", 17), hole("A", "9").tiedFrom("A:::5", 25),
                    hole("A", "11").tiedFrom("A:::9", 25), hole("C", "1").tiedFrom("C:::1", 0)});
  // Deleting A:::7 with start 1 turns A's 5, 9 and 11 into 1, 2 and 3. B:::1's tie to A:::9
  // becomes A:::2, and A:::5's own key as source becomes A:::1. C is left unchanged.
  ASSERT_TRUE(deleteHole(points, points.handleAt(1), 1));
  EXPECT_EQ(keys(points), (std::vector<std::string>{"A:::1", "B:::1", "A:::2", "A:::3", "C:::1"}));
  EXPECT_EQ(sources(points),
            (std::vector<std::string>{"A:::1", "A:::2", "A:::1", "A:::2", "C:::1"}));
}

TEST(Renumbering, ATieFromAnotherBlastsHoleOfTheSameIDKeepsItsSource) {
  // A's 9 becomes 1; B's hole 10 is tied from B's own 9, which is not renumbered.
  HoleStore points({hole("A", "5").startHole(0), hole("A", "9").tiedFrom("A:::5", 25),
                    hole("B", "9").startHole(0), hole("B", "10").tiedFrom("B:::9", 17)});
  // A:::9, now A:::1, keeps its tie to the deleted A:::5. Only blast A is renumbered, so B's tie
  // to B:::9 stands.
  ASSERT_TRUE(deleteHole(points, points.handleAt(0), 1));
  EXPECT_EQ(keys(points), (std::vector<std::string>{"A:::1", "B:::9", "B:::10"}));
  EXPECT_EQ(sources(points), (std::vector<std::string>{"A:::5", "B:::9", "B:::9"}));
  points.writeHoleTimes([](HoleList& list) { calculateTimes(list, nullptr); });
  // B:::9 starts at 0 and the 17 ms tie puts B:::10 at 17.
  EXPECT_EQ(points[2].holeTime, 17);
}

TEST(Renumbering, NumbersInListOrderNotByID) {
  HoleStore points(
      {hole("A", "3"), hole("A", "1"), hole("B", "1"), hole("A", "2"), hole("A", "4")});
  // Deleting A:::4 with start 10 numbers A's 3, 1 and 2 as 10, 11 and 12 by their place in the
  // list.
  ASSERT_TRUE(deleteHole(points, points.handleAt(4), 10));
  EXPECT_EQ(keys(points), (std::vector<std::string>{"A:::10", "A:::11", "B:::1", "A:::12"}));
}

TEST(Renumbering, ANegativeStartCountsUpThroughZero) {
  HoleStore points({hole("A", "1"), hole("A", "2"), hole("A", "3"), hole("A", "4"), hole("A", "5"),
                    hole("A", "6"), hole("A", "7")});
  // Seven holes from -5 run -5 through 1, passing zero.
  renumberHolesFunction(points, -5, "A");
  EXPECT_EQ(keys(points), (std::vector<std::string>{"A:::-5", "A:::-4", "A:::-3", "A:::-2",
                                                    "A:::-1", "A:::0", "A:::1"}));
}

TEST(Renumbering, ASharedOldIDIsFollowedToItsLaterHole) {
  // Two holes share the ID A:::1, and the tie that names it is rewritten to the later one, A:::2,
  // replacing the whole tie text.
  HoleStore points({hole("A", "1"), hole("A", "1"), hole("B", "9").tiedFrom("A:::1:::extra", 10)});
  renumberHolesFunction(points, 1, "A");
  EXPECT_EQ(keys(points), (std::vector<std::string>{"A:::1", "A:::2", "B:::9"}));
  EXPECT_EQ(points[2].fromHoleID, "A:::2");
}

// The chain 1 -> 2 -> 3 of blast A, hole 2 deleted.
TEST(Deletion, TiesIntoADeletedHoleStayAndRenumberingMayMakeAStartHole) {
  const auto chain = [] {
    return HoleStore({hole("A", "1").startHole(0), hole("A", "2").tiedFrom("A:::1", 25),
                      hole("A", "3").tiedFrom("A:::2", 42)});
  };
  HoleStore kept = chain();
  // Without a start number, A:::3 keeps its tie to the missing A:::2 and so gets no time.
  ASSERT_TRUE(deleteHole(kept, kept.handleAt(1), std::nullopt));
  EXPECT_EQ(sources(kept), (std::vector<std::string>{"A:::1", "A:::2"}));
  kept.writeHoleTimes([](HoleList& list) { calculateTimes(list, nullptr); });
  EXPECT_EQ(kept[1].holeTime, std::nullopt);

  HoleStore renumbered = chain();
  // Renumbering makes A:::3 into A:::2, so its tie to the old A:::2 now names itself and it fires
  // at its own 42 ms.
  ASSERT_TRUE(deleteHole(renumbered, renumbered.handleAt(1), 1));
  EXPECT_EQ(keys(renumbered), (std::vector<std::string>{"A:::1", "A:::2"}));
  EXPECT_EQ(renumbered[1].fromHoleID, "A:::2");  // its own key now
  renumbered.writeHoleTimes([](HoleList& list) { calculateTimes(list, nullptr); });
  EXPECT_EQ(renumbered[1].holeTime, 42);
}

TEST(Deletion, APatternGoesWhereverItsHolesStand) {
  HoleStore points({hole("A", "1"), hole("B", "1").tiedFrom("A:::2", 5), hole("A", "2"),
                    hole("C", "1"), hole("A", "3")});
  // The handle is taken before the deletion and used afterwards.
  const HoleHandle gone = points.handleAt(2);
  // Deleting through A:::3 removes A's holes at positions 0, 2 and 4. B:::1's tie text to A:::2 is
  // kept.
  ASSERT_TRUE(deletePattern(points, points.handleAt(4)));
  EXPECT_EQ(keys(points), (std::vector<std::string>{"B:::1", "C:::1"}));
  EXPECT_EQ(points[0].fromHoleID, "A:::2");
  // A hole that has left the list is not found again.
  EXPECT_FALSE(deletePattern(points, gone));
  EXPECT_FALSE(deleteHole(points, gone, 1));
  EXPECT_EQ(points.size(), 2U);
}

// A leading whole number is taken and any fraction or trailing text dropped, with leading spaces
// skipped. Values from -1000 to 9999 are accepted, while 10000, -1001, empty text, letters and a
// leading dot are refused.
TEST(RenumberStart, TakesTheWholeNumberAtTheStartWithinTheFieldsRange) {
  const struct {
    const char* text;
    std::optional<std::int64_t> start;
  } cases[] = {{"1", 1},         {"3.7", 3},     {"-5", -5},    {" 12ab", 12},
               {"-1000", -1000}, {"9999", 9999}, {"10000", {}}, {"-1001", {}},
               {"", {}},         {"abc", {}},    {".5", {}}};
  for (const auto& c : cases) {
    const auto read = readRenumberStart(c.text);
    if (c.start) {
      ASSERT_TRUE(std::holds_alternative<std::int64_t>(read)) << c.text;
      EXPECT_EQ(std::get<std::int64_t>(read), *c.start) << c.text;
    } else {
      ASSERT_TRUE(std::holds_alternative<FieldRefusal>(read)) << c.text;
      EXPECT_EQ(std::get<FieldRefusal>(read).title, "Invalid Start Number");
    }
  }
}

}  // namespace
}  // namespace pelta
