/*
 * Validates and repairs UTF-8 text and strips marks. `sequenceLength` classifies the sequence at a
 * byte by its lead byte and by the ranges the following bytes may take. Both `readUtf8Character`
 * and `decode` build on it, so a character read and a replacement always cover the same bytes.
 * `withoutMarks` copies the runs between the byte order marks, and carriage returns, that
 * `nextMarkOrReturn` finds.
 */
#include "model/utf8_text.h"

#include <algorithm>
#include <cstring>

namespace pelta {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Length of the well-formed sequence starting at `i`, or the length of its maximal
// ill-formed prefix as a negative number (at least one byte).
int sequenceLength(std::string_view s, std::size_t i) {
  const auto byte = [&](std::size_t j) {
    return j < s.size() ? static_cast<unsigned char>(s[j]) : 0U;
  };
  const unsigned char b0 = byte(i);
  if (b0 < 0x80) return 1;
  int needed = 0;
  unsigned lower = 0x80;
  unsigned upper = 0xBF;
  // C0 and C1 could only encode code points below 0x80, so they fall to the ill-formed branch,
  // along with F5 and above and lone continuation bytes.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    needed = 1;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    needed = 2;
    // The narrowed second-byte ranges refuse overlong forms (E0, F0), UTF-16 surrogates (ED) and
    // code points past U+10FFFF (F4).
    if (b0 == 0xE0) lower = 0xA0;
    if (b0 == 0xED) upper = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    needed = 3;
    if (b0 == 0xF0) lower = 0x90;
    if (b0 == 0xF4) upper = 0x8F;
  } else {
    return -1;
  }
  for (int k = 1; k <= needed; ++k) {
    const std::size_t j = i + static_cast<std::size_t>(k);
    // A sequence cut off by the end of the text counts only the bytes present: E2 82 at the end
    // gives -2 and is replaced as one character.
    if (j >= s.size()) return -k;
    const unsigned char b = byte(j);
    const unsigned lo = k == 1 ? lower : 0x80;
    const unsigned hi = k == 1 ? upper : 0xBF;
    if (b < lo || b > hi) return -k;
  }
  return needed + 1;
}

}  // namespace

Utf8Character readUtf8Character(std::string_view text, std::size_t index) {
  const int n = sequenceLength(text, index);
  if (n < 0) return {U'\uFFFD', static_cast<std::size_t>(-n)};
  const auto byte = [&](int k) {
    return static_cast<char32_t>(
        static_cast<unsigned char>(text[index + static_cast<std::size_t>(k)]));
  };
  char32_t codePoint = 0;
  switch (n) {
    case 1:
      codePoint = byte(0);
      break;
    case 2:
      codePoint = ((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F);
      break;
    case 3:
      codePoint = ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
      break;
    default:
      codePoint = ((byte(0) & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) |
                  (byte(3) & 0x3F);
      break;
  }
  return {codePoint, static_cast<std::size_t>(n)};
}

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Where the next byte order mark, or carriage return when `returns`, starts, or the
// text's size.
std::size_t nextMarkOrReturn(std::string_view text, std::size_t from, bool returns) {
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  // The first carriage return bounds the search for a mark, so whichever comes first is returned;
  // with no return, the search runs to the end.
  const auto* cr =
      returns ? static_cast<const char*>(std::memchr(begin + from, '\r', text.size() - from))
              : nullptr;
  const char* limit = cr ? cr : end;
  for (const char* p = begin + from; p < limit; ++p) {
    p = static_cast<const char*>(std::memchr(p, '\xEF', static_cast<std::size_t>(limit - p)));
    if (p == nullptr) break;
    if (text.substr(static_cast<std::size_t>(p - begin), 3) == kByteOrderMark) {
      return static_cast<std::size_t>(p - begin);
    }
  }
  return static_cast<std::size_t>(limit - begin);
}

std::optional<std::string> withoutMarks(std::string_view text, bool returns) {
  std::size_t at = nextMarkOrReturn(text, 0, returns);
  if (at == text.size()) return std::nullopt;
  std::string out;
  out.reserve(text.size());
  std::size_t clean = 0;  // start of the run of bytes not yet copied
  while (at < text.size()) {
    out.append(text, clean, at - clean);
    // A return is one byte and a mark three; copying restarts right after it.
    clean = at + (text[at] == '\r' ? 1 : kByteOrderMark.size());
    at = nextMarkOrReturn(text, clean, returns);
  }
  out.append(text, clean, text.size() - clean);
  return out;
}

}  // namespace

std::optional<std::string> withoutByteOrderMarksAndCarriageReturns(std::string_view text) {
  return withoutMarks(text, true);
}

std::optional<std::string> withoutByteOrderMarks(std::string_view text) {
  return withoutMarks(text, false);
}

namespace {

std::string decode(std::string_view bytes, std::size_t* linesReplaced) {
  // Only a mark at the very start is dropped here; later marks are well-formed and stay in the
  // output.
  if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
  std::string out;
  out.reserve(bytes.size());
  std::size_t clean = 0;    // start of the run of bytes not yet copied
  std::size_t counted = 0;  // where the lines not yet counted start
  std::size_t i = 0;
  while (i < bytes.size()) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    const int n = sequenceLength(bytes, i);
    if (n > 0) {
      i += static_cast<std::size_t>(n);
      continue;
    }
    // `counted` moves to the start of the next line, so several ill-formed sequences on one line
    // count as one line.
    if (linesReplaced != nullptr && i >= counted) {
      ++*linesReplaced;
      const std::size_t lineEnd = bytes.find('\n', i);
      counted = lineEnd == std::string_view::npos ? bytes.size() : lineEnd + 1;
    }
    out.append(bytes, clean, i - clean);
    out += kReplacement;
    // Skips only the ill-formed prefix: in E2 41, the 41 is left to be read again as its own
    // character.
    i += static_cast<std::size_t>(-n);
    clean = i;
  }
  out.append(bytes, clean, bytes.size() - clean);
  return out;
}

}  // namespace

std::string decodeUtf8Text(std::string_view bytes) { return decode(bytes, nullptr); }

std::string decodeUtf8Text(std::string_view bytes, std::size_t& linesReplaced) {
  linesReplaced = 0;
  return decode(bytes, &linesReplaced);
}

}  // namespace pelta

#include "model/number_text.h"

namespace pelta {

std::string_view trimWhiteSpace(std::string_view text) {
  text.remove_prefix(leadingWhiteSpaceLength(text));
  // Walk forward over runs of white space and other text; what ends the last run of
  // other text is the end of the trimmed text.
  std::size_t end = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    // Each white-space run is measured from where it starts, so a multi-byte space inside the text
    // is skipped whole.
    const std::size_t space = leadingWhiteSpaceLength(text.substr(i));
    if (space > 0) {
      i += space;
      continue;
    }
    ++i;
    while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
    end = i;
  }
  return text.substr(0, end);
}

bool equalIgnoringAsciiCase(std::string_view a, std::string_view b) {
  // Only ASCII letters change; the bytes of multi-byte characters compare as they are.
  const auto lower = [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace pelta
