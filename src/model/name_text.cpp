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
constexpr std::size_t kLineRefusals = 4;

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
