// The time chart as the panels and the time refresh rebuild it, and its selections
// ringed on the plan.

#include "app/time_window_chart.h"

#include <gtest/gtest.h>

#include "app/controller.h"
#include "app/plan_scene.h"
#include "support/design_access.h"
#include "support/fake_ui.h"
#include "support/hole_builder.h"
#include "view/recording_canvas.h"

namespace pelta {
namespace {

using testing::FakeUi;
using testing::hole;

// Holes firing at 0, 5, 9 and 30 ms.
struct Charted {
  // Declared in this order because the controller is built from ui and store, and state is then
  // read from the controller.
  FakeUi ui;
  MemoryKeyValueStore store;
  Controller controller{ui, store};
  AppState& state = stateOf(controller);

  Charted() {
    controller.startUp(1100, 900);
    int n = 0;
    for (const std::int64_t t : {0, 5, 9, 30}) {
      ++n;
      // Holes B:1 to B:4 stand at X = 4, 8, 12 and 16 as start holes firing at 0, 5, 9 and 30 ms.
      holesOf(state).append(hole("B", std::to_string(n)).at(4.0 * n, 0).startHole(t));
    }
  }
  // Requires at least one chart to have been shown.
  const TimeChartModel& chart() const { return ui.charts.back(); }
  std::vector<std::string> selected() const {
    std::vector<std::string> ids;
    for (const HoleHandle h : state.timingWindowHolesSelected) {
      ids.push_back(state.points.find(h)->holeID.str());
    }
    return ids;
  }
  // The red rings the plan view draws around chart selections.
  int rings() const {
    const PlanScene plan(state);
    RecordingCanvas canvas;
    drawData(canvas, plan.scene());
    int count = 0;
    for (const CanvasCall& call : canvas.calls()) {
      if (call.kind == CanvasCall::Kind::Circle && call.lineWidth == 5 &&
          call.outline == Colour{255, 0, 0}) {
        ++count;
      }
    }
    return count;
  }
};

TEST(TimeWindowChart, NothingIsChartedBeforeTheFirstTimeResult) {
  Charted c;
  c.controller.moveSlider(SliderControl::timeRange, 10);
  // Opening the section or the panel, a slider move, a resize and a theme change all leave the
  // chart alone until a refresh has timed the holes.
  c.controller.sectionOpened();
  c.controller.rightPanelOpened();
  c.controller.resize(1000, 800);
  c.controller.setDarkMode(true);
  EXPECT_TRUE(c.ui.charts.empty());
  EXPECT_TRUE(c.ui.formatErrors.empty());
}

TEST(TimeWindowChart, EveryRebuildHasItsWidth) {
  Charted c;
  c.controller.refresh();
  ASSERT_EQ(c.ui.charts.size(), 1U);
  // In windows of 8 ms: 0 and 5 fall in [0,8), 9 in [8,16) and 30 in [24,32).
  EXPECT_EQ(c.chart().counts, (std::vector<int>{2, 1, 0, 1}));
  EXPECT_EQ(c.chart().barStarts, (std::vector<double>{0, 8, 16, 24}));
  EXPECT_EQ(c.chart().widthPixels, 280);
  EXPECT_EQ(c.chart().heightPixels, 380);

  // Each step changes the controller for the ones after it, so the expected widths depend on the
  // order.
  const struct {
    const char* occasion;
    std::function<void(Controller&)> act;
    int width;
  } steps[] = {
      // Before the panel was ever opened its reference width is 350.
      {"time window", [](Controller& k) { k.moveSlider(SliderControl::timeRange, 10); }, 300},
      {"right panel opened", [](Controller& k) { k.rightPanelOpened(); }, 265},
      {"time window", [](Controller& k) { k.moveSlider(SliderControl::timeRange, 5); }, 265},
      {"section opened", [](Controller& k) { k.sectionOpened(); }, 280},
      {"right panel dragged", [](Controller& k) { k.rightPanelResized(500); }, 450},
      {"time window", [](Controller& k) { k.moveSlider(SliderControl::timeRange, 6); }, 450},
      {"window resized", [](Controller& k) { k.resize(1000, 800); }, 280},
      {"theme", [](Controller& k) { k.setDarkMode(true); }, 280},
      {"time refresh", [](Controller& k) { k.refresh(); }, 280},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.occasion);
    const std::size_t before = c.ui.charts.size();
    step.act(c.controller);
    ASSERT_EQ(c.ui.charts.size(), before + 1);
    EXPECT_EQ(c.chart().widthPixels, step.width);
  }
  EXPECT_EQ(c.chart().windowMilliseconds, 6);
  // In windows of 6 ms: 0 and 5 go in window 0, 9 in window 1 and 30 in window 5.
  EXPECT_EQ(c.chart().counts, (std::vector<int>{2, 1, 0, 0, 0, 1}));
}

TEST(TimeWindowChart, WithoutHolesTheChartSaysSoWhereTheUserAskedForIt) {
  Charted c;
  c.controller.refresh();
  holesOf(c.state).clear();
  // The refresh after deleting every hole keeps quiet; the user did not ask for a chart.
  c.controller.refresh(true);
  EXPECT_TRUE(c.ui.formatErrors.empty());
  c.controller.sectionOpened();
  EXPECT_EQ(c.ui.formatErrors, std::vector<std::string>{"there are no firing times to chart"});
  c.controller.moveSlider(SliderControl::timeRange, 3);
  EXPECT_EQ(c.ui.formatErrors.size(), 2U);
  // A window resize keeps quiet: it comes in streams.
  c.controller.resize(1000, 800);
  EXPECT_EQ(c.ui.formatErrors.size(), 2U);
  // Both failures leave the chart from the first refresh as the last one shown.
  EXPECT_EQ(c.ui.charts.size(), 1U);  // the last chart stays
}

TEST(TimeWindowChart, SelectedBarsRingTheirHolesUntilTheNextSelection) {
  Charted c;
  c.controller.refresh();
  // Bar 0 holds holes 1 and 2, at 0 and 5 ms.
  c.controller.timeChartClicked(0);
  EXPECT_EQ(c.selected(), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(c.chart().barColours[0], kTimeChartSelectedColour);
  EXPECT_EQ(c.ui.events.back(), "redraw");
  EXPECT_EQ(c.rings(), 2);
  EXPECT_EQ(c.controller.timeChartHoverText(0), "B:1, B:2");

  c.controller.timeChartClicked(3);
  EXPECT_EQ(c.selected(), (std::vector<std::string>{"4"}));
  EXPECT_EQ(c.chart().barColours[0], kTimeChartBarColour);

  // The selection follows the order of the box, so bar 1's hole 3 comes before bar 0's holes.
  const std::size_t box[] = {1, 0};
  c.controller.timeChartBoxSelected(box);
  EXPECT_EQ(c.selected(), (std::vector<std::string>{"3", "1", "2"}));
  EXPECT_EQ(c.rings(), 3);

  // A rebuild shows every bar red again but keeps the rings on the plan.
  c.controller.moveSlider(SliderControl::timeRange, 4);
  for (const Colour& colour : c.chart().barColours) EXPECT_EQ(colour, kTimeChartBarColour);
  EXPECT_EQ(c.rings(), 3);

  c.controller.timeChartCleared();
  EXPECT_TRUE(c.selected().empty());
  EXPECT_EQ(c.rings(), 0);
  c.controller.timeChartClicked(2);
  // Bar 2, [16,24), holds no hole, so selecting it rings nothing. The click on no bar leaves the
  // bar still shown as selected.
  c.controller.timeChartClicked(std::nullopt);
  EXPECT_TRUE(c.selected().empty());
  EXPECT_EQ(c.chart().barColours[2], kTimeChartSelectedColour);
}

}  // namespace
}  // namespace pelta
