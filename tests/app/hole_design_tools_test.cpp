// Placing holes and patterns and deleting them, through the controller as the window
// drives it, and through the edit list as the batch command does.

#include "app/hole_design_tools.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/controller.h"
#include "app/edit_list.h"
#include "app/hole_design_forms.h"
#include "support/design_access.h"
#include "support/fake_ui.h"
#include "support/hole_builder.h"

namespace pelta {
namespace {

using enum ModeSwitch;
using testing::hole;

// Answers each dialog by changing the entries it opened with; no reply cancels.
struct DesignUi : testing::FakeUi {
  using Reply = std::function<std::optional<FormAnswer>(const Form&)>;
  // Replies are used in the order they were queued, one for each dialog shown.
  std::deque<Reply> replies;

  // Records every dialog, answered or not. With the queue empty the dialog is cancelled, so a test
  // queues exactly the replies it expects to be used.
  std::optional<FormAnswer> askForm(const Form& form) override {
    formsShown.push_back(form);
    if (replies.empty()) return std::nullopt;
    const Reply reply = std::move(replies.front());
    replies.pop_front();
    return reply(form);
  }
  // Confirms the dialog with these entries typed over the ones it showed.
  void confirmWith(std::vector<std::pair<std::string, std::string>> typed,
                   std::vector<std::pair<std::string, bool>> ticked = {}) {
    // The reply starts from the dialog's own opening entries, so any field not typed keeps what
    // the dialog showed. Texts are typed before the ticks are set.
    replies.emplace_back([typed, ticked](const Form& form) {
      FormAnswer answer = initialAnswer(form);
      for (const auto& [id, text] : typed) answer.setText(id, text);
      for (const auto& [id, on] : ticked) answer.setChecked(id, on);
      return std::optional<FormAnswer>(answer);
    });
  }
  // A cancel is a reply giving nullopt, used in turn like any other.
  void cancel() {
    replies.emplace_back([](const Form&) { return std::optional<FormAnswer>(); });
  }
  // The starting text of a field of the last dialog shown.
  std::string shown(std::string_view id) const { return formsShown.back().field(id)->text; }
};

// A window whose plan view (1060 by 792 pixels) is centred on the origin at 5 pixels
// per metre.
struct Design {
  DesignUi ui;
  MemoryKeyValueStore store;
  // The controller shares the fake window and store with the checks, which read what it recorded
  // and saved.
  Controller controller{ui, store};
  AppState& state = stateOf(controller);

  Design() { controller.startUp(1100, 900); }

