#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pelta {

// Where computations write their one-line diagnostics. The program writes them to
// standard error; tests collect them.
using DiagnosticSink = std::function<void(std::string_view line)>;

void writeDiagnosticToStderr(std::string_view line);

// Passes each diagnostic line on the first time it comes and only counts it after
// that, so a run that says one thing a hundred thousand times says it once, and then
// how often it came again.
class RepeatCountingDiagnostics {
 public:
  explicit RepeatCountingDiagnostics(DiagnosticSink sink) : sink_(std::move(sink)) {}

  void write(std::string_view line);
  // One line for each line that came more than once, in the order they first came:
  // "<line> (repeated 99,999 more times)". The count starts again afterwards.
  void writeRepeats();

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
      return std::hash<std::string_view>{}(text);
    }
  };
  DiagnosticSink sink_;
  std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>> repeats_;
  std::vector<const std::string*> order_;  // the lines as they first came
};

// A count with its thousands grouped by commas: 99999 as "99,999".
std::string groupedCountText(std::size_t count);

}  // namespace pelta
