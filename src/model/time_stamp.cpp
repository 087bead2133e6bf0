/*
 * Formats a time point as a compact, sortable stamp. It splits the time at the day boundary into a
 * calendar date and the seconds since midnight, then prints both zero-padded.
 */
#include "model/time_stamp.h"

#include <cstdio>

namespace pelta {

std::string fileNameStamp(std::chrono::system_clock::time_point when) {
  using namespace std::chrono;
  const auto day = floor<days>(when);
  const year_month_day date{day};
  const hh_mm_ss<seconds> time{floor<seconds>(when - day)};
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d%02u%02u_%02ld%02ld%02ld", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<long>(time.hours().count()), static_cast<long>(time.minutes().count()),
                static_cast<long>(time.seconds().count()));
  return buf;
}

}  // namespace pelta
