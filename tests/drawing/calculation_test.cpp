/*
 * Tests calculationText, which evaluates a small JavaScript-like arithmetic language. It accepts
 * numbers, the four operators, brackets and unary signs, the listed Math constants and functions,
 * and a final .toFixed. Any other text, wrong argument count or non-finite result shows "Error".
 * noteLineText calculates only lines that begin with "=", and forEachNoteLine splits note text on
 * the two-character escape \n. Math.random draws from the RandomUnit that is passed in.
 */
#include "drawing/calculation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace pelta {
namespace {

// A default RandomUnit has no source, so Math.random() with it shows "Error".
const RandomUnit kNoRandom;

std::string calc(std::string_view expression, const RandomUnit& random = kNoRandom) {
  return calculationText(expression, random);
}

TEST(Calculation, EvaluatesTheArithmeticOfNotes) {
  const struct {
    const char* expression;
    const char* shown;
  } cases[] = {
      {"2*3", "6"},
      {"((Math.PI * Math.pow((229/2), 2)*10 * 1.18) / 1000).toFixed(2)", "486.01"},
      {" 1 + 2 * 3 - 4 / 8 ", "6.5"},
      {"(1 + 2) * 3", "9"},
      {"10 - 4 - 3", "3"},  // left to right
      {"8 / 4 / 2", "1"},
      {"-2 * -3", "6"},
      {"--2", "2"},
      {"+-+2", "-2"},
      {"-(2 + 3)", "-5"},
      {".5 + 5. + 1e2 + 2.5E-1", "105.75"},
      {"0.1 + 0.2", "0.30000000000000004"},  // the shortest text that reads back
      {"1e21", "1e+21"},
      {"0.0000001", "1e-7"},
      {"-0", "0"},
      {"Math.E", "2.718281828459045"},
      {"Math.max(1, 7, 3)", "7"},
      {"Math.min(4)", "4"},
      {"Math.max(-1, Math.min(2, 3), 0)", "2"},
      {"Math.round(2.5)", "3"},  // halves upwards
      {"Math.round(-2.5)", "-2"},
      {"Math.round(0.49999999999999994)", "0"},
      {"Math.floor(-1.5) + Math.ceil(1.2)", "0"},
      {"Math.sqrt(16) + Math.abs(-2)", "6"},
      {"Math.pow(2, 10)", "1024"},
      {"Math.sin(0) + Math.cos(0) + Math.tan(0)", "1"},
      {"Math.asin(1) * 2 - Math.PI", "0"},
      {"Math.acos(1) + Math.atan(0)", "0"},
      {"Math.log(Math.E)", "1"},
      {"Math.atan(1/0)", "1.5707963267948966"},  // infinite on the way, finite at the end
      // toFixed rounds halves away from zero on the exact value.
      {"2.5.toFixed(0)", "3"},
      {"(-2.5).toFixed(0)", "-3"},
      {"(1.005).toFixed(2)", "1.00"},  // 1.005 is stored just below
      {"12 .toFixed(1)", "12.0"},
      {"(2/3).toFixed(3)", "0.667"},
      {"((1/3).toFixed(2))", "0.33"},
      {"Math.PI.toFixed(4)", "3.1416"},
      {"(1e21).toFixed(2)", "1e+21"},
      {"(1).toFixed( 2 )", "1.00"},
  };
  // Results use the shortest text that reads back, switching to exponent form at 1e21 and for
  // 1e-7. Math.round takes halves upwards, so −2.5 gives −2.
  for (const auto& c : cases) EXPECT_EQ(calc(c.expression), c.shown) << c.expression;
}

TEST(Calculation, ShowsErrorForWhatItCannotEvaluate) {
  const char* cases[] = {
      "",
      "2*",
      "(1",
      "1)",
      "2 3",
      "1 +* 2",
      "*2",
      "alert(1)",
      "Math",
      "Math.",
      "math.PI",
      "Math.LN2",
      "Math.PI()",
      "Math.sqrt",
      "Math.sqrt()",
      "Math.sqrt(4, 5)",
      "Math.pow(2)",
      "Math.pow(1, 1/0)",  // 1 to an infinite power is undefined
      "Math.random(1)",
      "Math.max()",  // minus infinity
      "1/0",
      "0/0",
      "Math.sqrt(-1)",
      "Math.log(0)",
      "1e999",
      "(1).toFixed(2) + 1",
      "-(1).toFixed(2)",
      "(1).toFixed(2).toFixed(1)",
      "Math.abs((1).toFixed(2))",
      "(1).toFixed(101)",
      "(1).toFixed(-1)",
      "(1).toFixed(1.5)",
      "(1).toFixed()",
      "(1/0).toFixed(2)",
      "(1).toPrecision(2)",
      "2.toFixed",
      "1..2",
      "0x10",
      "1e",
      "constructor.constructor('x')()",
      "this",
      "[1]",
      "1;2",
      "'1'",
  };
  // The result of toFixed is text, and any further arithmetic or call on it is refused. The digit
  // counts 101, −1 and 1.5 are refused too.
  for (const char* expression : cases) EXPECT_EQ(calc(expression), "Error") << expression;
}

TEST(Calculation, MathRandomDrawsFromTheGivenSource) {
  const RandomUnit fixed = [] { return 0.95; };
  EXPECT_EQ(calc("Math.random()", fixed), "0.95");
  // With the source fixed at 0.95, the expression is floor(9.5), which is 9.
  EXPECT_EQ(calc("Math.floor(Math.random() * 10)", fixed), "9");
  EXPECT_EQ(calc("Math.random()"), "Error");  // no source
  const RandomUnit system = systemRandomUnit();
  for (int i = 0; i < 100; ++i) {
    const double value = system();
    EXPECT_GE(value, 0);
    EXPECT_LT(value, 1);
  }
}

TEST(Calculation, LongOrDeepTextsShowErrorInsteadOfRunningAway) {
  const auto nested = [](int depth) {
    return std::string(static_cast<std::size_t>(depth), '(') + "1" +
           std::string(static_cast<std::size_t>(depth), ')');
  };
  // The whole text counts one level, each bracket one more.
  EXPECT_EQ(calc(nested(kMostCalculationDepth - 1)), "1");
  // The whole text counts as one level, so kMostCalculationDepth brackets go one level too deep.
  EXPECT_EQ(calc(nested(kMostCalculationDepth)), "Error");
  EXPECT_EQ(calc(std::string(100000, '(')), "Error");
  std::string calls;
  for (int i = 0; i < 400; ++i) calls += "Math.abs(";
  EXPECT_EQ(calc(calls + "1" + std::string(400, ')')), "Error");
  // Signs do not nest: a long run of them is fine within the length limit.
  EXPECT_EQ(calc(std::string(4000, '-') + "2"), "2");
  std::string sum = "1";
  while (sum.size() + 2 <= kMostCalculationBytes) sum += "+1";
  // "1+1+1" is 5 bytes and sums to (5 + 1) / 2 = 3. The loop stops at the largest sum within
  // kMostCalculationBytes, and two more bytes go over the limit.
  EXPECT_EQ(calc(sum), std::to_string((sum.size() + 1) / 2));
  EXPECT_EQ(calc(sum + "+1"), "Error");
}

TEST(NoteLines, OnlyLinesBeginningWithEqualsAreCalculated) {
  EXPECT_EQ(noteLineText("=2*3", kNoRandom), "6");
  EXPECT_EQ(noteLineText("=2*", kNoRandom), "Error");
  // The "=" must be the first character: a leading blank keeps the line as plain text.
  EXPECT_EQ(noteLineText(" =2*3", kNoRandom), " =2*3");
  EXPECT_EQ(noteLineText("RL 200", kNoRandom), "RL 200");
  std::vector<std::string> lines;
  forEachNoteLine("Crest\\nRL 200\\n", [&](std::string_view line) { lines.emplace_back(line); });
  // The trailing escape produces a final empty line.
  EXPECT_EQ(lines, (std::vector<std::string>{"Crest", "RL 200", ""}));
}

TEST(CalculationHelp, NamesEveryFunctionAndTheWorkedExample) {
  for (const char* name :
       {"Math.PI",     "Math.E",     "Math.max(",    "Math.min(",  "Math.round(",
        "Math.floor(", "Math.ceil(", "Math.random(", "Math.sqrt(", "Math.pow(",
        "Math.abs(",   "Math.sin(",  "Math.cos(",    "Math.tan(",  "Math.asin(",
        "Math.acos(",  "Math.atan(", "Math.log(",    ".toFixed(",  "\"Error\""}) {
    EXPECT_NE(kCalculationHelpText.find(name), std::string_view::npos) << name;
  }
  const std::string_view example =
      "=((Math.PI * Math.pow((229/2), 2)*10 * 1.18) / 1000).toFixed(2)";
  EXPECT_NE(kCalculationHelpText.find(example), std::string_view::npos);
  // 229/2 = 114.5, and squared this is 13110.25. Times π, 10 and 1.18 it is about 486006, and
  // divided by 1000 it shows 486.01.
  EXPECT_EQ(noteLineText(example, kNoRandom), "486.01");
}

}  // namespace
}  // namespace pelta
