/*
 * Checks text entered for a hole against what the stored files and keys cannot hold. `problem`
 * walks a table of refused substrings in order and reports the first one found, then checks the
 * length in code points. `nameTextProblem` checks every entry, while `plainTextProblem` checks
 * only the first `kLineRefusals`, so free text may hold the key separators.
 */
#include "model/name_text.h"

#include <span>

namespace pelta {

namespace {

struct Refused {
  std::string_view text;
  std::string_view description;
};

// What the lines cannot carry first, then what the keys cannot.
constexpr Refused kRefused[] = {
    {",", "a comma (\",\")"},
    {"\n", "a line break (line feed, U+000A)"},
    {"\r", "a line break (carriage return, U+000D)"},
    {"\xEF\xBB\xBF", "a byte order mark (U+FEFF)"},
    {":::", "the key separator \":::\""},
    {">=|=<", "the tie separator \">=|=<\""},
};
// The first four table entries. Reordering `kRefused` without changing this count would move key
// separators into or out of the plain-text check.
constexpr std::size_t kLineRefusals = 4;

// The code points of UTF-8 text: every byte but the continuation bytes.
std::size_t characterCount(std::string_view text) {
  std::size_t count = 0;
  // A byte whose top two bits are 10 continues a character, so a two-byte character adds 1 for its
  // lead byte and 0 for its continuation byte.
  for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return count;
}

std::optional<std::string> problem(std::string_view text, std::string_view what,
                                   std::span<const Refused> refusals) {
  for (const Refused& refused : refusals) {
    if (text.find(refused.text) == std::string_view::npos) continue;
    std::string reason = "the ";
    reason += what;
    reason += " cannot contain ";
    reason += refused.description;
    return reason;
  }
  // Counted only when the bytes could be too many.
  if (text.size() > kMostNameCharacters) {
    if (const std::size_t characters = characterCount(text); characters > kMostNameCharacters) {
      return "the " + std::string(what) + " cannot be longer than " +
             std::to_string(kMostNameCharacters) + " characters (it has " +
             std::to_string(characters) + ")";
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> nameTextProblem(std::string_view text, std::string_view what) {
  return problem(text, what, kRefused);
}

std::optional<std::string> plainTextProblem(std::string_view text, std::string_view what) {
  return problem(text, what, std::span(kRefused).first(kLineRefusals));
}

}  // namespace pelta
