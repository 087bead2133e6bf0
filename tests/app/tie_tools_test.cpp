// The two tie tools as the user drives them, and the edits that make the same ties.

#include "app/tie_tools.h"

#include <gtest/gtest.h>

#include "app/controller.h"
#include "app/edit_list.h"
#include "support/design_access.h"
#include "support/fake_ui.h"
#include "support/hole_builder.h"

namespace pelta {
namespace {

using enum ModeSwitch;
using testing::FakeUi;
using testing::hole;

// A plan view at the start scale centred on the origin, so a click picks within 1.5 m.
// Holes 1 to 5 of blast B lie 5 m apart on the X axis; 1 is a start hole at 0 and the
// others are not tied to anything that fires.
struct Ties {
  FakeUi ui;
  MemoryKeyValueStore store;
  Controller controller{ui, store};
  AppState& state = stateOf(controller);

  Ties() {
    controller.startUp(1100, 900);
    holesOf(state).append(hole("B", "1").at(0, 0).startHole(0));
    for (int i = 2; i <= 5; ++i) {
      holesOf(state).append(hole("B", std::to_string(i)).at(5.0 * (i - 1), 0).tiedFrom("B:::0", 9));
    }
    controller.refresh();
  }

  void click(double x, double y = 0) {
    const SurfacePoint at = worldToSurface(state.view, x, y);
    controller.deliverClick(at.x, at.y);
  }
  const BlastHole& at(std::size_t i) const { return state.points[i]; }
  std::optional<std::int64_t> time(std::size_t i) const { return at(i).holeTime; }
  std::string named(const HoleRef& pick) const {
    const BlastHole* h = pick ? state.points.find(*pick) : nullptr;
    return h ? h->holeID.str() : "-";
  }
};

TEST(TieTools, OneByOneTiesTheSecondHoleFromTheFirstAndTimesFollow) {
  Ties t;
  t.controller.setModeSwitch(addConnectorButton, true);
  EXPECT_TRUE(t.state.isShown(DisplayOption::display5A));
  t.controller.setDelayText("42.7ms");
  t.controller.setConnectorColour("#00bbff");

  t.click(0);
  EXPECT_EQ(t.named(t.state.fromHoleStore), "1");
  EXPECT_EQ(t.named(t.state.selectedHole), "1");
  const int chartsBefore = t.ui.chartRebuilds;
  t.click(5);
  EXPECT_EQ(t.at(1).fromHoleID, "B:::1");
  EXPECT_EQ(t.at(1).timingDelayMilliseconds, 42);
  EXPECT_EQ(t.at(1).colourHexDecimal, "#00BBFF");
  EXPECT_EQ(t.time(1), 42);
  EXPECT_EQ(t.state.fromHoleStore, std::nullopt);
  EXPECT_EQ(t.named(t.state.selectedHole), "2");
  EXPECT_EQ(t.ui.chartRebuilds, chartsBefore + 1);  // the time refresh ran
  EXPECT_EQ(t.ui.events.back(), "redraw");

  // The delay field is read at each tie.
  t.controller.setDelayText("25");
  t.click(5);
  t.click(10);
  EXPECT_EQ(t.time(2), 67);

  // The same hole twice makes a start hole at the delay, across ties of other blasts too.
  t.click(20);
  t.click(20);
  EXPECT_EQ(t.at(4).fromHoleID, "B:::5");
  EXPECT_EQ(t.time(4), 25);
}

TEST(TieTools, ReTyingReplacesTheTieAndACycleLosesItsTimes) {
  Ties t;
  t.controller.setModeSwitch(addConnectorButton, true);
  t.click(0);
  t.click(5);  // 2 from 1
  t.click(5);
  t.click(10);  // 3 from 2
  ASSERT_EQ(t.time(2), 50);
  // 2 from 3 replaces 2's tie from 1: 2 and 3 now tie each other, and nothing starts them.
  t.click(10);
  t.click(5);
  EXPECT_EQ(t.at(1).fromHoleID, "B:::3");
  EXPECT_EQ(t.at(2).fromHoleID, "B:::2");  // the source's own tie is unchanged
  EXPECT_EQ(t.time(1), std::nullopt);
  EXPECT_EQ(t.time(2), std::nullopt);
  EXPECT_EQ(t.time(0), 0);
}

TEST(TieTools, ARefusedDelayTiesNothingSaysSoAndStartsOver) {
  Ties t;
  t.controller.setModeSwitch(addConnectorButton, true);
  const BlastHole before = t.at(1);
  const struct {
    const char* delay;
    const char* error;
  } refused[] = {
      {"fast",
       "Invalid Delay|The delay must begin with a whole number of milliseconds, such as "
       "25.|OK"},
      // No detonator fires before it is initiated.
      {"-3",
       "Invalid Delay|The delay cannot be below 0: no detonator fires before it is "
       "initiated. Enter a whole number of milliseconds of 0 or more, such as 25.|OK"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.delay);
    t.ui.errors.clear();
    t.controller.setDelayText(c.delay);
    t.click(0);
    EXPECT_TRUE(t.ui.errors.empty());  // the delay is read at the tie
    t.click(5);
    EXPECT_EQ(t.ui.errors, std::vector<std::string>{c.error});
    EXPECT_EQ(t.at(1), before);
    // Both picks are gone: the next click is the first of a new tie.
    EXPECT_EQ(t.named(t.state.fromHoleStore), "-");
    EXPECT_EQ(t.named(t.state.selectedHole), "-");
    EXPECT_EQ(t.named(t.state.firstSelectedHole), "-");
  }
  t.controller.setDelayText("0");
  t.click(0);
  t.click(5);
  EXPECT_EQ(t.at(1).fromHoleID, "B:::1");
  EXPECT_EQ(t.time(1), 0);
}

TEST(TieTools, AMissChangesNothingAndTurningTheModeOffDropsTheSource) {
  Ties t;
  t.controller.setModeSwitch(addMultiConnectorButton, true);
  t.click(0);
  t.click(2.5, 30);  // nothing there
  EXPECT_EQ(t.named(t.state.fromHoleStore), "1");
  t.controller.setModeSwitch(addMultiConnectorButton, false);
  EXPECT_EQ(t.state.fromHoleStore, std::nullopt);
  t.controller.setModeSwitch(addMultiConnectorButton, true);
  t.click(5);  // a new source, not a tie
  EXPECT_EQ(t.named(t.state.fromHoleStore), "2");
  EXPECT_EQ(t.at(1).fromHoleID, "B:::0");
}

TEST(TieTools, InALineChainsTheCorridorByDistance) {
  Ties t;
  holesOf(t.state).append(hole("B", "off").at(10, 1.5));  // 1.5 m off the line
  holesOf(t.state).append(hole("B", "near").at(7, 0.8));
  t.controller.setModeSwitch(addMultiConnectorButton, true);
  t.controller.setDelayText("10");
  t.click(0);
  t.click(15);
  EXPECT_EQ(t.at(1).fromHoleID, "B:::1");
  EXPECT_EQ(t.at(6).fromHoleID, "B:::2");  // "near", 7.05 m from hole 1
  EXPECT_EQ(t.at(2).fromHoleID, "B:::near");
  EXPECT_EQ(t.at(3).fromHoleID, "B:::3");
  EXPECT_EQ(t.at(5).fromHoleID, "");  // left alone
  EXPECT_EQ(t.time(3), 40);
  EXPECT_EQ(t.at(4).fromHoleID, "B:::0");  // beyond the end
  EXPECT_EQ(t.named(t.state.selectedHole), "4");

  // A wider corridor takes the hole off the line in, 10.1 m from hole 1.
  t.controller.moveSlider(SliderControl::connectSlider, 2);
  t.click(0);
  t.click(15);
  EXPECT_EQ(t.at(5).fromHoleID, "B:::3");
  EXPECT_EQ(t.at(3).fromHoleID, "B:::off");
}

// The edits of an edit list make the same ties as the tools.
TEST(TieTools, EditsTieAsTheToolsDo) {
  Ties byClicks;
  byClicks.controller.setModeSwitch(addMultiConnectorButton, true);
  byClicks.controller.setDelayText("17");
  byClicks.controller.setConnectorColour("#00FF00");
  byClicks.click(0);
  byClicks.click(15);
  byClicks.controller.setModeSwitch(addConnectorButton, true);
  byClicks.click(15);
  byClicks.click(20);

  Ties byEdits;
  EXPECT_EQ(applyEditList(byEdits.controller, R"([
      {"op": "tieLine", "from": "B:::1", "to": "B:::4", "delay": 17, "colour": "#00ff00"},
      {"op": "tie", "from": "B:::4", "to": "B:::5", "delay": "17", "colour": "#00FF00",
       "connectDistance": 1}])",
                          editOperations()),
            "edit 2 (tie): unknown member \"connectDistance\"");
  EXPECT_EQ(applyEditList(byEdits.controller,
                          R"([{"op": "tie", "from": "B:::4", "to": "B:::5", "delay": "17",
                               "colour": "#00FF00"}])",
                          editOperations()),
            std::nullopt);
  EXPECT_EQ(byEdits.state.points.points(), byClicks.state.points.points());

  // Left out, the members take the panel's defaults.
  Ties defaults;
  EXPECT_EQ(
      applyEditList(defaults.controller, R"([{"op": "tieLine", "from": "B:::1", "to": "B:::3"}])",
                    editOperations()),
      std::nullopt);
  EXPECT_EQ(defaults.at(2).colourHexDecimal, "#FF0000");
  EXPECT_EQ(defaults.time(2), 50);
}

