// Picks held in the state while the hole list changes under them.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/modes.h"
#include "app/picking.h"
#include "app/plan_scene.h"
#include "support/design_access.h"
#include "support/fake_ui.h"
#include "view/recording_canvas.h"
#include "view/render_pass.h"

namespace pelta {
namespace {

using testing::FakeUi;

// Every hole belongs to blast B with equal start and end X, and its fromHoleID is "B:::" plus the
// source ID. sixHoles passes hole 1 its own ID, so hole 1 ties from itself.
BlastHole hole(const std::string& id, double x, const std::string& from) {
  BlastHole h;
  h.entityName = "B";
  h.holeID = id;
  h.startXLocation = x;
  h.endXLocation = x;
  h.holeDiameter = 115;
  h.fromHoleID = "B:::" + from;
  return h;
}

// Holes 1 to 6 of blast B, three metres apart along X, each tied from the one before,
// on a 1000 by 800 view centred on the origin.
AppState sixHoles() {
  AppState state;
  state.view.surfaceWidth = 1000;
  state.view.surfaceHeight = 800;
  // Hole i sits at x = 3(i - 1), so the holes run from 0 to 15 m, and each hole from 2 up ties
  // from the hole before it.
  for (int i = 1; i <= 6; ++i) {
    holesOf(state).append(
        hole(std::to_string(i), 3.0 * (i - 1), std::to_string(i > 1 ? i - 1 : 1)));
  }
  return state;
}

// Searches by holeID and returns the handle of the first match. An unknown ID fails the test but
// still returns an empty handle, so the caller goes on and reports every mismatch.
HoleHandle handleOf(const AppState& state, const std::string& id) {
  for (std::size_t i = 0; i < state.points.size(); ++i) {
    if (state.points[i].holeID == id) return state.points.handleAt(i);
  }
  ADD_FAILURE() << "no hole " << id;
  return {};
}

// The hole ID a pick names now, or "-" when its hole has left the list.
std::string named(const AppState& state, const HoleRef& pick) {
  // A pick that is empty, or whose hole has left the store, finds nothing and prints "-". The
  // expected lists can then show a lost pick in its own slot.
  const BlastHole* hole = pick ? state.points.find(*pick) : nullptr;
  return hole ? hole->holeID.str() : "-";
}

// Each handle is passed to the single-pick overload, so a list prints in its stored order with "-"
// for any lost member.
std::vector<std::string> named(const AppState& state, const std::vector<HoleHandle>& picks) {
  std::vector<std::string> names;
  for (const HoleHandle pick : picks) names.push_back(named(state, pick));
  return names;
}

// What every pick names, in the order: selected, first, second, from, clicked,
// multiple..., "|", timing window...
std::vector<std::string> picks(const AppState& state) {
  std::vector<std::string> all = {
      named(state, state.selectedHole), named(state, state.firstSelectedHole),
      named(state, state.secondSelectedHole), named(state, state.fromHoleStore),
      named(state, state.clickedHole)};
  for (const std::string& n : named(state, state.selectedMultipleHoles)) all.push_back(n);
  // The "|" separator keeps the multiple selection apart from the timing window. A pick lost from
  // one list then cannot line up with a name from the other.
  all.push_back("|");
  for (const std::string& n : named(state, state.timingWindowHolesSelected)) all.push_back(n);
  return all;
}

// A single pick as the editing tools select with it, and a toggle in the multiple
// selection, at a point on the X axis.
void pick(AppState& state, double x) {
  // getClickedHole reads surface pixels, so the world point on the X axis is converted through the
  // current view first.
  const SurfacePoint p = worldToSurface(state.view, x, 0);
  state.selectedHole = getClickedHole(state, p.x, p.y);
}

void toggle(AppState& state, FakeUi& ui, double x) {
  const SurfacePoint p = worldToSurface(state.view, x, 0);
  // The multiple selection is changed through the same call a click uses, with the FakeUi passed
  // in because that call takes a UI.
  getMultipleClickedHoles(state, ui, p.x, p.y);
}

TEST(Selections, NameTheSameHolesWhileOthersComeAndGoAndNoneAfterARebuild) {
  AppState state = sixHoles();
  FakeUi ui;
  // Editing mode is on before the pick, so the single pick is the hole being edited.
  setModeSwitch(state, ModeSwitch::editAngleButton, true);
  // Hole i lies at 3(i - 1) m, so x = 9 gives 3(i - 1) = 9, i = 4.
  pick(state, 9);  // hole 4
  setModeSwitch(state, ModeSwitch::selectionModeButton, true);
  toggle(state, ui, 3);  // holes 2 and 5 join the multiple selection
  toggle(state, ui, 12);
  state.firstSelectedHole = handleOf(state, "3");
  state.secondSelectedHole = handleOf(state, "6");
  state.fromHoleStore = handleOf(state, "3");
  state.clickedHole = handleOf(state, "1");
  // The timing window keeps its own order, 6 before 1, and every expected list keeps that order.
  state.timingWindowHolesSelected = {handleOf(state, "6"), handleOf(state, "1")};
  // ASSERT rather than EXPECT, because each step below builds on this baseline.
  ASSERT_EQ(picks(state),
            (std::vector<std::string>{"4", "3", "6", "3", "1", "2", "5", "|", "6", "1"}));

  // The steps run in turn on the same store, so each expected list reflects every earlier change
  // as well as its own.
  struct Step {
    const char* name;
    std::function<void(HoleStore&)> change;
    std::vector<std::string> expected;
  };
  const Step steps[] = {
      {"holes inserted before and between",
       [](HoleStore& s) {
         // Three holes are inserted at indexes 0, 3 and 5. This moves every picked hole to a new
         // index, yet each pick still names the same ID, so picks follow the hole rather than its
         // position.
         s.apply(HoleChange::insert({0, 3, 5},
                                    {hole("a", 50, "a"), hole("b", 51, "b"), hole("c", 52, "c")}));
       },
       {"4", "3", "6", "3", "1", "2", "5", "|", "6", "1"}},
      {"an earlier hole removed",
       [](HoleStore& s) { s.remove(0); },
       {"4", "3", "6", "3", "1", "2", "5", "|", "6", "1"}},
      {"picked holes removed with others",
       [](HoleStore& s) {
         // This removes holes 4, 2 and 3 and the inserted "b". The selected, first and from picks
         // and hole 2 in the multiple selection print "-". The second pick (6), clicked (1), hole
         // 5 in the multiple selection and the timing window keep their holes.
         s.removeIf([](const BlastHole& h) {
           return h.holeID == "4" || h.holeID == "2" || h.holeID == "3" || h.holeID == "b";
         });
       },
       {"-", "-", "6", "-", "1", "-", "5", "|", "6", "1"}},
      {"a picked hole renamed in place",
       [](HoleStore& s) { s.modify(s.size() - 1, [](BlastHole& h) { h.holeID = "6b"; }); },
       {"-", "-", "6b", "-", "1", "-", "5", "|", "6b", "1"}},
      {"the list rebuilt from its saved text",
       [](HoleStore& s) { s.rebuild(HoleList(s.points())); },
       {"-", "-", "-", "-", "-", "-", "-", "|", "-", "-"}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    // Each change goes through holesOf(state), the same store the picks refer to.
    step.change(holesOf(state));
    EXPECT_EQ(picks(state), step.expected);
  }
}

// Builds a PlanScene from the state and records every canvas call drawData makes.
RecordingCanvas drawn(const AppState& state) {
  const PlanScene plan(state);
  RecordingCanvas canvas;
  drawData(canvas, plan.scene());
  return canvas;
}

// Keeps only the text calls, in drawing order, which here are the captions and the hole count.
std::vector<std::string> textsDrawn(const AppState& state) {
  const RecordingCanvas canvas = drawn(state);
  std::vector<std::string> texts;
  for (const CanvasCall& call : canvas.calls()) {
    if (call.kind == CanvasCall::Kind::Text) texts.push_back(call.text);
  }
  return texts;
}

// Where selection highlights (the wide rings) are drawn, across the surface.
std::vector<double> highlights(const AppState& state) {
  const RecordingCanvas canvas = drawn(state);
  std::vector<double> at;
  for (const CanvasCall& call : canvas.calls()) {
    // A line width of 5 separates the highlight rings from the ordinary hole circles. Only the X
    // is kept, because every hole lies on y = 0.
    if (call.kind == CanvasCall::Kind::Circle && call.lineWidth == 5) at.push_back(call.x);
  }
  return at;
}

TEST(Selections, ThePlanViewMarksThePickedHoleWhereverItMovedAndNothingOnceItLeft) {
  AppState state = sixHoles();
  setModeSwitch(state, ModeSwitch::editAngleButton, true);
  state.display = DisplayOptions::none();  // captions and the count only
  // On a 1000-pixel view centred on the origin, 0 m is at 500, so 545 means 9 m at 5 pixels per
  // metre.
  pick(state, 9);                          // hole 4, at 545 on the surface
  EXPECT_EQ(highlights(state), std::vector<double>{545});
  EXPECT_EQ(textsDrawn(state),
            (std::vector<std::string>{"Editing Selected Hole: 4 in: B", "Holes Displayed: 6"}));

  // Removing hole 1 moves the picked hole 4 from index 3 to index 2. The appended hole also named
  // "4" lies at 30 m and is not highlighted.
  holesOf(state).remove(0);
  holesOf(state).append(hole("4", 30, "4"));  // a later hole of the same name is not the pick
  EXPECT_EQ(PlanScene(state).scene().selectedHole, 2u);
  EXPECT_EQ(highlights(state), std::vector<double>{545});
  EXPECT_EQ(textsDrawn(state),
            (std::vector<std::string>{"Editing Selected Hole: 4 in: B", "Holes Displayed: 6"}));

  // Index 2 is now the picked hole itself. The scene then has no selected hole, no ring is drawn,
  // the editing caption disappears, and the count falls to 5.
  holesOf(state).remove(2);
  EXPECT_EQ(PlanScene(state).scene().selectedHole, std::nullopt);
  EXPECT_TRUE(highlights(state).empty());
  EXPECT_EQ(textsDrawn(state), std::vector<std::string>{"Holes Displayed: 5"});
}

TEST(Selections, AMultipleSelectionCountsOnlyTheHolesStillInTheList) {
  AppState state = sixHoles();
  FakeUi ui;
  setModeSwitch(state, ModeSwitch::editAngleButton, true);
  setModeSwitch(state, ModeSwitch::selectionModeButton, true);
  state.display = DisplayOptions::none();
  // The points 0, 6 and 15 m pick holes 1, 3 and 6.
  for (const double x : {0.0, 6.0, 15.0}) toggle(state, ui, x);
  EXPECT_EQ(textsDrawn(state),
            (std::vector<std::string>{"Editing Selected Holes: 3", "Holes Displayed: 6"}));
  holesOf(state).removeAll({2, 1});  // holes 3 (picked) and 2 (not)
  // Only hole 3 of the picks left the list, so the caption counts 2. The displayed count is 6 - 2
  // = 4.
  EXPECT_EQ(textsDrawn(state),
            (std::vector<std::string>{"Editing Selected Holes: 2", "Holes Displayed: 4"}));
}

// The tie strokes a pass draws, through the plan scene (the store's kept sources) or
// with the sources resolved in the pass.
std::vector<std::vector<PathStep>> ties(const AppState& state, bool kept) {
  // With kept false, the tie sources are cleared so drawData resolves them itself. Comparing both
  // ways checks that the store's kept sources match a fresh resolution.
  const PlanScene plan(state);
  Scene scene = plan.scene();
  if (!kept) scene.tieSources = nullptr;
  RecordingCanvas canvas;
  drawData(canvas, scene);
  std::vector<std::vector<PathStep>> strokes;
  for (const CanvasCall& call : canvas.calls()) {
    if (call.kind == CanvasCall::Kind::StrokePath) strokes.push_back(call.path.steps());
  }
  return strokes;
}

TEST(Selections, TiesDrawnFromTheStoresSourcesFollowEveryChange) {
  AppState state = sixHoles();
  state.display[DisplayOption::display5A] = true;
  // Without the tie display the scene carries no sources, and the comparison would set two fresh
  // resolutions against each other.
  ASSERT_NE(PlanScene(state).scene().tieSources, nullptr);
  const std::pair<const char*, std::function<void(HoleStore&)>> steps[] = {
      {"loaded", [](HoleStore&) {}},
      {"a source renamed",
       [](HoleStore& s) { s.modify(1, [](BlastHole& h) { h.holeID = "2b"; }); }},
      {"an earlier hole takes a source's name",
       [](HoleStore& s) { s.modify(0, [](BlastHole& h) { h.holeID = "4"; }); }},
      {"a hole removed", [](HoleStore& s) { s.remove(2); }},
      {"a hole moved",
       [](HoleStore& s) { s.modify(3, [](BlastHole& h) { h.startYLocation = 5; }); }},
  };
  for (const auto& [name, change] : steps) {
    SCOPED_TRACE(name);
    // The changes build on one another, so each later comparison sees every earlier rename,
    // removal and move.
    change(holesOf(state));
    // The non-empty check stops both paths from agreeing just because neither draws a tie.
    EXPECT_FALSE(ties(state, true).empty());
    EXPECT_EQ(ties(state, true), ties(state, false));
  }
}

}  // namespace
}  // namespace pelta
