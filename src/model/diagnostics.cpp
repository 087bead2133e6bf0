#include "model/diagnostics.h"

#include <cstdio>

namespace pelta {

void writeDiagnosticToStderr(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
}

}  // namespace pelta
