// Editing holes from the plan view: the dialog edits, the slider panel and the slider
// events, and the same edits from an edit list.

#include "app/hole_edit_tools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/controller.h"
#include "app/edit_list.h"
#include "support/controller_window.h"
#include "support/design_access.h"
#include "support/hole_builder.h"

namespace pelta {
namespace {

using enum ModeSwitch;
using testing::FakeUi;
using testing::hole;

// A window whose plan view is centred on the origin at the start scale (pick
// tolerance 1.5 m). Blast A: 1 at x 0 starts, 2 at x 10 tied from 1, 3 at x 20 tied
// from 2, each 10 m deep; hole 7 of blast C at x 40 is tied from A:::3.
struct Window : testing::ControllerWindow {
  // The holes go in as A:::1, A:::2, A:::3 and C:::7, so at(0) to at(3) name them in that order.
  // The diameters 115 and 229 of A:::1 and A:::3 give the 172 mm mean that a pick of those two
  // shows.
  Window() {
    holesOf(state).append(hole("A", "1").at(0, 0, 100).vertical(10).diameter(115).startHole(0));
    holesOf(state).append(
        hole("A", "2").at(10, 0, 100).vertical(10).diameter(115).tiedFrom("A:::1", 25));
    holesOf(state).append(
        hole("A", "3").at(20, 0, 100).vertical(10).diameter(229).tiedFrom("A:::2", 42));
    // No diameter is set on C:::7, and it starts at elevation 90, so a vertical 20 m length ends
    // it at 70.
    holesOf(state).append(hole("C", "7").at(40, 0, 90).vertical(12).tiedFrom("A:::3", 100));
  }

