/*
 * Handles the clicks of the hole-editing modes, the hole slider panel and the length, type and
 * blast-name dialogs, and replays the same edits from an edit list. Every click handler starts
 * with selectHoleToEdit, which updates the single selection and reloads the sliders. Some handlers
 * then open a dialog through askAndConfirm with one of the confirm functions. A slider move snaps
 * its value, stores it in state.holeSliders, updates the caption and hands a SlideCommand to the
 * host. The edit-list functions patch the form's initial answer with the members given and run the
 * same confirm function or slider gesture, turning any refusal into EditRefused.
 */
#include "app/hole_edit_tools.h"

#include <cmath>
#include <string>
#include <unordered_set>

#include "app/blast_name_prompt.h"
#include "app/controller.h"
#include "app/edit_list.h"
#include "design/hole_edits.h"
#include "model/utf8_text.h"

namespace pelta {

namespace {

// Field IDs shared by the forms below and the confirm functions that read their answers. A form
// and its confirm must use the same ID, or the lookup reads a different field.
constexpr std::string_view kApplyToAllFieldID = "applyToAll";
constexpr std::string_view kLengthFieldID = "length";
constexpr std::string_view kTypeFieldID = "holeType";

// HoleSlider values index state.holeSliders directly, so each enumerator must be a valid position
// in that array.
std::size_t index(HoleSlider id) { return static_cast<std::size_t>(id); }

// Sends the panel to the window: each slider's range and grid, where it stands (at
// its end for a value beyond its range), and its text of `kind`.
void showHoleSliders(const AppState& state, UiPort& ui, HoleSliderText kind) {
  for (const HoleSliderRow& row : holeSliderTable()) {
    const HoleSliderState& slider = state.holeSliders[index(row.id)];
    ui.setSliderRange(row.control, slider.minimum, slider.maximum, slider.step);
    ui.setSliderValue(row.control, snapToSlider(slider, slider.value));
    ui.setCaption(row.control, holeSliderText(row.id, kind, slider.value));
  }
}

// Nothing when no hole is selected; otherwise whatever the store reports for the handle, which can
// itself be empty.
std::optional<std::size_t> positionOf(const AppState& state, const HoleRef& hole) {
  return hole ? state.points.positionOf(*hole) : std::nullopt;
}

}  // namespace

HoleRef selectHoleToEdit(ToolContext& tool, const ToolPick& pick) {
  AppState& state = tool.state();
  // A toggle is handled before the selection-mode check, so it clears the single selection and
  // reloads the means even while multiple selection is on.
  if (pick.toggled) {
    state.selectedHole.reset();
    loadHoleSlidersFromSelection(state, tool.ui());
    tool.redraw();
    return std::nullopt;
  }
  // In multiple selection a plain pick neither selects nor clears anything.
  if (state.modes.selectionMode) return std::nullopt;
  if (pick.hole) {
    state.selectedHole = pick.hole;
    loadHoleSlidersFromHole(state, tool.ui(), *pick.hole);
    tool.redraw();
    return pick.hole;
  }
  // A miss runs the time refresh only while contours or direction arrows are displayed.
  // firstSelectedHole is cleared on every miss either way, and selectedHole is left as it was.
  if (state.modes.isDisplayingContours || state.modes.isDisplayingDirectionArrows) {
    tool.refresh(true);
  }
  state.firstSelectedHole.reset();
  return std::nullopt;
}

void handleBlastNameClick(ToolContext& tool, const ToolPick& pick) {
  const HoleRef picked = selectHoleToEdit(tool, pick);
  // The mode serves one click, picked or not; the dialog keeps its own hole.
  tool.setModeSwitch(ModeSwitch::editBlastNameButton, false);
  if (picked) editBlastNamePopup(tool, *picked);
}

void handleHoleLengthEditClick(ToolContext& tool, const ToolPick& pick) {
  const HoleRef picked = selectHoleToEdit(tool, pick);
  // With the dialog switch off, the pick only selects the hole and loads its values into the
  // sliders.
  if (picked && tool.state().isOn(ModeSwitch::editLengthPopupButton)) {
    editHoleLengthPopup(tool, *picked);
  }
}

void handleHoleTypeEditClick(ToolContext& tool, const ToolPick& pick) {
  if (const HoleRef picked = selectHoleToEdit(tool, pick)) editHoleTypePopup(tool, *picked);
}

// These clicks only select. The values then change through moveHoleSlider, which acts on the
// selected hole.
void handleEastingEditClick(ToolContext& tool, const ToolPick& pick) {
  selectHoleToEdit(tool, pick);
}

void handleNorthingEditClick(ToolContext& tool, const ToolPick& pick) {
  selectHoleToEdit(tool, pick);
}

void handleElevationEditClick(ToolContext& tool, const ToolPick& pick) {
  selectHoleToEdit(tool, pick);
}

void handleHoleDiameterEditClick(ToolContext& tool, const ToolPick& pick) {
  selectHoleToEdit(tool, pick);
}

void handleAngleEditClick(ToolContext& tool, const ToolPick& pick) { selectHoleToEdit(tool, pick); }

void handleBearingEditClick(ToolContext& tool, const ToolPick& pick) {
  selectHoleToEdit(tool, pick);
}

// Handles whose holes are no longer found are skipped, so the result can be shorter than the
// selection. Order follows selectedMultipleHoles.
std::vector<std::size_t> selectedPositions(const AppState& state) {
  std::vector<std::size_t> positions;
  positions.reserve(state.selectedMultipleHoles.size());
  for (const HoleHandle hole : state.selectedMultipleHoles) {
    if (const std::optional<std::size_t> at = state.points.positionOf(hole)) {
      positions.push_back(*at);
    }
  }
  return positions;
}

// A handle not found in the store leaves both the state and the window unchanged.
void loadHoleSlidersFromHole(AppState& state, UiPort& ui, HoleHandle hole) {
  const BlastHole* picked = state.points.find(hole);
  if (!picked) return;
  state.holeSliders = loadHoleSliders(state.holeSliders, holeValues(*picked));
  showHoleSliders(state, ui, HoleSliderText::Single);
}

// When averaging gives nothing, the panel and state keep their previous contents.
void loadHoleSlidersFromSelection(AppState& state, UiPort& ui) {
  const std::optional<HoleValues> means = averageHoleValues(state.points, selectedPositions(state));
  if (!means) return;
  state.holeSliders = loadHoleSliders(state.holeSliders, *means);
  showHoleSliders(state, ui, HoleSliderText::Multiple);
}

// Every slider without its own case acts in all modes.
bool holeSliderActs(const ModeFlags& modes, HoleSlider id) {
  switch (id) {
    case HoleSlider::diameter:
      return modes.isDiameterEditing;
    case HoleSlider::length:
      return modes.isLengthEditing;
    case HoleSlider::angle:
      return modes.isAngleEditing;
    case HoleSlider::bearing:
      return modes.isBearingEditing;
    default:
      return true;
  }
}

std::optional<FieldRefusal> moveHoleSlider(AppState& state, UiPort& ui, ToolHost& host,
                                           HoleSlider id, double value, bool acts) {
  HoleSliderState& slider = state.holeSliders[index(id)];
  // The snapped value is stored before any check, so the panel keeps the new position even when
  // the move then does nothing.
  value = snapToSlider(slider, value);
  slider.value = value;
  const std::string_view control = holeSliderRow(id).control;
  const std::string moving = holeSliderText(id, HoleSliderText::Moving, value);
  const std::optional<std::size_t> selected = positionOf(state, state.selectedHole);
  // A selectedHole whose hole has left the store counts as not selected. The multiple selection
  // counts only holes still found.
  const bool anySelected = selected || !selectedPositions(state).empty();
  // The easting, northing and elevation sliders act in every mode: on the selected
  // hole, or else the multiple selection.
  if (movesCollar(id)) {
    ui.setCaption(control, moving);
  } else if (!acts) {
    return std::nullopt;
  } else if (anySelected) {
    ui.setCaption(control, moving);
  }
  // For example, the diameter slider acting with no hole selected stops here: no caption change
  // and no command. A collar slider goes on to the command even with nothing selected.
  if (!movesCollar(id) && !anySelected) return std::nullopt;
  // The multiple selection is passed as it stands, stale handles included. The single hole is set
  // only when its position was found.
  SlideCommand command{id, value, std::nullopt, state.selectedMultipleHoles, acts};
  if (selected) command.selected = state.selectedHole;
  // Only the outcome's refusal reaches the caller.
  return host.execute(command).refused;
}

Form blastNameEditForm(std::string_view blastName) {
  FormField name = textField(std::string(kBlastNameFieldID), "Blast Name", std::string(blastName));
  name.focus = true;
  return Form{
      .id = std::string(kEditBlastNameFormID),
      .title = "Edit Blast Name",
      .fields = {std::move(name), checkBoxField(std::string(kApplyToAllFieldID),
                                                "Apply to all holes with the same name", true)}};
}

Form holeLengthForm(const BlastHole& hole) {
  // The entry starts at "0" rather than the hole's current length.
  FormField length = textField(std::string(kLengthFieldID), "Length", "0");
  length.kind = FieldKind::Number;
  return Form{.id = std::string(kEditLengthFormID),
              .title = "Edit the length of hole. Hole: " + hole.holeID.str() + " ?",
              .fields = {std::move(length)}};
}

Form holeTypeForm(const BlastHole& hole) {
  return Form{
      .id = std::string(kEditTypeFormID),
      .title = "Edit the Type of hole \"" + hole.holeID.str() + "\" ?",
      .fields = {textField(std::string(kTypeFieldID), "Type of Hole", hole.holeType.str())}};
}

Confirmation confirmBlastNameEdit(ToolContext& tool, HoleHandle hole, const FormAnswer& answer) {
  // The refusal check, the command and the stored name all see the trimmed text.
  const std::string name(trimWhiteSpace(answer.text(kBlastNameFieldID)));
  if (std::optional<FieldRefusal> refused = blastNameRefusal(name)) {
    // A refused name asks again only when text was left after trimming. An empty or
    // all-white-space entry closes the dialog with its error.
    return {std::move(refused), !name.empty()};
  }
  const CommandOutcome done =
      tool.execute(EditBlastNameCommand{hole, name, answer.checked(kApplyToAllFieldID)});
  // A name two holes would share is put right in the dialog.
  if (done.refused) return {done.refused, true};
  // blastNameValue follows the new name only once the command takes it. After a refusal it keeps
  // the hole's old name, set when the dialog or replay started.
  tool.state().blastNameValue = name;
  return {};
}

Confirmation confirmHoleLength(ToolContext& tool, HoleHandle hole, const FormAnswer& answer) {
  const double length = answer.number(kLengthFieldID);
  // Both the range refusal and a command refusal close the dialog rather than asking again.
  if (std::optional<FieldRefusal> refused = checkNumberRange(kHoleLengthCheck, length)) {
    return {std::move(refused), false};
  }
  // The caption shows the typed length before the command runs, so it shows that length even when
  // the command then refuses.
  tool.ui().setCaption(holeSliderRow(HoleSlider::length).control,
                       holeSliderText(HoleSlider::length, HoleSliderText::Moving, length));
  return {tool.execute(EditLengthCommand{hole, length}).refused, false};
}

Confirmation confirmHoleType(ToolContext& tool, HoleHandle hole, const FormAnswer& answer) {
  const std::string& type = answer.text(kTypeFieldID);
  // Both refusals here reopen the dialog with the typed type, unlike the length dialog.
  if (std::optional<FieldRefusal> refused = holeTypeRefusal(type)) {
    return {std::move(refused), true};
  }
  return {tool.execute(EditTypeCommand{hole, type}).refused, true};
}

void editBlastNamePopup(ToolContext& tool, HoleHandle hole) {
  AppState& state = tool.state();
  const BlastHole* picked = state.points.find(hole);
  if (!picked) return;
  // Set before the dialog opens, so it stays at the hole's name even when the dialog is cancelled.
  state.blastNameValue = picked->entityName.view();
  askAndConfirm(tool.ui(), blastNameEditForm(picked->entityName.view()),
                [&](const FormAnswer& answer) { return confirmBlastNameEdit(tool, hole, answer); });
}

void editHoleLengthPopup(ToolContext& tool, HoleHandle hole) {
  const BlastHole* picked = tool.state().points.find(hole);
  if (!picked) return;
  askAndConfirm(tool.ui(), holeLengthForm(*picked),
                [&](const FormAnswer& answer) { return confirmHoleLength(tool, hole, answer); });
}

void editHoleTypePopup(ToolContext& tool, HoleHandle hole) {
  const BlastHole* picked = tool.state().points.find(hole);
  if (!picked) return;
  askAndConfirm(tool.ui(), holeTypeForm(*picked),
                [&](const FormAnswer& answer) { return confirmHoleType(tool, hole, answer); });
}

// A confirmation without a refusal returns quietly, whatever its askAgain says.
void refuseEdit(const Confirmation& confirmation) {
  if (confirmation.refused) {
    throw EditRefused(confirmation.refused->title + ": " + confirmation.refused->text);
  }
}

void editBlastNameEdit(Controller& controller, EditMembers& members) {
  ToolContext tool = controller.toolContext();
  AppState& state = tool.state();
  const std::size_t at = members.hole("hole", state.points);
  const std::optional<std::string> name = members.fieldText("name");
  const std::optional<bool> applyToAll = members.flag("applyToAll");
  // Called only after every member this edit takes has been read.
  members.refuseUnread();
  // As the dialog opens: the current blast name becomes the hole's.
  state.blastNameValue = state.points[at].entityName.view();
  // Missing members keep the form's initial entries: the hole's own blast name and the
  // apply-to-all box as the form starts it.
  FormAnswer answer = initialAnswer(blastNameEditForm(state.blastNameValue));
  if (name) answer.setText(kBlastNameFieldID, *name);
  if (applyToAll) answer.setChecked(kApplyToAllFieldID, *applyToAll);
  // askAgain plays no part here: any refusal throws.
  refuseEdit(confirmBlastNameEdit(tool, state.points.handleAt(at), answer));
}

void editLengthEdit(Controller& controller, EditMembers& members) {
  ToolContext tool = controller.toolContext();
  const HoleStore& points = tool.state().points;
  const std::size_t at = members.hole("hole", points);
  const std::optional<std::string> length = members.fieldText("length");
  members.refuseUnread();
  FormAnswer answer = initialAnswer(holeLengthForm(points[at]));
  // Without a "length" member the answer keeps the form's "0", which confirmHoleLength then checks
  // against the length range.
  if (length) answer.setText(kLengthFieldID, *length);
  refuseEdit(confirmHoleLength(tool, points.handleAt(at), answer));
}

void editTypeEdit(Controller& controller, EditMembers& members) {
  ToolContext tool = controller.toolContext();
  const HoleStore& points = tool.state().points;
  const std::size_t at = members.hole("hole", points);
  const std::optional<std::string> type = members.fieldText("type");
  members.refuseUnread();
  FormAnswer answer = initialAnswer(holeTypeForm(points[at]));
  // Without a "type" member the hole's current type is confirmed again.
  if (type) answer.setText(kTypeFieldID, *type);
  refuseEdit(confirmHoleType(tool, points.handleAt(at), answer));
}

void slideEdit(Controller& controller, EditMembers& members) {
  ToolContext tool = controller.toolContext();
  AppState& state = tool.state();
  const std::optional<std::string> name = members.text("slider");
  const std::vector<std::size_t> positions = members.holes("holes", state.points);
  const std::optional<double> value = members.number("value");
  members.refuseUnread();
  // A missing "slider" member and an unknown name end in the same refusal, which lists every
  // slider name.
  const std::optional<HoleSlider> slider = name ? holeSliderForName(*name) : std::nullopt;
  if (!slider) {
    std::string names;
    for (const HoleSliderRow& row : holeSliderTable()) {
      // The separator goes before every name but the first, giving "a, b, c" for three names.
      names += names.empty() ? "" : ", ";
      names += holeSliderName(row.id);
    }
    throw EditRefused("the member \"slider\" must be one of " + names);
  }
  // NaN is refused here. Infinities pass on to the slider, which snaps them to its range.
  if (!value || std::isnan(*value)) throw EditRefused("the member \"value\" must be a number");
  // Picked as the slider modes pick: one hole alone, several as a multiple selection
  // (where a second click on a hole would take it out again).
  std::unordered_set<std::size_t> named;
  named.reserve(positions.size());
  std::vector<HoleHandle> picked;
  picked.reserve(positions.size());
  for (const std::size_t at : positions) {
    // A hole named twice is refused before any state changes, since the selection is touched only
    // after this loop.
    if (!named.insert(at).second) {
      throw EditRefused("the hole \"" + combinedHoleID(state.points[at]) +
                        "\" is named twice in \"holes\"");
    }
    picked.push_back(state.points.handleAt(at));
  }
  // An empty "holes" list takes the multiple branch, leaving no hole selected at all.
  if (picked.size() == 1) {
    state.selectedMultipleHoles.clear();
    state.selectedHole = picked.front();
    loadHoleSlidersFromHole(state, controller.ui(), picked.front());
  } else {
    state.selectedHole.reset();
    state.selectedMultipleHoles = std::move(picked);
    loadHoleSlidersFromSelection(state, controller.ui());
  }
  // One gesture: pressed, moved, released.
  controller.holeSliderPressed();
  // Passes true for acts rather than a check of the modes that are on.
  const std::optional<FieldRefusal> refused = controller.moveHoleSlider(*slider, *value, true);
  // Released before any refusal is thrown, so a refused move still ends the gesture.
  controller.holeSliderReleased();
  if (refused) throw EditRefused(refused->title + ": " + refused->text);
}

}  // namespace pelta
