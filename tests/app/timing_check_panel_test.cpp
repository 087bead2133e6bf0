// The "Timing Check" section: its fields, its lines as the time refresh and the edits
// follow them, the rings of a clicked line, the chart's limit, the monitoring points
// on the plan and the Monitor tool's dialog.

#include "app/timing_check_panel.h"

#include <gtest/gtest.h>

#include "app/controller.h"
#include "app/plan_scene.h"
#include "support/fake_ui.h"
#include "support/hole_builder.h"
#include "view/recording_canvas.h"
#include "support/design_access.h"

namespace pelta {
namespace {

using testing::hole;
using Kind = TimingCheckLine::Kind;
using Texts = std::vector<std::string>;

// Records every view shown; texts() reads the latest one and is empty before any view.
class CheckUi : public testing::FakeUi {
 public:
  std::vector<TimingCheckView> views;
  void showTimingCheck(const TimingCheckView& view) override { views.push_back(view); }
  Texts texts() const {
    Texts out;
    if (!views.empty()) {
      for (const TimingCheckLine& line : views.back().lines) out.push_back(line.text);
    }
    return out;
  }
};

// Holes 1 to 4 fire at 0, 2, 4 and 30 ms, 10 m apart along X; hole 5 has no time.
struct Checked {
  CheckUi ui;
  MemoryKeyValueStore store;
  Controller controller{ui, store};
  AppState& state = stateOf(controller);

  Checked() {
    controller.startUp(1100, 900);
    int n = 0;
    for (const std::int64_t t : {0, 2, 4, 30}) {
      ++n;
      holesOf(state).append(hole("B", std::to_string(n)).at(10.0 * n, 0).startHole(t));
    }
    holesOf(state).append(hole("B", "5").at(60, 0).tiedFrom("B:::9", 25));
    controller.refresh();
  }
  std::size_t checks() const { return state.stages.computations().timingCheck; }
  // Returns the index of the first line of that kind in the latest view. If there is none, it
  // records a failure and returns 0 so the test can go on.
  std::size_t lineOf(Kind kind) const {
    const std::vector<TimingCheckLine>& lines = ui.views.back().lines;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].kind == kind) return i;
    }
    ADD_FAILURE() << "no such line";
    return 0;
  }
  Texts ringed() const {
    Texts ids;
    for (const HoleHandle h : state.timingWindowHolesSelected) {
      ids.push_back(state.points.find(h)->holeID.str());
    }
    return ids;
  }
};

TEST(TimingCheckPanel, ChecksOnlyWhileTheSectionIsOpenAndFollowsEveryEdit) {
  Checked c;
  // Only hole 1 carries a charge. The section is still closed, so the redraw must run no check.
  holesOf(c.state).modify(0, [](BlastHole& h) { h.measuredMass = 40; });
  c.controller.redraw();
  EXPECT_EQ(c.checks(), 0U);
  EXPECT_TRUE(c.ui.views.empty());

  c.controller.showTimingCheckSection(true);
  EXPECT_EQ(c.checks(), 1U);
  // In the default 8 ms window, holes 1, 2 and 3 (0, 2 and 4 ms) share the window from 0 ms, and
  // only hole 1's 40 kg counts.
  EXPECT_EQ(c.ui.texts(), (Texts{"Most holes in a window: 3 from 0 ms (40.0 kg)",
                                 "Most charge in a window: 40.0 kg from 0 ms (3 holes)",
                                 "Windows over the limits: no limit set",
                                 "Smallest gap: 2 ms, B:::1 to B:::2", "Holes sharing a time: 0",
                                 "Holes without a time: 1", "Holes without a charge: 3"}));

  // A recording that refreshes nothing still shows at the redraw after it; a redraw
  // without a change shows nothing new.
  holesOf(c.state).modify(3, [](BlastHole& h) { h.measuredMass = 50; });
  c.controller.redraw();
  EXPECT_EQ(c.ui.views.size(), 2U);
  EXPECT_EQ(c.ui.texts()[1], "Most charge in a window: 50.0 kg from 30 ms (1 hole)");
  c.controller.redraw();
  EXPECT_EQ(c.ui.views.size(), 2U);
  EXPECT_EQ(c.checks(), 2U);

  // The time refresh shows it too, and the time window is the chart's.
  holesOf(c.state).modify(1, [](BlastHole& h) { h.timingDelayMilliseconds = 30; });
  c.controller.refresh();
  EXPECT_EQ(c.ui.texts()[0], "Most holes in a window: 2 from 0 ms (40.0 kg)");
  // With 1 ms windows, the only window with two holes is the one at 30 ms, which holds holes 2 and
  // 4.
  c.controller.moveSlider(SliderControl::timeRange, 1);
  EXPECT_EQ(c.ui.texts()[0], "Most holes in a window: 2 from 30 ms (50.0 kg)");

  c.controller.showTimingCheckSection(false);
  // Once the section is closed, neither the edit, the refresh nor the redraw may show or compute a
  // check.
  const std::size_t shown = c.ui.views.size();
  const std::size_t computed = c.checks();
  holesOf(c.state).modify(0, [](BlastHole& h) { h.measuredMass = 99; });
  c.controller.refresh();
  c.controller.redraw();
  EXPECT_EQ(c.ui.views.size(), shown);
  EXPECT_EQ(c.checks(), computed);
}

