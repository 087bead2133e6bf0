#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pelta {

// Splits `text` into lines at every line feed and each line at every comma, and calls
// `visit(fields, count)`; a carriage return just before the line feed, or at the very
// end of the text, is not part of the line.
// Lines of more than N fields are passed with count N + 1 and
// only their first N fields filled. One pass over the text, 16 bytes at a time where
// the processor allows.
template <std::size_t N, typename Visit>
void forEachLineFields(std::string_view text, Visit&& visit) {
  std::string_view fields[N];
  std::size_t count = 0;
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  const char* fieldStart = begin;

  const auto endField = [&](const char* at) {
    if (count < N)
      fields[count] = std::string_view(fieldStart, static_cast<std::size_t>(at - fieldStart));
    if (count <= N) ++count;
    fieldStart = at + 1;
  };
  const auto endLine = [&](const char* at) {
    endField(at);
    if (count <= N) {
      std::string_view& last = fields[count - 1];
      if (!last.empty() && last.back() == '\r') last.remove_suffix(1);
    }
    visit(fields, count);
    count = 0;
  };

  const char* p = begin;
#if defined(__SSE2__)
  const __m128i comma = _mm_set1_epi8(',');
  const __m128i lineFeed = _mm_set1_epi8('\n');
  for (; p + 16 <= end; p += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    auto mask = static_cast<std::uint32_t>(_mm_movemask_epi8(
        _mm_or_si128(_mm_cmpeq_epi8(block, comma), _mm_cmpeq_epi8(block, lineFeed))));
    while (mask != 0) {
      const char* at = p + __builtin_ctz(mask);
      if (*at == ',') {
        endField(at);
      } else {
        endLine(at);
      }
      mask &= mask - 1;
    }
  }
#endif
  for (; p < end; ++p) {
    if (*p == ',') {
      endField(p);
    } else if (*p == '\n') {
      endLine(p);
    }
  }
  endLine(end);
}

// Number of lines in `text`: one more than its line feeds.
inline std::size_t countLines(std::string_view text) {
  std::size_t lines = 1;
  const char* p = text.data();
  const char* const end = p + text.size();
#if defined(__SSE2__)
  const __m128i lineFeed = _mm_set1_epi8('\n');
  for (; p + 16 <= end; p += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    lines += static_cast<std::size_t>(__builtin_popcount(
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, lineFeed)))));
  }
#endif
  for (; p < end; ++p) lines += *p == '\n' ? 1 : 0;
  return lines;
}

}  // namespace pelta
