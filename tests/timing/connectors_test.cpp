#include "timing/connectors.h"

#include <gtest/gtest.h>

#include "support/hole_builder.h"
#include "timing/firing_times.h"

namespace pelta {
namespace {

using testing::hole;

// The IDs of the holes at these positions.
std::vector<std::string> ids(const HoleList& points, const std::vector<std::size_t>& positions) {
  std::vector<std::string> out;
  for (const std::size_t i : positions) out.push_back(points[i].holeID.str());
  return out;
}

// The chain a line tie writes, as "target<-source" with the source's hole ID.
std::vector<std::string> chain(const HoleList& points, const std::vector<TieToWrite>& ties) {
  std::vector<std::string> out;
  for (const TieToWrite& t : ties) {
    out.push_back(points[t.target].holeID.str() + "<-" +
                  std::string(splitCombinedHoleID(t.tie.fromHoleID).holeID));
  }
  return out;
}

// A row from S at the origin to E 20 m east, and holes around it. The corridor is 1 m
// to either side.
HoleList aRow() {
  HoleList points;
  points.push_back(hole("B", "beyond").at(25, 0));
  points.push_back(hole("B", "S").at(0, 0));
  points.push_back(hole("B", "15").at(15, 0));
  points.push_back(hole("B", "off").at(10, 1.5));  // 1.5 m off the line
  points.push_back(hole("B", "10").at(10, -0.9));
  points.push_back(hole("B", "behind").at(-5, 0));  // on the line, behind S
  points.push_back(hole("B", "edge").at(5, 1));     // exactly at the corridor's edge
  points.push_back(hole("B", "E").at(20, 0));
  return points;
}

TEST(Connectors, TheCorridorRunsFromSourceToEndOnly) {
  const HoleList points = aRow();
  EXPECT_EQ(ids(points, getPointsInLine(points, 1, 7, 1)),
            (std::vector<std::string>{"S", "15", "10", "edge", "E"}));
  // A wider corridor takes the hole 1.5 m off; nothing behind S or beyond E ever joins.
  EXPECT_EQ(ids(points, getPointsInLine(points, 1, 7, 20)),
            (std::vector<std::string>{"S", "15", "off", "10", "edge", "E"}));
  // The other way round the corridor is the same rectangle.
  EXPECT_EQ(ids(points, getPointsInLine(points, 7, 1, 1)),
            (std::vector<std::string>{"E", "15", "10", "edge", "S"}));
}

TEST(Connectors, CollarsAtOnePlaceTakeNobodyIn) {
  HoleList points = aRow();
  points.push_back(hole("B", "twin").at(0, 0));  // at S's collar
  EXPECT_EQ(ids(points, getPointsInLine(points, 1, 8, 20)),
            (std::vector<std::string>{"S", "twin"}));
  EXPECT_EQ(ids(points, getPointsInLine(points, 1, 1, 20)), (std::vector<std::string>{"S", "S"}));
}

TEST(Connectors, TheChainRunsByDistanceFromTheSource) {
  const HoleList points = aRow();
  const std::vector<TieToWrite> ties =
      connectPointsInLine(points, getPointsInLine(points, 1, 7, 1), 17, "#00FF00");
  EXPECT_EQ(chain(points, ties),
            (std::vector<std::string>{"edge<-S", "10<-edge", "15<-10", "E<-15"}));
  for (const TieToWrite& t : ties) {
    EXPECT_EQ(t.tie.timingDelayMilliseconds, 17);
    EXPECT_EQ(t.tie.colourHexDecimal, "#00FF00");
  }
  EXPECT_EQ(ties.front().tie.fromHoleID, "B:::S");
}

TEST(Connectors, EqualDistancesKeepListOrderAndANearHoleMayFollowTheEnd) {
  HoleList points;
  points.push_back(hole("B", "S").at(0, 0));
  points.push_back(hole("B", "north").at(5, 0.5));
  points.push_back(hole("B", "south").at(5, -0.5));  // as far from S as "north"
  points.push_back(hole("B", "E").at(10, 0));
  points.push_back(hole("B", "past").at(10, 0.9));  // level with E, a little farther from S
  EXPECT_EQ(chain(points, connectPointsInLine(points, {0, 2, 1, 4, 3}, 25, "#FF0000")),
            (std::vector<std::string>{"south<-S", "north<-south", "E<-north", "past<-E"}));
  EXPECT_EQ(chain(points, connectPointsInLine(points, getPointsInLine(points, 0, 3, 1), 25, "")),
            (std::vector<std::string>{"north<-S", "south<-north", "E<-south", "past<-E"}));
}

TEST(Connectors, TheSameHoleTwiceMakesAStartHoleAtTheDelay) {
  HoleList points;
  points.push_back(hole("B", "1").at(0, 0).tiedFrom("B:::9", 4));
  points.push_back(hole("B", "2").at(3, 0).tiedFrom("B:::1", 5));
  const std::vector<TieToWrite> ties =
      connectPointsInLine(points, getPointsInLine(points, 0, 0, 1), 30, "#FF0000");
  ASSERT_EQ(ties.size(), 1U);
  EXPECT_EQ(ties[0].target, 0U);
  writeTie(points[ties[0].target], ties[0].tie);
  EXPECT_EQ(points[0].fromHoleID, "B:::1");
  calculateTimes(points, nullptr);
  EXPECT_EQ(points[0].holeTime, 30);
  EXPECT_EQ(points[1].holeTime, 35);
}

TEST(Connectors, TheDelayIsTheLeadingWholeNumberOfTheField) {
  const struct {
    std::string_view text;
    std::optional<std::int64_t> delay;
  } cases[] = {
      {"25", 25},   {"25.9", 25}, {"-8", -8},  {"+7", 7},
      {"42ms", 42}, {"0", 0},     {"", {}},    {"abc", {}},
      {"ms25", {}}, {".5", {}},   {"- 5", {}}, {"99999999999999999999", {}},  // too large to hold
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(tieDelay(c.text), c.delay);
  }
}

TEST(Connectors, TieColoursAreStoredInUpperCase) {
  EXPECT_EQ(tieColour("#a0b1c2"), "#A0B1C2");
  EXPECT_EQ(tieColour("#FF0000"), "#FF0000");
  for (const std::string_view bad : {"red", "#FFF", "#12345G", "FF0000", "#FF00000", ""}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(tieColour(bad), std::nullopt);
  }
}

}  // namespace
}  // namespace pelta