TEST(TimingCheckPanel, RefusedFieldsHideTheResultsUntilTheyRead) {
  Checked c;
  c.controller.showTimingCheckSection(true);
  struct Case {
    TimingCheckField field;
    const char* text;
    // An empty problem means the text is accepted; otherwise the only line shown is the refusal,
    // and it is marked as an alarm.
    const char* problem;  // empty: read
  };
  const Case cases[] = {
      {TimingCheckField::maxHolesPerWindow, "2.5",
       "Max holes per window must be a whole number, 0 or more."},
      {TimingCheckField::maxHolesPerWindow, "-1",
       "Max holes per window must be a whole number, 0 or more."},
      {TimingCheckField::maxHolesPerWindow, " 2 ", ""},
      {TimingCheckField::maxKgPerWindow, "10 kg", "Max kg per window must be a number, 0 or more."},
      {TimingCheckField::maxKgPerWindow, "", ""},
      {TimingCheckField::chargePerHole, "-0.5",
       "Charge per hole (kg) must be a number, 0 or more."},
      {TimingCheckField::chargePerHole, "12.5", ""},
      {TimingCheckField::siteK, "0", "Site constant K must be a number above 0."},
      {TimingCheckField::siteK, "", "Site constant K must be a number above 0."},
      {TimingCheckField::siteK, "800", ""},
      {TimingCheckField::siteB, "nan", "Site exponent B must be a number above 0."},
      {TimingCheckField::siteB, "1.5", ""},
  };
  for (const Case& k : cases) {
    c.controller.setTimingCheckField(k.field, k.text);
    if (*k.problem != '\0') {
      EXPECT_EQ(c.ui.texts(), Texts{k.problem}) << k.text;
      EXPECT_TRUE(c.ui.views.back().lines[0].alarm);
    } else {
      EXPECT_EQ(c.ui.texts()[0].rfind("Most holes", 0), 0U) << k.text;
    }
  }
  // The raw text is kept as typed, while the limit read from it is 2.
  EXPECT_EQ(c.state.timingCheck.texts[0], " 2 ");
  const TimingLimits limits = timingLimits(c.state);
  EXPECT_EQ(limits.maxHolesPerWindow, 2);
  EXPECT_EQ(limits.maxKgPerWindow, 0);
  EXPECT_EQ(limits.chargePerHole, 12.5);
  EXPECT_EQ(limits.siteK, 800);
  EXPECT_EQ(limits.siteB, 1.5);
  // The 8 ms bins hold 3, 0, 0 and 1 holes, so only the first goes over a limit of 2.
  EXPECT_EQ(c.ui.texts()[2], "Windows over the limits: 1 of 4");
  EXPECT_TRUE(c.ui.views.back().lines[2].alarm);
}

