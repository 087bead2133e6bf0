#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "app/export_dialog.h"
#include "app/form.h"
#include "app/tool_context.h"
#include "design/field_refusal.h"
#include "design/hole_sliders.h"

namespace pelta {

class Controller;
class EditMembers;

// How the hole-editing tools, and the hole-deleting tool, take a click:
// - toggled in multiple selection: the single selection is cleared and the sliders
//   show the means over the multiple selection (unless it is now empty);
// - a single pick while multiple selection is on selects nothing;
// - a hole hit becomes the selected hole, and the sliders show its values;
// - a miss ends a first tie pick and, while contours or first-movement arrows are
//   shown, runs the time refresh.
// Returns the hole selected, if any.
HoleRef selectHoleToEdit(ToolContext& tool, const ToolPick& pick);

// The click of each editing mode. "Edit Length" and "Edit Length with dialog" share
// the length handler; their rows pick differently, and with the dialog switch on a
// picked hole opens the length dialog. "Edit Blast Name" serves one click: the mode
// ends, and a picked hole opens the blast-name dialog.
void handleBlastNameClick(ToolContext& tool, const ToolPick& pick);
void handleHoleLengthEditClick(ToolContext& tool, const ToolPick& pick);
void handleHoleTypeEditClick(ToolContext& tool, const ToolPick& pick);
void handleEastingEditClick(ToolContext& tool, const ToolPick& pick);
void handleNorthingEditClick(ToolContext& tool, const ToolPick& pick);
void handleElevationEditClick(ToolContext& tool, const ToolPick& pick);
void handleHoleDiameterEditClick(ToolContext& tool, const ToolPick& pick);
void handleAngleEditClick(ToolContext& tool, const ToolPick& pick);
void handleBearingEditClick(ToolContext& tool, const ToolPick& pick);

// The positions of the holes of the multiple selection still in the list, in the
// order they were picked.
std::vector<std::size_t> selectedPositions(const AppState& state);

// The slider panel loaded from one hole, or from the means over the multiple
// selection (nothing changes while it is empty): ranges, steps, values and texts, in
// the state and on the window.
void loadHoleSlidersFromHole(AppState& state, UiPort& ui, HoleHandle hole);
void loadHoleSlidersFromSelection(AppState& state, UiPort& ui);

// Whether a hole slider acts in the modes that are on: the easting, northing and
// elevation sliders always, the others while their own mode is on.
bool holeSliderActs(const ModeFlags& modes, HoleSlider id);

// A hole slider moved to `value`, which it holds within its range on its grid. The
// easting, northing and elevation sliders move the selected hole, or else the
// multiple selection, and the time refresh follows; the others, when `acts`, set
// their property on the selected hole and then on the multiple selection
// (SlideCommand). Returns the command's refusal.
std::optional<FieldRefusal> moveHoleSlider(AppState& state, UiPort& ui, ToolHost& host,
                                           HoleSlider id, double value, bool acts);

// How a dialog's "Confirm" went: taken, or refused with the error to show. After a
// text the files cannot carry, the dialog opens again with the entries as typed, to
// be put right; after other refusals it closes.
struct Confirmation {
  std::optional<FieldRefusal> refused;
  bool askAgain = false;
};

// Asks `form` and confirms its answer until it is taken or cancelled, showing each
// refusal. True when an answer was taken.
template <typename Confirm>
bool askAndConfirm(UiPort& ui, Form form, Confirm&& confirm);

// The three editing dialogs, and what their "Confirm" does to the hole. The blast-name
// dialog opens with the hole's blast name and "Apply to all holes with the same name"
// ticked; the length dialog at 0; the type dialog with the hole's type.
inline constexpr std::string_view kEditBlastNameFormID = "editBlastNamePopup";
inline constexpr std::string_view kEditLengthFormID = "editHoleLengthPopup";
inline constexpr std::string_view kEditTypeFormID = "editHoleTypePopup";
Form blastNameEditForm(std::string_view blastName);
Form holeLengthForm(const BlastHole& hole);
Form holeTypeForm(const BlastHole& hole);
Confirmation confirmBlastNameEdit(ToolContext& tool, HoleHandle hole, const FormAnswer& answer);
Confirmation confirmHoleLength(ToolContext& tool, HoleHandle hole, const FormAnswer& answer);
Confirmation confirmHoleType(ToolContext& tool, HoleHandle hole, const FormAnswer& answer);

// The dialogs for a picked hole: the current blast name becomes the hole's first.
void editBlastNamePopup(ToolContext& tool, HoleHandle hole);
void editHoleLengthPopup(ToolContext& tool, HoleHandle hole);
void editHoleTypePopup(ToolContext& tool, HoleHandle hole);

// Edits of an edit list, each as the window's tool does it.
// {"op": "editBlastName", "hole": KEY, "name": T, "applyToAll": B}
void editBlastNameEdit(Controller& controller, EditMembers& members);
// {"op": "editLength", "hole": KEY, "length": L}
void editLengthEdit(Controller& controller, EditMembers& members);
// {"op": "editType", "hole": KEY, "type": T}
void editTypeEdit(Controller& controller, EditMembers& members);
// {"op": "slide", "slider": NAME, "holes": [KEY, ...], "value": V}: one key picks as
// a single pick, several as a multiple selection.
void slideEdit(Controller& controller, EditMembers& members);

// A refused confirmation as an edit list reports it: "<title>: <text>".
void refuseEdit(const Confirmation& confirmation);

template <typename Confirm>
bool askAndConfirm(UiPort& ui, Form form, Confirm&& confirm) {
  while (const std::optional<FormAnswer> answer = ui.askForm(form)) {
    const Confirmation done = confirm(*answer);
    if (!done.refused) return true;
    ui.showError(done.refused->title, done.refused->text, std::string(kErrorButton));
    if (!done.askAgain) return false;
    form = formWithAnswer(std::move(form), *answer);
  }
  return false;
}

}  // namespace pelta
