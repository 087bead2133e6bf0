#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/ui_port.h"
#include "model/key_value_store.h"

namespace pelta {

// The keys under which three dialogs remember their last entries.
inline constexpr std::string_view kAddHoleSettingsKey = "savedAddHolePopupSettings";
inline constexpr std::string_view kAddPatternSettingsKey = "savedAddPatternPopupSettings";

// A dialog's settings object: a JSON object whose members keep their order.
//
// Reading: each getter returns the member when it holds a value of its type, and the
// dialog's default otherwise (missing, null, another type). Nothing stored, a text
// that is not JSON and JSON that is not an object all read as an empty object, so the
// dialog opens with its defaults.
//
// Writing: setting a member keeps its place, or adds it after the others; members the
// program does not know stay as they were read.
class DialogSettings {
 public:
  explicit DialogSettings(std::optional<std::string_view> storedText = std::nullopt);
  DialogSettings(const DialogSettings& other);
  DialogSettings& operator=(const DialogSettings& other);
  DialogSettings(DialogSettings&&) noexcept;
  DialogSettings& operator=(DialogSettings&&) noexcept;
  ~DialogSettings();

  bool has(std::string_view member) const;
  std::string text(std::string_view member, std::string_view fallback) const;
  double number(std::string_view member, double fallback) const;
  // A whole number; a number with a fraction reads as the fallback.
  std::int64_t integer(std::string_view member, std::int64_t fallback) const;
  bool flag(std::string_view member, bool fallback) const;
  // The entries of an array member, none for an entry that is not a string; empty
  // when the member is missing or not an array.
  std::vector<std::optional<std::string>> texts(std::string_view member) const;

  void setText(std::string_view member, std::string_view value);
  // Whole values are written without a decimal point. JSON has no not-a-number or
  // infinity: such a value is written as null and reads back as the default.
  void setNumber(std::string_view member, double value);
  void setInteger(std::string_view member, std::int64_t value);
  void setFlag(std::string_view member, bool value);
  void setTexts(std::string_view member, const std::vector<std::string>& values);

  // The object as compact JSON text, members in order.
  std::string json() const;

 private:
  struct Object;
  std::unique_ptr<Object> object_;
};

// The settings a dialog stored under `key`, as it opens.
DialogSettings readDialogSettings(KeyValueStore& store, std::string_view key);

// Stores a dialog's settings under `key`. A refused write shows the user why; returns
// whether the settings were stored.
bool storeDialogSettings(KeyValueStore& store, UiPort& ui, std::string_view key,
                         const DialogSettings& settings);

}  // namespace pelta