TEST(TimingCheckPanel, TheChartMarksBarsOverTheHoleLimit) {
  Checked c;
  // Bins of 8 ms hold 3, 0, 0 and 1 holes.
  EXPECT_EQ(c.ui.charts.back().holeLimit, 0);
  c.controller.setTimingCheckField(TimingCheckField::maxHolesPerWindow, "2");
  const TimeChartModel& chart = c.ui.charts.back();
  EXPECT_EQ(chart.holeLimit, 2);
  EXPECT_EQ(chart.barColours[0], kTimeChartOverColour);
  EXPECT_EQ(chart.barColours[3], kTimeChartBarColour);
  // A selected bar shows its selection, over the limit or not.
  c.controller.timeChartClicked(0);
  EXPECT_EQ(c.ui.charts.back().barColours[0], kTimeChartSelectedColour);
  // A refused limit marks nothing.
  c.controller.setTimingCheckField(TimingCheckField::maxHolesPerWindow, "x");
  EXPECT_EQ(c.ui.charts.back().holeLimit, 0);
}

TEST(TimingCheckPanel, AClickedLineRingsItsHolesAsAChartBarDoes) {
  Checked c;
  monitorsOf(c.state).add({"House", 10, 5, 1});
  c.controller.setTimingCheckField(TimingCheckField::chargePerHole, "10");
  c.controller.setTimingCheckField(TimingCheckField::maxHolesPerWindow, "1");
  c.controller.showTimingCheckSection(true);
  // Ringing hole 4 first means each line click below must visibly replace the rings.
  c.controller.timeChartClicked(3);
  ASSERT_EQ(c.ringed(), Texts{"4"});
  const struct {
    Kind line;
    Texts holes;
  } cases[] = {
      {Kind::WorstByHoles, {"1", "2", "3"}},
      {Kind::Overloads, {"1", "2", "3"}},  // [0, 8) and [2, 10), each hole once
      {Kind::SmallestGap, {"1", "2"}},
      {Kind::Untimed, {"5"}},
      {Kind::Monitor, {"1", "2", "3"}},
  };
  for (const auto& k : cases) {
    const int redraws = c.ui.redraws;
    c.controller.timingCheckLineClicked(c.lineOf(k.line));
    EXPECT_EQ(c.ringed(), k.holes) << int(k.line);
    EXPECT_EQ(c.ui.redraws, redraws + 1);
    // A line click also clears the chart's bar selection.
    EXPECT_FALSE(c.state.timeChart->isSelected(3));
  }
  // Lines without holes ring nothing and leave the rings as they were.
  const int redraws = c.ui.redraws;
  c.controller.timingCheckLineClicked(c.lineOf(Kind::SharedTimes));
  // Index 99 is past the last line, so the click does nothing.
  c.controller.timingCheckLineClicked(99);
  EXPECT_EQ(c.ringed(), (Texts{"1", "2", "3"}));
  EXPECT_EQ(c.ui.redraws, redraws);
  EXPECT_EQ(c.ui.texts().back(), "House: 1319.02 mm/s (limit 1) from 0 ms");
  // The monitor line is an alarm because the predicted 1319.02 mm/s is over the point's limit of
  // 1.
  EXPECT_TRUE(c.ui.views.back().lines.back().alarm);
}

// The texts and triangles of the monitoring points on the plan.
struct Marks {
  Texts texts;
  std::vector<Colour> fills;
};
// Collects every text except the "Holes Displayed" caption, and the fill colour of every path made
// of four steps.
Marks marksOnPlan(const AppState& state) {
  const PlanScene plan(state);
  RecordingCanvas canvas;
  drawData(canvas, plan.scene());
  Marks marks;
  for (const CanvasCall& call : canvas.calls()) {
    if (call.kind == CanvasCall::Kind::Text && call.text.rfind("Holes Displayed", 0) != 0) {
      marks.texts.push_back(call.text);
    }
    if (call.kind == CanvasCall::Kind::FillPath && call.path.steps().size() == 4) {
      marks.fills.push_back(call.colour);
    }
  }
  return marks;
}

