#include "app/edit_list_json.h"

#include <nlohmann/json.hpp>

namespace pelta {

namespace {

using Json = nlohmann::json;

// Follows a reading of the list as far as it goes: which edit it is in, that edit's
// op when it came first, and the member whose value it is reading. The failing value
// itself is never reported to it; the reader stops there.
class EditLocator final : public nlohmann::json_sax<Json> {
 public:
  bool null() override { return value(); }
  bool boolean(bool) override { return value(); }
  bool number_integer(number_integer_t) override { return value(); }
  bool number_unsigned(number_unsigned_t) override { return value(); }
  bool number_float(number_float_t, const string_t&) override { return value(); }
  bool string(string_t& text) override {
    if (depth_ == 2 && member_ == "op") op_ = text;
    return value();
  }
  bool binary(binary_t&) override { return value(); }
  bool start_object(std::size_t) override { return open(true); }
  bool start_array(std::size_t) override { return open(false); }
  bool end_object() override { return close(); }
  bool end_array() override { return close(); }
  bool key(string_t& name) override {
    if (depth_ == 2) member_ = name;
    return true;
  }
  bool parse_error(std::size_t, const std::string& token,
                   const nlohmann::detail::exception&) override {
    token_ = token;
    return false;
  }

  // Why a number too large to hold stopped the reading, as the edit list says it.
  std::string refusal() const {
    if (!listIsArray_) return "the edit list must be a JSON array of edits";
    // At the list's own level the failing number is an edit of its own.
    const std::size_t edit = depth_ == 1 ? edits_ + 1 : edits_;
    std::string reason = "edit " + std::to_string(edit);
    if (depth_ == 1 || !editIsObject_) return reason + ": an edit must be a JSON object";
    if (!op_.empty()) reason += " (" + op_ + ")";
    return reason + ": the number " + token_ + " in the member \"" + member_ +
           "\" is too large to hold";
  }

 private:
  bool value() {
    if (depth_ == 1) beginEdit(false);
    return true;
  }
  bool open(bool object) {
    if (depth_ == 0) listIsArray_ = !object;
    if (depth_ == 1) beginEdit(object);
    ++depth_;
    return true;
  }
  bool close() {
    --depth_;
    return true;
  }
  void beginEdit(bool object) {
    ++edits_;
    editIsObject_ = object;
    op_.clear();
    member_.clear();
  }

  std::size_t depth_ = 0;
  std::size_t edits_ = 0;
  bool listIsArray_ = false;
  bool editIsObject_ = false;
  std::string op_;
  std::string member_;
  std::string token_;
};

}  // namespace

std::string jsonExceptionText(const std::exception& error) {
  std::string what = error.what();
  if (what.starts_with("[json.exception.")) {
    if (const std::size_t end = what.find("] "); end != std::string::npos) what.erase(0, end + 2);
  }
  return what;
}

std::optional<std::string> readEditListJson(std::string_view text, Json& list) {
  try {
    list = Json::parse(text);
    return std::nullopt;
  } catch (const Json::out_of_range&) {
    // The reader says only the number; a second reading finds the edit it is in.
    EditLocator locator;
    Json::sax_parse(text, &locator);
    return locator.refusal();
  } catch (const Json::exception& e) {
    // The parser's message names the line and column where reading stopped.
    return "the edit list is not valid JSON: " + jsonExceptionText(e);
  }
}

}  // namespace pelta
