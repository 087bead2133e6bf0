/*
 * Writes diagnostic lines to standard error and folds repeats: RepeatCountingDiagnostics forwards
 * a line the first time, then only counts it, and writeRepeats reports the counts in first-seen
 * order.
 */
#include "model/diagnostics.h"

#include <cstdio>

namespace pelta {

void writeDiagnosticToStderr(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
}

void RepeatCountingDiagnostics::write(std::string_view line) {
  if (const auto seen = repeats_.find(line); seen != repeats_.end()) {
    ++seen->second;
    return;
  }
  // Nodes of an unordered_map do not move on rehash, so pointers to its keys stay valid until
  // writeRepeats clears both.
  order_.push_back(&repeats_.emplace(std::string(line), 0).first->first);
  sink_(line);
}

void RepeatCountingDiagnostics::writeRepeats() {
  for (const std::string* line : order_) {
    const std::size_t more = repeats_.at(*line);
    if (more == 0) continue;
    sink_(*line + " (repeated " + groupedCountText(more) +
          (more == 1 ? " more time)" : " more times)"));
  }
  repeats_.clear();
  order_.clear();
}

std::string groupedCountText(std::size_t count) {
  const std::string digits = std::to_string(count);
  std::string text;
  text.reserve(digits.size() + digits.size() / 3);
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // Example: 1234567 has seven digits; commas go before i 1 and 4, giving 1,234,567.
    if (i > 0 && (digits.size() - i) % 3 == 0) text.push_back(',');
    text.push_back(digits[i]);
  }
  return text;
}

}  // namespace pelta
