/*
 * Checks that fileNameStamp writes a time point as UTC "YYYYMMDDhHHMMSS"-style digits with zero
 * padding, dropping rather than rounding any fraction of a second, as 999 ms shows.
 */
#include "model/time_stamp.h"

#include <gtest/gtest.h>

namespace pelta {
namespace {

TEST(FileNameStamp, IsUtcAndZeroPadded) {
  using namespace std::chrono;
  const auto at = [](int y, unsigned mo, unsigned d, int h, int mi, int s) {
    return sys_days{year{y} / month{mo} / day{d}} + hours{h} + minutes{mi} + seconds{s};
  };
  EXPECT_EQ(fileNameStamp(at(2024, 12, 1, 8, 30, 5)), "20241201_083005");
  EXPECT_EQ(fileNameStamp(at(2000, 1, 2, 0, 0, 0) + milliseconds{999}), "20000102_000000");
  EXPECT_EQ(fileNameStamp(at(2026, 2, 28, 23, 59, 59)), "20260228_235959");
}

}  // namespace
}  // namespace pelta
