/*
 * Connects the hole-design tools to the model. Clicks store or use a world position, and dialogs
 * are built from remembered settings. A confirmation checks the entries, executes a command
 * through the tool context and stores the settings. Every deletion goes through executeDeletion.
 * State is shared in AppState: worldPosition carries the click into the add-hole dialog.
 * timingWindowHolesSelected and untimedHolesRinged together track the holes a deletion left
 * untimed, so that a later selection releases those rings only if nothing replaced them since.
 */
#include "app/hole_design_tools.h"

#include <utility>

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

// The hole the delete buttons act on: the selected hole, in the delete mode.
std::optional<HoleHandle> holeToDelete(const AppState& state) {
  // Outside the delete mode no hole is targeted, and the buttons then act with none.
  if (!state.modes.isDeletingHole) return std::nullopt;
  return state.selectedHole;
}

}  // namespace

void handleHoleAddingClick(ToolContext& tool, const ToolPick& pick) {
  // Only the position is kept here. The add-hole dialog opens separately and reads this position
  // on confirm.
  tool.state().worldPosition = pick.world;
}

Form addHoleDialog(ToolContext& tool) {
  return addHoleForm(rememberedAddHoleEntries(readDialogSettings(tool.store(), kAddHoleSettingsKey),
                                              tool.state().blastNameValue));
}

void addHolePopup(ToolContext& tool) {
  AppState& state = tool.state();
  // A refused entry is shown and the dialog opens again with the entries as typed.
  const bool confirmed =
      askAndConfirm(tool.ui(), addHoleDialog(tool), [&](const FormAnswer& answer) {
        // The position is read now: the click that opened the dialog has set it.
        if (!state.worldPosition) return Confirmation{};
        return Confirmation{confirmAddHole(tool, answer, *state.worldPosition), true};
      });
  // When the dialog ends without a confirmation the click position is dropped, so a later confirm
  // cannot reuse it.
  if (!confirmed) state.worldPosition.reset();
}

std::optional<FieldRefusal> confirmAddHole(ToolContext& tool, const FormAnswer& answer,
                                           const PlanPoint& collar) {
  const AddHoleEntries entries = addHoleEntriesFromAnswer(answer);
  // The entries are checked against the existing points before any command runs, so a refused
  // entry changes nothing.
  if (std::optional<FieldRefusal> refused = checkAddHole(entries, tool.state().points)) {
    return refused;
  }
  const CommandOutcome added = tool.execute(AddHoleCommand{entries, collar});
  // A refusal from the command returns before the settings are stored, so refused entries are
  // never remembered.
  if (added.refused) return added.refused;
  // A write the store refuses has been reported; the hole is added all the same.
  storeDialogSettings(tool.store(), tool.ui(), kAddHoleSettingsKey, addHoleSettings(entries));
  return std::nullopt;
}

void handlePatternAddingClick(ToolContext& tool, const ToolPick& pick) {
  // The start point is rounded to millimetres and also kept as worldPosition before the dialog
  // opens.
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
  askAndConfirm(tool.ui(), addPatternDialog(tool, start), [&](const FormAnswer& answer) {
    return Confirmation{confirmAddPattern(tool, answer), true};
  });
}

std::optional<FieldRefusal> confirmAddPattern(ToolContext& tool, const FormAnswer& answer) {
  AppState& state = tool.state();
  const AddPatternEntries entries = addPatternEntriesFromAnswer(answer);
  if (std::optional<FieldRefusal> refused = checkAddPattern(entries)) return refused;
  const CommandOutcome added = tool.execute(AddPatternCommand{entries});
  if (added.refused) return added.refused;
  storeDialogSettings(tool.store(), tool.ui(), kAddPatternSettingsKey, addPatternSettings(entries));
  // One pattern per switching on; the selection stays.
  endMode(state, ModeSwitch::addPatternSwitch);
  // The switch in the UI is turned off to match the mode that has just ended.
  tool.ui().setSwitch(ModeSwitch::addPatternSwitch, false);
  tool.resetZoom();
  return std::nullopt;
}

void handleHoleDeletingClick(ToolContext& tool, const ToolPick& pick) {
  selectHoleToEdit(tool, pick);
}

void deleteSelectedHole(ToolContext& tool) {
  AppState& state = tool.state();
  const std::optional<HoleHandle> hole = holeToDelete(state);
  if (const std::optional<FieldRefusal> refused =
          deleteHoleRenumbering(tool, hole, hole && state.settings.isRenumberingHoles,
                                state.settings.deleteRenumberStart)) {
    // A refused start text is shown, and deleteHoleRenumbering has run no command.
    showRefusal(tool, *refused);
  }
}

std::optional<FieldRefusal> deleteHoleRenumbering(ToolContext& tool, std::optional<HoleHandle> hole,
                                                  bool renumber, std::string_view startText) {
  std::optional<std::int64_t> renumberFrom;
  if (renumber) {
    // A start text that is not a whole number in range returns its refusal before any command
    // executes.
    const std::variant<std::int64_t, FieldRefusal> start = readRenumberStart(startText);
    if (const auto* refused = std::get_if<FieldRefusal>(&start)) return *refused;
    renumberFrom = std::get<std::int64_t>(start);
  }
  executeDeletion(tool, DeleteHoleCommand{hole, renumberFrom});
  return std::nullopt;
}

CommandOutcome executeDeletion(ToolContext& tool, const Command& deletion) {
  AppState& state = tool.state();
  // The timed holes are listed before the command runs, so the holes that lose their time can be
  // found by comparing afterwards.
  const std::vector<HoleHandle> timedBefore = timedHoles(state.points);
  const CommandOutcome outcome = tool.execute(deletion);
  std::vector<HoleHandle> lost = holesThatLostTheirTime(state.points, timedBefore);
  if (lost.empty()) return outcome;
  tool.ui().showStatus(lostFiringTimeText(lost.size()));
  // The holes that lost their time replace the selection. The replacement count taken right after
  // marks these rings as belonging to the deletion.
  state.timingWindowHolesSelected = std::move(lost);
  state.untimedHolesRinged = state.timingWindowHolesSelected.replacements();
  tool.redraw();
  return outcome;
}

bool releaseUntimedRings(AppState& state) {
  // exchange clears the mark whether or not it matches, so these rings can be released at most
  // once.
  const std::optional<std::uint64_t> rung = std::exchange(state.untimedHolesRinged, std::nullopt);
  // A count that differs means the selection was replaced since the deletion, and then it is left
  // alone.
  if (!rung || *rung != state.timingWindowHolesSelected.replacements()) return false;
  state.timingWindowHolesSelected.clear();
  return true;
}

void deleteSelectedPattern(ToolContext& tool) {
  const std::optional<HoleHandle> hole = holeToDelete(tool.state());
  // In the delete mode with no hole selected the view is redrawn, and the pattern command still
  // runs with no hole.
  if (!hole && tool.state().modes.isDeletingHole) tool.redraw();
  executeDeletion(tool, DeletePatternCommand{hole});
}

void deleteSelectedAllPatterns(ToolContext& tool) {
  AppState& state = tool.state();
  // The DeleteAllCommand runs only when a hole is targeted in the delete mode.
  if (holeToDelete(state)) {
    executeDeletion(tool, DeleteAllCommand{});
  } else if (state.modes.isDeletingHole) {
    tool.redraw();
  }
}

}  // namespace pelta
