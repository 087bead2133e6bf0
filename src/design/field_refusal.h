#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pelta {

// What a dialog shows when it refuses an entry: the error's title and its text. The
// dialog then changes nothing.
struct FieldRefusal {
  std::string title;
  std::string text;

  bool operator==(const FieldRefusal&) const = default;
};

// A number entry that must be a number within [minimum, maximum], bounds included.
struct NumberRangeCheck {
  double minimum;
  double maximum;
  std::string_view title;
  std::string_view text;
};

// The refusal of `check` for `value` (not a number, or out of range), or nothing.
std::optional<FieldRefusal> checkNumberRange(const NumberRangeCheck& check, double value);

// A reason of model/name_text.h ("the type cannot contain ...") as the sentence a
// dialog shows ("The type cannot contain ....").
std::string asSentence(std::string reason);

}  // namespace pelta
