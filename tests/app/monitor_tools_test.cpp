// Placing and removing monitoring points: the "Monitor" tool's clicks and button in the
// window's core, and the edit list's operations, each a step that undoes.

#include "app/monitor_tools.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/edit_list.h"
#include "app/timing_check_panel.h"
#include "model/number_text.h"
#include "support/controller_window.h"

namespace pelta {
namespace {

using enum ModeSwitch;

// The dialog confirmed with these entries.
FormAnswer typed(std::string name, std::string x, std::string y, std::string limit = "10") {
  // The limit defaults to "10", the same limit the dialog opens with in the first test, so cases
  // that leave it out change only the fields they name.
  FormAnswer answer;
  answer.setText("name", std::move(name));
  answer.setText("x", std::move(x));
  answer.setText("y", std::move(y));
  answer.setText("ppvLimit", std::move(limit));
  // Only a queued answer that presses Confirm places anything; when no answer is queued the fake
  // dialog counts as cancelled, which is how the first click below ends.
  answer.setButton("Confirm");
  return answer;
}

// The core of a window (the plan at 5 pixels per metre, so a mark's reach is 2.8 m).
struct MonitorWindow : testing::ControllerWindow {
  // The points as "name x,y limit".
  std::vector<std::string> points() const {
    std::vector<std::string> list;
    // The strings follow the order of state.monitors, so each expected list in these tests names
    // the points in the order they were placed.
    for (const MonitorPoint& p : state.monitors) {
      list.push_back(p.name + " " + numberText(p.x) + "," + numberText(p.y) + " " +
                     numberText(p.ppvLimit));
    }
    return list;
  }
  // The entries the dialog opened with at its `n`th showing.
  std::vector<std::string> shown(std::size_t n) const {
    std::vector<std::string> texts;
    // at() throws when the dialog was shown fewer than n + 1 times, so the tests first assert how
    // many showings there were.
    for (const FormField& field : ui.formsShown.at(n).fields) texts.push_back(field.text);
    return texts;
  }
  void place(const std::string& name, double x, double y) {
    // An ASSERT in a helper returns only from the helper, so a refused placement marks the test
    // failed but the test still runs on.
    ASSERT_FALSE(controller.execute(AddMonitorCommand{{name, x, y, 10}}).refused);
  }
};

using Points = std::vector<std::string>;
using Texts = std::vector<std::string>;

TEST(MonitorTool, AClickOpensTheDialogThereAndPlacesThePointAsAStepThatUndoes) {
  MonitorWindow w;
  // Without this switch a click does not reach the monitor tool; the click result names the one
  // switch that took it.
  w.controller.setModeSwitch(monitorSwitch, true);
  EXPECT_EQ(w.click(12.3456, -7.25), std::vector<ModeSwitch>{monitorSwitch});
  ASSERT_EQ(w.ui.formsShown.size(), 1U);
  EXPECT_EQ(w.ui.formsShown[0].id, kMonitorFormID);
  // The click to the millimetre; the dialog was cancelled and nothing changed.
  EXPECT_EQ(w.shown(0), (Texts{"M1", "12.346", "-7.25", "10"}));
  EXPECT_TRUE(w.points().empty());
  EXPECT_FALSE(w.controller.history().undoLabel());

  // The queued answer confirms the dialog that this click opens, so the point takes the typed
  // name, coordinates and limit of 5.
  w.ui.formAnswers.push_back(typed("House", "40", "30", "5"));
  w.click(40, 30);
  EXPECT_EQ(w.points(), (Points{"House 40,30 5"}));
  EXPECT_TRUE(w.ui.errors.empty());
  EXPECT_TRUE(w.state.isOn(monitorSwitch));  // on for the next point

  // Undo and redo return the label of the step they moved over, which names the point.
  EXPECT_EQ(w.controller.undo(), "place monitoring point House");
  EXPECT_TRUE(w.points().empty());
  EXPECT_EQ(w.controller.redo(), "place monitoring point House");
  EXPECT_EQ(w.points(), (Points{"House 40,30 5"}));
}

// A refused entry is shown, and the dialog opens again with the entries as typed.
TEST(MonitorTool, ARefusalReopensTheDialogWithWhatWasTyped) {
  const struct {
    FormAnswer answer;
    std::string error;
  } cases[] = {
      {typed("M1", "50", "0"), "There is already a monitoring point named M1."},
      {typed("", "50", "0"), "The monitoring point needs a name."},
      {typed("Shed", "east", "0"), "The monitoring point's X and Y must be numbers."},
      {typed("Shed", "50", "0", "0"),
       "The monitoring point's PPV limit must be a number above 0 mm/s."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    MonitorWindow w;
    // Placing M1 first lets the duplicate-name case be refused, and adds a step to count when
    // undoing below.
    w.place("M1", 0, 0);
    w.controller.setModeSwitch(monitorSwitch, true);
    w.ui.formAnswers.push_back(c.answer);
    // This second answer confirms the reopened dialog. Its y of 1 instead of the clicked 0 shows
    // that the typed entries are used and not the click.
    w.ui.formAnswers.push_back(typed("Shed", "50", "1", "8"));
    w.click(50, 0);
    // The fake UI records each error as title, message and button joined by "|".
    EXPECT_EQ(w.ui.errors, Texts{"Monitoring Point|" + c.error + "|OK"});
    ASSERT_EQ(w.ui.formsShown.size(), 2U);
    // The reopened dialog shows exactly what was refused, for example "east" in the X field,
    // rather than fresh defaults.
    EXPECT_EQ(w.shown(1), (Texts{c.answer.text("name"), c.answer.text("x"), c.answer.text("y"),
                                 c.answer.text("ppvLimit")}));
    EXPECT_EQ(w.points(), (Points{"M1 0,0 10", "Shed 50,1 8"}));
    // The refusal left no step of its own.
    EXPECT_EQ(w.controller.undo(), "place monitoring point Shed");
    EXPECT_EQ(w.controller.undo(), "place monitoring point M1");
    // M1 was the first step, so nothing remains to undo.
    EXPECT_FALSE(w.controller.history().undoLabel());
  }

  // Cancel on the reopened dialog places nothing.
  MonitorWindow w;
  w.controller.setModeSwitch(monitorSwitch, true);
  // Only the refused entry, with an empty X, is queued, so the reopened dialog finds no answer and
  // is cancelled.
  w.ui.formAnswers.push_back(typed("Shed", "", "0"));
  w.click(50, 0);
  EXPECT_EQ(w.ui.formsShown.size(), 2U);
  EXPECT_TRUE(w.points().empty());
}

TEST(MonitorTool, AClickOnAPointsMarkAsksAndRemovesItAsAStepThatUndoes) {
  MonitorWindow w;
  w.place("House", 40, 30);
  w.place("Shed", 80, 30);
  w.controller.setModeSwitch(monitorSwitch, true);

  // A false answer declines the question, so both points stay.
  w.ui.confirmAnswers.push_back(false);
  w.click(41, 32);  // 2.2 m off: on the mark
  EXPECT_EQ(w.ui.questions, Texts{"Remove the monitoring point \"House\"?"});
  EXPECT_EQ(w.points().size(), 2U);

  w.ui.confirmAnswers.push_back(true);
  w.click(41, 32);
  EXPECT_EQ(w.points(), (Points{"Shed 80,30 10"}));
  EXPECT_TRUE(w.ui.formsShown.empty());  // no dialog to place one

  // Beyond the mark's reach the click places a point.
  w.click(83, 30);
  EXPECT_EQ(w.ui.questions.size(), 2U);
  EXPECT_EQ(w.ui.formsShown.size(), 1U);

  EXPECT_EQ(w.controller.undo(), "remove monitoring point House");
  EXPECT_EQ(w.points(), (Points{"House 40,30 10", "Shed 80,30 10"}));
  EXPECT_EQ(w.controller.redo(), "remove monitoring point House");
  EXPECT_EQ(w.points(), (Points{"Shed 80,30 10"}));

  // Zoomed in, the mark covers less ground.
  w.controller.zoomIn();
  // The reach in metres is the mark's size divided by the current scale, so raising the scale by
  // zooming shrinks it. The 0.99 and 1.01 factors sit just inside and just outside that edge;
  // index 0 is Shed, the only point left.
  const double reach = kMonitorMarkSize / w.state.view.currentScale;
  EXPECT_EQ(monitorUnderClick(w.state, {80 + reach * 0.99, 30}), 0U);
  EXPECT_EQ(monitorUnderClick(w.state, {80 + reach * 1.01, 30}), std::nullopt);
}

TEST(MonitorTool, TheButtonPlacesAPointAtTypedCoordinatesWithoutTheMode) {
  MonitorWindow w;
  w.place("M1", 0, 0);
  // Pressing the button uses no click, so the dialog opens with X and Y empty and the name
  // following on from M1. The typed survey-sized coordinates are kept exactly.
  w.ui.formAnswers.push_back(typed("M2", "476000.5", "6952000.25", "12.5"));
  w.controller.pressButton(ButtonControl::placeMonitorButton);
  EXPECT_EQ(w.shown(0), (Texts{"M2", "", "", "10"}));
  EXPECT_EQ(w.points(), (Points{"M1 0,0 10", "M2 476000.5,6952000.25 12.5"}));
  EXPECT_EQ(w.controller.undo(), "place monitoring point M2");
}

// Each case is a JSON edit list that goes through the same commands as the tool. A missing name
// takes M1, M2 in turn, and names are trimmed. X may be a numeric string, and the limit defaults
// to 10.
TEST(MonitorEdits, PlaceAndRemovePointsAsTheToolDoes) {
  const struct {
    const char* edits;
    Points points;
    std::string refusal;  // "" when the list is taken
  } cases[] = {
      {R"([{"op": "addMonitor", "x": 1, "y": 2}])", {"M1 1,2 10"}, ""},
      {R"([{"op": "addMonitor", "name": " House ", "x": "476000.5", "y": 6952000.25,
            "limit": 5}])",
       {"House 476000.5,6952000.25 5"},
       ""},
      {R"([{"op": "addMonitor", "x": 1, "y": 2}, {"op": "addMonitor", "x": 3, "y": 4},
           {"op": "removeMonitor", "name": "M1"}])",
       {"M2 3,4 10"},
       ""},
      {R"([{"op": "addMonitor", "x": 1, "y": 2}, {"op": "undo"}])", {}, ""},
      {R"([{"op": "addMonitor", "x": 1}])",
       {},
       R"(edit 1 (addMonitor): the member "y" is required)"},
      {R"([{"op": "addMonitor", "x": "1 m", "y": 2}])",
       {},
       "edit 1 (addMonitor): Monitoring Point: The monitoring point's X and Y must be numbers."},
      {R"([{"op": "addMonitor", "x": 1, "y": 2, "limit": -1}])",
       {},
       "edit 1 (addMonitor): Monitoring Point: The monitoring point's PPV limit must be a "
       "number above 0 mm/s."},
      {R"([{"op": "addMonitor", "x": 1, "y": 2}, {"op": "addMonitor", "name": "M1", "x": 3,
           "y": 4}])",
       {"M1 1,2 10"},
       "edit 2 (addMonitor): Monitoring Point: There is already a monitoring point named M1."},
      {R"([{"op": "addMonitor", "x": 1, "y": 2, "ppv": 3}])",
       {},
       R"(edit 1 (addMonitor): unknown member "ppv")"},
      {R"([{"op": "removeMonitor", "name": "Nope"}])",
       {},
       R"(edit 1 (removeMonitor): Monitoring Point: No monitoring point is named "Nope".)"},
      {R"([{"op": "removeMonitor"}])",
       {},
       R"(edit 1 (removeMonitor): the member "name" is required)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.edits);
    MonitorWindow w;
    // value_or("") turns an accepted list into "" so it compares with the table. When a list is
    // refused, edits before the refused one stay applied, as the duplicate-name case shows with M1
    // still placed.
    EXPECT_EQ(applyEditList(w.controller, c.edits, editOperations()).value_or(""), c.refusal);
    EXPECT_EQ(w.points(), c.points);
  }
}

}  // namespace
}  // namespace pelta
