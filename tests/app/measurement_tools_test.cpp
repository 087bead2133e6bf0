// Recording measured lengths, masses and comments from the plan view and from an edit
// list, stamped by the controller's clock in local time.

#include "app/measurement_tools.h"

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

using testing::localMoment;

// Holes 1 and 2 of blast A, 10 m apart; the clock shows 5 March 2025, 09:07:03.
struct Window : testing::ControllerWindow {
  // Two vertical 10 m holes 10 m apart on the x axis. The tests click at 0 and 10 to hit them, and
  // at 40 to hit neither.
  Window() {
    holesOf(state).append(hole("A", "1").at(0, 0).vertical(10));
    holesOf(state).append(hole("A", "2").at(10, 0).vertical(10));
  }
  // Queues the answer for the next measurement dialog. The form is built for hole 0 only to get
  // the field ids and defaults; the answer then applies to whichever hole is clicked, and queued
  // answers are used in order, one per dialog shown.
  void answer(Measurement kind, const std::string& text) {
    const Form form = measurementForm(kind, state.points[0]);
    FormAnswer a = initialAnswer(form);
    a.setText(form.fields[0].id, text);
    ui.formAnswers.push_back(a);
  }
  // Read-only access to the i-th hole in list order.
  const BlastHole& at(std::size_t i) const { return state.points[i]; }
};

