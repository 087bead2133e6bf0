#pragma once

#include <functional>
#include <string_view>

namespace pelta {

// Where computations write their one-line diagnostics. The program writes them to
// standard error; tests collect them.
using DiagnosticSink = std::function<void(std::string_view line)>;

void writeDiagnosticToStderr(std::string_view line);

}  // namespace pelta
