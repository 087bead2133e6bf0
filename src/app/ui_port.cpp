/*
 * Provides UiPort's overridable defaults. confirm shows a one-line question form and treats any
 * answer as OK. Sorting by ID uses plain character comparison, and diagnostics are written to
 * standard error.
 */
#include "app/ui_port.h"

#include "model/diagnostics.h"

namespace pelta {

Form questionForm(const std::string& question) {
  return Form{.id = std::string(kQuestionFormID),
              .title = "Pelta 2D",
              .fields = {helpLine("question", question)},
              .confirmText = "OK",
              .cancelText = "Cancel"};
}

bool UiPort::confirm(const std::string& question) {
  return askForm(questionForm(question)).has_value();
}

HoleOrder UiPort::sortHolesByID(const HoleList& points) {
  return holeOrderByID(points, [](std::string_view a, std::string_view b) { return a < b; });
}

void UiPort::writeDiagnostic(std::string_view line) { writeDiagnosticToStderr(line); }

}  // namespace pelta
