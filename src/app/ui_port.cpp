#include "app/ui_port.h"

#include "model/diagnostics.h"

namespace pelta {

void UiPort::writeDiagnostic(std::string_view line) { writeDiagnosticToStderr(line); }

}  // namespace pelta