TEST(TimingCheckPanel, ThePlanShowsEachPointWithItsPredictionWhileTheSectionIsOpen) {
  Checked c;
  c.state.display[DisplayOption::display1] = false;
  c.state.view.centroidX = 30;
  monitorsOf(c.state).add({"Far", 30, 400, 10});
  monitorsOf(c.state).add({"Near", 20, 3, 10});
  c.controller.setTimingCheckField(TimingCheckField::chargePerHole, "10");

  Marks marks = marksOnPlan(c.state);
  // With the section closed, each point shows only its name, in the default fill.
  EXPECT_EQ(marks.texts, (Texts{"Far", "Near"}));
  EXPECT_EQ(marks.fills, (std::vector<Colour>{kMonitorMarkFill, kMonitorMarkFill}));

  const int redraws = c.ui.redraws;
  c.controller.showTimingCheckSection(true);
  EXPECT_EQ(c.ui.redraws, redraws + 1);
  marks = marksOnPlan(c.state);
  // With the section open, each name is followed by its predicted PPV. Near's 2986.81 mm/s is over
  // its limit of 10 and is filled red, while Far's 1.19 mm/s keeps the default fill.
  EXPECT_EQ(marks.texts, (Texts{"Far", "1.19 mm/s", "Near", "2986.81 mm/s"}));
  EXPECT_EQ(marks.fills, (std::vector<Colour>{kMonitorMarkFill, colours::kRed}));
}

TEST(TimingCheckPanel, TheMonitorDialogOffersTheNextNameAndChecksItsFieldsInOrder) {
  MonitorStore points;
  points.add({"M1", 0, 0, 10});
  // Offers M2 after the existing M1, and takes X and Y from the given plan point; without a point,
  // X is left empty.
  Form form = monitorForm(points, PlanPoint{476000.5, 6952000.25});
  EXPECT_EQ(form.id, kMonitorFormID);
  EXPECT_EQ(form.field("name")->text, "M2");
  EXPECT_EQ(form.field("x")->text, "476000.5");
  EXPECT_EQ(form.field("y")->text, "6952000.25");
  EXPECT_EQ(form.field("ppvLimit")->text, "10");
  EXPECT_EQ(monitorForm(points, std::nullopt).field("x")->text, "");

  const struct {
    const char* name;
    const char* x;
    const char* limit;
    const char* refusal;
  } cases[] = {
      {"M1", "", "0", "There is already a monitoring point named M1."},
      {" House ", "", "0", "The monitoring point's X and Y must be numbers."},
      {"House", "1e3", "0", "The monitoring point's PPV limit must be a number above 0 mm/s."},
      {"House", "1e3", "12.5", ""},
  };
  for (const auto& k : cases) {
    FormAnswer answer = initialAnswer(form);
    answer.setText("name", k.name);
    answer.setText("x", k.x);
    answer.setText("ppvLimit", k.limit);
    const auto result = monitorFromAnswer(answer, points);
    if (*k.refusal != '\0') {
      ASSERT_TRUE(std::holds_alternative<FieldRefusal>(result)) << k.name;
      EXPECT_EQ(std::get<FieldRefusal>(result).text, k.refusal);
    } else {
      ASSERT_TRUE(std::holds_alternative<MonitorPoint>(result));
      // X is read from "1e3" as 1000, and Y is the form's initial 6952000.25.
      EXPECT_EQ(std::get<MonitorPoint>(result), (MonitorPoint{"House", 1000, 6952000.25, 12.5}));
    }
  }

  points.add({"M2", 10, 0, 10});
  // The search radius is 5. The point (6,0) is 4 from M2 and 6 from M1, so the answer is index 1.
  EXPECT_EQ(monitorNear(points, {6, 0}, 5), 1U);
  // The point (5,0) is exactly 5 from both points, so a distance equal to the radius counts as
  // near.
  EXPECT_EQ(monitorNear(points, {5, 0}, 5), 0U);  // the first of two as near
  // The point (5,6) is about 7.8 from both points, which is outside the radius.
  EXPECT_FALSE(monitorNear(points, {5, 6}, 5));
}

}  // namespace
}  // namespace pelta
