/*
 * Writes and reads the text fields of stored texts. append copies each field as it stands and
 * flags a comma or line break, or else writes it escaped; storeTextRows strips the marker line and
 * reports whether fields are escaped; unescapeStoreField reverses the escapes. makeStoreText runs
 * the writer plain, and a second time escaped only if the plain pass set the flag.
 */
#include "formats/stored_text.h"

namespace pelta {

namespace {

constexpr std::string_view kSpecial = "\\,\n\r";

}  // namespace

void StoreTextFields::append(std::string& out, std::string_view text) {
  if (!escaped_) {
    // A backslash alone is written as it stands; only these break a line.
    if (findAnyOf(text, ",\n\r") != std::string_view::npos) needsEscaping_ = true;
    out += text;
    return;
  }
  for (std::size_t start = 0;;) {
    const std::size_t special = findAnyOf(text, kSpecial, start);
    // When special is npos the length wraps to a huge value, which substr clamps to the rest of
    // the text, so the tail is copied before the return.
    out.append(text.substr(start, special - start));
    if (special == std::string_view::npos) return;
    out.push_back('\\');
    switch (text[special]) {
      case ',':
        out.push_back('c');
        break;
      case '\n':
        out.push_back('n');
        break;
      case '\r':
        out.push_back('r');
        break;
      default:
        out.push_back('\\');
        break;
    }
    start = special + 1;
  }
}

StoreTextRows storeTextRows(std::string_view text) {
  const std::size_t lineEnd = text.find('\n');
  std::string_view first = text.substr(0, lineEnd);
  // A carriage return ending the marker line is dropped, so a text whose lines end in CR LF still
  // counts as escaped.
  if (!first.empty() && first.back() == '\r') first.remove_suffix(1);
  if (first != kEscapedStoreTextMarker) return {text, false};
  return {lineEnd == std::string_view::npos ? std::string_view() : text.substr(lineEnd + 1), true};
}

std::string unescapeStoreField(std::string_view field) {
  std::string out;
  out.reserve(field.size());
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '\\' || i + 1 == field.size()) {
      out.push_back(field[i]);
      continue;
    }
    switch (field[i + 1]) {
      case '\\':
        out.push_back('\\');
        break;
      case 'c':
        out.push_back(',');
        break;
      case 'n':
        out.push_back('\n');
        break;
      case 'r':
        out.push_back('\r');
        break;
      default:
        out.push_back('\\');
        // continue skips the ++i, so in "\q" the backslash is kept and q is read on the next pass
        // as an ordinary character.
        continue;  // the next character is read as it stands
    }
    ++i;
  }
  return out;
}

void unescapeStoreField(CompactString& field) {
  if (field.view().find('\\') == std::string_view::npos) return;
  field = unescapeStoreField(field.view());
}

}  // namespace pelta
