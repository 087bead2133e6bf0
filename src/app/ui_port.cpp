#include "app/ui_port.h"

#include "model/diagnostics.h"

namespace pelta {

HoleOrder UiPort::sortHolesByID(const HoleList& points) {
  return holeOrderByID(points, [](std::string_view a, std::string_view b) { return a < b; });
}

void UiPort::writeDiagnostic(std::string_view line) { writeDiagnosticToStderr(line); }

}  // namespace pelta
