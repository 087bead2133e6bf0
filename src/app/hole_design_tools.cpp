#include "app/hole_design_tools.h"

#include "app/export_dialog.h"
#include "app/hole_design_forms.h"
#include "app/hole_edit_tools.h"
#include "app/modes.h"
#include "design/hole_deletion.h"
#include "design/hole_placement.h"

namespace pelta {

namespace {

void showRefusal(ToolContext& tool, const FieldRefusal& refused) {
  tool.ui().showError(refused.title, refused.text, std::string(kErrorButton));
}

// The hole list saved to the store and read back from it.
void readBack(ToolContext& tool) { tool.refreshPoints(); }

// After holes were deleted: the picks that named them go, the time refresh runs on
// what is left (on an empty list too, which empties the times and contours), and the
// plan view is drawn without a selection.
void afterDeletion(ToolContext& tool) {
  AppState& state = tool.state();
  state.selectedHole.reset();
  state.fromHoleStore.reset();
  tool.refresh(true);
  tool.redraw();
}

// The hole the delete buttons act on: the selected hole, in the delete mode.
std::optional<HoleHandle> holeToDelete(const AppState& state) {
  if (!state.modes.isDeletingHole) return std::nullopt;
  return state.selectedHole;
}

}  // namespace

void handleHoleAddingClick(ToolContext& tool, const ToolPick& pick) {
  tool.state().worldPosition = pick.world;
}

Form addHoleDialog(ToolContext& tool) {
  return addHoleForm(rememberedAddHoleEntries(readDialogSettings(tool.store(), kAddHoleSettingsKey),
                                              tool.state().blastNameValue));
}

void addHolePopup(ToolContext& tool) {
  AppState& state = tool.state();
  const std::optional<FormAnswer> answer = tool.ui().askForm(addHoleDialog(tool));
  if (!answer) {
    state.worldPosition.reset();
    return;
  }
  // The position is read now: the click that opened the dialog has set it.
  if (!state.worldPosition) return;
  if (const std::optional<FieldRefusal> refused =
          confirmAddHole(tool, *answer, *state.worldPosition)) {
    showRefusal(tool, *refused);
  }
}

std::optional<FieldRefusal> confirmAddHole(ToolContext& tool, const FormAnswer& answer,
                                           const PlanPoint& collar) {
  AppState& state = tool.state();
  const AddHoleEntries entries = addHoleEntriesFromAnswer(answer);
  if (std::optional<FieldRefusal> refused = checkAddHole(entries, state.points)) return refused;
  // A write the store refuses has been reported; the hole is added all the same.
  storeDialogSettings(tool.store(), tool.ui(), kAddHoleSettingsKey, addHoleSettings(entries));
  addHole(state.points, newHoleFromEntries(entries, collar.x, collar.y));
  // Times and contours wait for the next time refresh, when the mode ends.
  if (state.modes.isAddingHole && !state.modes.isAddingPattern) tool.redraw();
  return std::nullopt;
}

void handlePatternAddingClick(ToolContext& tool, const ToolPick& pick) {
  const PlanPoint start = patternStartFromClick(pick.world);
  tool.state().worldPosition = start;
  addPatternPopup(tool, start);
}

Form addPatternDialog(ToolContext& tool, const PlanPoint& start) {
  return addPatternForm(
      rememberedAddPatternEntries(readDialogSettings(tool.store(), kAddPatternSettingsKey),
                                  tool.state().blastNameValue, start));
}

void addPatternPopup(ToolContext& tool, const PlanPoint& start) {
  const std::optional<FormAnswer> answer = tool.ui().askForm(addPatternDialog(tool, start));
  if (!answer) return;
  if (const std::optional<FieldRefusal> refused = confirmAddPattern(tool, *answer)) {
    showRefusal(tool, *refused);
  }
}

std::optional<FieldRefusal> confirmAddPattern(ToolContext& tool, const FormAnswer& answer) {
  AppState& state = tool.state();
  const AddPatternEntries entries = addPatternEntriesFromAnswer(answer);
  if (std::optional<FieldRefusal> refused = checkAddPattern(entries)) return refused;
  storeDialogSettings(tool.store(), tool.ui(), kAddPatternSettingsKey, addPatternSettings(entries));
  addPattern(state.points, entries);
  // One pattern per switching on; the selection stays and nothing is recomputed.
  endMode(state, ModeSwitch::addPatternSwitch);
  tool.ui().setSwitch(ModeSwitch::addPatternSwitch, false);
  tool.resetZoom();
  return std::nullopt;
}

void handleHoleDeletingClick(ToolContext& tool, const ToolPick& pick) {
  selectHoleToEdit(tool, pick);
}

void deleteSelectedHole(ToolContext& tool) {
  AppState& state = tool.state();
  if (const std::optional<HoleHandle> hole = holeToDelete(state)) {
    if (const std::optional<FieldRefusal> refused = deleteHoleRenumbering(
            tool, *hole, state.settings.isRenumberingHoles, state.settings.deleteRenumberStart)) {
      showRefusal(tool, *refused);
    }
    return;
  }
  readBack(tool);
}

std::optional<FieldRefusal> deleteHoleRenumbering(ToolContext& tool, HoleHandle hole, bool renumber,
                                                  std::string_view startText) {
  std::optional<std::int64_t> renumberFrom;
  if (renumber) {
    const std::variant<std::int64_t, FieldRefusal> start = readRenumberStart(startText);
    if (const auto* refused = std::get_if<FieldRefusal>(&start)) return *refused;
    renumberFrom = std::get<std::int64_t>(start);
  }
  if (deleteHole(tool.state().points, hole, renumberFrom)) afterDeletion(tool);
  readBack(tool);
  return std::nullopt;
}

void deleteSelectedPattern(ToolContext& tool) {
  AppState& state = tool.state();
  if (const std::optional<HoleHandle> hole = holeToDelete(state)) {
    deletePatternOf(tool, *hole);
    return;
  }
  if (state.modes.isDeletingHole) tool.redraw();
  readBack(tool);
}

void deletePatternOf(ToolContext& tool, HoleHandle hole) {
  if (deletePattern(tool.state().points, hole)) afterDeletion(tool);
  readBack(tool);
}

void deleteSelectedAllPatterns(ToolContext& tool) {
  AppState& state = tool.state();
  if (holeToDelete(state)) {
    deleteAllHoles(tool);
  } else if (state.modes.isDeletingHole) {
    tool.redraw();
  }
}

void deleteAllHoles(ToolContext& tool) {
  tool.state().points.clear();
  afterDeletion(tool);
}

}  // namespace pelta
