#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pelta {

// Decodes bytes as UTF-8 the way a browser's text decoder does: a leading byte order
// mark is dropped and every ill-formed sequence becomes U+FFFD, so everything the
// program holds afterwards is valid UTF-8.
std::string decodeUtf8Text(std::string_view bytes);
// The same, giving in `linesReplaced` how many lines held an ill-formed sequence.
std::string decodeUtf8Text(std::string_view bytes, std::size_t& linesReplaced);

// The text without any byte order mark (U+FEFF, also where files were joined) and
// without any carriage return, or nothing when it holds neither. Neither is part of
// what a hole file means, and neither can be written back where it stood.
std::optional<std::string> withoutByteOrderMarksAndCarriageReturns(std::string_view text);
// The text without any byte order mark, or nothing when it holds none.
std::optional<std::string> withoutByteOrderMarks(std::string_view text);

// One character read from UTF-8 text: its code point and the number of bytes it
// takes. An ill-formed sequence reads as U+FFFD over its longest ill-formed prefix,
// the bytes decodeUtf8Text replaces.
struct Utf8Character {
  char32_t codePoint;
  std::size_t length;
};
Utf8Character readUtf8Character(std::string_view text, std::size_t index);

// Calls `unit` with each UTF-16 code unit of the UTF-8 `text`, in order. This is the
// one place where UTF-8 text becomes UTF-16, for whatever counts in UTF-16 code units.
template <class UnitFunction>
void forEachUtf16CodeUnit(std::string_view text, UnitFunction&& unit) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      unit(static_cast<char16_t>(byte));
      ++i;
      continue;
    }
    const Utf8Character c = readUtf8Character(text, i);
    i += c.length;
    if (c.codePoint < 0x10000) {
      unit(static_cast<char16_t>(c.codePoint));
    } else {
      const char32_t offset = c.codePoint - 0x10000;
      unit(static_cast<char16_t>(0xD800 + (offset >> 10)));
      unit(static_cast<char16_t>(0xDC00 + (offset & 0x3FF)));
    }
  }
}

}  // namespace pelta

namespace pelta {

// `text` without the white space at its start and end (ASCII white space, no-break
// space, the Unicode space separators and line separators, BOM).
std::string_view trimWhiteSpace(std::string_view text);

// Whether two texts are the same but for the case of ASCII letters ("fit", "FIT").
bool equalIgnoringAsciiCase(std::string_view a, std::string_view b);

}  // namespace pelta