  // Reads by position in state.points, which is the order of the appends above.
  const BlastHole& at(std::size_t i) const { return state.points[i]; }
  // Starts from the form's own initial answer, so any field not overridden keeps what the dialog
  // offered. The answer is queued at the back, and tests that queue two answers for one click rely
  // on them being taken in that order.
  void answer(const Form& form, std::initializer_list<std::pair<std::string, std::string>> texts,
              std::optional<bool> tick = std::nullopt) {
    FormAnswer a = initialAnswer(form);
    for (const auto& [id, text] : texts) a.setText(id, text);
    // Without a tick the checkbox stays as the form set it; for the blast name form that is
    // ticked.
    if (tick) a.setChecked("applyToAll", *tick);
    ui.formAnswers.push_back(a);
  }
  // Sliders are looked up by the control name of their row, so tests name them by enum rather than
  // by control id.
  std::string caption(HoleSlider id) { return ui.captions[std::string(holeSliderRow(id).control)]; }
  double slider(HoleSlider id) { return ui.sliders[std::string(holeSliderRow(id).control)]; }
  // Returns nullopt when every edit was applied, otherwise the refusal text, such as "edit 1
  // (slide): ...".
  std::optional<std::string> apply(std::string_view json) {
    return applyEditList(controller, json, editOperations());
  }
};

// Hole 3 is widened to 800 mm before the pick, past the diameter slider's fixed 0 to 500 range.
TEST(HoleEditing, APickLoadsTheSliderPanelFromTheHole) {
  Window w;
  holesOf(w.state).modify(2, [](BlastHole& h) { h.holeDiameter = 800; });
  w.controller.setModeSwitch(editAngleButton, true);
  // 20.3 lies within the 1.5 m tolerance of A:::3 at x 20. The position ranges then span the hole
  // ±20: easting 0 to 40, northing −20 to 20, elevation 80 to 120.
  w.click(20.3);
  const auto& ranges = w.ui.sliderRanges;
  EXPECT_EQ(ranges.at("holeEastingSlider"), (FakeUi::SliderRange{0, 40, 0.1}));
  EXPECT_EQ(ranges.at("holeNorthingSlider"), (FakeUi::SliderRange{-20, 20, 0.1}));
  EXPECT_EQ(ranges.at("holeElevationSlider"), (FakeUi::SliderRange{80, 120, 0.1}));
  EXPECT_EQ(ranges.at("holeDiameterSlider"), (FakeUi::SliderRange{0, 500, 1}));
  EXPECT_EQ(ranges.at("holeLengthSlider"), (FakeUi::SliderRange{0, 100, 0.1}));
  EXPECT_EQ(ranges.at("holeAngleSlider"), (FakeUi::SliderRange{0, 60, 1}));
  EXPECT_EQ(ranges.at("holeBearingSlider"), (FakeUi::SliderRange{0, 360, 0.5}));
  EXPECT_EQ(w.slider(HoleSlider::easting), 20);
  EXPECT_EQ(w.slider(HoleSlider::diameter), 500);  // at its end
  EXPECT_EQ(w.slider(HoleSlider::length), 10);
  EXPECT_EQ(w.caption(HoleSlider::easting), "Hole Easting (X) : 20.00mE");
  EXPECT_EQ(w.caption(HoleSlider::diameter), "Hole Diameter: 800mm");
  EXPECT_EQ(w.caption(HoleSlider::bearing), "Hole Bearing: 90.0\u00B0");

  // Moving it sets at most its end.
  w.controller.setModeSwitch(editDiameterButton, true);
  // The diameter mode has to be on for this move to write. The 800 is cut to 500 and stored, and
  // the caption after a move has a space before the colon, unlike the caption written at pick
  // time.
  w.controller.moveHoleSlider(HoleSlider::diameter, 800);
  EXPECT_EQ(w.at(2).holeDiameter, 500);
  EXPECT_EQ(w.caption(HoleSlider::diameter), "Hole Diameter : 500mm");

  // The delete tool picks the same way; the recording tools do not load the panel.
  Window d;
  d.controller.setModeSwitch(deleteHoleSwitch, true);
  d.click(10);
  EXPECT_EQ(d.caption(HoleSlider::easting), "Hole Easting (X) : 10.00mE");
  Window r;
  // Measured mass is a recording mode, so a click there writes no slider caption at all.
  r.controller.setModeSwitch(measuredMassSwitch, true);
  r.click(10);
  EXPECT_EQ(r.ui.captions.count("holeEastingSlider"), 0U);
}

// In selection mode each click toggles a hole in or out of the multiple selection, and the panel
// shows the means of what remains.
TEST(HoleEditing, AMultiplePickLoadsTheMeansAndAnEmptySelectionKeepsThem) {
  Window w;
  w.controller.setModeSwitch(editEastingButton, true);
  w.controller.setModeSwitch(selectionModeButton, true);
  w.click(0);
  w.click(20);
  EXPECT_EQ(w.caption(HoleSlider::easting), "Hole Easting av(X) : 10.00mE");
  EXPECT_EQ(w.caption(HoleSlider::diameter), "Hole Diameter: 172mm");
  // The range is centred on the mean easting of 10, giving −10 to 30.
  EXPECT_EQ(w.ui.sliderRanges.at("holeEastingSlider"), (FakeUi::SliderRange{-10, 30, 0.1}));
  // Clicking A:::1 again removes it, leaving A:::3 alone with a mean of 20.
  w.click(0);
  EXPECT_EQ(w.caption(HoleSlider::easting), "Hole Easting av(X) : 20.00mE");
  // Removing the last hole empties the selection, but the captions keep the last means.
  w.click(20);
  EXPECT_TRUE(w.state.selectedMultipleHoles.empty());
  EXPECT_EQ(w.caption(HoleSlider::easting), "Hole Easting av(X) : 20.00mE");
}

// No answer is queued, so the type dialog is cancelled and the click only selects A:::2.
TEST(HoleEditing, ThePositionSlidersMoveTheSelectionInAnyModeAndRefresh) {
  Window w;
  // A hole selected in the type dialog mode (dialog cancelled) moves.
  w.controller.setModeSwitch(editHoleTypePopupButton, true);
  w.click(10);
  const int refreshes = w.ui.chartRebuilds;
  // Start and end both shift by the same amount, so the hole stays vertical. Each position move
  // causes exactly one chart rebuild.
  w.controller.moveHoleSlider(HoleSlider::easting, 12.5);
  EXPECT_EQ(w.at(1).startXLocation, 12.5);
  EXPECT_NEAR(w.at(1).endXLocation, 12.5, 1e-9);
  EXPECT_EQ(w.caption(HoleSlider::easting), "Hole Easting (X): 12.50mE");
  EXPECT_EQ(w.ui.chartRebuilds, refreshes + 1);
  // Beyond the range of the pick it stops at the end.
  w.controller.moveHoleSlider(HoleSlider::elevation, 150);
  EXPECT_EQ(w.at(1).startZLocation, 120);

  // With nothing selected nothing moves, but the text follows the slider.
  Window none;
  // No hole is selected, so no position changes, but the caption still takes the slider value.
  none.controller.moveHoleSlider(HoleSlider::northing, 3);
  EXPECT_EQ(none.caption(HoleSlider::northing), "Hole Northing (Y): 3.00mN");
  for (const BlastHole& h : none.state.points) EXPECT_EQ(h.startYLocation, 0);
}

// Only the length and angle modes are on. Slides of diameter and bearing are ignored, and A:::1
// and A:::2 keep bearing 90.
TEST(HoleEditing, ThePropertySlidersActOnlyWhileTheirModeIsOn) {
  Window w;
  w.controller.setModeSwitch(editLengthButton, true);
  w.controller.setModeSwitch(editAngleButton, true);
  w.controller.setModeSwitch(selectionModeButton, true);
  w.click(0);
  w.click(10);
  const int refreshes = w.ui.chartRebuilds;
  const int redraws = w.ui.redraws;

  w.controller.moveHoleSlider(HoleSlider::diameter, 300);  // its mode is off
  EXPECT_EQ(w.at(0).holeDiameter, 115);
  w.controller.moveHoleSlider(HoleSlider::bearing, 180);  // nor is this one
  // The angle is set before the length. With length 20 at 30°, the end lies 20·sin 30° = 10 m east
  // of the start.
  w.controller.moveHoleSlider(HoleSlider::angle, 30);     // tilts towards east (bearing 90)
  w.controller.moveHoleSlider(HoleSlider::length, 20);
  for (const std::size_t i : {0U, 1U}) {
    EXPECT_EQ(w.at(i).holeAngle, 30);
    EXPECT_EQ(w.at(i).holeLengthCalculated, 20);
    EXPECT_NEAR(w.at(i).endXLocation, w.at(i).startXLocation + 10, 1e-9);
  }
  // A:::3 was not selected, so it keeps its 10 m.
  EXPECT_EQ(w.at(2).holeLengthCalculated, 10);
  EXPECT_EQ(w.caption(HoleSlider::length), "Hole Length : 20.0m");
  // Property slides redraw the view but trigger no chart rebuild, unlike position slides.
  EXPECT_EQ(w.ui.chartRebuilds, refreshes);  // nothing recomputed
  EXPECT_GT(w.ui.redraws, redraws);
}

TEST(HoleEditing, TheBlastNameModeServesOneClickAndRenamesTheBlast) {
  Window w;
  w.controller.setModeSwitch(editBlastNameButton, true);
  // The typed name is trimmed, so "  B  " becomes B.
  w.answer(blastNameEditForm("A"), {{"blastName", "  B  "}});
  w.click(10);
  ASSERT_EQ(w.ui.formsShown.size(), 1U);
  const Form& form = w.ui.formsShown[0];
  EXPECT_EQ(form.title, "Edit Blast Name");
  EXPECT_EQ(form.fields[0].label, "Blast Name");
  EXPECT_EQ(form.fields[0].text, "A");
  EXPECT_EQ(form.fields[1].label, "Apply to all holes with the same name");
  EXPECT_TRUE(form.fields[1].checked);
  // With apply-to-all ticked every A hole moves to B, and ties inside A are rewritten to the new
  // names. C:::7's tie to A:::3 is left as the key it was.
  EXPECT_EQ(combinedHoleID(w.at(2)), "B:::3");
  EXPECT_EQ(w.at(2).fromHoleID, "B:::2");
  EXPECT_EQ(w.at(3).fromHoleID, "A:::3");  // another blast's tie stays
  EXPECT_EQ(w.state.blastNameValue, "B");
  // The mode ended with its click.
  EXPECT_FALSE(w.state.modes.isBlastNameEditing);
  EXPECT_FALSE(w.ui.switches.at(editBlastNameButton));
  EXPECT_EQ(w.state.selectedHole, std::nullopt);

  // A click on empty ground ends the mode without a dialog.
  w.controller.setModeSwitch(editBlastNameButton, true);
  // (5, 30) is more than 1.5 m from every hole, so nothing is picked.
  w.click(5, 30);
  EXPECT_EQ(w.ui.formsShown.size(), 1U);
  EXPECT_FALSE(w.state.modes.isBlastNameEditing);
}

TEST(HoleEditing, TheBlastNameDialogRefusesAnEmptyNameAndOneTheFilesCannotCarry) {
  Window w;
  // Blanks: refused, the dialog closes, nothing changes.
  w.controller.setModeSwitch(editBlastNameButton, true);
  w.answer(blastNameEditForm("A"), {{"blastName", "   "}});
  w.click(10);
  EXPECT_EQ(w.ui.errors, std::vector<std::string>{
                             "Invalid Blast Name|Blast Name is required and cannot be empty or "
                             "contain only spaces.|OK"});
  EXPECT_EQ(w.ui.formsShown.size(), 1U);
  EXPECT_EQ(combinedHoleID(w.at(1)), "A:::2");

  // A comma: refused, and the dialog opens again as typed; then alone into blast B.
  w.controller.setModeSwitch(editBlastNameButton, true);
  // The comma answer is refused and the dialog reopens with the text and the unticked box as they
  // were answered. The second answer, B with the box unticked, moves only A:::2.
  w.answer(blastNameEditForm("A"), {{"blastName", "B,1"}}, false);
  w.answer(blastNameEditForm("A"), {{"blastName", "B"}}, false);
  w.click(10);
  ASSERT_EQ(w.ui.formsShown.size(), 3U);
  EXPECT_EQ(w.ui.errors.back(),
            R"(Invalid Blast Name|The blast name cannot contain a comma (",").|OK)");
  EXPECT_EQ(w.ui.formsShown[2].fields[0].text, "B,1");
  EXPECT_FALSE(w.ui.formsShown[2].fields[1].checked);
  // A:::2 is renamed alone. It ends up tied from its own new key with its 25 ms delay, and after a
  // refresh its time is 25.
  EXPECT_EQ(combinedHoleID(w.at(1)), "B:::2");
  EXPECT_EQ(w.at(1).fromHoleID, "B:::2");
  EXPECT_EQ(w.at(1).timingDelayMilliseconds, 25);
  EXPECT_EQ(w.at(2).fromHoleID, "A:::2");
  w.controller.refresh();
  EXPECT_EQ(w.at(1).holeTime, 25);
  // A:::3 still names A:::2, a key no hole now carries, and after a refresh it has no time.
  EXPECT_EQ(w.at(2).holeTime, std::nullopt);
}

TEST(HoleEditing, TheLengthDialogOpensAtZeroAndTakesZeroToOneHundred) {
  Window w;
  w.controller.setModeSwitch(editLengthPopupButton, true);
  // Each case queues one answer and clicks A:::3. The length column is the expected length
  // afterwards, so a refused entry leaves the last accepted value.
  const struct {
    const char* typed;
    double length;  // afterwards
    const char* error;
  } cases[] = {
      {"100", 100, nullptr},
      {"-0.1", 100, "Invalid length|Please enter an length between 0 and 100 meters.|OK"},
      {"100.1", 100, "Invalid length|Please enter an length between 0 and 100 meters.|OK"},
      {"abc", 100, "Invalid length|Please enter an length between 0 and 100 meters.|OK"},
      {"0", 0, nullptr},
      {"9.5m", 0, "Invalid length|Please enter an length between 0 and 100 meters.|OK"},
      {"12.5", 12.5, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    w.ui.errors.clear();
    w.answer(holeLengthForm(w.at(2)), {{"length", c.typed}});
    w.click(20);
    const Form& form = w.ui.formsShown.back();
    EXPECT_EQ(form.title, "Edit the length of hole. Hole: 3 ?");
    EXPECT_EQ(form.fields[0].label, "Length");
    // The dialog always offers 0, not the hole's current length.
    EXPECT_EQ(form.fields[0].text, "0");
    EXPECT_EQ(w.at(2).holeLengthCalculated, c.length);
    // A:::3 is vertical from elevation 100, so its end elevation is 100 minus the length.
    EXPECT_NEAR(w.at(2).endZLocation, 100 - c.length, 1e-9);
    EXPECT_EQ(w.ui.errors,
              c.error ? std::vector<std::string>{c.error} : std::vector<std::string>{});
  }
  EXPECT_EQ(w.caption(HoleSlider::length), "Hole Length : 12.5m");
  // Unlike the blast name mode, this mode survives each click.
  EXPECT_TRUE(w.state.modes.isLengthEditing);  // stays on for further holes

  // The slider switch picks without the dialog.
  w.controller.setModeSwitch(editLengthButton, true);
  const std::size_t shown = w.ui.formsShown.size();
  w.click(20);
  EXPECT_EQ(w.ui.formsShown.size(), shown);
}

TEST(HoleEditing, TheTypeDialogStoresTheTypeAsTypedButNotWhatTheFilesCannotCarry) {
  Window w;
  w.controller.setModeSwitch(editHoleTypePopupButton, true);
  // The comma answer is refused and asked again with the same text. The empty answer that follows
  // is accepted and stored as typed.
  w.answer(holeTypeForm(w.at(0)), {{"holeType", "Pre,split"}});
  w.answer(holeTypeForm(w.at(0)), {{"holeType", ""}});
  w.click(0);
  ASSERT_EQ(w.ui.formsShown.size(), 2U);
  EXPECT_EQ(w.ui.formsShown[0].title, "Edit the Type of hole \"1\" ?");
  EXPECT_EQ(w.ui.formsShown[0].fields[0].label, "Type of Hole");
  // A hole with no type is offered as "Undefined".
  EXPECT_EQ(w.ui.formsShown[0].fields[0].text, "Undefined");
  EXPECT_EQ(w.ui.formsShown[1].fields[0].text, "Pre,split");  // asked again as typed
  EXPECT_EQ(w.ui.errors,
            std::vector<std::string>{R"(Invalid Type|The type cannot contain a comma (",").|OK)"});
  EXPECT_EQ(w.at(0).holeType, "");

  // Cancel changes nothing.
  w.click(0);
  EXPECT_EQ(w.at(0).holeType, "");
  EXPECT_EQ(w.ui.formsShown.size(), 3U);
}

TEST(HoleEditing, TheBlastNamePromptOffersTheSelectedHolesBlast) {
  Window w;
  // The delete tool selects C:::7 at x 40, so the prompt offers its blast, C.
  w.controller.setModeSwitch(deleteHoleSwitch, true);
  w.click(40);
  // The empty first answer is refused and the prompt is asked again, still offering C. D is then
  // taken and stored as the blast name value.
  w.ui.blastNameAnswers = {"", "D"};
  EXPECT_EQ(editBlastNamePopupAsync(w.state, w.ui), "D");
  EXPECT_EQ(w.ui.askedBlastNames, (std::vector<std::string>{"C", "C"}));
  EXPECT_EQ(w.state.blastNameValue, "D");

  // Without a selection, an empty answer is offered again empty.
  Window n;
  // With no selection the offer is BlastName0. A blank answer is asked again with an empty offer,
  // and cancelling returns nullopt.
  n.ui.blastNameAnswers = {" ", std::nullopt};
  EXPECT_EQ(editBlastNamePopupAsync(n.state, n.ui), std::nullopt);
  EXPECT_EQ(n.ui.askedBlastNames, (std::vector<std::string>{"BlastName0", ""}));
}

TEST(HoleEditList, DialogEditsActAsTheirDialogs) {
  Window w;
  // Edits run in order. The number 12 is taken as the name "12", and applyToAll defaults to true,
  // so the last edit renames A:::1 and A:::3.
  EXPECT_EQ(w.apply(R"([
      {"op": "editBlastName", "hole": "A:::2", "name": " B ", "applyToAll": false},
      {"op": "editLength", "hole": "A:::3", "length": 15},
      {"op": "editType", "hole": "C:::7", "type": "Buffer"},
      {"op": "editBlastName", "hole": "A:::1", "name": 12}])"),
            std::nullopt);
  EXPECT_EQ(combinedHoleID(w.at(1)), "B:::2");
  EXPECT_EQ(w.at(1).fromHoleID, "B:::2");
  EXPECT_EQ(combinedHoleID(w.at(0)), "12:::1");
  EXPECT_EQ(w.at(2).entityName, "12");      // with its blast, by default
  // Ties are rewritten by blast, so A:::3's tie to A:::2 becomes 12:::2 even though that hole is
  // now B:::2.
  EXPECT_EQ(w.at(2).fromHoleID, "12:::2");  // follows its blast, though A:::2 had left it
  EXPECT_EQ(w.at(2).holeLengthCalculated, 15);
  EXPECT_EQ(w.at(3).holeType, "Buffer");
  EXPECT_EQ(w.state.blastNameValue, "12");

  // A left-out length takes the dialog's 0.
  EXPECT_EQ(w.apply(R"([{"op": "editLength", "hole": "C:::7"}])"), std::nullopt);
  EXPECT_EQ(w.at(3).holeLengthCalculated, 0);

  // Each refusal is the dialog's title and message joined as "title: message" after "edit N (op)".
  // The quoted "100.5" is read as a number and fails on the range, not on its type.
  const std::pair<const char*, const char*> refused[] = {
      {R"([{"op": "editLength", "hole": "C:::7", "length": "100.5"}])",
       "edit 1 (editLength): Invalid length: Please enter an length between 0 and 100 meters."},
      {R"([{"op": "editBlastName", "hole": "C:::7", "name": "  "}])",
       "edit 1 (editBlastName): Invalid Blast Name: Blast Name is required and cannot be empty "
       "or contain only spaces."},
      {R"([{"op": "editBlastName", "hole": "C:::7", "name": "X:::Y"}])",
       R"(edit 1 (editBlastName): Invalid Blast Name: The blast name cannot contain the key separator ":::".)"},
      {R"([{"op": "editType", "hole": "C:::7", "type": "a\nb"}])",
       "edit 1 (editType): Invalid Type: The type cannot contain a line break (line feed, "
       "U+000A)."},
      {R"([{"op": "editType", "hole": "C:::8", "type": "x"}])",
       R"(edit 1 (editType): no hole has the key "C:::8")"},
  };
  // None of these refused edits changes C:::7's key or type.
  for (const auto& [json, reason] : refused) EXPECT_EQ(w.apply(json), reason) << json;
  EXPECT_EQ(combinedHoleID(w.at(3)), "C:::7");
  EXPECT_EQ(w.at(3).holeType, "Buffer");
}

TEST(HoleEditList, ASlidePicksAndMovesAsTheSliderModesDo) {
  Window w;
  // One key: a single pick, the range around it; 102.5 is beyond it, so 20 + 20.
  EXPECT_EQ(w.apply(R"([{"op": "slide", "slider": "easting", "holes": ["A:::2"], "value": 22.5},
                        {"op": "slide", "slider": "easting", "holes": ["A:::3"], "value": 102.5}])"),
            std::nullopt);
  EXPECT_EQ(w.at(1).startXLocation, 22.5);
  EXPECT_EQ(w.at(2).startXLocation, 40);

