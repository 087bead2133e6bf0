#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "design/field_refusal.h"
#include "model/hole_store.h"

namespace pelta {

// A date and time on the local clock.
struct LocalDateTime {
  int year = 1970;
  int month = 1;  // 1 to 12
  int day = 1;
  int hour = 0;  // 0 to 23
  int minute = 0;
  int second = 0;
  bool operator==(const LocalDateTime&) const = default;
};

// The local date and time of a moment on the system clock.
LocalDateTime localDateTime(std::chrono::system_clock::time_point when);

// Reads "YYYY-MM-DDTHH:MM:SS" (a date that exists, hours 0 to 23); nothing for
// anything else.
std::optional<LocalDateTime> readLocalDateTime(std::string_view text);

// The stamp of a measurement: day/month/year hour:minute:second, every number without
// leading zeros ("5/3/2025 9:7:3").
std::string measuredDateText(const LocalDateTime& when);

// The stamp of a measurement recorded at `now`, in local time.
std::string setMeasuredDate(std::chrono::system_clock::time_point now);

enum class Measurement { Length, Mass, Comment };

// Why a comment is refused: only what the comma-separated lines cannot carry.
std::optional<FieldRefusal> commentRefusal(std::string_view comment);

// Why a measured length or mass is refused: not a number (the field held something
// else), or below 0, which no tape or scale reads.
std::optional<FieldRefusal> measuredNumberRefusal(Measurement kind, double value);

// Records a measured length or mass with its stamp. The recording dialogs refuse what
// measuredNumberRefusal refuses; a hole file may still hold any number, NaN included.
void recordMeasuredNumber(HoleStore& points, std::size_t position, Measurement kind, double value,
                          std::string_view stamp);
// Records a comment as typed, empty included, with its stamp.
void recordMeasuredComment(HoleStore& points, std::size_t position, std::string_view comment,
                           std::string_view stamp);

}  // namespace pelta