  // A press and release of the mouse at a world position.
  void click(double x, double y) {
    // At 5 pixels per metre about the origin, a point 1 m east lies 5 px right of the view's
    // centre.
    const SurfacePoint at = worldToSurface(state.view, x, y);
    controller.mousePress(at.x, at.y);
    controller.mouseRelease(at.x, at.y);
  }
  std::vector<std::string> keys() const {
    std::vector<std::string> list;
    // Keys in store order, each combining a blast name and a hole ID.
    for (const BlastHole& h : state.points) list.push_back(combinedHoleID(h));
    return list;
  }
  std::optional<std::string> apply(std::string_view json) {
    return applyEditList(controller, json, editOperations());
  }
};

TEST(AddHoleTool, TheReleaseOpensTheDialogAndTheHoleGoesWhereTheClickWas) {
  Design d;
  d.controller.setModeSwitch(addHoleSwitch, true);
  // Only length, angle and bearing are typed; every other entry stays as the dialog opened.
  d.ui.confirmWith({{"length", "10"}, {"angle", "30"}, {"bearing", "90"}});
  const int redrawsBefore = d.ui.redraws;
  d.click(12.4, -7.2);

  ASSERT_EQ(d.ui.formsShown.size(), 1U);
  const Form& form = d.ui.formsShown[0];
  EXPECT_EQ(form.title, "Add a hole to the Pattern?");
  EXPECT_EQ(form.confirmText, "Confirm");
  EXPECT_EQ(form.cancelText, "Cancel");
  std::vector<std::string> labels, hints, texts;
  for (const FormField& f : form.fields) {
    labels.push_back(f.label);
    hints.push_back(f.hint);
    texts.push_back(f.text);
  }
  // Nine fields in this order. The checkbox at index 1 has no hint and opens unticked.
  EXPECT_EQ(labels,
            (std::vector<std::string>{"Blast Name", "Use Custom Hole ID", "Hole ID", "Start Z",
                                      "Diameter", "Type", "Length", "Angle", "Bearing"}));
  EXPECT_EQ(hints, (std::vector<std::string>{"Blast Name", "", "Custom Hole ID", "Elevation",
                                             "Diameter", "Type", "Length", "Angle", "Bearing"}));
  // The opening texts are the defaults, since no settings were stored yet.
  EXPECT_EQ(texts, (std::vector<std::string>{"BlastName0", "", "", "0", "115", "Production", "0",
                                             "0", "0"}));
  EXPECT_FALSE(form.fields[1].checked);
  EXPECT_EQ(form.field("diameter")->step, 1);

  ASSERT_EQ(d.keys(), std::vector<std::string>{"BlastName0:::1"});
  const BlastHole& added = d.state.points[0];
  EXPECT_NEAR(added.startXLocation, 12.4, 1e-9);
  EXPECT_NEAR(added.startYLocation, -7.2, 1e-9);
  // A length of 10 at 30 degrees on bearing 90 puts the toe 10 x sin 30 = 5 m east of the collar:
  // 12.4 + 5 = 17.4.
  EXPECT_NEAR(added.endXLocation, 17.4, 1e-9);
  EXPECT_EQ(added.holeTime, 0);  // timed at once, as after every edit
  EXPECT_GT(d.ui.redraws, redrawsBefore);
  // The confirmed entries are saved with the typed numbers as JSON numbers and the tick as a
  // boolean.
  EXPECT_EQ(d.store.get(kAddHoleSettingsKey),
            R"({"blastName":"BlastName0","useCustomHoleID":false,"customHoleID":"",)"
            R"("elevation":0,"diameter":115,"type":"Production","length":10,"angle":30,)"
            R"("bearing":90})");

  // Turning the mode off times the new hole.
  d.controller.setModeSwitch(addHoleSwitch, false);
  EXPECT_EQ(d.state.points[0].holeTime, 0);
}

TEST(AddHoleTool, TheDialogOpensWithTheLastConfirmedEntries) {
  Design d;
  d.controller.setModeSwitch(addHoleSwitch, true);
  // Settings it cannot read, or members of another type, show the defaults.
  for (const char* stored : {"not json", R"({"diameter": "229", "type": 7, "angle": 12})"}) {
    d.store.set(kAddHoleSettingsKey, stored);
    d.ui.cancel();
    d.click(0, 0);
    EXPECT_EQ(d.ui.shown("diameter"), "115") << stored;
    EXPECT_EQ(d.ui.shown("type"), "Production") << stored;
  }
  EXPECT_EQ(d.ui.shown("angle"), "12");
  // The blast name is typed with spaces around it, and the custom ID box is ticked.
  d.ui.confirmWith({{"blastName", " North "}, {"diameter", "0"}, {"customHoleID", "P-17"}},
                   {{"useCustomHoleID", true}});
  d.click(0, 0);
  // The custom ID box is unticked this time, so the typed P-18 is not used.
  d.ui.confirmWith({{"customHoleID", "P-18"}, {"type", "Buffer"}}, {{"useCustomHoleID", false}});
  d.click(5, 0);
  // The second dialog opens with the first confirmation as typed, spaces included. The hole's key
  // uses the name trimmed.
  EXPECT_EQ(d.ui.shown("blastName"), " North ");  // as typed
  EXPECT_EQ(d.ui.shown("diameter"), "0");
  EXPECT_EQ(d.ui.shown("customHoleID"), "P-17");
  EXPECT_TRUE(d.ui.formsShown.back().field("useCustomHoleID")->checked);
  // The third dialog opens with the second confirmation; no reply is queued, so it is cancelled.
  d.click(10, 0);  // cancelled
  EXPECT_FALSE(d.ui.formsShown.back().field("useCustomHoleID")->checked);
  EXPECT_EQ(d.ui.shown("type"), "Buffer");
  EXPECT_EQ(d.keys(), (std::vector<std::string>{"North:::P-17", "North:::2"}));
  // The first hole names itself, under its custom key, as its source.
  EXPECT_EQ(d.state.points[0].fromHoleID, "North:::P-17");
}

TEST(AddHoleTool, ARefusedEntryAddsNothingRemembersNothingAndReopensAsTyped) {
  Design d;
  d.controller.setModeSwitch(addHoleSwitch, true);
  d.ui.confirmWith({{"type", "Buffer"}});
  d.click(1, 1);
  // The settings saved after the first, good hole, kept to show that the refused dialog changes
  // nothing.
  const std::optional<std::string> remembered = d.store.get(kAddHoleSettingsKey);

  // Diameter, bearing and angle are all bad, yet only the diameter's error is shown. The dialog
  // reopens with what was typed, and the queued cancel ends it.
  d.ui.confirmWith(
      {{"blastName", "North"}, {"diameter", "1000.5"}, {"bearing", "abc"}, {"angle", "312abc"}});
  d.ui.cancel();
  d.click(2, 2);
  EXPECT_EQ(d.ui.errors,
            std::vector<std::string>{"Invalid Diameter|Please enter an diameter between 0 and 1000 "
                                     "millimeters.|OK"});
  EXPECT_EQ(d.state.points.size(), 1U);
  EXPECT_EQ(d.store.get(kAddHoleSettingsKey), remembered);
  // The dialog opened again with every entry as typed.
  ASSERT_EQ(d.ui.formsShown.size(), 3U);
  EXPECT_EQ(d.ui.shown("blastName"), "North");
  EXPECT_EQ(d.ui.shown("diameter"), "1000.5");
  EXPECT_EQ(d.ui.shown("bearing"), "abc");
  EXPECT_EQ(d.ui.shown("angle"), "312abc");
  EXPECT_EQ(d.ui.shown("type"), "Buffer");
  EXPECT_EQ(d.state.worldPosition, std::nullopt);  // cancelled

  // Fixed in the dialog that opened again, the hole goes where the first click was.
  d.ui.confirmWith({{"angle", "312abc"}});
  d.ui.confirmWith({{"angle", "12"}});
  d.click(2, 2);
  // The last error is the angle's, whose range is 0 to 60 degrees.
  EXPECT_EQ(d.ui.errors.back(), "Invalid Angle|Please enter an angle between 0 and 60 degrees.|OK");
  ASSERT_EQ(d.state.points.size(), 2U);
  EXPECT_NEAR(d.state.points[1].startXLocation, 2, 1e-9);
  EXPECT_EQ(d.state.points[1].holeAngle, 12);

  // The next dialog shows the last confirmed entries, not the refused ones.
  d.ui.cancel();
  d.click(3, 3);
  // The cancelled dialog shows the last confirmed entries: the default diameter 115 and Buffer
  // from the first hole.
  EXPECT_EQ(d.ui.shown("diameter"), "115");
  EXPECT_EQ(d.ui.shown("type"), "Buffer");
  EXPECT_EQ(d.state.worldPosition, std::nullopt);  // cancelled

  // An ID the blast already has.
  d.ui.confirmWith({{"customHoleID", "1"}}, {{"useCustomHoleID", true}});
  d.click(4, 4);
  EXPECT_EQ(d.ui.errors.back(),
            "Invalid Hole ID|The blast BlastName0 already has a hole 1. Please enter another "
            "Hole ID.|OK");
  EXPECT_EQ(d.state.points.size(), 2U);
}

TEST(AddHoleTool, APanEndsWithTheDialogForAHoleWhereTheButtonWasReleased) {
  Design d;
  d.controller.setModeSwitch(addHoleSwitch, true);
  d.ui.confirmWith({});
  const SurfacePoint from = worldToSurface(d.state.view, 0, 0);
  d.controller.mousePress(from.x, from.y);
  // The press timer fires between the press and the move, as it would while the button is held.
  d.controller.timerFired(TimerKind::Press);
  d.controller.mouseMove(from.x + 50, from.y);
  // The 50 px move is 10 m at 5 px per metre. The release, 100 px from the press, lies 50 px past
  // the origin's new place, which is x = 10 m.
  d.controller.mouseRelease(from.x + 100, from.y);
  ASSERT_EQ(d.state.points.size(), 1U);
  // The view followed the first move only: the release point lies 100 px right of
  // the centre, which had moved 10 m west.
  EXPECT_NEAR(d.state.points[0].startXLocation, 10, 1e-9);
}

TEST(AddHoleTool, AShortTapOpensTheDialogALongTouchDoesNot) {
  using namespace std::chrono;
  system_clock::time_point now{};
  DesignUi ui;
  MemoryKeyValueStore store;
  // The controller reads the time from now, so each touch lasts exactly as long as the test sets.
  Controller controller(ui, store, [&now] { return now; });
  controller.startUp(1100, 900);
  controller.setModeSwitch(addHoleSwitch, true);
  const SurfacePoint at = worldToSurface(controller.state().view, 3, 4);
  const SurfacePoint touch[] = {at};

  controller.touchStart(touch);
  now += milliseconds(400);
  // A touch held 400 ms opens no dialog and one of 200 ms does, so the limit lies between them.
  controller.touchEnd({});
  EXPECT_TRUE(ui.formsShown.empty());
  ASSERT_TRUE(controller.state().worldPosition);  // the touch still placed the position

  ui.confirmWith({});
  controller.touchStart(touch);
  now += milliseconds(200);
  controller.touchEnd({});
  ASSERT_EQ(controller.state().points.size(), 1U);
  EXPECT_NEAR(controller.state().points[0].startYLocation, 4, 1e-9);
}

TEST(AddPatternTool, TheClickOpensTheDialogWithTheStartToTheMillimetre) {
  Design d;
  d.controller.setModeSwitch(addPatternSwitch, true);
  // Rows are typed as 2.9, with three holes per row and an offset of 0.5.
  d.ui.confirmWith({{"rows", "2.9"}, {"holesPerRow", "3"}, {"offset", "0.5"}});
  d.click(10.12345, -3.3336);
  ASSERT_EQ(d.ui.formsShown.size(), 1U);
  const Form& form = d.ui.formsShown[0];
  EXPECT_EQ(form.title, "Add a Pattern?");
  std::vector<std::string> labels;
  for (const FormField& f : form.fields) labels.push_back(f.label);
  EXPECT_EQ(labels, (std::vector<std::string>{
                        "Blast Name", "Numerical Names", "Orientation", "Start X", "Start Y",
                        "Start Z", "Diameter", "Type", "Angle", "Bearing", "Length", "Offset",
                        "Offset Information:", "Staggered = -0.5 or 0.5, Square = -1, 0, 1",
                        "Burden", "Spacing", "Rows", "Holes Per Row"}));
  EXPECT_EQ(form.fields[12].kind, FieldKind::HelpLine);
  // The click is shown to three decimals: 10.12345 shows 10.123, and -3.3336 rounds to -3.334.
  EXPECT_EQ(d.ui.shown("x"), "10.123");
  EXPECT_EQ(d.ui.shown("y"), "-3.334");
  // These hints differ from their fields' labels.
  EXPECT_EQ(form.field("rowOrientation")->hint, "rowOrientation");
  EXPECT_EQ(form.field("offset")->hint, "SpacingOffset");
  EXPECT_EQ(form.field("holesPerRow")->hint, "Per Row");
  const std::pair<const char*, const char*> defaults[] = {
      {"rowOrientation", "90"}, {"z", "100"},       {"diameter", "115"}, {"type", "Production"},
      {"angle", "0"},           {"bearing", "180"}, {"length", "6.2"},   {"offset", "0.5"},
      {"burden", "3"},          {"spacing", "3.3"}, {"rows", "6"},       {"holesPerRow", "10"}};
  for (const auto& [id, text] : defaults) EXPECT_EQ(d.ui.shown(id), text) << id;
  EXPECT_TRUE(form.field("nameTypeIsNumerical")->checked);

  // Two rows (2.9 reads 2) of three, numbered; the mode ends and the view is reset.
  EXPECT_EQ(d.keys(),
            (std::vector<std::string>{"BlastName0:::1", "BlastName0:::2", "BlastName0:::3",
                                      "BlastName0:::4", "BlastName0:::5", "BlastName0:::6"}));
  // The first hole sits at the rounded start, 10.123, not the clicked 10.12345.
  EXPECT_NEAR(d.state.points[0].startXLocation, 10.123, 1e-9);
  EXPECT_FALSE(d.state.modes.isAddingPattern);
  // Confirming ends the mode, both in the state and in the window's switch.
  EXPECT_FALSE(d.state.isOn(addPatternSwitch));
  EXPECT_EQ(d.ui.switches[addPatternSwitch], false);
  EXPECT_EQ(d.state.view.currentScale, 5);
  // 3.3 x 1.25 = 4.125 is half of 8.25: the span of three holes 3.3 apart, plus the second row's
  // offset of 0.5 x 3.3. And 1.5 is half the 3 m burden.
  EXPECT_NEAR(d.state.view.centroidX, 10.123 + 3.3 * 1.25, 1e-9);
  EXPECT_NEAR(d.state.view.centroidY, -3.334 + 1.5, 1e-9);
  // The rows are stored as the whole number 2 that was used, and the offset is kept as text.
  EXPECT_EQ(d.store.get(kAddPatternSettingsKey),
            R"({"blastName":"BlastName0","offset":"0.5","nameTypeIsNumerical":true,)"
            R"("rowOrientation":90,"x":10.123,"y":-3.334,"z":100,"diameter":115,)"
            R"("type":"Production","angle":0,"bearing":180,"length":6.2,"burden":3,)"
            R"("spacing":3.3,"rows":2,"holesPerRow":3})");

  // A click after the mode ended opens nothing.
  d.click(0, 0);
  EXPECT_EQ(d.ui.formsShown.size(), 1U);
}

TEST(AddPatternTool, ARefusalReopensAsTypedAndTheNextDialogShowsTheLastConfirmed) {
  Design d;
  d.controller.setModeSwitch(addPatternSwitch, true);
  // Without numerical names the single hole's ID is A1.
  d.ui.confirmWith({{"rows", "1"}, {"holesPerRow", "1"}, {"bearing", "0"}, {"offset", "0"}},
                   {{"nameTypeIsNumerical", false}});
  d.click(0, 0);
  EXPECT_EQ(d.keys(), std::vector<std::string>{"BlastName0:::A1"});

  // Placing the pattern ended the mode, so it is switched on again.
  d.controller.setModeSwitch(addPatternSwitch, true);
  // Three replies: an empty offset is refused, then rows of 312abc in the reopened dialog are
  // refused, then a cancel.
  d.ui.confirmWith({{"offset", ""}, {"rows", "3"}, {"bearing", "45"}, {"x", "51.5"}},
                   {{"nameTypeIsNumerical", true}});
  d.ui.confirmWith({{"offset", "0.5"}, {"rows", "312abc"}});
  d.ui.cancel();
  d.click(50, 60);
  EXPECT_EQ(d.ui.errors,
            (std::vector<std::string>{"Invalid Offset|Please enter an offset between -1 and 1.|OK",
                                      "Invalid Rows|Please enter an rows between 1 and 500.|OK"}));
  ASSERT_EQ(d.ui.formsShown.size(), 4U);
  // Each time it opened again with what was typed, not with the last confirmed pattern.
  const Form& again = d.ui.formsShown[2];
  EXPECT_EQ(again.field("offset")->text, "");
  EXPECT_EQ(again.field("rows")->text, "3");
  EXPECT_EQ(again.field("bearing")->text, "45");
  EXPECT_EQ(again.field("x")->text, "51.5");
  EXPECT_TRUE(again.field("nameTypeIsNumerical")->checked);
  EXPECT_EQ(d.ui.shown("rows"), "312abc");
  EXPECT_EQ(d.ui.shown("offset"), "0.5");
  // The refusals and the cancel leave the mode on and add nothing.
  EXPECT_TRUE(d.state.modes.isAddingPattern);
  EXPECT_EQ(d.state.points.size(), 1U);

  d.ui.cancel();
  // This dialog opens with the first pattern's entries, the last confirmed ones, except x and y,
  // which come from the click.
  d.click(7, 8);
  EXPECT_TRUE(d.state.modes.isAddingPattern);
  EXPECT_FALSE(d.ui.formsShown.back().field("nameTypeIsNumerical")->checked);
  EXPECT_EQ(d.ui.shown("bearing"), "0");
  EXPECT_EQ(d.ui.shown("offset"), "0");
  EXPECT_EQ(d.ui.shown("x"), "7");  // from the click, not remembered
  EXPECT_EQ(d.ui.shown("y"), "8");
}

// Blast A as 5, 7, 9, 11 and a hole of B tied from A:::9, in the delete mode.
struct Deleting : Design {
  // The holes go in out of key order, with B:::1 between A:::7 and A:::9, and the indexes below
  // follow this order. Once timed, A:::5, 7, 9 and 11 fire at 0, 25, 50 and 75, and B:::1 at 67.
  Deleting() {
    holesOf(state).appendAll({hole("A", "5").at(0, 0).startHole(0),
                              hole("A", "7").at(10, 0).tiedFrom("A:::5", 25),
                              hole("B", "1").at(0, 10).tiedFrom("A:::9", 17),
                              hole("A", "9").at(20, 0).tiedFrom("A:::7", 25),
                              hole("A", "11").at(30, 0).tiedFrom("A:::9", 25)});
    controller.setModeSwitch(deleteHoleSwitch, true);
  }
  void select(double x, double y) {
    const SurfacePoint at = worldToSurface(state.view, x, y);
    // Sends one click at a world position; the tests use it to select the hole there.
    controller.deliverClick(at.x, at.y);
  }
};

TEST(DeleteTool, HoleDeletesTheSelectedHoleAndRenumbersItsBlastWhenAsked) {
  Deleting d;
  d.controller.setRenumberHoles(true);
  // The start text 1.9 is read as the whole number 1.
  d.controller.setRenumberStartText("1.9");
  d.select(10, 0);
  d.controller.pressButton(ButtonControl::deleteHoleButton);
  // A:::7 at x 10 is deleted. A:::5, 9 and 11 become 1, 2 and 3, and the ties that named them
  // follow the new IDs.
  EXPECT_EQ(d.keys(), (std::vector<std::string>{"A:::1", "B:::1", "A:::2", "A:::3"}));
  EXPECT_EQ(d.state.points[1].fromHoleID, "A:::2");
  EXPECT_EQ(d.state.points[3].fromHoleID, "A:::2");
  EXPECT_EQ(d.state.selectedHole, std::nullopt);
  // The ties into the deleted hole stay: A:::9, now A:::2, was tied from A:::7.
  EXPECT_EQ(d.state.points[2].fromHoleID, "A:::7");
  // With its source gone, A:::2 has no time.
  EXPECT_EQ(d.state.points[2].holeTime, std::nullopt);
}

TEST(DeleteTool, AStartWithoutAWholeNumberIsRefusedOnlyWhenRenumbering) {
  Deleting d;
  d.controller.setRenumberStartText("x1");
  d.select(10, 0);
  // Renumbering is switched on after the selection; the start text is checked only when the button
  // is pressed.
  d.controller.setRenumberHoles(true);
  d.controller.pressButton(ButtonControl::deleteHoleButton);
  EXPECT_EQ(d.ui.errors,
            std::vector<std::string>{"Invalid Start Number|Start at: needs a whole number "
                                     "between -1000 and 9999 to renumber the holes. Nothing "
                                     "was deleted.|OK"});
  EXPECT_EQ(d.state.points.size(), 5U);

  // Without renumbering, the same bad start is ignored: A:::7 goes, and the others keep their IDs.
  d.controller.setRenumberHoles(false);
  d.controller.pressButton(ButtonControl::deleteHoleButton);
  EXPECT_EQ(d.keys(), (std::vector<std::string>{"A:::5", "B:::1", "A:::9", "A:::11"}));
}

TEST(DeleteTool, TheButtonsDeleteNothingOutsideTheModeOrWithoutASelection) {
  Deleting d;
  d.select(10, 0);
  d.controller.setModeSwitch(deleteHoleSwitch, false);
  for (const ButtonControl button :
       {ButtonControl::deleteHoleButton, ButtonControl::deletePatternButton,
        ButtonControl::deleteAllPatternsButton}) {
    d.controller.pressButton(button);
  }
  // Outside the mode none of the three buttons deletes.
  EXPECT_EQ(d.state.points.size(), 5U);

  d.controller.setModeSwitch(deleteHoleSwitch, true);
  // Back in the mode with no hole selected, Delete All deletes nothing either.
  d.controller.pressButton(ButtonControl::deleteAllPatternsButton);
  EXPECT_EQ(d.state.points.size(), 5U);
}

TEST(DeleteTool, HoleAndPatternSaveAndReadBackTheListEvenWhenNothingIsDeleted) {
  Deleting d;
  d.controller.setModeSwitch(deleteHoleSwitch, false);
  for (const ButtonControl button :
       {ButtonControl::deleteHoleButton, ButtonControl::deletePatternButton}) {
    // The stored list is removed first, so the text found afterwards must have been written by the
    // press.
    d.store.remove(kHolesStoreKey);
    const HoleHandle first = d.state.points.handleAt(0);
    d.controller.pressButton(button);
    // Read back from the text just stored; records that read back as they were keep
    // their handles.
    EXPECT_TRUE(d.state.points.contains(first));
    const std::optional<std::string> stored = d.store.get(kHolesStoreKey);
    ASSERT_TRUE(stored);
    // The stored text begins with the record of A:::5, the first hole in store order.
    EXPECT_TRUE(stored->starts_with("A,hole,5,0,0,0,")) << *stored;
    EXPECT_EQ(d.state.points.size(), 5U);
  }
  // "All" writes nothing.
  d.store.remove(kHolesStoreKey);
  d.controller.setModeSwitch(deleteHoleSwitch, true);
  // Delete All, in the mode and with a hole selected, empties the list but writes no stored text.
  d.select(0, 0);
  d.controller.pressButton(ButtonControl::deleteAllPatternsButton);
  EXPECT_TRUE(d.state.points.empty());
  EXPECT_EQ(d.store.get(kHolesStoreKey), std::nullopt);
}

TEST(DeleteTool, PatternTakesTheWholeBlastAndAllEmptiesTheList) {
  Deleting d;
  d.select(30, 0);
  // Selecting A:::11 and deleting its pattern removes all four A holes.
  d.controller.pressButton(ButtonControl::deletePatternButton);
  EXPECT_EQ(d.keys(), std::vector<std::string>{"B:::1"});
  EXPECT_EQ(d.state.points[0].holeTime, std::nullopt);  // its source is gone

  d.select(0, 10);
  // Delete All also empties the time result, which stays present, and the contours.
  d.controller.pressButton(ButtonControl::deleteAllPatternsButton);
  EXPECT_TRUE(d.state.points.empty());
  ASSERT_TRUE(d.state.holeTimes);
  EXPECT_TRUE(d.state.holeTimes->empty());
  EXPECT_TRUE(d.state.contourLinesArray.empty());
}

TEST(DeleteTool, HolesLeftWithoutATimeAreCountedAndRingedUntilTheNextSelection) {
  const struct {
    const char* name;
    double x;  // the hole selected
    ButtonControl button;
    std::vector<std::string> untimed;  // afterwards, ringed
    const char* status;
  } cases[] = {
      {"a hole two ties came from",
       20,
       ButtonControl::deleteHoleButton,
       {"B:::1", "A:::11"},
       "2 holes lost their firing time: the chain of ties that reached them ran through a "
       "deleted hole."},
      {"a pattern another blast is tied from",
       10,
       ButtonControl::deletePatternButton,
       {"B:::1"},
       "1 hole lost its firing time: the chain of ties that reached it ran through a deleted "
       "hole."},
      {"a hole no tie came from", 30, ButtonControl::deleteHoleButton, {}, nullptr},
      {"every hole", 0, ButtonControl::deleteAllPatternsButton, {}, nullptr},
  };
  // Deleting A:::9 cuts B:::1 and A:::11. Deleting the pattern of A:::7 cuts B:::1. A:::11 is no
  // hole's source, and Delete All leaves no hole to count.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Deleting d;
    d.controller.refresh();
    ASSERT_EQ(d.state.points[4].holeTime, 75);
    d.select(c.x, 0);
    d.controller.pressButton(c.button);
    std::vector<std::string> ringed;
    // The holes left untimed are ringed through the timing window's selection, in store order.
    for (const HoleHandle hole : d.state.timingWindowHolesSelected) {
      ringed.push_back(combinedHoleID(*d.state.points.find(hole)));
    }
    EXPECT_EQ(ringed, c.untimed);
    // The status counts them in the singular or plural, and none is shown when no hole lost its
    // time.
    EXPECT_EQ(d.ui.statuses,
              c.status ? std::vector<std::string>{c.status} : std::vector<std::string>{});
    if (c.untimed.empty()) continue;
    // A click that selects nothing new keeps them; the next selection lets them go.
    d.select(500, 500);
    EXPECT_EQ(d.state.timingWindowHolesSelected.size(), c.untimed.size());
    d.select(0, 10);
    EXPECT_TRUE(d.state.timingWindowHolesSelected.empty());
  }
}

TEST(DesignEdits, ADeletionThatLeavesHolesWithoutATimeSaysSo) {
  Deleting d;
  d.controller.setModeSwitch(deleteHoleSwitch, false);
  d.controller.refresh();
  // Through the edit list, and outside the mode, deleting A:::7 cuts A:::9, B:::1 and A:::11.
  EXPECT_EQ(d.apply(R"([{"op": "deleteHole", "hole": "A:::7"}])"), std::nullopt);
  EXPECT_EQ(d.ui.statuses,
            std::vector<std::string>{"3 holes lost their firing time: the chain of ties that "
                                     "reached them ran through a deleted hole."});
}

TEST(DesignEdits, PlaceAndDeleteAsTheToolsDo) {
  Design d;
  // A y of "2000" and a length of "10" given as text are read as numbers.
  EXPECT_EQ(d.apply(R"([
      {"op": "addPattern", "x": 1000, "y": "2000", "z": 50, "nameTypeIsNumerical": false,
       "rows": 3, "holesPerRow": 3, "spacing": 4, "burden": 3, "blastName": "P"},
      {"op": "addHole", "x": 5, "y": 6, "blastName": "Q", "length": "10", "angle": 30,
       "bearing": 90},
      {"op": "addHole", "x": 7, "y": 8},
      {"op": "deleteHole", "hole": "P:::B2", "renumber": true, "start": -5},
      {"op": "deletePattern", "hole": "Q:::10"}
    ])"),
            std::nullopt);
  // The hole placed without a blast name takes the dialog's default, not the blast of
  // the edit before it.
  EXPECT_EQ(d.keys(), (std::vector<std::string>{"P:::-5", "P:::-4", "P:::-3", "P:::-2", "P:::-1",
                                                "P:::0", "P:::1", "P:::2", "BlastName0:::11"}));
  // points[3] is the first hole of the second row. Its x, 1000 + 0.5 x the 4 m spacing = 1002, and
  // its y, 2000 + the 3 m burden = 2003, match the expected values.
  EXPECT_NEAR(d.state.points[3].startXLocation, 1002, 1e-9);
  EXPECT_NEAR(d.state.points[3].startYLocation, 2003, 1e-9);
  EXPECT_EQ(d.state.points[3].startZLocation, 50);

