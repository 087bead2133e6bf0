#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace pelta {

// Splits `text` into lines at every line feed and each line at every comma, and calls
// `visit(fields, count)`; a carriage return just before the line feed, or at the very
// end of the text, is not part of the line.
// Lines of more than N fields are passed with count N + 1 and
// only their first N fields filled.
template <std::size_t N, typename Visit>
void forEachLineFields(std::string_view text, Visit&& visit) {
  std::string_view fields[N];
  while (true) {
    const std::size_t lineEnd = text.find('\n');
    std::string_view line = text.substr(0, lineEnd);
    std::size_t count = 0;
    while (true) {
      const std::size_t comma = line.find(',');
      if (count < N) fields[count] = line.substr(0, comma);
      ++count;
      if (comma == std::string_view::npos || count > N) break;
      line.remove_prefix(comma + 1);
    }
    if (count <= N) {
      std::string_view& last = fields[count - 1];
      if (!last.empty() && last.back() == '\r') last.remove_suffix(1);
    }
    visit(fields, count);
    if (lineEnd == std::string_view::npos) break;
    text.remove_prefix(lineEnd + 1);
  }
}

// Number of lines in `text`: one more than its line feeds.
inline std::size_t countLines(std::string_view text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
}

}  // namespace pelta
