/*
 * Converts a clock moment to local calendar fields and reads strict ISO-style timestamps. It also
 * writes the day/month/year stamp text and checks measured inputs before they are recorded. A
 * stamp from setMeasuredDate is stored beside a measured length, mass or comment, and each record
 * goes through HoleStore::modify on one hole position. The refusal functions only report a title
 * and a sentence; the record functions store whatever they are given.
 */
#include "design/measurements.h"

#include <cmath>
#include <ctime>

#include "model/name_text.h"

namespace pelta {

namespace {

// Two or four digits at `at`, or nothing.
std::optional<int> digits(std::string_view text, std::size_t at, std::size_t count) {
  // The caller must keep at + count within the text; readLocalDateTime checks that the length is
  // 19 first. A sign or space counts as a non-digit.
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace

LocalDateTime localDateTime(std::chrono::system_clock::time_point when) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  std::tm local{};
#ifdef _WIN32
  // Both calls fill the caller's local struct rather than a shared static buffer.
  localtime_s(&local, &seconds);
#else
  localtime_r(&seconds, &local);
#endif
  // tm_year counts from 1900 and tm_mon from 0, hence the offsets.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
          local.tm_hour,        local.tm_min,     local.tm_sec};
}

std::optional<LocalDateTime> readLocalDateTime(std::string_view text) {
  // YYYY-MM-DDTHH:MM:SS
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
      text[16] != ':') {
    return std::nullopt;
  }
  const auto year = digits(text, 0, 4);
  const auto month = digits(text, 5, 2);
  const auto day = digits(text, 8, 2);
  const auto hour = digits(text, 11, 2);
  const auto minute = digits(text, 14, 2);
  const auto second = digits(text, 17, 2);
  if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
  using namespace std::chrono;
  const year_month_day date{std::chrono::year(*year),
                            std::chrono::month(static_cast<unsigned>(*month)),
                            std::chrono::day(static_cast<unsigned>(*day))};
  // date.ok() refuses dates such as 2023-02-29, month 13 or day 00. A second of 60 and an hour of
  // 24 are refused as well.
  if (!date.ok() || *hour > 23 || *minute > 59 || *second > 59) return std::nullopt;
  return LocalDateTime{*year, *month, *day, *hour, *minute, *second};
}

std::string measuredDateText(const LocalDateTime& when) {
  // Each field goes through std::to_string, so nothing is zero-padded and the day comes first.
  return std::to_string(when.day) + "/" + std::to_string(when.month) + "/" +
         std::to_string(when.year) + " " + std::to_string(when.hour) + ":" +
         std::to_string(when.minute) + ":" + std::to_string(when.second);
}

std::string setMeasuredDate(std::chrono::system_clock::time_point now) {
  return measuredDateText(localDateTime(now));
}

std::optional<FieldRefusal> commentRefusal(std::string_view comment) {
  if (std::optional<std::string> problem = plainTextProblem(comment, "comment")) {
    return FieldRefusal{"Invalid Comment", asSentence(std::move(*problem))};
  }
  return std::nullopt;
}

std::optional<FieldRefusal> measuredNumberRefusal(Measurement kind, double value) {
  // NaN and infinities fail isfinite and are refused along with negatives; -0.0 passes, since -0.0
  // >= 0 holds.
  if (std::isfinite(value) && value >= 0) return std::nullopt;
  if (kind == Measurement::Mass) {
    return FieldRefusal{"Invalid Mass", "Please enter a measured mass of 0 or more (kg or lb)."};
  }
  // Both Length and Comment kinds get the length message.
  return FieldRefusal{"Invalid Length", "Please enter a measured length of 0 meters or more."};
}

void recordMeasuredNumber(HoleStore& points, std::size_t position, Measurement kind, double value,
                          std::string_view stamp) {
  points.modify(position, [&](BlastHole& hole) {
    // Any kind other than Mass writes the length and its stamp.
    if (kind == Measurement::Mass) {
      hole.measuredMass = value;
      hole.measuredMassTimeStamp = stamp;
    } else {
      hole.measuredLength = value;
      hole.measuredLengthTimeStamp = stamp;
    }
  });
}

void recordMeasuredComment(HoleStore& points, std::size_t position, std::string_view comment,
                           std::string_view stamp) {
  points.modify(position, [&](BlastHole& hole) {
    // Stored without checks; the caller refuses bad comments through commentRefusal first.
    hole.measuredComment = comment;
    hole.measuredCommentTimeStamp = stamp;
  });
}

}  // namespace pelta
