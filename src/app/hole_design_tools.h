#pragma once

#include <optional>
#include <string_view>

#include "app/form.h"
#include "app/tool_context.h"
#include "design/field_checks.h"

namespace pelta {

// A click in "Adding Hole:": its world position becomes the collar of the hole the
// add-hole dialog adds. The dialog itself opens when the button is released (or a
// short touch ends), after this click: addHolePopup.
void handleHoleAddingClick(ToolContext& tool, const ToolPick& pick);

// The add-hole dialog as it opens: the remembered entries, the defaults for the rest.
Form addHoleDialog(ToolContext& tool);

// The add-hole dialog with the remembered entries. "Confirm" checks the entries in
// order and shows the first refusal, after which the dialog opens again with the
// entries exactly as typed; otherwise it remembers them and adds the hole at the
// position of the click that opened it, redrawing at once while only the add-hole mode
// places. "Cancel" forgets the position.
void addHolePopup(ToolContext& tool);

// "Confirm" on the add-hole dialog with `answer`, for a hole at `collar`: the first
// refused entry, or nothing when the entries were remembered and the hole added.
std::optional<FieldRefusal> confirmAddHole(ToolContext& tool, const FormAnswer& answer,
                                           const PlanPoint& collar);

// A click in "Add Pattern:": opens the add-pattern dialog with the click, to the
// millimetre, as its start point.
void handlePatternAddingClick(ToolContext& tool, const ToolPick& pick);

// The add-pattern dialog as it opens at `start`.
Form addPatternDialog(ToolContext& tool, const PlanPoint& start);

// The add-pattern dialog at `start`. A refusal is shown and the dialog opens again with
// the entries exactly as typed; a confirmed pattern is laid out, the mode ends and the
// view is reset. "Cancel" leaves the mode on.
void addPatternPopup(ToolContext& tool, const PlanPoint& start);

// "Confirm" on the add-pattern dialog with `answer` (its start point as typed): the
// first refused entry, or nothing when the entries were remembered, the pattern laid
// out, the add-pattern mode ended and the view reset.
std::optional<FieldRefusal> confirmAddPattern(ToolContext& tool, const FormAnswer& answer);

// A click in "Delete :": picks the hole the delete buttons act on, as the editing
// tools pick.
void handleHoleDeletingClick(ToolContext& tool, const ToolPick& pick);

// Carries out a deletion (DeleteHoleCommand, DeletePatternCommand, DeleteAllCommand).
// The holes it leaves without a firing time (tied through a deleted hole) are ringed
// on the plan until the next selection, and counted in the status line.
CommandOutcome executeDeletion(ToolContext& tool, const Command& deletion);

// A new selection lets the holes a deletion left without a firing time go from the
// rings; rings the time chart or the timing check put up since stay. True when it did.
bool releaseUntimedRings(AppState& state);

// The "Hole" button: in the delete mode, deletes the selected hole and, with
// "Renumber when deleting:" on, renumbers the rest of its blast from "Start at:";
// then, in every case, the hole list is saved and read back (DeleteHoleCommand).
void deleteSelectedHole(ToolContext& tool);

// Deletes one hole (none: only saves the list and reads it back) as the "Hole" button
// does, renumbering its blast from the start text when asked. Refuses a start text
// without a whole number in the field's range when renumbering, and then does nothing.
std::optional<FieldRefusal> deleteHoleRenumbering(ToolContext& tool, std::optional<HoleHandle> hole,
                                                  bool renumber, std::string_view startText);

// The "Pattern" button: in the delete mode, deletes every hole of the selected hole's
// blast; then, in every case, the hole list is saved and read back.
void deleteSelectedPattern(ToolContext& tool);

// The "All" button: in the delete mode with any hole selected, empties the hole list;
// without a hole selected, only redraws. Nothing is saved here.
void deleteSelectedAllPatterns(ToolContext& tool);

}  // namespace pelta
