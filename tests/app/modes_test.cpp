#include "app/modes.h"
#include "support/design_access.h"

#include <gtest/gtest.h>

#include <set>

namespace pelta {
namespace {

using enum ModeSwitch;

struct Step {
  ModeSwitch id;
  bool on;
};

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
    EXPECT_EQ(static_cast<std::size_t>(row.id), i);
    EXPECT_TRUE(controls.insert(row.control).second) << row.control;
    EXPECT_EQ(modeSwitchForControl(row.control), row.id);
  }
  EXPECT_EQ(modeRow(deleteHoleSwitch).caption, "Delete :");
  EXPECT_EQ(modeRow(editEastingButton).caption, "Edit(X)");
  EXPECT_EQ(modeRow(addMultiConnectorButton).caption, "Tie-in all in a line:");
  EXPECT_EQ(modeSwitchForControl("nope"), std::nullopt);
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
  };
  for (const auto& c : cases) {
    AppState state;
    for (const Step& step : c.steps) setModeSwitch(state, step.id, step.on);
    EXPECT_EQ(switchesOn(state), c.on) << c.name;
    for (const ModeRow& row : modeTable()) {
      // Every flag is set exactly when a switch that sets it is on.
      bool expected = false;
      for (const ModeRow& other : modeTable()) {
        if (other.flag == row.flag && state.isOn(other.id)) expected = true;
      }
      EXPECT_EQ(state.modes.*row.flag, expected) << c.name << ": " << row.control;
    }
  }
}

TEST(ModeRules, SharedLengthFlagStaysSetWhenTheSliderTakesOver) {
  AppState state;
  setModeSwitch(state, editLengthPopupButton, true);
  setModeSwitch(state, editLengthButton, true);
  EXPECT_TRUE(state.modes.isLengthEditing);
  setModeSwitch(state, editLengthButton, false);
  EXPECT_FALSE(state.modes.isLengthEditing);
}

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
  holesOf(state).rebuild(HoleList(3));
  const auto hole = [&](std::size_t i) { return state.points.handleAt(i); };
  setModeSwitch(state, selectionModeButton, true);
  state.selectedMultipleHoles = {hole(0), hole(2)};
  state.timingWindowHolesSelected = {hole(1)};
  setModeSwitch(state, deleteHoleSwitch, true);
  EXPECT_EQ(state.selectedMultipleHoles, (std::vector<HoleHandle>{hole(0), hole(2)}));
  EXPECT_FALSE(state.modes.selectionMode);
  EXPECT_FALSE(state.isOn(selectionModeButton));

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
    state.display = DisplayOptions::none();
    const ModeChange change = setModeSwitch(state, c.id, true);
    for (const DisplayOptionInfo& row : displayOptionTable()) {
      EXPECT_EQ(state.display[row.option], c.shows == row.option)
          << modeRow(c.id).control << " " << row.id;
    }
    EXPECT_EQ(change.refresh, c.refresh) << modeRow(c.id).control;
    EXPECT_EQ(change.refreshEvenWhenEmpty, c.refreshEvenWhenEmpty) << modeRow(c.id).control;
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
    state.selectedHole = state.points.handleAt(1);
    state.fromHoleStore = state.points.handleAt(0);
    const ModeChange change = setModeSwitch(state, c.id, false);
    EXPECT_FALSE(state.isOn(c.id));
    EXPECT_FALSE(state.modes.*modeRow(c.id).flag);
    EXPECT_EQ(change.clearPicks, c.clearsPicks) << modeRow(c.id).control;
    EXPECT_EQ(state.selectedHole.has_value(), !c.clearsPicks) << modeRow(c.id).control;
    EXPECT_EQ(change.refresh, c.refresh) << modeRow(c.id).control;
    EXPECT_EQ(change.startNewEntity, c.startNewEntity) << modeRow(c.id).control;
    EXPECT_TRUE(change.redraw) << modeRow(c.id).control;
  }
}

TEST(ModeRules, SetAllBoolsToFalseClearsEveryFlagTheDisplayFlagsAndAPan) {
  AppState state;
  state.modes.isDragging = true;
  state.modes.isPlaying = true;
  state.modes.isDisplayingContours = true;
  state.modes.isAngleEditing = true;
  setAllBoolsToFalse(state);
  EXPECT_EQ(state.modes, ModeFlags{});
}

}  // namespace
}  // namespace pelta