  // Several: a multiple selection moved by its mean (22.5 and 40, mean 31.25).
  EXPECT_EQ(w.apply(R"([{"op": "slide", "slider": "easting", "holes": ["A:::2", "A:::3"],
                         "value": 32.25}])"),
            std::nullopt);
  EXPECT_EQ(w.at(1).startXLocation, 23.5);
  EXPECT_EQ(w.at(2).startXLocation, 41);

  // These slides act without any mode switch being set. "30" is accepted as a number, and the
  // diameter of 800 is cut to 500.
  EXPECT_EQ(w.apply(R"([{"op": "slide", "slider": "bearing", "holes": ["A:::1"], "value": 180},
                        {"op": "slide", "slider": "angle", "holes": ["A:::1"], "value": "30"},
                        {"op": "slide", "slider": "diameter", "holes": ["A:::1"], "value": 800},
                        {"op": "slide", "slider": "length", "holes": ["A:::2", "C:::7"],
                         "value": 20}])"),
            std::nullopt);
  // At bearing 180 and 30°, the 10 m hole ends 10·sin 30° = 5 m south, at y −5, and 10·cos 30° =
  // 5√3 below its start.
  EXPECT_NEAR(w.at(0).endYLocation, -5, 1e-9);
  EXPECT_NEAR(w.at(0).endZLocation, 100 - 5 * std::sqrt(3.0), 1e-9);
  EXPECT_EQ(w.at(0).holeDiameter, 500);
  EXPECT_EQ(w.at(1).holeLengthCalculated, 20);
  EXPECT_EQ(w.at(3).holeLengthCalculated, 20);
  // C:::7 is vertical from elevation 90, so a 20 m length ends it at 70.
  EXPECT_NEAR(w.at(3).endZLocation, 70, 1e-9);

  // Every list here is refused, including the duplicate key whose value 3 is otherwise valid.
  // A:::1's angle therefore stays 30.
  const std::pair<const char*, const char*> refused[] = {
      {R"([{"op": "slide", "slider": "depth", "holes": ["A:::1"], "value": 1}])",
       "edit 1 (slide): the member \"slider\" must be one of easting, northing, elevation, "
       "diameter, length, angle, bearing"},
      {R"([{"op": "slide", "slider": "angle", "holes": ["A:::1"], "value": "steep"}])",
       "edit 1 (slide): the member \"value\" must be a number"},
      {R"([{"op": "slide", "slider": "angle", "holes": ["A:::1", "A:::1"], "value": 3}])",
       "edit 1 (slide): the hole \"A:::1\" is named twice in \"holes\""},
      {R"([{"op": "slide", "slider": "angle", "holes": [], "value": 3}])",
       "edit 1 (slide): the member \"holes\" must name at least one hole"},
  };
  for (const auto& [json, reason] : refused) EXPECT_EQ(w.apply(json), reason) << json;
  EXPECT_EQ(w.at(0).holeAngle, 30);
}

}  // namespace
}  // namespace pelta
