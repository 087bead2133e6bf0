#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace pelta {

// A uniform random number in [0, 1), for Math.random().
using RandomUnit = std::function<double()>;

// A RandomUnit whose generator is seeded from the system on its first use.
RandomUnit systemRandomUnit();

// Calculations longer than this, or nested deeper (brackets and function calls), show
// "Error": no note can then make a pass slow or exhaust the stack. A note typed in the
// panel holds at most 1000 characters.
inline constexpr std::size_t kMostCalculationBytes = 4096;
inline constexpr int kMostCalculationDepth = 64;

// Evaluates the arithmetic of a calculated note (the text after its "="): decimal
// numbers, + - * / with the usual precedence, unary minus and plus, brackets,
// Math.PI, Math.E, Math.max and Math.min of any number of values, Math.round (halves
// upwards), Math.floor, Math.ceil, Math.random(), Math.sqrt, Math.pow of two values,
// Math.abs, Math.sin, Math.cos, Math.tan, Math.asin, Math.acos, Math.atan (radians)
// and Math.log (natural), and .toFixed(n) after a number, a bracketed expression or a
// Math value, which formats it with n (0 to 100) decimals, halves away from zero.
// Nothing else is read: this is not a general language and runs no code.
//
// Returns the number in number text, the formatted value as formatted, or "Error"
// for anything else: a text it cannot read, a formatted value used in arithmetic, and
// a result that is infinite or not a number (a division by zero, the root of a
// negative), which is no quantity a note can show.
std::string calculationText(std::string_view expression, const RandomUnit& random);

// What one line of a text note shows: the line itself, or for a line beginning with
// "=" the result of the calculation after it.
std::string noteLineText(std::string_view line, const RandomUnit& random);

// Calls `line(text)` for each line of a note; the two characters backslash and n
// start a new line.
template <typename Line>
void forEachNoteLine(std::string_view note, Line&& line) {
  while (true) {
    const std::size_t end = note.find("\\n");
    line(note.substr(0, end));
    if (end == std::string_view::npos) return;
    note.remove_prefix(end + 2);
  }
}

// The help text under the drawing panel's "Text:" field.
extern const std::string_view kCalculationHelpText;

}  // namespace pelta
