#include "model/name_text.h"

namespace pelta {

namespace {

struct Refused {
  std::string_view text;
  std::string_view description;
};

constexpr Refused kRefused[] = {
    {",", "a comma (\",\")"},
    {"\n", "a line break (line feed, U+000A)"},
    {"\r", "a line break (carriage return, U+000D)"},
    {"\xEF\xBB\xBF", "a byte order mark (U+FEFF)"},
    {":::", "the key separator \":::\""},
    {">=|=<", "the tie separator \">=|=<\""},
};

}  // namespace

std::optional<std::string> nameTextProblem(std::string_view text, std::string_view what) {
  for (const Refused& refused : kRefused) {
    if (text.find(refused.text) == std::string_view::npos) continue;
    std::string reason = "the ";
    reason += what;
    reason += " cannot contain ";
    reason += refused.description;
    return reason;
  }
  return std::nullopt;
}

}  // namespace pelta
