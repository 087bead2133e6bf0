/*
 * Keeps a dialog's remembered entries as an ordered JSON object behind a pointer. The object is
 * parsed from stored text when constructed and written back as compact JSON. Getters look a member
 * up through Object::find and return the caller's fallback whenever the member is missing or holds
 * another JSON type. Setters replace a member in place or append it after the others.
 * readDialogSettings and storeDialogSettings connect the object to the key-value store, and copies
 * duplicate the whole object, so each DialogSettings owns its own JSON.
 */
#include "app/dialog_settings.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "app/user_store.h"

namespace pelta {

namespace {

using Json = nlohmann::ordered_json;

// Doubles hold every whole number up to 2^53 exactly.
constexpr double kLargestExactWhole = 9007199254740992.0;

}  // namespace

// Defined only here, behind the pointer the header declares; ordered_json keeps members in
// insertion order, which is what lets a setter append a new member at the end.
struct DialogSettings::Object {
  Json json = Json::object();

  // The pointer stays valid only until json is changed. A member holding null is found, then fails
  // every type test, so it reads as the fallback.
  const Json* find(std::string_view member) const {
    const auto it = json.find(member);
    return it == json.end() ? nullptr : &*it;
  }
};

DialogSettings::DialogSettings(std::optional<std::string_view> storedText)
    : object_(std::make_unique<Object>()) {
  if (!storedText) return;
  // With exceptions off and no callback, malformed text gives a discarded value instead of
  // throwing; text such as "[1,2]" parses but is not an object, so the settings stay empty.
  Json parsed = Json::parse(storedText->begin(), storedText->end(), nullptr, false);
  if (!parsed.is_discarded() && parsed.is_object()) object_->json = std::move(parsed);
}

DialogSettings::DialogSettings(const DialogSettings& other)
    : object_(std::make_unique<Object>(*other.object_)) {}

DialogSettings& DialogSettings::operator=(const DialogSettings& other) {
  // The new Object is built from a copy before the old one is released, so a throwing copy leaves
  // this object as it was.
  if (this != &other) object_ = std::make_unique<Object>(*other.object_);
  return *this;
}

// Defaulted here, where Object is complete, so the pointer's deleter can be instantiated.
DialogSettings::DialogSettings(DialogSettings&&) noexcept = default;
DialogSettings& DialogSettings::operator=(DialogSettings&&) noexcept = default;
DialogSettings::~DialogSettings() = default;

bool DialogSettings::has(std::string_view member) const { return object_->find(member) != nullptr; }

std::string DialogSettings::text(std::string_view member, std::string_view fallback) const {
  const Json* value = object_->find(member);
  if (value == nullptr || !value->is_string()) return std::string(fallback);
  return value->get<std::string>();
}

double DialogSettings::number(std::string_view member, double fallback) const {
  const Json* value = object_->find(member);
  if (value == nullptr || !value->is_number()) return fallback;
  return value->get<double>();
}

// Integer JSON values are returned as they are, except unsigned ones that do not fit; floats must
// be whole and within 2^53, so 3.0 reads as 3.
std::int64_t DialogSettings::integer(std::string_view member, std::int64_t fallback) const {
  const Json* value = object_->find(member);
  if (value == nullptr || !value->is_number()) return fallback;
  if (value->is_number_integer()) {
    // A value such as 18446744073709551615 parses as unsigned and is above INT64_MAX, so the
    // fallback is returned.
    if (value->is_number_unsigned() && value->get<std::uint64_t>() > INT64_MAX) return fallback;
    return value->get<std::int64_t>();
  }
  const double number = value->get<double>();
  // 2.5 differs from its truncation 2 and reads as the fallback; 1e17 is whole but above 2^53 and
  // also reads as the fallback.
  if (number != std::trunc(number) || std::fabs(number) > kLargestExactWhole) return fallback;
  return static_cast<std::int64_t>(number);
}

bool DialogSettings::flag(std::string_view member, bool fallback) const {
  const Json* value = object_->find(member);
  if (value == nullptr || !value->is_boolean()) return fallback;
  return value->get<bool>();
}

// Positions are kept: ["a", 3, null] gives "a", none, none.
std::vector<std::optional<std::string>> DialogSettings::texts(std::string_view member) const {
  std::vector<std::optional<std::string>> entries;
  const Json* value = object_->find(member);
  if (value == nullptr || !value->is_array()) return entries;
  for (const Json& entry : *value) {
    entries.push_back(entry.is_string() ? std::optional(entry.get<std::string>()) : std::nullopt);
  }
  return entries;
}

void DialogSettings::setText(std::string_view member, std::string_view value) {
  object_->json[std::string(member)] = std::string(value);
}

// 2.0 is stored as the integer 2, so it is written as "2"; 0.25 stays a double; -0.0 becomes 0.
void DialogSettings::setNumber(std::string_view member, double value) {
  Json& slot = object_->json[std::string(member)];
  if (!std::isfinite(value)) {
    slot = nullptr;
  } else if (value == std::trunc(value) && std::fabs(value) <= kLargestExactWhole) {
    slot = static_cast<std::int64_t>(value);
  } else {
    slot = value;
  }
}

void DialogSettings::setInteger(std::string_view member, std::int64_t value) {
  object_->json[std::string(member)] = value;
}

void DialogSettings::setFlag(std::string_view member, bool value) {
  object_->json[std::string(member)] = value;
}

void DialogSettings::setTexts(std::string_view member, const std::vector<std::string>& values) {
  object_->json[std::string(member)] = values;
}

// An indent of -1 gives one line with no spaces between tokens; the replace handler puts U+FFFD
// for bad bytes instead of throwing.
std::string DialogSettings::json() const {
  // Text that is not valid UTF-8 must not stop the settings from being stored.
  return object_->json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// `stored` lives until the constructor has parsed the view made from it; with nothing stored, the
// object starts empty.
DialogSettings readDialogSettings(KeyValueStore& store, std::string_view key) {
  const std::optional<std::string> stored = store.get(key);
  return DialogSettings(stored ? std::optional<std::string_view>(*stored) : std::nullopt);
}

bool storeDialogSettings(KeyValueStore& store, UiPort& ui, std::string_view key,
                         const DialogSettings& settings) {
  return writeUserStore(store, ui, key, settings.json(), StoredData::Settings);
}

}  // namespace pelta
