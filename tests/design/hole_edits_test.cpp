#include "design/hole_edits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "support/hole_builder.h"
#include "timing/firing_times.h"

namespace pelta {
namespace {

using testing::hole;

// Key, tie source, delay and firing time of every hole, in list order.
struct Shown {
  std::string key;
  std::string from;
  std::int64_t delay;
  std::optional<std::int64_t> time;
  bool operator==(const Shown&) const = default;
};

std::vector<Shown> timed(HoleStore& points) {
  points.writeHoleTimes([](HoleList& list) { calculateTimes(list, [](std::string_view) {}); });
  std::vector<Shown> shown;
  for (const BlastHole& h : points) {
    shown.push_back({combinedHoleID(h), h.fromHoleID.str(), h.timingDelayMilliseconds, h.holeTime});
  }
  return shown;
}

// Blast A: 1 starts, 2 tied from 1, 3 from 2. A hole of blast C is tied from A:::3,
// and a hole of blast AB (a name that begins with A) is tied from a hole of AB.
HoleStore blasts() {
  HoleStore points;
  points.append(hole("A", "1").at(0, 0).startHole(0));
  points.append(hole("A", "2").at(3, 0).tiedFrom("A:::1", 25));
  points.append(hole("C", "9").at(9, 9).tiedFrom("A:::3", 100));
  points.append(hole("A", "3").at(6, 0).tiedFrom("A:::2", 42));
  points.append(hole("AB", "1").at(0, 5).startHole(5));
  points.append(hole("AB", "2").at(3, 5).tiedFrom("AB:::1", 17));
  return points;
}

TEST(EditBlastName, WithItsBlastTheTiesWithinTheBlastFollowAndTheTimesStay) {
  HoleStore points = blasts();
  editBlastName(points, 1, "B", true);
  EXPECT_EQ(timed(points), (std::vector<Shown>{
                               {"B:::1", "B:::1", 0, 0},
                               {"B:::2", "B:::1", 25, 25},
                               {"C:::9", "A:::3", 100, std::nullopt},  // another blast's tie stays
                               {"B:::3", "B:::2", 42, 67},
                               {"AB:::1", "AB:::1", 5, 5},
                               {"AB:::2", "AB:::1", 17, 22},
                           }));
}

TEST(EditBlastName, AloneTheHoleBecomesAStartHoleOfTheNewBlast) {
  HoleStore points = blasts();
  editBlastName(points, 1, "B", false);
  EXPECT_EQ(timed(points), (std::vector<Shown>{
                               {"A:::1", "A:::1", 0, 0},
                               {"B:::2", "B:::2", 25, 25},  // fires at its own delay
                               {"C:::9", "A:::3", 100, std::nullopt},
                               {"A:::3", "A:::2", 42, std::nullopt},  // its source is gone
                               {"AB:::1", "AB:::1", 5, 5},
                               {"AB:::2", "AB:::1", 17, 22},
                           }));
}

TEST(EditBlastName, KeepsWhatFollowsTheBlastPartOfATieSourceAndMergesIntoAnExistingBlast) {
  HoleStore points;
  points.append(hole("A", "1").at(0, 0).tiedFrom("A:::7:::x", 3));
  points.append(hole("A", "2").at(1, 0).tiedFrom("A", 4));
  points.append(hole("C", "1").at(2, 0).startHole(0));
  editBlastName(points, 0, "C", true);
  EXPECT_EQ(points[0].fromHoleID, "C:::7:::x");
  EXPECT_EQ(points[1].fromHoleID, "C");
  // IDs are not made unique: C:::1 now names the first of two holes.
  EXPECT_EQ(combinedHoleID(points[0]), "C:::1");
  EXPECT_EQ(points.keyIndex().findCombined("C:::1"), 0U);
}

TEST(DialogChecks, RefuseWhatTheDialogsRefuseWithTheirTitlesAndTexts) {
  const std::optional<FieldRefusal> empty = blastNameRefusal("");
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->title, "Invalid Blast Name");
  EXPECT_EQ(empty->text, "Blast Name is required and cannot be empty or contain only spaces.");
  EXPECT_EQ(
      blastNameRefusal("B,7"),
      (FieldRefusal{"Invalid Blast Name", R"(The blast name cannot contain a comma (",").)"}));
  EXPECT_EQ(blastNameRefusal("B>=|=<7")->text,
            R"(The blast name cannot contain the tie separator ">=|=<".)");
  EXPECT_EQ(blastNameRefusal("Pit 3 - B0412"), std::nullopt);

  // A type is no part of a key: only what the lines cannot carry is refused.
  EXPECT_EQ(holeTypeRefusal("Pre,split"),
            (FieldRefusal{"Invalid Type", R"(The type cannot contain a comma (",").)"}));
  EXPECT_EQ(holeTypeRefusal("A\nB")->text,
            "The type cannot contain a line break (line feed, U+000A).");
  EXPECT_EQ(holeTypeRefusal("Buffer:::2"), std::nullopt);
  EXPECT_EQ(holeTypeRefusal(""), std::nullopt);

  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (const double length : {0.0, 100.0, 12.5}) {
    EXPECT_EQ(checkNumberRange(kHoleLengthCheck, length), std::nullopt) << length;
  }
  for (const double length : {-0.1, 100.1, nan}) {
    EXPECT_EQ(checkNumberRange(kHoleLengthCheck, length),
              (FieldRefusal{"Invalid length", "Please enter an length between 0 and 100 meters."}))
        << length;
  }
}

TEST(EditHoleLength, MovesTheToeAlongTheHoleAndLeavesTheCollar) {
  HoleStore points;
  points.append(
      hole("A", "1").at(0, 0, 100).toe(0, -5, 100 - 5 * std::sqrt(3.0)));  // 10 m, 30 deg south
  editHoleLength(points, 0, 20);
  const BlastHole& h = points[0];
  EXPECT_EQ(h.holeLengthCalculated, 20);
  EXPECT_NEAR(h.endXLocation, 0, 1e-9);
  EXPECT_NEAR(h.endYLocation, -10, 1e-9);
  EXPECT_NEAR(h.endZLocation, 100 - 10 * std::sqrt(3.0), 1e-9);
  EXPECT_EQ(h.startZLocation, 100);

  editHoleType(points, 0, "");
  EXPECT_EQ(points[0].holeType, "");
}

}  // namespace
}  // namespace pelta