TEST(TieTools, EditsRefuseWhatTheToolWouldNotTie) {
  const struct {
    const char* edit;
    const char* reason;
  } cases[] = {
      {R"({"op": "tie", "from": "B:::1", "to": "B:::9"})", "no hole has the key \"B:::9\""},
      {R"({"op": "tie", "to": "B:::2"})", "the member \"from\" is required"},
      {R"({"op": "tie", "from": "B:::1", "to": "B:::2", "delay": "soon"})",
       "Invalid Delay: The delay must begin with a whole number of milliseconds, such as 25."},
      {R"({"op": "tie", "from": "B:::1", "to": "B:::2", "delay": -25})",
       "Invalid Delay: The delay cannot be below 0: no detonator fires before it is initiated. "
       "Enter a whole number of milliseconds of 0 or more, such as 25."},
      {R"({"op": "tie", "from": "B:::1", "to": "B:::2", "colour": "red"})",
       "Invalid Colour: The tie colour must be \"#\" and six hexadecimal digits, not \"red\"."},
      {R"({"op": "tie", "from": "B:::1", "to": "B:::2", "delay": true})",
       "the member \"delay\" must be a number or a text"},
      {R"({"op": "tieLine", "from": "B:::1", "to": "B:::2", "connectDistance": 25})",
       "the member \"connectDistance\" must be a number of metres from 0.1 to 20"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.edit);
    Ties t;
    const HoleList before = t.state.points.points();
    const std::optional<std::string> refused =
        applyEditList(t.controller, std::string("[") + c.edit + "]", editOperations());
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->substr(refused->find(": ") + 2), c.reason);
    EXPECT_EQ(t.state.points.points(), before);
  }
}

}  // namespace
}  // namespace pelta
