/*
 * Holds the table of every mode switch and the rules for turning switches on and off. Each row
 * ties a switch to its control id, caption, kind, the ModeFlags member it sets, an optional
 * display option, its on and off effect bits, how clicks are picked, its click handler, its
 * selection caption and, for sliders, the switches it ends. setModeSwitch changes AppState's
 * switchOn, activationOrder and mode flags and returns a ModeChange listing what the caller must
 * still do. Several rows share one flag: the three recording switches share isMeasureRecording,
 * and the two length switches share isLengthEditing. endMode therefore leaves a flag set while
 * another switch on that flag is still on.
 */
#include "app/modes.h"

#include <algorithm>
#include <array>

#include "app/drawing_tools.h"
#include "app/hole_design_tools.h"
#include "app/hole_edit_tools.h"
#include "app/measurement_tools.h"
#include "app/monitor_tools.h"
#include "app/tie_tools.h"

namespace pelta {

namespace {

using enum ModeSwitch;
using enum ModeKind;
using D = DisplayOption;
using P = PickKind;
using C = SelectionCaption;

// A slider mode also ends the "Monitor" tool, whose clicks place points, not holes.
constexpr std::array kSliderModeOffDiameter{addConnectorButton,      addHoleSwitch,
                                            deleteHoleSwitch,        editLengthPopupButton,
                                            editHoleTypePopupButton, monitorSwitch};
// Same as the diameter list plus addMultiConnectorButton: every slider except "Edit Diameter" also
// ends "Tie-in all in a line:".
constexpr std::array kSliderModeOff{
    addConnectorButton,    addMultiConnectorButton, addHoleSwitch, deleteHoleSwitch,
    editLengthPopupButton, editHoleTypePopupButton, monitorSwitch};

// kSharedFlagOff makes turning one recording switch off end the other two as well, since all three
// set isMeasureRecording.
constexpr unsigned kRecordOff = kSharedFlagOff | kClearPicks | kRedraw;
// Entering a drawing tool closes the entity being drawn, and it is the one kind of row that asks
// for no redraw on start.
constexpr unsigned kDrawOn = kEndDrawingEntity | kNoRedrawOnStart;
// Leaving a drawing tool makes the next drawn item start a fresh entity.
constexpr unsigned kDrawOff = kStartNewEntity | kRedraw;
constexpr unsigned kDeleteDrawOn = kNoRedrawOnStart;
constexpr unsigned kPickOff = kClearPicks | kRedraw;
// Used by rows whose work changes what the timing refresh shows: adding, deleting and moving
// holes.
constexpr unsigned kPickRefreshOff = kClearPicks | kRefresh | kRedraw;

// modeRow looks a row up by the numeric value of its switch, so each row must sit at the index of
// its own id and the table must hold exactly kModeSwitchCount rows.
const std::array<ModeRow, kModeSwitchCount> kModeTable{{
    {measuredLengthSwitch,
     "measuredLengthSwitch",
     "Record Length with dialog",
     Exclusive,
     &ModeFlags::isMeasureRecording,
     D::display13,
     kNoEffect,
     kRecordOff,
     P::Hole,
     handleMeasuredLengthClick,
     C::None,
     {}},
    {measuredMassSwitch,
     "measuredMassSwitch",
     "Record Mass with dialog",
     Exclusive,
     &ModeFlags::isMeasureRecording,
     D::display14,
     kNoEffect,
     kRecordOff,
     P::Hole,
     handleMeasuredMassClick,
     C::None,
     {}},
    {measuredCommentSwitch,
     "measuredCommentSwitch",
     "Record Comment with dialog",
     Exclusive,
     &ModeFlags::isMeasureRecording,
     D::display15,
     kNoEffect,
     kRecordOff,
     P::Hole,
     handleMeasuredCommentClick,
     C::None,
     {}},
    {addPointDraw,
     "addPointDraw",
     "Point Drawing:",
     Exclusive,
     &ModeFlags::isDrawingPoint,
     std::nullopt,
     kDrawOn,
     kDrawOff,
     P::Position,
     handlePDWPointClick,
     C::None,
     {}},
    {addLineDraw,
     "addLineDraw",
     "Line Drawing:",
     Exclusive,
     &ModeFlags::isDrawingLine,
     std::nullopt,
     kDrawOn,
     kDrawOff,
     P::Position,
     handlePDWLineClick,
     C::None,
     {}},
    {addPolyDraw,
     "addPolyDraw",
     "Polygon Drawing:",
     Exclusive,
     &ModeFlags::isDrawingPoly,
     std::nullopt,
     kDrawOn,
     kDrawOff,
     P::Position,
     handlePDWPolyClick,
     C::None,
     {}},
    {addCircleDraw,
     "addCircleDraw",
     "Circle Drawing:",
     Exclusive,
     &ModeFlags::isDrawingCircle,
     std::nullopt,
     kDrawOn,
     kDrawOff,
     P::Position,
     handlePDWCircleClick,
     C::None,
     {}},
    {addTextDraw,
     "addTextDraw",
     "Text Drawing:",
     Exclusive,
     &ModeFlags::isDrawingText,
     std::nullopt,
     kDrawOn,
     kDrawOff,
     P::Position,
     handlePDWTextClick,
     C::None,
     {}},
    {deletePointDraw,
     "deletePointDraw",
     "Point Delete:",
     Exclusive,
     &ModeFlags::isDeletingPoint,
     std::nullopt,
     kDeleteDrawOn,
     kRedraw,
     P::DrawingVertex,
     getClickedPoint,
     C::None,
     {}},
    {deleteLineDraw,
     "deleteLineDraw",
     "Line Delete:",
     Exclusive,
     &ModeFlags::isDeletingLine,
     std::nullopt,
     kDeleteDrawOn,
     kRedraw,
     P::DrawingVertex,
     getClickedPoint,
     C::None,
     {}},
    {deletePolyDraw,
     "deletePolyDraw",
     "Polygon Delete:",
     Exclusive,
     &ModeFlags::isDeletingPoly,
     std::nullopt,
     kDeleteDrawOn,
     kRedraw,
     P::DrawingVertex,
     getClickedPoint,
     C::None,
     {}},
    {deleteCircleDraw,
     "deleteCircleDraw",
     "Circle Delete:",
     Exclusive,
     &ModeFlags::isDeletingCircle,
     std::nullopt,
     kDeleteDrawOn,
     kRedraw,
     P::DrawingVertex,
     getClickedPoint,
     C::None,
     {}},
    {deleteTextDraw,
     "deleteTextDraw",
     "Text Delete:",
     Exclusive,
     &ModeFlags::isDeletingText,
     std::nullopt,
     kDeleteDrawOn,
     kRedraw,
     P::DrawingVertex,
     getClickedPoint,
     C::None,
     {}},
    {addConnectorButton,
     "addConnectorButton",
     "Tie-in one by one:",
     Exclusive,
     &ModeFlags::isAddingConnector,
     D::display5A,
     kNoEffect,
     kPickOff,
     P::Hole,
     handleConnectorClick,
     C::SecondHole,
     {}},
    {addMultiConnectorButton,
     "addMultiConnectorButton",
     "Tie-in all in a line:",
     Exclusive,
     &ModeFlags::isAddingMultiConnector,
     D::display5A,
     kNoEffect,
     kPickOff,
     P::Hole,
     handleConnectorClick,
     C::SecondHole,
     {}},
    {deleteHoleSwitch,
     "deleteHoleSwitch",
     "Delete :",
     Exclusive,
     &ModeFlags::isDeletingHole,
     D::display1,
     kRefresh | kKeepMultipleSelection,
     kPickRefreshOff,
     P::Hole,
     handleHoleDeletingClick,
     C::Editing,
     {}},
    {addHoleSwitch,
     "addHoleSwitch",
     "Adding Hole:",
     Exclusive,
     &ModeFlags::isAddingHole,
     D::display1,
     kRefreshEvenWhenEmpty,
     kPickRefreshOff,
     P::Position,
     handleHoleAddingClick,
     C::None,
     {}},
    {addPatternSwitch,
     "addPatternSwitch",
     "Add Pattern:",
     Exclusive,
     &ModeFlags::isAddingPattern,
     D::display1,
     kRefresh,
     kPickRefreshOff,
     P::Position,
     handlePatternAddingClick,
     C::None,
     {}},
    {editHoleTypePopupButton,
     "editHoleTypePopupButton",
     "Edit Hole Type with dialog",
     Exclusive,
     &ModeFlags::isTypeEditing,
     D::display12,
     kNoEffect,
     kPickOff,
     P::Hole,
     handleHoleTypeEditClick,
     C::None,
     {}},
    {editBlastNameButton,
     "editBlastNameButton",
     "Edit Blast Name",
     Exclusive,
     &ModeFlags::isBlastNameEditing,
     std::nullopt,
     kNoEffect,
     kPickOff,
     P::Hole,
     handleBlastNameClick,
     C::None,
     {}},
    {editLengthPopupButton,
     "editLengthPopupButton",
     "Edit Length with dialog",
     Exclusive,
     &ModeFlags::isLengthEditing,
     D::display2,
     kNoEffect,
     kPickOff,
     P::Hole,
     handleHoleLengthEditClick,
     C::Editing,
     {}},
    {editDiameterButton, "editDiameterButton", "Edit Diameter", Slider,
     &ModeFlags::isDiameterEditing, D::display2A, kNoEffect, kPickOff, P::HoleOrToggle,
     handleHoleDiameterEditClick, C::Editing, kSliderModeOffDiameter},
    {editLengthButton, "editLengthButton", "Edit Length", Slider, &ModeFlags::isLengthEditing,
     D::display2, kNoEffect, kPickOff, P::HoleOrToggle, handleHoleLengthEditClick, C::Editing,
     kSliderModeOff},
    {editAngleButton, "editAngleButton", "Edit Angle", Slider, &ModeFlags::isAngleEditing,
     D::display3, kNoEffect, kPickOff, P::HoleOrToggle, handleAngleEditClick, C::Editing,
     kSliderModeOff},
    {editBearingButton, "editBearingButton", "Edit Bearing", Slider, &ModeFlags::isBearingEditing,
     D::display5, kNoEffect, kPickOff, P::HoleOrToggle, handleBearingEditClick, C::Editing,
     kSliderModeOff},
    {editEastingButton, "editEastingButton", "Edit(X)", Slider, &ModeFlags::isEastingEditing,
     D::display9, kNoEffect, kPickRefreshOff, P::HoleOrToggle, handleEastingEditClick, C::Editing,
     kSliderModeOff},
    {editNorthingButton, "editNorthingButton", "Edit(Y)", Slider, &ModeFlags::isNorthingEditing,
     D::display10, kNoEffect, kPickRefreshOff, P::HoleOrToggle, handleNorthingEditClick, C::Editing,
     kSliderModeOff},
    {editElevationButton, "editElevationButton", "Edit(Z)", Slider, &ModeFlags::isElevationEditing,
     D::display11, kNoEffect, kPickRefreshOff, P::HoleOrToggle, handleElevationEditClick,
     C::Editing, kSliderModeOff},
    {selectionModeButton,
     "selectionModeButton",
     "Multiple select with slider edits",
     MultipleSelection,
     &ModeFlags::selectionMode,
     std::nullopt,
     kNoEffect,
     kRedraw,
     P::None,
     nullptr,
     C::None,
     {}},
    {monitorSwitch,
     "monitorSwitch",
     "Monitor",
     Exclusive,
     &ModeFlags::isPlacingMonitor,
     std::nullopt,
     kNoEffect,
     kRedraw,
     P::Position,
     handleMonitorClick,
     C::None,
     {}},
}};

// activationOrder holds each switch that is on exactly once, in the order the switches were turned
// on. The switch is removed first, so turning it on again moves it to the end, and turning it off
// just drops it.
void showSwitch(AppState& state, ModeSwitch id, bool on) {
  state.switchOn[static_cast<std::size_t>(id)] = on;
  auto& order = state.activationOrder;
  order.erase(std::remove(order.begin(), order.end(), id), order.end());
  if (on) order.push_back(id);
}

// Forgets every single-hole pick used by the click tools: the selected, first, second, stored-from
// and clicked holes.
void clearPicks(AppState& state) {
  state.selectedHole.reset();
  state.firstSelectedHole.reset();
  state.secondSelectedHole.reset();
  state.fromHoleStore.reset();
  state.clickedHole.reset();
}

// Only kClearPicks acts on the state here; the other bits are copied into the ModeChange for the
// caller. kKeepMultipleSelection, kSharedFlagOff and kNoRedrawOnStart have no field and are
// handled in setModeSwitch.
ModeChange effectsOf(AppState& state, unsigned effects) {
  ModeChange change;
  if (effects & kClearPicks) {
    clearPicks(state);
    change.clearPicks = true;
  }
  change.refresh = (effects & kRefresh) != 0;
  change.refreshEvenWhenEmpty = (effects & kRefreshEvenWhenEmpty) != 0;
  change.redraw = (effects & kRedraw) != 0;
  change.endDrawingEntity = (effects & kEndDrawingEntity) != 0;
  change.startNewEntity = (effects & kStartNewEntity) != 0;
  return change;
}

}  // namespace

std::span<const ModeRow> modeTable() { return kModeTable; }

const ModeRow& modeRow(ModeSwitch id) { return kModeTable[static_cast<std::size_t>(id)]; }

// Linear search; the first row with that control wins, and an unknown control gives nullopt.
std::optional<ModeSwitch> modeSwitchForControl(std::string_view control) {
  for (const ModeRow& row : kModeTable) {
    if (row.control == control) return row.id;
  }
  return std::nullopt;
}

// Only rows whose flag is set count. The first Editing caption returns at once; otherwise the last
// non-None caption in table order wins. For example, with isAddingConnector and isLengthEditing
// both set, the result is Editing even though the connector rows come first.
SelectionCaption selectionCaption(const ModeFlags& modes) {
  SelectionCaption caption = SelectionCaption::None;
  for (const ModeRow& row : kModeTable) {
    if (!(modes.*row.flag)) continue;
    if (row.selectedCaption == SelectionCaption::Editing) return row.selectedCaption;
    if (row.selectedCaption != SelectionCaption::None) caption = row.selectedCaption;
  }
  return caption;
}

// The switch goes off first, so the check below finds only other switches still on that set the
// same flag.
void endMode(AppState& state, ModeSwitch id) {
  const ModeRow& row = modeRow(id);
  showSwitch(state, id, false);
  for (const ModeRow& other : kModeTable) {
    if (other.flag == row.flag && state.isOn(other.id)) return;
  }
  state.modes.*row.flag = false;
}

// Value-initializes ModeFlags, so every member goes back to its default, selectionMode included.
void setAllBoolsToFalse(AppState& state) { state.modes = ModeFlags{}; }

// Both the multiple selection and the timing window's hole selection are emptied here, not only
// the flag.
void setSelectionModeToFalse(AppState& state) {
  state.modes.selectionMode = false;
  showSwitch(state, selectionModeButton, false);
  state.selectedMultipleHoles.clear();
  state.timingWindowHolesSelected.clear();
}

// Asking for the state a switch is already in changes nothing and returns an empty ModeChange.
ModeChange setModeSwitch(AppState& state, ModeSwitch id, bool on) {
  const ModeRow& row = modeRow(id);
  if (on == state.isOn(id)) return {};

  // Multiple selection is independent of the other modes: turning it on only sets its flag and
  // switch, with no effects. Turning it off drops both selections and asks for a redraw.
  if (row.kind == MultipleSelection) {
    if (on) {
      state.modes.selectionMode = true;
      showSwitch(state, id, true);
      return {};
    }
    setSelectionModeToFalse(state);
    return effectsOf(state, kRedraw);
  }

  // Turning off runs the row's off effects. With kSharedFlagOff, every row on the same flag is
  // ended too; the row itself is visited again, which leaves it off.
  if (!on) {
    endMode(state, id);
    if (row.offEffects & kSharedFlagOff) {
      for (const ModeRow& other : kModeTable) {
        if (other.flag == row.flag) endMode(state, other.id);
      }
    }
    return effectsOf(state, row.offEffects);
  }

  // Only deleteHoleSwitch carries kKeepMultipleSelection, so every other exclusive mode also
  // empties the multiple selection.
  if (row.kind == Exclusive) {
    // Every other switch goes off without its off actions; "Delete :" keeps the
    // multiple selection highlighted.
    state.switchOn.fill(false);
    state.activationOrder.clear();
    setAllBoolsToFalse(state);
    if ((row.onEffects & kKeepMultipleSelection) == 0) setSelectionModeToFalse(state);
  } else {
    for (ModeSwitch other : row.turnsOff) {
      if (state.isOn(other)) endMode(state, other);
    }
  }
  state.modes.*row.flag = true;
  showSwitch(state, id, true);
  // The display option is only ever turned on here; turning the mode off leaves it shown.
  if (row.turnsOn) state.display[*row.turnsOn] = true;
  ModeChange change = effectsOf(state, row.onEffects);
  // On the way on, redraw depends only on kNoRedrawOnStart, whatever the kRedraw bit says. For
  // example, addPointDraw (kDrawOn) gives no redraw, while measuredLengthSwitch (kNoEffect) gives
  // one.
  change.redraw = (row.onEffects & kNoRedrawOnStart) == 0;
  return change;
}

}  // namespace pelta
