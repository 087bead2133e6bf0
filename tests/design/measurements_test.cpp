/*
 * Tests the measurement stamps and records. Local times are written as day/month/year
 * hour:minute:second without leading zeros. A stamp text is read only when it is exact and names a
 * real moment. Recording changes only the named measurement and its own stamp. A comment is
 * refused only for a comma or a line feed.
 */
#include "design/measurements.h"

#include <gtest/gtest.h>

#include "support/controller_window.h"
#include "support/hole_builder.h"

namespace pelta {
namespace {

using testing::hole;

using testing::localMoment;

TEST(SetMeasuredDate, WritesLocalTimeWithoutLeadingZeros) {
  EXPECT_EQ(setMeasuredDate(localMoment(2025, 3, 5, 9, 7, 3)), "5/3/2025 9:7:3");
  EXPECT_EQ(setMeasuredDate(localMoment(2024, 12, 31, 23, 59, 59)), "31/12/2024 23:59:59");
  EXPECT_EQ(setMeasuredDate(localMoment(2026, 1, 1, 0, 0, 0)), "1/1/2026 0:0:0");
  // Gives the same text when built from the LocalDateTime fields directly.
  EXPECT_EQ(measuredDateText({2025, 3, 5, 9, 7, 3}), "5/3/2025 9:7:3");
}

TEST(ReadLocalDateTime, TakesOnlyADateThatExistsAndATimeOfDay) {
  EXPECT_EQ(readLocalDateTime("2025-03-05T09:07:03"), (LocalDateTime{2025, 3, 5, 9, 7, 3}));
  EXPECT_EQ(readLocalDateTime("2024-02-29T23:59:59"), (LocalDateTime{2024, 2, 29, 23, 59, 59}));
  // Refused are 29 February in a non-leap year, month 13, hour 24, minute 60, a space instead of
  // T, unpadded fields, a zone suffix, empty text and a non-digit.
  for (const char* bad : {"2025-02-29T00:00:00", "2025-13-01T00:00:00", "2025-03-05T24:00:00",
                          "2025-03-05T09:60:00", "2025-03-05 09:07:03", "2025-3-5T9:7:3",
                          "2025-03-05T09:07:03Z", "", "2025-03-05T09:07:0x"}) {
    EXPECT_EQ(readLocalDateTime(bad), std::nullopt) << bad;
  }
}

TEST(RecordMeasurement, StoresTheValueWithItsStampAndLeavesTheOthers) {
  HoleStore points;
  points.append(hole("A", "1").at(0, 0).measuredMass(40).comment("wet"));
  recordMeasuredNumber(points, 0, Measurement::Length, 12.5, "5/3/2025 9:7:3");
  const BlastHole& h = points[0];
  EXPECT_EQ(h.measuredLength, 12.5);
  EXPECT_EQ(h.measuredLengthTimeStamp, "5/3/2025 9:7:3");
  EXPECT_EQ(h.measuredMass, 40);
  // The mass stamp keeps its fixed default, because only the length was recorded.
  EXPECT_EQ(h.measuredMassTimeStamp, "09/05/1975 00:00:00");
  recordMeasuredNumber(points, 0, Measurement::Mass, 0, "31/12/2024 23:59:59");
  EXPECT_EQ(points[0].measuredMass, 0);
  EXPECT_EQ(points[0].measuredMassTimeStamp, "31/12/2024 23:59:59");
  recordMeasuredComment(points, 0, "", "1/1/2026 0:0:0");
  EXPECT_EQ(points[0].measuredComment, "");
  EXPECT_EQ(points[0].measuredCommentTimeStamp, "1/1/2026 0:0:0");
  EXPECT_EQ(points[0].measuredLength, 12.5);

  EXPECT_EQ(commentRefusal("dry, clean"),
            (FieldRefusal{"Invalid Comment", R"(The comment cannot contain a comma (",").)"}));
  EXPECT_EQ(commentRefusal("two\nlines")->text,
            "The comment cannot contain a line break (line feed, U+000A).");
  // The key separator ":::" and the tie separator are accepted in a comment.
  EXPECT_EQ(commentRefusal("water at 3:::4 m; see >=|=<"), std::nullopt);
}

}  // namespace
}  // namespace pelta
