/*
 * Turns a failed number range check into the dialog's refusal, and a lower-case reason into a
 * sentence with a capital first letter and a final full stop.
 */
#include "design/field_refusal.h"

#include <cmath>

namespace pelta {

std::optional<FieldRefusal> checkNumberRange(const NumberRangeCheck& check, double value) {
  if (!std::isnan(value) && value >= check.minimum && value <= check.maximum) return std::nullopt;
  return FieldRefusal{std::string(check.title), std::string(check.text)};
}

std::string asSentence(std::string reason) {
  if (!reason.empty() && reason[0] >= 'a' && reason[0] <= 'z') reason[0] -= 'a' - 'A';
  reason += '.';
  return reason;
}

}  // namespace pelta
