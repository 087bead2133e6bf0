/*
 * Applies a JSON array of edits to a controller, one at a time and in order. Each edit's "op"
 * picks an EditOperation, whose apply function reads members through EditMembers. Every read
 * records the member's name, so refuseUnread can reject names no reader asked for. A reader
 * refuses a wrong type by throwing EditRefused, and applyEditList turns that, or a JSON library
 * exception, into a message prefixed with the edit's number and operation. It stops at the first
 * refused edit, and the edits before it have already been applied.
 */
#include "app/edit_list.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/edit_list_json.h"
#include "model/number_text.h"

namespace pelta {

namespace {

using Json = nlohmann::json;

std::string inQuotes(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Being [[noreturn]] lets readers such as fieldText end on this call without a return.
[[noreturn]] void refuseType(std::string_view name, std::string_view expected) {
  throw EditRefused("the member " + inQuotes(name) + " must be " + std::string(expected));
}

// Names in table order, joined by ", ", for the unknown-operation message.
std::string knownOperations(std::span<const EditOperation> operations) {
  std::string list;
  for (const EditOperation& operation : operations) {
    if (!list.empty()) list += ", ";
    list += operation.op;
  }
  return list;
}

}  // namespace

EditMembers::EditMembers(const Json& edit, std::string_view defaultBlastName)
    : edit_(edit), defaultBlastName_(defaultBlastName) {
  // applyEditList reads "op" itself, so it is marked read here; otherwise refuseUnread would
  // refuse every edit.
  read_.emplace_back("op");
}

EditMembers::~EditMembers() = default;

// The name is recorded before anything is checked, even when the member is absent. A member
// holding JSON null counts as not given.
const Json* EditMembers::member(std::string_view name, bool& present) {
  read_.emplace_back(name);
  const auto it = edit_.find(name);
  present = it != edit_.end() && !it->is_null();
  return present ? &*it : nullptr;
}

std::optional<std::string> EditMembers::text(std::string_view name) {
  bool present = false;
  const Json* value = member(name, present);
  if (!present) return std::nullopt;
  if (!value->is_string()) refuseType(name, "a text");
  return value->get<std::string>();
}

// Numbers become the text a field would hold: 42 gives "42", -7 goes through appendIntegerText,
// large unsigned values through to_string, and 0.5 through numberText. Booleans, arrays and
// objects are refused.
std::optional<std::string> EditMembers::fieldText(std::string_view name) {
  bool present = false;
  const Json* value = member(name, present);
  if (!present) return std::nullopt;
  if (value->is_string()) return value->get<std::string>();
  if (value->is_number_integer()) {
    std::string text;
    if (value->is_number_unsigned()) return std::to_string(value->get<std::uint64_t>());
    appendIntegerText(text, value->get<std::int64_t>());
    return text;
  }
  if (value->is_number_float()) return numberText(value->get<double>());
  refuseType(name, "a number or a text");
}

std::string EditMembers::requiredFieldText(std::string_view name) {
  std::optional<std::string> field = fieldText(name);
  if (!field) throw EditRefused("the member " + inQuotes(name) + " is required");
  return std::move(*field);
}

// Reading through the field text makes "2.5" and 2.5 read alike.
std::optional<double> EditMembers::number(std::string_view name) {
  const std::optional<std::string> field = fieldText(name);
  if (!field) return std::nullopt;
  return readDecimalField(*field);
}

std::optional<bool> EditMembers::flag(std::string_view name) {
  bool present = false;
  const Json* value = member(name, present);
  if (!present) return std::nullopt;
  if (!value->is_boolean()) refuseType(name, "true or false");
  return value->get<bool>();
}

// One item that is not a string refuses the whole member: ["a", 1] is refused.
std::optional<std::vector<std::string>> EditMembers::texts(std::string_view name) {
  bool present = false;
  const Json* value = member(name, present);
  if (!present) return std::nullopt;
  if (!value->is_array()) refuseType(name, "an array of texts");
  std::vector<std::string> list;
  list.reserve(value->size());
  for (const Json& item : *value) {
    if (!item.is_string()) refuseType(name, "an array of texts");
    list.push_back(item.get<std::string>());
  }
  return list;
}

namespace {

// The key is matched against the combined keys in the store's key index; an unknown key refuses
// the edit.
std::size_t findHole(const HoleStore& points, const std::string& key) {
  const std::optional<std::size_t> found = points.keyIndex().findCombined(key);
  if (!found) throw EditRefused("no hole has the key " + inQuotes(key));
  return *found;
}

}  // namespace

std::size_t EditMembers::hole(std::string_view name, const HoleStore& points) {
  const std::optional<std::string> key = text(name);
  if (!key) throw EditRefused("the member " + inQuotes(name) + " is required");
  return findHole(points, *key);
}

// A missing member, a null and an empty array are all refused. A key given twice yields its index
// twice.
std::vector<std::size_t> EditMembers::holes(std::string_view name, const HoleStore& points) {
  const std::optional<std::vector<std::string>> keys = texts(name);
  if (!keys || keys->empty()) {
    throw EditRefused("the member " + inQuotes(name) + " must name at least one hole");
  }
  std::vector<std::size_t> found;
  found.reserve(keys->size());
  for (const std::string& key : *keys) found.push_back(findHole(points, key));
  return found;
}

// nlohmann::json keeps object members sorted by key, so with "b" and "a" both unread, "a" is
// named.
void EditMembers::refuseUnread() const {
  for (auto it = edit_.begin(); it != edit_.end(); ++it) {
    if (std::find(read_.begin(), read_.end(), it.key()) == read_.end()) {
      throw EditRefused("unknown member " + inQuotes(it.key()));
    }
  }
}

// Starts from the form's initial answer and overrides only the members given. Choice and HelpLine
// fields are never read, so a member named after one stays unread and a later refuseUnread rejects
// it.
FormAnswer formAnswerFromMembers(const Form& form, EditMembers& members) {
  FormAnswer answer = initialAnswer(form);
  for (const FormField& field : form.fields) {
    switch (field.kind) {
      case FieldKind::CheckBox:
        if (const std::optional<bool> ticked = members.flag(field.id)) {
          answer.setChecked(field.id, *ticked);
        }
        break;
      case FieldKind::Text:
      case FieldKind::Number:
        if (std::optional<std::string> text = members.fieldText(field.id)) {
          answer.setText(field.id, std::move(*text));
        }
        break;
      case FieldKind::Choice:
      case FieldKind::HelpLine:
        break;
    }
  }
  return answer;
}

void refuseEntry(std::string_view title, std::string_view text) {
  throw EditRefused(std::string(title) + ": " + std::string(text));
}

std::optional<std::string> applyEditList(Controller& controller, std::string_view json,
                                         std::span<const EditOperation> operations,
                                         std::string_view defaultBlastName) {
  Json list;
  if (std::optional<std::string> unreadable = readEditListJson(json, list)) return unreadable;
  if (!list.is_array()) return std::string("the edit list must be a JSON array of edits");

  // Edits are numbered from 1 in messages, so the third edit is "edit 3".
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string number = "edit " + std::to_string(i + 1);
    const Json& edit = list[i];
    if (!edit.is_object()) return number + ": an edit must be a JSON object";
    const auto op = edit.find("op");
    if (op == edit.end() || !op->is_string()) {
      return number + ": the member \"op\" must name the operation";
    }
    const std::string name = op->get<std::string>();
    // The first operation with a matching name is used.
    const auto operation = std::find_if(operations.begin(), operations.end(),
                                        [&](const EditOperation& o) { return o.op == name; });
    const std::string prefix = number + " (" + name + "): ";
    if (operation == operations.end()) {
      return prefix + "unknown operation (one of " + knownOperations(operations) + ")";
    }
    try {
      // Built fresh for each edit, so names read by one edit do not count for the next.
      EditMembers members(edit, defaultBlastName);
      operation->apply(controller, members);
    } catch (const EditRefused& refused) {
      return prefix + refused.what();
    } catch (const Json::exception& e) {
      // A member the reader cannot give as the edit asks is refused like any other.
      return prefix + jsonExceptionText(e);
    }
  }
  // Nothing returned means every edit was applied.
  return std::nullopt;
}

}  // namespace pelta
