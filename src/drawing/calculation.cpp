/*
 * Evaluates note lines that begin with "=" as arithmetic in the Math syntax that the help text
 * describes. noteLineText strips the "=", and calculationText caps the length and runs a
 * Calculator, which parses and evaluates in one recursive-descent pass. The result becomes text: a
 * toFixed result as it stands, a finite number through numberText, and anything else "Error".
 * Math.random draws from the RandomUnit passed in. systemRandomUnit supplies one that seeds itself
 * from the device on first use.
 */
#include "drawing/calculation.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <numbers>
#include <optional>
#include <random>
#include <vector>

#include "model/number_text.h"

namespace pelta {

const std::string_view kCalculationHelpText =
    "A text line that begins with \"=\" shows the result of a calculation. It may use "
    "numbers, + - * / and brackets, Math.PI, Math.E, Math.max(a, b, ...), Math.min(a, b, "
    "...), Math.round(), Math.floor(), Math.ceil(), Math.random(), Math.sqrt(), "
    "Math.pow(x, y), Math.abs(), Math.sin(), Math.cos(), Math.tan(), Math.asin(), "
    "Math.acos(), Math.atan() (radians) and Math.log() (natural), and .toFixed(n) after a "
    "number or a bracketed expression to show n decimals. A line that cannot be calculated "
    "shows \"Error\"; \\n starts a new line. Example, the mass of a 10 m charge in a 229 mm "
    "hole at density 1.18: =((Math.PI * Math.pow((229/2), 2)*10 * 1.18) / 1000).toFixed(2)";

namespace {

constexpr std::string_view kError = "Error";
// toFixed accepts 0 to 100 decimals; 101 makes the line an error.
constexpr int kMostDecimals = 100;

// A value of the calculation: a number, or a number already formatted as text, which
// takes part in no further arithmetic.
struct Value {
  double number = 0;
  std::optional<std::string> formatted;
};

double roundHalfUp(double x) {
  if (!std::isfinite(x)) return x;
  double whole = std::floor(x);
  if (x - whole >= 0.5) whole += 1;
  return whole;
}

double power(double base, double exponent) {
  // Where the C library and the calculation rules differ: 1 to an infinite or
  // undefined power is undefined.
  if (std::isnan(exponent)) return std::numeric_limits<double>::quiet_NaN();
  // std::pow gives 1 for pow(1, inf), pow(-1, inf) and pow(1, NaN); these lines give NaN instead,
  // so the line shows Error.
  if (std::isinf(exponent) && std::fabs(base) == 1) return std::numeric_limits<double>::quiet_NaN();
  return std::pow(base, exponent);
}

// max (or min) of the values; undefined when any value is, and -infinity (infinity)
// of none.
double extreme(const std::vector<double>& values, bool largest) {
  double result =
      largest ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
  for (const double v : values) {
    if (std::isnan(v)) return v;
    if (largest ? v > result : v < result) result = v;
  }
  return result;
}

// A null `one` means the function is handled by name in call().
struct MathFunction {
  std::string_view name;
  int arguments;  // -1: any number
  double (*one)(double);
};

// Searched in order by exact, case-sensitive name. The first four have no `one` and are dispatched
// by name.
const MathFunction kFunctions[] = {
    {"max", -1, nullptr},
    {"min", -1, nullptr},
    {"pow", 2, nullptr},
    {"random", 0, nullptr},
    {"round", 1, roundHalfUp},
    {"floor", 1, [](double x) { return std::floor(x); }},
    {"ceil", 1, [](double x) { return std::ceil(x); }},
    {"sqrt", 1, [](double x) { return std::sqrt(x); }},
    {"abs", 1, [](double x) { return std::fabs(x); }},
    {"sin", 1, [](double x) { return std::sin(x); }},
    {"cos", 1, [](double x) { return std::cos(x); }},
    {"tan", 1, [](double x) { return std::tan(x); }},
    {"asin", 1, [](double x) { return std::asin(x); }},
    {"acos", 1, [](double x) { return std::acos(x); }},
    {"atan", 1, [](double x) { return std::atan(x); }},
    {"log", 1, [](double x) { return std::log(x); }},
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// A recursive-descent reader that evaluates as it reads. Every step moves forward
// through the text, and brackets and calls nest at most kMostCalculationDepth deep,
// so its time is bounded by the length of the text.
class Calculator {
 public:
  // random_ is a reference, so the RandomUnit must outlive the Calculator; calculationText keeps
  // both within one call.
  Calculator(std::string_view text, const RandomUnit& random) : text_(text), random_(random) {}

  std::optional<Value> run() {
    std::optional<Value> value = expression();
    skipSpace();
    // A full expression followed by more text, such as "1 2" or "1e", is refused.
    if (!value || position_ != text_.size()) return std::nullopt;
    return value;
  }

 private:
  void skipSpace() {
    while (position_ < text_.size() && isSpace(text_[position_])) ++position_;
  }

  bool accept(char c) {
    skipSpace();
    if (position_ < text_.size() && text_[position_] == c) {
      ++position_;
      return true;
    }
    return false;
  }

  // Reads only ASCII letters after any spaces; it returns an empty view when none follow.
  std::string_view word() {
    skipSpace();
    const std::size_t start = position_;
    while (position_ < text_.size() && isLetter(text_[position_])) ++position_;
    return text_.substr(start, position_ - start);
  }

  static std::optional<double> plain(const std::optional<Value>& value) {
    if (!value || value->formatted) return std::nullopt;
    return value->number;
  }

  // Operands joined by the two operators of one precedence, from left to right.
  template <typename Operand>
  std::optional<Value> leftToRight(Operand operand, char first, char second) {
    // Left-associative: 8 - 3 - 2 gives 5, then 3. Division by zero is not refused here; 1/0 is
    // infinity, so Math.atan(1/0) still ends as a finite result.
    std::optional<Value> left = (this->*operand)();
    while (left) {
      char op = first;
      if (!accept(first)) {
        if (!accept(second)) break;
        op = second;
      }
      const std::optional<double> a = plain(left);
      const std::optional<double> b = plain((this->*operand)());
      // Both operands are read before the check, and a formatted operand on either side refuses
      // the whole line.
      if (!a || !b) return std::nullopt;
      switch (op) {
        case '+':
          left = Value{*a + *b, std::nullopt};
          break;
        case '-':
          left = Value{*a - *b, std::nullopt};
          break;
        case '*':
          left = Value{*a * *b, std::nullopt};
          break;
        // The only other operator this is called with is '/'.
        default:
          left = Value{*a / *b, std::nullopt};
          break;
      }
    }
    return left;
  }

  std::optional<Value> expression() {
    // Each bracket and each call argument enters expression(), so this counter limits nesting. The
    // counter is restored on every return.
    if (++depth_ > kMostCalculationDepth) return std::nullopt;
    std::optional<Value> value = leftToRight(&Calculator::term, '+', '-');
    --depth_;
    return value;
  }

  std::optional<Value> term() { return leftToRight(&Calculator::unary, '*', '/'); }

  // "--3" gives 3 and "-+-3" gives 3. A sign before a formatted value, as in "-(2).toFixed(1)", is
  // refused, because postfix binds tighter.
  std::optional<Value> unary() {
    // Signs are counted, not nested, so a run of them costs no depth.
    bool negative = false;
    bool hasSign = false;
    while (true) {
      if (accept('-')) {
        negative = !negative;
      } else if (!accept('+')) {
        break;
      }
      hasSign = true;
    }
    std::optional<Value> value = postfix();
    if (!hasSign) return value;
    const std::optional<double> number = plain(value);
    if (!number) return std::nullopt;
    return Value{negative ? -*number : *number, std::nullopt};
  }

  // "1.toFixed(2)" works because number() leaves a point that a letter follows. A second toFixed
  // in a chain is refused, since the value is already formatted.
  std::optional<Value> postfix() {
    std::optional<Value> value = primary();
    while (value && accept('.')) {
      if (word() != "toFixed" || !accept('(') || value->formatted) return std::nullopt;
      skipSpace();
      const std::size_t start = position_;
      while (position_ < text_.size() && isDigit(text_[position_])) ++position_;
      int decimals = 0;
      const auto [end, error] =
          std::from_chars(text_.data() + start, text_.data() + position_, decimals);
      // Refuses an empty count, a count too large for int, and more than kMostDecimals. A sign is
      // not read, so "-1" leaves no digits.
      if (position_ == start || error != std::errc() || decimals > kMostDecimals) {
        return std::nullopt;
      }
      // Infinity or NaN cannot be formatted, so it makes the line an error rather than text.
      if (!accept(')') || !std::isfinite(value->number)) return std::nullopt;
      value->formatted = fixedDecimals(value->number, decimals);
    }
    return value;
  }

  std::optional<Value> primary() {
    skipSpace();
    if (position_ == text_.size()) return std::nullopt;
    const char c = text_[position_];
    // A leading point starts a number, so ".5" reads 0.5.
    if (isDigit(c) || c == '.') return number();
    if (accept('(')) {
      std::optional<Value> inner = expression();
      if (!inner || !accept(')')) return std::nullopt;
      return inner;
    }
    // Spaces are allowed around the point, as in "Math . PI", because word() and accept() both
    // skip them.
    if (word() != "Math" || !accept('.')) return std::nullopt;
    const std::string_view name = word();
    if (name == "PI") return Value{std::numbers::pi, std::nullopt};
    if (name == "E") return Value{std::numbers::e, std::nullopt};
    for (const MathFunction& f : kFunctions) {
      if (f.name == name) return call(f);
    }
    return std::nullopt;
  }

  // Every argument is a full expression and counts toward the depth. Math.max() with no arguments
  // gives -infinity, which ends as Error.
  std::optional<Value> call(const MathFunction& f) {
    if (!accept('(')) return std::nullopt;
    std::vector<double> arguments;
    if (!accept(')')) {
      do {
        const std::optional<double> argument = plain(expression());
        if (!argument) return std::nullopt;
        arguments.push_back(*argument);
      } while (accept(','));
      if (!accept(')')) return std::nullopt;
    }
    // The count check guarantees arguments[0] and [1] exist below; Math.random(1) or Math.sqrt(1,
    // 2) is refused.
    if (f.arguments >= 0 && arguments.size() != static_cast<std::size_t>(f.arguments)) {
      return std::nullopt;
    }
    double result = 0;
    if (f.one != nullptr) {
      result = f.one(arguments[0]);
    } else if (f.name == "max" || f.name == "min") {
      result = extreme(arguments, f.name == "max");
    } else if (f.name == "pow") {
      result = power(arguments[0], arguments[1]);
    } else {
      // An empty RandomUnit makes Math.random refuse the line.
      if (!random_) return std::nullopt;
      result = random_();
    }
    return Value{result, std::nullopt};
  }

  // A decimal number: digits with an optional fraction, or a point and digits, and
  // an optional exponent.
  std::optional<Value> number() {
    const std::size_t start = position_;
    std::size_t digits = 0;
    const auto readDigits = [&] {
      while (position_ < text_.size() && isDigit(text_[position_])) {
        ++position_;
        ++digits;
      }
    };
    readDigits();
    // A point after the digits belongs to the number unless a name follows it
    // (".toFixed"); an exponent may follow it ("2.e3").
    const auto nameFollows = [&](std::size_t p) {
      return p < text_.size() && isLetter(text_[p]) && text_[p] != 'e' && text_[p] != 'E';
    };
    if (position_ < text_.size() && text_[position_] == '.' && !nameFollows(position_ + 1)) {
      ++position_;
      readDigits();
    }
    // A lone "." has no digits and is refused.
    if (digits == 0) return std::nullopt;
    // An "e" not followed by digits, as in "1e+", is left unread, and run() then refuses the
    // trailing text.
    if (position_ < text_.size() && (text_[position_] == 'e' || text_[position_] == 'E')) {
      std::size_t p = position_ + 1;
      if (p < text_.size() && (text_[p] == '+' || text_[p] == '-')) ++p;
      if (p < text_.size() && isDigit(text_[p])) {
        position_ = p;
        while (position_ < text_.size() && isDigit(text_[position_])) ++position_;
      }
    }
    double value = 0;
    const char* first = text_.data() + start;
    const char* last = text_.data() + position_;
    const auto [end, error] = std::from_chars(first, last, value);
    if (end != last) return std::nullopt;
    if (error == std::errc::result_out_of_range) {
      // Too small to hold reads as zero; too large as infinity, as a calculator would.
      const char* e = first;
      while (e != last && *e != 'e' && *e != 'E') ++e;
      // "1e-400" reads as 0 and "1e400" as infinity; the latter then shows Error in
      // calculationText.
      value = (e != last && e + 1 != last && e[1] == '-') ? 0.0
                                                          : std::numeric_limits<double>::infinity();
    } else if (error != std::errc()) {
      return std::nullopt;
    }
    return Value{value, std::nullopt};
  }

  std::string_view text_;
  const RandomUnit& random_;
  // Index of the next unread character; it only moves forward.
  std::size_t position_ = 0;
  int depth_ = 0;
};

}  // namespace

// Copies of the returned function share one engine through the shared_ptr, so they draw from one
// sequence. The seed is taken on the first draw, not when the function is created.
RandomUnit systemRandomUnit() {
  auto engine = std::make_shared<std::optional<std::mt19937_64>>();
  return [engine] {
    if (!*engine) engine->emplace(std::random_device{}());
    // 53 random bits: a double in [0, 1), never 1.
    return static_cast<double>((**engine)() >> 11) * 0x1.0p-53;
  };
}

std::string calculationText(std::string_view expression, const RandomUnit& random) {
  // Over-long text is refused before any parsing, which bounds the work per line.
  if (expression.size() > kMostCalculationBytes) return std::string(kError);
  const std::optional<Value> value = Calculator(expression, random).run();
  if (!value) return std::string(kError);
  if (value->formatted) return *value->formatted;
  if (!std::isfinite(value->number)) return std::string(kError);
  return numberText(value->number);
}

// Lines without a leading "=" pass through unchanged. A lone "=" leaves an empty expression, which
// shows Error.
std::string noteLineText(std::string_view line, const RandomUnit& random) {
  if (!line.starts_with('=')) return std::string(line);
  return calculationText(line.substr(1), random);
}

}  // namespace pelta
