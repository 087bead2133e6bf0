#pragma once

#include <cmath>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "design/field_refusal.h"

namespace pelta {

// One row of a dialog's checks, over the entries as the dialog read them (`Entries`,
// a plain record): a text entry is refused when it is empty, a number entry when it
// is not a number or lies outside [minimum, maximum] (bounds included).
template <typename Entries>
struct FieldCheck {
  std::variant<std::string Entries::*, double Entries::*> entry;
  double minimum = -std::numeric_limits<double>::infinity();
  double maximum = std::numeric_limits<double>::infinity();
  std::string_view title;
  std::string_view text;
};

// The first check of the table, in order, that refuses its entry.
template <typename Entries>
std::optional<FieldRefusal> firstRefusal(std::span<const FieldCheck<Entries>> checks,
                                         const Entries& entries) {
  for (const FieldCheck<Entries>& check : checks) {
    bool refused = false;
    if (const auto* text = std::get_if<std::string Entries::*>(&check.entry)) {
      refused = (entries.*(*text)).empty();
    } else {
      const double value = entries.*std::get<double Entries::*>(check.entry);
      refused = std::isnan(value) || value < check.minimum || value > check.maximum;
    }
    if (refused) return FieldRefusal{std::string(check.title), std::string(check.text)};
  }
  return std::nullopt;
}

}  // namespace pelta
