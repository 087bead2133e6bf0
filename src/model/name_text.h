#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pelta {

// The most characters (code points) a text entered for a hole or a monitoring point
// may have. Every hole repeats its blast name in its tie key, and a pattern makes
// thousands of holes from one entry, so a long entry multiplies; files that hold
// longer texts still read.
inline constexpr std::size_t kMostNameCharacters = 256;

// Why `text` cannot be stored as a blast name or hole ID (or another text of a hole),
// or nothing. What it may not hold is what would not survive the comma-separated
// files (no quoting, one hole a line, byte order marks dropped on reading) or the
// keys (blast name ":::" hole ID; tie keys split at ">=|=<"), and more than
// kMostNameCharacters characters. `what` names the field in the reason: "blast name"
// gives `the blast name cannot contain a comma (",")`.
std::optional<std::string> nameTextProblem(std::string_view text, std::string_view what);

// The same for a free text of a hole (a type, a comment), which is no part of a key:
// only what the comma-separated lines cannot carry, and length, are refused.
std::optional<std::string> plainTextProblem(std::string_view text, std::string_view what);

}  // namespace pelta
