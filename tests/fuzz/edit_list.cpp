// Fuzz target: an edit list applied to an empty design as the batch command applies
// one, then the time refresh and every file the design leaves the program as.

#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/aqm_export.h"
#include "app/controller.h"
#include "app/edit_list.h"
#include "app/hole_design_tools.h"
#include "app/iredes_export.h"
#include "app/time_refresh.h"
#include "design/hole_placement.h"
#include "formats/drawing_file.h"
#include "formats/hole_csv.h"
#include "fuzz_check.h"
#include "model/key_value_store.h"

namespace {

using pelta::Controller;
using pelta::EditMembers;
using pelta::EditOperation;
using pelta::fuzz::check;

// Says no to every question, as the batch command does, and keeps nothing it is told.
class QuietUi final : public pelta::UiPort {
 public:
  std::optional<pelta::FormAnswer> askForm(const pelta::Form&) override { return std::nullopt; }
  void showError(const std::string&, const std::string&, const std::string&) override {}
  void showFileFormatError(const std::string&) override {}
  void requestRedraw() override {}
  void writeDiagnostic(std::string_view) override {}
};

// Patterns of up to 250,000 holes are the program's everyday work, not what fuzzing
// looks for, and would take a run's time under the sanitizers: a list that would lay
// out more holes than this is set aside before the pattern is made.
constexpr double kMostHoles = 2000;

struct TooManyHoles {};

void checkPatternSize(Controller& controller, EditMembers& members) {
  pelta::ToolContext tool = controller.toolContext();
  const pelta::FormAnswer answer =
      pelta::formAnswerFromMembers(pelta::addPatternDialog(tool, {}), members);
  const double holes = answer.wholeNumber("rows") * answer.wholeNumber("holesPerRow");
  const double before = static_cast<double>(controller.state().points.size());
  // Sizes the program refuses make nothing.
  if (std::isfinite(holes) && holes > 0 && holes <= pelta::kMostPatternHoles &&
      before + holes > kMostHoles) {
    throw TooManyHoles{};
  }
}

// Each operation of the program as it stands, the pattern's size checked first.
template <std::size_t I>
void budgeted(Controller& controller, EditMembers& members) {
  const EditOperation& operation = pelta::editOperations()[I];
  if (operation.op == "addPattern") checkPatternSize(controller, members);
  operation.apply(controller, members);
}

template <std::size_t... I>
std::vector<EditOperation> budgetedOperations(std::index_sequence<I...>) {
  const std::span<const EditOperation> all = pelta::editOperations();
  check(all.size() <= sizeof...(I), "the fuzz target wraps every operation");
  std::vector<EditOperation> wrapped;
  ((I < all.size() ? wrapped.push_back({all[I].op, &budgeted<I>}) : void()), ...);
  return wrapped;
}

const std::vector<EditOperation>& operations() {
  static const std::vector<EditOperation> wrapped =
      budgetedOperations(std::make_index_sequence<64>());
  return wrapped;
}

// Every output of the batch command, written from the design as it stands.
void writeEverything(pelta::AppState& state) {
  const pelta::HoleList& points = state.points;
  const std::string holeFile = pelta::convertPointsTo14ColumnCSV(points);
  pelta::convertPointsToAllDataCSV(points);
  pelta::convertPointsToActualDataCSV(points);
  const std::string drawings = pelta::drawingStoreText(state.drawings);
  pelta::DrawingStores back;
  check(pelta::readDrawingText(drawings, back) == state.drawings.vertexCount(),
        "the drawing file reads back every vertex");
  if (const std::optional<pelta::AQMExportFields> aqm =
          pelta::aqmExportDefaults(points, std::nullopt)) {
    pelta::confirmAQMExport(*aqm, points, std::nullopt);
  }
  if (const std::optional<pelta::IREDESExportFields> iredes = pelta::iredesExportDefaults(points)) {
    pelta::confirmIREDESExport(*iredes, points, pelta::sortHolesWith(std::less<>()),
                               std::chrono::system_clock::time_point());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view list(reinterpret_cast<const char*>(data), size);
  QuietUi ui;
  pelta::MemoryKeyValueStore store;
  Controller controller(ui, store);
  std::optional<std::string> refused;
  try {
    refused = pelta::applyEditList(controller, list, operations());
  } catch (const TooManyHoles&) {
    return -1;
  }
  if (refused) {
    check(refused->starts_with("edit ") || refused->starts_with("the edit list "),
          "a refusal names the edit or the list");
  }
  pelta::AppState& state = controller.toolContext().state();
  pelta::recalculateContours(state, ui);
  writeEverything(state);
  return 0;
}
