/*
 * Checks the mode table and the rules setModeSwitch applies when a switch is turned on or off. A
 * ModeRow links a switch to its control name, caption and kind, the ModeFlags member it sets, a
 * display option to show, and the slider switches it ends. It also holds the effect bits run on
 * turning the switch on and off, a click handler and what a click picks. setModeSwitch updates
 * AppState's switchOn slots, the flags, activationOrder and the selections, and returns a
 * ModeChange naming the redraw, refresh and pick-clearing steps left to the caller. The tests
 * compare the program's table with a copy written out here, then drive sequences of switches.
 */
#include "app/modes.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "app/drawing_tools.h"
#include "app/hole_design_tools.h"
#include "app/hole_edit_tools.h"
#include "app/measurement_tools.h"
#include "app/monitor_tools.h"
#include "app/tie_tools.h"
#include "support/design_access.h"

namespace pelta {
namespace {

using enum ModeSwitch;

// One switch change in a sequence applied by the ModeRules cases.
struct Step {
  ModeSwitch id;
  bool on;
};

// Collects the switches whose switchOn slot is set. This relies on the ModeSwitch values running
// from 0 to kModeSwitchCount - 1, which the first table test checks.
std::set<ModeSwitch> switchesOn(const AppState& state) {
  std::set<ModeSwitch> on;
  for (std::size_t i = 0; i < kModeSwitchCount; ++i) {
    if (state.switchOn[i]) on.insert(static_cast<ModeSwitch>(i));
  }
  return on;
}

TEST(ModeTable, HasEveryModeSwitchOnceWithItsCaption) {
  ASSERT_EQ(modeTable().size(), kModeSwitchCount);
  std::set<std::string_view> controls;
  for (std::size_t i = 0; i < modeTable().size(); ++i) {
    const ModeRow& row = modeTable()[i];
    // Row i must describe switch i, so a switch's row can be found by its enum value.
    EXPECT_EQ(static_cast<std::size_t>(row.id), i);
    // Control names must be unique, or modeSwitchForControl could return the wrong switch for a
    // name.
    EXPECT_TRUE(controls.insert(row.control).second) << row.control;
    EXPECT_EQ(modeSwitchForControl(row.control), row.id);
  }
  EXPECT_EQ(modeRow(deleteHoleSwitch).caption, "Delete :");
  EXPECT_EQ(modeRow(editEastingButton).caption, "Edit(X)");
  EXPECT_EQ(modeRow(addMultiConnectorButton).caption, "Tie-in all in a line:");
  // An unknown control name gives no switch rather than a default.
  EXPECT_EQ(modeSwitchForControl("nope"), std::nullopt);
}

// The mode tables of the design, row by row, written out here on their own so that a
// row of the program's table that takes a neighbour's value is caught.
TEST(ModeTable, EveryRowIsAsTheModeTablesSay) {
  using enum ModeKind;
  using D = DisplayOption;
  using P = PickKind;
  // The slider modes' rows, and the monitor tool, which they end too.
  const std::set<ModeSwitch> sliderOffDiameter{addConnectorButton,      addHoleSwitch,
                                               deleteHoleSwitch,        editLengthPopupButton,
                                               editHoleTypePopupButton, monitorSwitch};
  // The other slider modes also end tie-in in a line, which edit diameter leaves on.
  const std::set<ModeSwitch> sliderOff{
      addConnectorButton,    addMultiConnectorButton, addHoleSwitch, deleteHoleSwitch,
      editLengthPopupButton, editHoleTypePopupButton, monitorSwitch};
  // Effect sets shared by several rows: record is the off column of the three measuring modes, and
  // draw and drawOff are the on and off columns of the drawing tools.
  constexpr unsigned record = kSharedFlagOff | kClearPicks | kRedraw;
  constexpr unsigned draw = kEndDrawingEntity | kNoRedrawOnStart;
  constexpr unsigned drawOff = kStartNewEntity | kRedraw;
  constexpr unsigned pickOff = kClearPicks | kRedraw;
  constexpr unsigned refreshOff = kClearPicks | kRefresh | kRedraw;
  const struct {
    ModeSwitch id;
    const char* control;
    const char* caption;
    ModeKind kind;
    // The ModeFlags member the row sets. Several rows share one, such as the three measuring modes
    // or the two length editors.
    bool ModeFlags::*flag;
    std::optional<DisplayOption> turnsOn;
    std::set<ModeSwitch> turnsOff;  // slider modes
    unsigned on;
    unsigned off;
    // A null handler means the switch takes no clicks, as for multiple selection.
    ClickHandler onClick;
    PickKind picks;
  } rows[] = {
      {measuredLengthSwitch,
       "measuredLengthSwitch",
       "Record Length with dialog",
       Exclusive,
       &ModeFlags::isMeasureRecording,
       D::display13,
       {},
       kNoEffect,
       record,
       handleMeasuredLengthClick,
       P::Hole},
      {measuredMassSwitch,
       "measuredMassSwitch",
       "Record Mass with dialog",
       Exclusive,
       &ModeFlags::isMeasureRecording,
       D::display14,
       {},
       kNoEffect,
       record,
       handleMeasuredMassClick,
       P::Hole},
      {measuredCommentSwitch,
       "measuredCommentSwitch",
       "Record Comment with dialog",
       Exclusive,
       &ModeFlags::isMeasureRecording,
       D::display15,
       {},
       kNoEffect,
       record,
       handleMeasuredCommentClick,
       P::Hole},
      {addPointDraw,
       "addPointDraw",
       "Point Drawing:",
       Exclusive,
       &ModeFlags::isDrawingPoint,
       std::nullopt,
       {},
       draw,
       drawOff,
       handlePDWPointClick,
       P::Position},
      {addLineDraw,
       "addLineDraw",
       "Line Drawing:",
       Exclusive,
       &ModeFlags::isDrawingLine,
       std::nullopt,
       {},
       draw,
       drawOff,
       handlePDWLineClick,
       P::Position},
      {addPolyDraw,
       "addPolyDraw",
       "Polygon Drawing:",
       Exclusive,
       &ModeFlags::isDrawingPoly,
       std::nullopt,
       {},
       draw,
       drawOff,
       handlePDWPolyClick,
       P::Position},
      {addCircleDraw,
       "addCircleDraw",
       "Circle Drawing:",
       Exclusive,
       &ModeFlags::isDrawingCircle,
       std::nullopt,
       {},
       draw,
       drawOff,
       handlePDWCircleClick,
       P::Position},
      {addTextDraw,
       "addTextDraw",
       "Text Drawing:",
       Exclusive,
       &ModeFlags::isDrawingText,
       std::nullopt,
       {},
       draw,
       drawOff,
       handlePDWTextClick,
       P::Position},
      {deletePointDraw,
       "deletePointDraw",
       "Point Delete:",
       Exclusive,
       &ModeFlags::isDeletingPoint,
       std::nullopt,
       {},
       kNoRedrawOnStart,
       kRedraw,
       getClickedPoint,
       P::DrawingVertex},
      {deleteLineDraw,
       "deleteLineDraw",
       "Line Delete:",
       Exclusive,
       &ModeFlags::isDeletingLine,
       std::nullopt,
       {},
       kNoRedrawOnStart,
       kRedraw,
       getClickedPoint,
       P::DrawingVertex},
      {deletePolyDraw,
       "deletePolyDraw",
       "Polygon Delete:",
       Exclusive,
       &ModeFlags::isDeletingPoly,
       std::nullopt,
       {},
       kNoRedrawOnStart,
       kRedraw,
       getClickedPoint,
       P::DrawingVertex},
      {deleteCircleDraw,
       "deleteCircleDraw",
       "Circle Delete:",
       Exclusive,
       &ModeFlags::isDeletingCircle,
       std::nullopt,
       {},
       kNoRedrawOnStart,
       kRedraw,
       getClickedPoint,
       P::DrawingVertex},
      {deleteTextDraw,
       "deleteTextDraw",
       "Text Delete:",
       Exclusive,
       &ModeFlags::isDeletingText,
       std::nullopt,
       {},
       kNoRedrawOnStart,
       kRedraw,
       getClickedPoint,
       P::DrawingVertex},
      {addConnectorButton,
       "addConnectorButton",
       "Tie-in one by one:",
       Exclusive,
       &ModeFlags::isAddingConnector,
       D::display5A,
       {},
       kNoEffect,
       pickOff,
       handleConnectorClick,
       P::Hole},
      {addMultiConnectorButton,
       "addMultiConnectorButton",
       "Tie-in all in a line:",
       Exclusive,
       &ModeFlags::isAddingMultiConnector,
       D::display5A,
       {},
       kNoEffect,
       pickOff,
       handleConnectorClick,
       P::Hole},
      {deleteHoleSwitch,
       "deleteHoleSwitch",
       "Delete :",
       Exclusive,
       &ModeFlags::isDeletingHole,
       D::display1,
       {},
       kRefresh | kKeepMultipleSelection,
       refreshOff,
       handleHoleDeletingClick,
       P::Hole},
      {addHoleSwitch,
       "addHoleSwitch",
       "Adding Hole:",
       Exclusive,
       &ModeFlags::isAddingHole,
       D::display1,
       {},
       kRefreshEvenWhenEmpty,
       refreshOff,
       handleHoleAddingClick,
       P::Position},
      {addPatternSwitch,
       "addPatternSwitch",
       "Add Pattern:",
       Exclusive,
       &ModeFlags::isAddingPattern,
       D::display1,
       {},
       kRefresh,
       refreshOff,
       handlePatternAddingClick,
       P::Position},
      {editHoleTypePopupButton,
       "editHoleTypePopupButton",
       "Edit Hole Type with dialog",
       Exclusive,
       &ModeFlags::isTypeEditing,
       D::display12,
       {},
       kNoEffect,
       pickOff,
       handleHoleTypeEditClick,
       P::Hole},
      {editBlastNameButton,
       "editBlastNameButton",
       "Edit Blast Name",
       Exclusive,
       &ModeFlags::isBlastNameEditing,
       std::nullopt,
       {},
       kNoEffect,
       pickOff,
       handleBlastNameClick,
       P::Hole},
      {editLengthPopupButton,
       "editLengthPopupButton",
       "Edit Length with dialog",
       Exclusive,
       &ModeFlags::isLengthEditing,
       D::display2,
       {},
       kNoEffect,
       pickOff,
       handleHoleLengthEditClick,
       P::Hole},
      {editDiameterButton, "editDiameterButton", "Edit Diameter", Slider,
       &ModeFlags::isDiameterEditing, D::display2A, sliderOffDiameter, kNoEffect, pickOff,
       handleHoleDiameterEditClick, P::HoleOrToggle},
      {editLengthButton, "editLengthButton", "Edit Length", Slider, &ModeFlags::isLengthEditing,
       D::display2, sliderOff, kNoEffect, pickOff, handleHoleLengthEditClick, P::HoleOrToggle},
      {editAngleButton, "editAngleButton", "Edit Angle", Slider, &ModeFlags::isAngleEditing,
       D::display3, sliderOff, kNoEffect, pickOff, handleAngleEditClick, P::HoleOrToggle},
      {editBearingButton, "editBearingButton", "Edit Bearing", Slider, &ModeFlags::isBearingEditing,
       D::display5, sliderOff, kNoEffect, pickOff, handleBearingEditClick, P::HoleOrToggle},
      {editEastingButton, "editEastingButton", "Edit(X)", Slider, &ModeFlags::isEastingEditing,
       D::display9, sliderOff, kNoEffect, refreshOff, handleEastingEditClick, P::HoleOrToggle},
      {editNorthingButton, "editNorthingButton", "Edit(Y)", Slider, &ModeFlags::isNorthingEditing,
       D::display10, sliderOff, kNoEffect, refreshOff, handleNorthingEditClick, P::HoleOrToggle},
      {editElevationButton, "editElevationButton", "Edit(Z)", Slider,
       &ModeFlags::isElevationEditing, D::display11, sliderOff, kNoEffect, refreshOff,
       handleElevationEditClick, P::HoleOrToggle},
      {selectionModeButton,
       "selectionModeButton",
       "Multiple select with slider edits",
       MultipleSelection,
       &ModeFlags::selectionMode,
       std::nullopt,
       {},
       kNoEffect,
       kRedraw,
       nullptr,
       P::None},
      {monitorSwitch,
       "monitorSwitch",
       "Monitor",
       Exclusive,
       &ModeFlags::isPlacingMonitor,
       std::nullopt,
       {},
       kNoEffect,
       kRedraw,
       handleMonitorClick,
       P::Position},
  };
  // Equal counts, with every expected row found through modeRow, mean no row is missing on either
  // side.
  ASSERT_EQ(std::size(rows), modeTable().size());
  for (const auto& want : rows) {
    const ModeRow& row = modeRow(want.id);
    SCOPED_TRACE(want.control);
    EXPECT_EQ(row.id, want.id);
    EXPECT_EQ(row.control, want.control);
    EXPECT_EQ(row.caption, want.caption);
    EXPECT_EQ(row.kind, want.kind);
    // The flag and the handler are compared by identity with EXPECT_TRUE rather than by EXPECT_EQ.
    EXPECT_TRUE(row.flag == want.flag);
    EXPECT_EQ(row.turnsOn, want.turnsOn);
    // turnsOff is compared as a set for its content; the size check below then catches a switch
    // listed twice.
    EXPECT_EQ(std::set<ModeSwitch>(row.turnsOff.begin(), row.turnsOff.end()), want.turnsOff);
    EXPECT_EQ(row.turnsOff.size(), want.turnsOff.size());  // none twice
    EXPECT_EQ(row.onEffects, want.on);
    EXPECT_EQ(row.offEffects, want.off);
    EXPECT_TRUE(row.onClick == want.onClick);
    EXPECT_EQ(row.picks, want.picks);
  }
}

TEST(ModeRules, DecideWhichSwitchesStayOn) {
  const struct {
    const char* name;
    std::vector<Step> steps;
    std::set<ModeSwitch> on;
  } cases[] = {
      {"an exclusive mode ends every other mode",
       {{editLengthButton, true}, {editAngleButton, true}, {addConnectorButton, true}},
       {addConnectorButton}},
      {"slider modes can be on together",
       {{editLengthButton, true}, {editAngleButton, true}},
       {editLengthButton, editAngleButton}},
      {"a slider mode ends only the switches of its row",
       {{addMultiConnectorButton, true}, {editAngleButton, true}},
       {editAngleButton}},
      {"edit diameter leaves tie-in in a line on",
       {{addMultiConnectorButton, true}, {editDiameterButton, true}},
       {addMultiConnectorButton, editDiameterButton}},
      {"a slider mode ends tie-in one by one",
       {{addConnectorButton, true}, {editDiameterButton, true}},
       {editDiameterButton}},
      {"multiple selection survives slider modes",
       {{selectionModeButton, true}, {editAngleButton, true}, {editBearingButton, true}},
       {selectionModeButton, editAngleButton, editBearingButton}},
      {"an exclusive mode ends multiple selection",
       {{selectionModeButton, true}, {addHoleSwitch, true}},
       {addHoleSwitch}},
      {"edit length replaces edit length with dialog",
       {{editLengthPopupButton, true}, {editLengthButton, true}},
       {editLengthButton}},
      {"turning a mode off leaves the others",
       {{editLengthButton, true}, {editAngleButton, true}, {editLengthButton, false}},
       {editAngleButton}},
      {"a drawing tool ends the editing tools",
       {{editAngleButton, true}, {addLineDraw, true}},
       {addLineDraw}},
      {"the monitor tool ends every other mode",
       {{selectionModeButton, true}, {editAngleButton, true}, {monitorSwitch, true}},
       {monitorSwitch}},
      {"a slider mode ends the monitor tool",
       {{monitorSwitch, true}, {editDiameterButton, true}},
       {editDiameterButton}},
  };
  for (const auto& c : cases) {
    AppState state;
    // Each case starts from a fresh state and applies its steps in order.
    for (const Step& step : c.steps) setModeSwitch(state, step.id, step.on);
    EXPECT_EQ(switchesOn(state), c.on) << c.name;
    for (const ModeRow& row : modeTable()) {
      // Every flag is set exactly when a switch that sets it is on.
      bool expected = false;
      for (const ModeRow& other : modeTable()) {
        // A flag shared by two rows stays set while either of their switches is on.
        if (other.flag == row.flag && state.isOn(other.id)) expected = true;
      }
      EXPECT_EQ(state.modes.*row.flag, expected) << c.name << ": " << row.control;
    }
  }
}

// Edit length with dialog and the slider share isLengthEditing. The slider ends the dialog switch,
// but the flag stays set because the slider is on, and it clears only when the slider goes off.
TEST(ModeRules, SharedLengthFlagStaysSetWhenTheSliderTakesOver) {
  AppState state;
  setModeSwitch(state, editLengthPopupButton, true);
  setModeSwitch(state, editLengthButton, true);
  EXPECT_TRUE(state.modes.isLengthEditing);
  setModeSwitch(state, editLengthButton, false);
  EXPECT_FALSE(state.modes.isLengthEditing);
}

// Turning a switch off removes it from activationOrder, and turning it on again appends it at the
// end, so length ends up behind bearing.
TEST(ModeRules, ClicksReachModesInTheOrderTheyWereTurnedOn) {
  AppState state;
  setModeSwitch(state, editAngleButton, true);
  setModeSwitch(state, editLengthButton, true);
  setModeSwitch(state, editBearingButton, true);
  setModeSwitch(state, editLengthButton, false);
  setModeSwitch(state, editLengthButton, true);
  EXPECT_EQ(state.activationOrder,
            (std::vector<ModeSwitch>{editAngleButton, editBearingButton, editLengthButton}));
}

TEST(ModeRules, DeleteKeepsTheMultipleSelectionAndOtherExclusiveModesEmptyIt) {
  AppState state;
  // Three default holes give handles to select.
  holesOf(state).rebuild(HoleList(3));
  const auto hole = [&](std::size_t i) { return state.points.handleAt(i); };
  setModeSwitch(state, selectionModeButton, true);
  state.selectedMultipleHoles = {hole(0), hole(2)};
  state.timingWindowHolesSelected = {hole(1)};
  // Delete's on column carries kKeepMultipleSelection, so the selected holes stay even though the
  // selection switch and its flag end.
  setModeSwitch(state, deleteHoleSwitch, true);
  EXPECT_EQ(state.selectedMultipleHoles, (std::vector<HoleHandle>{hole(0), hole(2)}));
  EXPECT_FALSE(state.modes.selectionMode);
  EXPECT_FALSE(state.isOn(selectionModeButton));

  // Add hole has no such bit, so both the multiple selection and the timing-window selection are
  // emptied.
  setModeSwitch(state, addHoleSwitch, true);
  EXPECT_TRUE(state.selectedMultipleHoles.empty());
  EXPECT_TRUE(state.timingWindowHolesSelected.empty());
}

TEST(ModeRules, MultipleSelectionOnChangesNothingElseAndOffEmptiesIt) {
  AppState state;
  holesOf(state).rebuild(HoleList(5));
  const HoleHandle picked = state.points.handleAt(4);
  state.selectedMultipleHoles = {picked};
  setModeSwitch(state, editAngleButton, true);
  // Turning selection on asks for no redraw and keeps a selection made earlier. Its off column
  // redraws and empties the selection, while the slider mode stays on throughout.
  const ModeChange on = setModeSwitch(state, selectionModeButton, true);
  EXPECT_FALSE(on.redraw);
  EXPECT_EQ(state.selectedMultipleHoles, std::vector<HoleHandle>{picked});
  const ModeChange off = setModeSwitch(state, selectionModeButton, false);
  EXPECT_TRUE(off.redraw);
  EXPECT_TRUE(state.selectedMultipleHoles.empty());
  EXPECT_TRUE(state.isOn(editAngleButton));
}

TEST(ModeRules, TurningOnShowsTheValueTheModeEditsAndAsksForItsEffects) {
  const struct {
    ModeSwitch id;
    std::optional<DisplayOption> shows;
    bool refresh;
    bool refreshEvenWhenEmpty;
    bool redraw;
  } cases[] = {
      {measuredMassSwitch, DisplayOption::display14, false, false, true},
      {addConnectorButton, DisplayOption::display5A, false, false, true},
      {deleteHoleSwitch, DisplayOption::display1, true, false, true},
      {addHoleSwitch, DisplayOption::display1, false, true, true},
      {addPatternSwitch, DisplayOption::display1, true, false, true},
      {editHoleTypePopupButton, DisplayOption::display12, false, false, true},
      {editBlastNameButton, std::nullopt, false, false, true},
      {editDiameterButton, DisplayOption::display2A, false, false, true},
      {editElevationButton, DisplayOption::display11, false, false, true},
      {addCircleDraw, std::nullopt, false, false, false},
      {deleteTextDraw, std::nullopt, false, false, false},
  };
  for (const auto& c : cases) {
    AppState state;
    // All display options start off, so afterwards exactly the row's turnsOn option, or none, must
    // be set.
    state.display = DisplayOptions::none();
    const ModeChange change = setModeSwitch(state, c.id, true);
    for (const DisplayOptionInfo& row : displayOptionTable()) {
      EXPECT_EQ(state.display[row.option], c.shows == row.option)
          << modeRow(c.id).control << " " << row.id;
    }
    // refresh and refreshEvenWhenEmpty are separate bits; add hole asks only for the second, and
    // delete and add pattern only for the first.
    EXPECT_EQ(change.refresh, c.refresh) << modeRow(c.id).control;
    EXPECT_EQ(change.refreshEvenWhenEmpty, c.refreshEvenWhenEmpty) << modeRow(c.id).control;
    // The drawing tools carry kNoRedrawOnStart, so turning them on gives no redraw, while every
    // other row listed does.
    EXPECT_EQ(change.redraw, c.redraw) << modeRow(c.id).control;
    EXPECT_FALSE(state.modes.isDisplayingContours);  // not a change of the option
  }
}

TEST(ModeRules, TurningOffRunsTheOffColumn) {
  const struct {
    ModeSwitch id;
    bool clearsPicks;
    bool refresh;
    bool startNewEntity;
  } cases[] = {
      {measuredLengthSwitch, true, false, false}, {addPointDraw, false, false, true},
      {deletePointDraw, false, false, false},     {addConnectorButton, true, false, false},
      {deleteHoleSwitch, true, true, false},      {addHoleSwitch, true, true, false},
      {editBlastNameButton, true, false, false},  {editAngleButton, true, false, false},
      {editEastingButton, true, true, false},     {editNorthingButton, true, true, false},
  };
  for (const auto& c : cases) {
    AppState state;
    holesOf(state).rebuild(HoleList(2));
    setModeSwitch(state, c.id, true);
    // The picks are set after turning the switch on, so turning it off is the only step that can
    // clear them.
    state.selectedHole = state.points.handleAt(1);
    state.fromHoleStore = state.points.handleAt(0);
    const ModeChange change = setModeSwitch(state, c.id, false);
    EXPECT_FALSE(state.isOn(c.id));
    EXPECT_FALSE(state.modes.*modeRow(c.id).flag);
    EXPECT_EQ(change.clearPicks, c.clearsPicks) << modeRow(c.id).control;
    // selectedHole survives only when the row's off column lacks kClearPicks.
    EXPECT_EQ(state.selectedHole.has_value(), !c.clearsPicks) << modeRow(c.id).control;
    EXPECT_EQ(change.refresh, c.refresh) << modeRow(c.id).control;
    EXPECT_EQ(change.startNewEntity, c.startNewEntity) << modeRow(c.id).control;
    // Every row's off column includes kRedraw, so turning any switch off asks for a redraw.
    EXPECT_TRUE(change.redraw) << modeRow(c.id).control;
  }
}

TEST(ModeRules, SetAllBoolsToFalseClearsEveryFlagTheDisplayFlagsAndAPan) {
  AppState state;
  state.modes.isDragging = true;
  state.modes.isPlaying = true;
  state.modes.isDisplayingContours = true;
  state.modes.isAngleEditing = true;
  // Drag, playback and contour display are among the flags reset, and the whole ModeFlags must
  // then equal a default-constructed one.
  setAllBoolsToFalse(state);
  EXPECT_EQ(state.modes, ModeFlags{});
}

}  // namespace
}  // namespace pelta
