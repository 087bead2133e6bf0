#pragma once

#include <string>
#include <string_view>

#include "model/compact_string.h"

namespace pelta {

// The design texts kept in the user's store ("peltaDataPoints", "pdwData") are the
// lines of the hole and drawing files: fields separated by commas, records by line
// feeds, nothing quoted. A text field holding a comma or a line break would break its
// line, so a text with such a field is stored escaped: its first line is
// kEscapedStoreTextMarker, and in each of its text fields a backslash is written
// "\\", a comma "\c", a line feed "\n" and a carriage return "\r". Numbers never
// need it. A text without the marker line is read as it stands, so a design without
// such characters is stored exactly as its file lines, and a text stored before
// escaping existed reads as it always did. The marker line has a single field, which
// every layout of the readers skips like a blank line.
//
// The escaping belongs to the store alone: the files the user saves keep their own
// formats.
inline constexpr std::string_view kEscapedStoreTextMarker = "\\escaped";

// The first position of `text`, from `start`, that holds one of `characters`, or npos.
// A plain loop: find_first_of calls the library for each character of the text, which
// writing and reading back a large list feels.
inline std::size_t findAnyOf(std::string_view text, std::string_view characters,
                             std::size_t start = 0) {
  for (std::size_t i = start; i < text.size(); ++i) {
    for (const char c : characters) {
      if (text[i] == c) return i;
    }
  }
  return std::string_view::npos;
}

// The text fields of one stored text, written either as they stand (noting whether
// one of them needs escaping) or escaped.
class StoreTextFields {
 public:
  explicit StoreTextFields(bool escaped) : escaped_(escaped) {}
  void append(std::string& out, std::string_view text);
  bool needsEscaping() const { return needsEscaping_; }

 private:
  bool escaped_;
  bool needsEscaping_ = false;
};

// Builds a stored text: `writeRows(out, fields)` appends every row to `out` and writes
// each text field through `fields.append(out, text)`. The rows are written as they
// stand, and once more escaped, after the marker line, when a text field needs it.
template <typename WriteRows>
std::string makeStoreText(WriteRows&& writeRows) {
  std::string out;
  StoreTextFields plain(false);
  writeRows(out, plain);
  if (!plain.needsEscaping()) return out;
  out.assign(kEscapedStoreTextMarker);
  out.push_back('\n');
  StoreTextFields escaped(true);
  writeRows(out, escaped);
  return out;
}

// The rows of a stored text, and whether its text fields are escaped.
struct StoreTextRows {
  std::string_view rows;
  bool escaped = false;
};
StoreTextRows storeTextRows(std::string_view text);

// A text field of an escaped stored text as it was written. A backslash before any
// other character, or at the end, stands for itself.
std::string unescapeStoreField(std::string_view field);
void unescapeStoreField(CompactString& field);

}  // namespace pelta
