// Fuzz target: the calculation of a text note, as the render pass works it out.

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "drawing/calculation.h"
#include "fuzz_check.h"
#include "model/number_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view expression(reinterpret_cast<const char*>(data), size);
  // A fixed random unit makes any random term repeatable, so the two evaluations must agree.
  const pelta::RandomUnit random = [] { return 0.375; };
  const std::string shown = pelta::calculationText(expression, random);
  pelta::fuzz::check(shown == pelta::calculationText(expression, random),
                     "the same calculation shows the same text");
  // Putting = in front of a note line must give the same text as the bare calculation.
  pelta::fuzz::check(pelta::noteLineText("=" + std::string(expression), random) == shown,
                     "a note line beginning with = shows the calculation");
  if (shown == "Error") return 0;
  double value = 0;
  // from_chars must consume the whole text, so an empty result or trailing characters fail the
  // check.
  const auto [end, error] = std::from_chars(shown.data(), shown.data() + shown.size(), value);
  pelta::fuzz::check(!shown.empty() && error == std::errc() && end == shown.data() + shown.size(),
                     "a calculation shows a number or Error");
  // Text such as inf or nan would parse above, so finiteness is checked on its own.
  pelta::fuzz::check(std::isfinite(value), "a calculation shows a finite number");
  // Only toFixed writes anything but the number text of the value.
  if (expression.find("toFixed") == std::string_view::npos) {
    // Otherwise the text must be exactly numberText of the parsed value, so formatting and parsing
    // agree.
    pelta::fuzz::check(pelta::numberText(value) == shown, "a number shows in number text");
  }
  return 0;
}