  EXPECT_EQ(d.apply(R"([{"op": "deleteAll"}])"), std::nullopt);
  EXPECT_TRUE(d.state.points.empty());
}

TEST(DesignEdits, TextsLongerThan256CharactersAreRefusedAndNothingIsBuilt) {
  const std::string longest(256, 'N');
  const std::string tooLong(257, 'N');
  const std::string tooLongText =
      "The blast name cannot be longer than 256 characters (it has 257).";
  const std::string place = R"({"op": "addHole", "x": 0, "y": 0, "blastName": "B"}, )";
  const struct {
    std::string json;
    std::optional<std::string> reason;
  } cases[] = {
      {R"([{"op": "addHole", "x": 0, "y": 0, "blastName": ")" + longest + R"("}])", std::nullopt},
      {R"([{"op": "addHole", "x": 0, "y": 0, "blastName": ")" + tooLong + R"("}])",
       "edit 1 (addHole): Invalid Blast Name: " + tooLongText},
      {R"([{"op": "addPattern", "x": 0, "y": 0, "rows": 100, "holesPerRow": 100, "blastName": ")" +
           tooLong + R"("}])",
       "edit 1 (addPattern): Invalid Blast Name: " + tooLongText},
      {R"([{"op": "addHole", "x": 0, "y": 0, "useCustomHoleID": true, "customHoleID": ")" +
           tooLong + R"("}])",
       "edit 1 (addHole): Invalid Hole ID: The hole ID cannot be longer than 256 characters (it "
       "has 257)."},
      {R"([{"op": "addPattern", "x": 0, "y": 0, "type": ")" + tooLong + R"("}])",
       "edit 1 (addPattern): Invalid Type: The type cannot be longer than 256 characters (it has "
       "257)."},
      {"[" + place + R"({"op": "editType", "hole": "B:::1", "type": ")" + tooLong + R"("}])",
       "edit 2 (editType): Invalid Type: The type cannot be longer than 256 characters (it has "
       "257)."},
      {"[" + place + R"({"op": "editBlastName", "hole": "B:::1", "name": ")" + tooLong + R"("}])",
       "edit 2 (editBlastName): Invalid Blast Name: " + tooLongText},
      {"[" + place + R"({"op": "measure", "hole": "B:::1", "comment": ")" + tooLong + R"("}])",
       "edit 2 (measure): Invalid Comment: The comment cannot be longer than 256 characters (it "
       "has 257)."},
  };
  // Names exactly 256 characters long pass. A refusal at edit 1 leaves no hole, while one at edit
  // 2 keeps the hole the first edit placed, so an edit list is not rolled back as a whole.
  for (const auto& c : cases) {
    Design d;
    EXPECT_EQ(d.apply(c.json), c.reason) << c.json.substr(0, 80);
    EXPECT_EQ(d.state.points.size(), c.reason && c.reason->starts_with("edit 1") ? 0U : 1U)
        << c.json.substr(0, 80);
  }
}