TEST(Recording, EachModeOpensItsDialogForTheHolePicked) {
  const struct {
    ModeSwitch mode;
    const char* title;
    const char* label;
    const char* hint;
    FieldKind kind;
    const char* starts;
  } cases[] = {
      {measuredLengthSwitch, "Record the measured length of hole. Hole: 2 ?", "Length", "Length",
       FieldKind::Number, "0"},
      {measuredMassSwitch, "Record the measured mass of hole (kg/lb) Hole: 2 ?", "Mass", "Mass",
       FieldKind::Number, "0"},
      {measuredCommentSwitch, "Record a comment on the hole \"2\" ?", "Record Comment", "Comment",
       FieldKind::Text, "None"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    Window w;
    w.controller.setModeSwitch(c.mode, true);
    // A click on empty ground must not open a dialog, so the mode's handler needs a picked hole.
    w.click(40);  // empty ground: no dialog
    EXPECT_TRUE(w.ui.formsShown.empty());
    w.click(10);
    ASSERT_EQ(w.ui.formsShown.size(), 1U);
    const Form& form = w.ui.formsShown[0];
    // The title names the clicked hole, "2", because a click at 10 picks the second hole.
    EXPECT_EQ(form.title, c.title);
    EXPECT_EQ(form.confirmText, "Confirm");
    EXPECT_EQ(form.cancelText, "Cancel");
    ASSERT_EQ(form.fields.size(), 1U);
    EXPECT_EQ(form.fields[0].label, c.label);
    EXPECT_EQ(form.fields[0].hint, c.hint);
    EXPECT_EQ(form.fields[0].kind, c.kind);
    EXPECT_EQ(form.fields[0].text, c.starts);
    // Only the comment's text field takes focus; the number fields do not.
    EXPECT_EQ(form.fields[0].focus, c.kind == FieldKind::Text);
    // Cancelled: nothing changes, and the mode stays on for the next hole.
    EXPECT_EQ(w.at(1).measuredLength, 0);
    EXPECT_EQ(w.at(1).measuredComment, "None");
    // The default stamps stay as they were, because a cancelled dialog writes nothing.
    EXPECT_EQ(w.at(1).measuredLengthTimeStamp, "09/05/1975 00:00:00");
    EXPECT_EQ(w.at(1).measuredCommentTimeStamp, "09/05/1975 00:00:00");
    EXPECT_TRUE(w.state.modes.isMeasureRecording);
  }
}

TEST(Recording, StoresTheValueWithTheStampOfTheMomentOfConfirming) {
  Window w;
  w.controller.setModeSwitch(measuredLengthSwitch, true);
  w.answer(Measurement::Length, "12.5");
  w.click(0);
  EXPECT_EQ(w.at(0).measuredLength, 12.5);
  // The stamp is day/month/year hour:minute:second without zero padding, taken from the clock when
  // the dialog is confirmed.
  EXPECT_EQ(w.at(0).measuredLengthTimeStamp, "5/3/2025 9:7:3");

  // The dialog opens at 0 again; confirming it unchanged records 0 over 12.5.
  w.clock = localMoment(2024, 12, 31, 23, 59, 59);
  w.answer(Measurement::Length, "0");
  w.click(0);
  EXPECT_EQ(w.ui.formsShown.back().fields[0].text, "0");
  EXPECT_EQ(w.at(0).measuredLength, 0);
  // A new clock reading gives a new stamp even though the value is unchanged.
  EXPECT_EQ(w.at(0).measuredLengthTimeStamp, "31/12/2024 23:59:59");

  w.controller.setModeSwitch(measuredMassSwitch, true);  // ends the length mode
  EXPECT_FALSE(w.state.isOn(measuredLengthSwitch));
  // Leading and trailing zeros still parse to 12.5.
  w.answer(Measurement::Mass, "012.50");
  w.click(0);
  EXPECT_EQ(w.at(0).measuredMass, 12.5);
  EXPECT_EQ(w.at(0).measuredMassTimeStamp, "31/12/2024 23:59:59");
  // Recording a mass leaves the length recorded earlier alone.
  EXPECT_EQ(w.at(0).measuredLength, 0);
}

// Two answers are queued: the first contains a comma and is refused with an error, the dialog
// reopens showing that text, and the second answer is stored.
TEST(Recording, AnEmptyCommentIsKeptButACommaIsRefusedAndAskedAgain) {
  Window w;
  w.controller.setModeSwitch(measuredCommentSwitch, true);
  w.answer(Measurement::Comment, "wet, collapsed");
  w.answer(Measurement::Comment, "wet; collapsed");
  w.click(10);
  ASSERT_EQ(w.ui.formsShown.size(), 2U);
  EXPECT_EQ(w.ui.formsShown[1].fields[0].text, "wet, collapsed");
  EXPECT_EQ(w.ui.errors, std::vector<std::string>{
                             R"(Invalid Comment|The comment cannot contain a comma (",").|OK)"});
  EXPECT_EQ(w.at(1).measuredComment, "wet; collapsed");
  // The stamp comes from the accepted second answer; the refused first answer leaves none.
  EXPECT_EQ(w.at(1).measuredCommentTimeStamp, "5/3/2025 9:7:3");

  // An empty comment is stored as given. The dialog opens with the comment already recorded, not
  // with the default.
  w.answer(Measurement::Comment, "");
  w.click(10);
  EXPECT_EQ(w.ui.formsShown.back().fields[0].text, "wet; collapsed");
  EXPECT_EQ(w.at(1).measuredComment, "");
}

// Non-numbers, trailing units, negatives, empty text, infinity and a value that overflows a double
// are all refused with that kind's error.
TEST(Recording, ALengthOrMassThatIsNotANumberOrBelowZeroIsRefusedAndAskedAgain) {
  const char* const kLength =
      "Invalid Length|Please enter a measured length of 0 meters or more.|OK";
  const char* const kMass = "Invalid Mass|Please enter a measured mass of 0 or more (kg or lb).|OK";
  const struct {
    Measurement kind;
    const char* typed;
    const char* error;
  } cases[] = {
      {Measurement::Length, "abc", kLength},  {Measurement::Length, "12.5m", kLength},
      {Measurement::Length, "-0.1", kLength}, {Measurement::Length, "", kLength},
      {Measurement::Mass, "heavy", kMass},    {Measurement::Mass, "-3", kMass},
      {Measurement::Mass, "inf", kMass},      {Measurement::Mass, "1e999", kMass},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Window w;
    w.controller.setModeSwitch(
        c.kind == Measurement::Length ? measuredLengthSwitch : measuredMassSwitch, true);
    w.answer(c.kind, c.typed);
    // Copied before the click, to show that a refused value changes nothing on the hole.
    const BlastHole before = w.at(0);
    w.click(0);
    EXPECT_EQ(w.ui.errors, std::vector<std::string>{c.error});
    // Asked again with what was typed; cancelled, nothing is recorded or kept to undo.
    ASSERT_EQ(w.ui.formsShown.size(), 2U);
    EXPECT_EQ(w.ui.formsShown[1].fields[0].text, c.typed);
    EXPECT_EQ(w.at(0), before);
    EXPECT_EQ(w.controller.history().undoCount(), 0U);
  }
}

// Turning multiple selection on after the length mode stops a click on a hole from opening the
// length dialog.
TEST(Recording, MultipleSelectionOpensNoDialog) {
  Window w;
  w.controller.setModeSwitch(measuredLengthSwitch, true);
  w.controller.setModeSwitch(selectionModeButton, true);
  w.click(0);
  EXPECT_TRUE(w.ui.formsShown.empty());
}

// Edit-list measure ops record as the dialogs do. "at" gives the local stamp, otherwise the
// controller's clock is used, and a value may be a JSON number or a numeric string.
TEST(MeasureEdit, RecordsAsTheDialogsDoWithTheStampGivenOrNow) {
  Window w;
  EXPECT_EQ(applyEditList(w.controller, R"([
      {"op": "measure", "hole": "A:::1", "length": 12.5, "at": "2024-12-31T23:59:59"},
      {"op": "measure", "hole": "A:::1", "mass": "012.50"},
      {"op": "measure", "hole": "A:::2", "comment": ""}])",
                          editOperations()),
            std::nullopt);
  EXPECT_EQ(w.at(0).measuredLength, 12.5);
  EXPECT_EQ(w.at(0).measuredLengthTimeStamp, "31/12/2024 23:59:59");
  EXPECT_EQ(w.at(0).measuredMass, 12.5);
  EXPECT_EQ(w.at(0).measuredMassTimeStamp, "5/3/2025 9:7:3");
  // The empty comment is accepted here too, and is stamped with the clock.
  EXPECT_EQ(w.at(1).measuredComment, "");
  EXPECT_EQ(w.at(1).measuredCommentTimeStamp, "5/3/2025 9:7:3");

  // Each refused list is applied on its own. Messages name the edit's 1-based position and op, and
  // the dialog errors appear as title, colon, message. Exactly one value member must be given, and
  // an impossible calendar day in "at" is refused.
  const std::pair<const char*, const char*> refused[] = {
      {R"([{"op": "measure", "hole": "A:::1"}])",
       R"(edit 1 (measure): give one of the members "length", "mass" or "comment")"},
      {R"([{"op": "measure", "hole": "A:::1", "length": 1, "mass": 2}])",
       R"(edit 1 (measure): give one of the members "length", "mass" or "comment")"},
      {R"([{"op": "measure", "hole": "A:::1", "length": 1, "at": "2025-02-30T10:00:00"}])",
       R"(edit 1 (measure): the member "at" must be a local date and time as YYYY-MM-DDTHH:MM:SS)"},
      {R"([{"op": "measure", "hole": "A:::1", "comment": "a,b"}])",
       R"(edit 1 (measure): Invalid Comment: The comment cannot contain a comma (",").)"},
      {R"([{"op": "measure", "hole": "A:::1", "length": "abc"}])",
       "edit 1 (measure): Invalid Length: Please enter a measured length of 0 meters or more."},
      {R"([{"op": "measure", "hole": "A:::1", "length": "9.5m"}])",
       "edit 1 (measure): Invalid Length: Please enter a measured length of 0 meters or more."},
      {R"([{"op": "measure", "hole": "A:::1", "mass": -2}])",
       "edit 1 (measure): Invalid Mass: Please enter a measured mass of 0 or more (kg or lb)."},
  };
  for (const auto& [json, reason] : refused) {
    EXPECT_EQ(applyEditList(w.controller, json, editOperations()), reason) << json;
  }
  // The refused edits left the values from the first list, and the comment of A:::1 is still its
  // default "None".
  EXPECT_EQ(w.at(0).measuredLength, 12.5);
  EXPECT_EQ(w.at(0).measuredMass, 12.5);
  EXPECT_EQ(w.at(0).measuredComment, "None");
}

}  // namespace
}  // namespace pelta