TEST(DesignEdits, APatternOfMoreThanAMillionHolesIsRefusedWithItsCount) {
  Design d;
  AddPatternEntries entries;
  entries.blastName = "P";
  entries.rows = 1001;
  entries.holesPerRow = 1000;
  // 1001 x 1000 = 1 001 000 holes, just over the million allowed.
  const CommandOutcome outcome = d.controller.execute(AddPatternCommand{entries});
  ASSERT_TRUE(outcome.refused);
  EXPECT_EQ(outcome.refused->text,
            "A pattern of 1001 rows of 1000 holes would hold 1001000 holes; one pattern may hold "
            "at most 1000000.");
  EXPECT_TRUE(d.state.points.empty());
  // 1e300 by 1e300 has no countable product and is refused with a message of its own.
  entries.rows = 1e300;
  entries.holesPerRow = 1e300;
  EXPECT_EQ(d.controller.execute(AddPatternCommand{entries}).refused->text,
            "The pattern would hold more holes than can be counted; one pattern may hold at most "
            "1000000.");
}

TEST(DesignEdits, RefuseAsTheDialogsAndButtonsDo) {
  const std::pair<const char*, const char*> cases[] = {
      {R"([{"op": "addHole", "x": 0, "y": 0, "diameter": 1001}])",
       "edit 1 (addHole): Invalid Diameter: Please enter an diameter between 0 and 1000 "
       "millimeters."},
      {R"([{"op": "addHole", "y": 0}])", "edit 1 (addHole): the member \"x\" is required"},
      {R"([{"op": "addHole", "x": "east", "y": 0}])",
       "edit 1 (addHole): the member \"x\" must be a number"},
      {R"([{"op": "addHole", "x": "312abc", "y": 0}])",
       "edit 1 (addHole): the member \"x\" must be a number"},
      {R"([{"op": "addHole", "x": 0, "y": 0, "diameter": "115mm"}])",
       "edit 1 (addHole): Invalid Diameter: Please enter an diameter between 0 and 1000 "
       "millimeters."},
      {R"([{"op": "addPattern", "x": 0, "y": 0, "rows": "4 rows"}])",
       "edit 1 (addPattern): Invalid Rows: Please enter an rows between 1 and 500."},
      {R"([{"op": "addHole", "x": 0, "y": 0, "blastName": "G:::7"}])",
       "edit 1 (addHole): Invalid Blast Name: The blast name cannot contain the key separator "
       "\":::\"."},
      {R"([{"op": "addHole", "x": 0, "y": 0, "colour": "red"}])",
       "edit 1 (addHole): unknown member \"colour\""},
      {R"([{"op": "addPattern", "x": 0}])", "edit 1 (addPattern): the member \"y\" is required"},
      {R"([{"op": "addPattern", "x": 0, "y": 0, "rows": "0"}])",
       "edit 1 (addPattern): Invalid Rows: Please enter an rows between 1 and 500."},
      {R"([{"op": "addHole", "x": 0, "y": 0},
           {"op": "deleteHole", "hole": "BlastName0:::1", "renumber": true, "start": "ten"}])",
       "edit 2 (deleteHole): Invalid Start Number: Start at: needs a whole number between -1000 "
       "and 9999 to renumber the holes. Nothing was deleted."},
      {R"([{"op": "deletePattern", "hole": "X:::1"}])",
       "edit 1 (deletePattern): no hole has the key \"X:::1\""},
  };
  // Each case runs in a fresh window. Texts with units or words are refused as not numbers, and
  // the range checks use the dialogs' wording.
  for (const auto& [json, reason] : cases) {
    Design d;
    EXPECT_EQ(d.apply(json), std::optional<std::string>(reason)) << json;
  }
}

}  // namespace
}  // namespace pelta
