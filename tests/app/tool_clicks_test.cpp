// Clicks on the plan view as the tools of the mode table take them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/controller.h"
#include "app/plan_scene.h"
#include "support/controller_window.h"
#include "support/design_access.h"
#include "support/hole_builder.h"
#include "view/recording_canvas.h"

namespace pelta {
namespace {

using enum ModeSwitch;
using testing::FakeUi;
using testing::hole;

// A window whose plan view (1060 by 792 pixels) is centred on the origin at the start
// scale, so the pick tolerance is 1.5 m. Holes 1 to 3 of blast B lie 10 m apart on
// the X axis and hole 4 half a metre beyond hole 3, in reach of the same clicks. Hole
// 1 starts the ties, each later hole is tied from the one before.
struct Window : testing::ControllerWindow {
  Window() {
    holesOf(state).append(hole("B", "1").at(0, 0).startHole(0));
    holesOf(state).append(hole("B", "2").at(10, 0).tiedFrom("B:::1", 25));
    holesOf(state).append(hole("B", "3").at(20, 0).tiedFrom("B:::2", 25));
    holesOf(state).append(hole("B", "4").at(20.5, 0).tiedFrom("B:::3", 25));
  }

  HoleHandle handle(std::size_t position) const { return state.points.handleAt(position); }

  // The ID of the hole a pick names, or "-".
  std::string named(const HoleRef& pick) const {
    const BlastHole* picked = pick ? state.points.find(*pick) : nullptr;
    return picked ? picked->holeID.str() : "-";
  }

  std::vector<std::string> multipleSelection() const {
    std::vector<std::string> ids;
    for (const HoleHandle h : state.selectedMultipleHoles) ids.push_back(named(h));
    return ids;
  }

  // What the plan view shows for the selection: the caption of the selected hole
  // ("" for none) and the number of highlight rings.
  std::pair<std::string, int> selectionShown() const {
    const PlanScene plan(state);
    RecordingCanvas canvas;
    drawData(canvas, plan.scene());
    std::pair<std::string, int> shown;
    for (const CanvasCall& call : canvas.calls()) {
      if (call.kind == CanvasCall::Kind::Text &&
          call.text.find("Selected Hole: ") != std::string::npos) {
        shown.first = call.text;
      }
      if (call.kind == CanvasCall::Kind::Circle && call.lineWidth == 5) ++shown.second;
    }
    return shown;
  }
};

TEST(ModeTable, EveryModeNamesTheToolItsClicksGoToAndHowItPicks) {
  for (const ModeRow& row : modeTable()) {
    SCOPED_TRACE(row.control);
    if (row.kind == ModeKind::MultipleSelection) {
      // A setting beside the modes: its clicks are the slider tools'.
      EXPECT_EQ(row.picks, PickKind::None);
      EXPECT_EQ(row.onClick, nullptr);
      continue;
    }
    EXPECT_NE(row.picks, PickKind::None);
    EXPECT_NE(row.onClick, nullptr);
    // The caption follows the flag: two switches of one flag caption alike.
    for (const ModeRow& other : modeTable()) {
      if (other.flag == row.flag) {
        EXPECT_EQ(other.selectedCaption, row.selectedCaption) << other.control;
      }
    }
  }
}

TEST(ToolClicks, ReachEveryToolOnInTheOrderItsModeWasTurnedOn) {
  Window w;
  w.controller.setModeSwitch(editAngleButton, true);
  w.controller.setModeSwitch(editLengthButton, true);
  EXPECT_EQ(w.click(10), (std::vector<ModeSwitch>{editAngleButton, editLengthButton}));
  EXPECT_EQ(w.named(w.state.selectedHole), "2");

  w.controller.setModeSwitch(editAngleButton, false);
  w.controller.setModeSwitch(editAngleButton, true);
  w.controller.setModeSwitch(measuredMassSwitch, true);  // exclusive: ends both
  w.controller.setModeSwitch(editBearingButton, true);   // a slider mode beside it
  EXPECT_EQ(w.click(10), (std::vector<ModeSwitch>{measuredMassSwitch, editBearingButton}));

  w.controller.setModeSwitch(measuredMassSwitch, false);
  w.controller.setModeSwitch(editBearingButton, false);
  EXPECT_TRUE(w.click(10).empty());
}

TEST(ToolClicks, ALaterToolSeesWhatAnEarlierOneDid) {
  // "Edit Diameter" leaves "Tie-in all in a line:" on. The tie tool selects the hole
  // as the first of a tie; the diameter tool, in multiple selection, then toggles it
  // into the multiple selection and clears the single selection.
  Window w;
  w.controller.setModeSwitch(addMultiConnectorButton, true);
  w.controller.setModeSwitch(editDiameterButton, true);
  w.controller.setModeSwitch(selectionModeButton, true);
  EXPECT_EQ(w.click(10), (std::vector<ModeSwitch>{addMultiConnectorButton, editDiameterButton}));
  EXPECT_EQ(w.named(w.state.firstSelectedHole), "2");
  EXPECT_EQ(w.multipleSelection(), std::vector<std::string>{"2"});
  EXPECT_EQ(w.state.selectedHole, std::nullopt);

  // Outside multiple selection both select the hole: a first tie hole shows as such,
  // a second one as the hole being edited.
  w.controller.setModeSwitch(selectionModeButton, false);
  w.click(0);
  EXPECT_EQ(w.selectionShown().first, "Editing Selected Hole: 1 in: B");  // second of 2-1
  w.click(10);
  EXPECT_EQ(w.selectionShown().first, "1st Selected Hole: 2 in: B");
  w.click(20);
  EXPECT_EQ(w.selectionShown().first, "Editing Selected Hole: 3 in: B");
}

// Each mode picks as its row says and the plan view captions the selected hole as its
// row says: a click on hole 3 with only that mode on.
TEST(ToolClicks, EachModePicksAndCaptionsAsItsRowSays) {
  const std::string editing = "Editing Selected Hole: 3 in: B";
  const struct {
    ModeSwitch mode;
    std::string caption;  // "" for none
    bool selects;         // the hole becomes the selected hole (and is ringed)
    bool remembersWhere;  // the click's world position is kept for the tool
  } cases[] = {
      {measuredLengthSwitch, "", true, false},
      {measuredMassSwitch, "", true, false},
      {measuredCommentSwitch, "", true, false},
      {addPointDraw, "", false, true},
      {addLineDraw, "", false, true},
      {addPolyDraw, "", false, true},
      {addCircleDraw, "", false, true},
      {addTextDraw, "", false, true},
      {deletePointDraw, "", false, false},
      {deleteLineDraw, "", false, false},
      {deletePolyDraw, "", false, false},
      {deleteCircleDraw, "", false, false},
      {deleteTextDraw, "", false, false},
      {addConnectorButton, "1st Selected Hole: 3 in: B", true, false},
      {addMultiConnectorButton, "1st Selected Hole: 3 in: B", true, false},
      {deleteHoleSwitch, editing, true, false},
      {addHoleSwitch, "", false, true},
      {addPatternSwitch, "", false, true},
      {editHoleTypePopupButton, "", true, false},
      {editBlastNameButton, "", false, false},  // its one click ends the mode and the pick
      {editLengthPopupButton, editing, true, false},
      {editDiameterButton, editing, true, false},
      {editLengthButton, editing, true, false},
      {editAngleButton, editing, true, false},
      {editBearingButton, editing, true, false},
      {editEastingButton, editing, true, false},
      {editNorthingButton, editing, true, false},
      {editElevationButton, editing, true, false},
      {monitorSwitch, "", false, false},  // its dialog, cancelled, holds the position
  };
  ASSERT_EQ(std::size(cases), kModeSwitchCount - 1);  // every mode but multiple selection
  for (const auto& c : cases) {
    SCOPED_TRACE(modeRow(c.mode).control);
    Window w;
    w.controller.setModeSwitch(c.mode, true);
    const int redrawsBefore = w.ui.redraws;
    EXPECT_EQ(w.click(19.7, 0.4), std::vector<ModeSwitch>{c.mode});
    EXPECT_EQ(w.named(w.state.selectedHole), c.selects ? "3" : "-");
    EXPECT_EQ(w.selectionShown(), std::make_pair(c.caption, c.selects ? 1 : 0));
    if (c.selects) {
      EXPECT_GT(w.ui.redraws, redrawsBefore);
    }
    if (c.remembersWhere) {
      ASSERT_TRUE(w.state.worldPosition);
      EXPECT_NEAR(w.state.worldPosition->x, 19.7, 1e-9);
      EXPECT_NEAR(w.state.worldPosition->y, 0.4, 1e-9);
    } else {
      EXPECT_EQ(w.state.worldPosition, std::nullopt);
    }
  }
}

TEST(ToolClicks, TheTieToolsMoveThePickStageOn) {
  const struct {
    double x;  // where the click is, on the X axis
    std::string first, second, selected, caption;
  } steps[] = {
      {0, "1", "-", "1", "1st Selected Hole: 1 in: B"},
      {40, "1", "-", "-", ""},  // a miss keeps the stage; the pick cleared the selection
      {10, "-", "2", "2", "2nd Selected Hole: 2 in: B"},
      {20.4, "3", "-", "3", "1st Selected Hole: 3 in: B"},  // list order, not the nearest
      {20, "-", "3", "3", "2nd Selected Hole: 3 in: B"},    // the same hole again
  };
  for (const ModeSwitch mode : {addConnectorButton, addMultiConnectorButton}) {
    SCOPED_TRACE(modeRow(mode).control);
    Window w;
    w.controller.setModeSwitch(mode, true);
    for (const auto& step : steps) {
      SCOPED_TRACE(step.x);
      w.click(step.x);
      EXPECT_EQ(w.named(w.state.firstSelectedHole), step.first);
      EXPECT_EQ(w.named(w.state.secondSelectedHole), step.second);
      EXPECT_EQ(w.named(w.state.selectedHole), step.selected);
      EXPECT_EQ(w.selectionShown().first, step.caption);
    }
    // Multiple selection does not change how a tie tool picks.
    w.controller.setModeSwitch(selectionModeButton, true);
    w.click(0);
    EXPECT_EQ(w.named(w.state.firstSelectedHole), "1");
    EXPECT_TRUE(w.state.selectedMultipleHoles.empty());
    // Turning the mode off forgets the stage.
    w.controller.setModeSwitch(mode, false);
    EXPECT_EQ(w.state.firstSelectedHole, std::nullopt);
    EXPECT_EQ(w.selectionShown(), std::make_pair(std::string(), 0));
  }
}

TEST(ToolClicks, AMissInAnEditingModeRefreshesWhileContoursOrArrowsAreShown) {
  const struct {
    const char* name;
    ModeSwitch mode;
    std::optional<DisplayOption> changed;  // the display option the user changed
    bool multipleSelection;
    bool refreshes;
    bool endsAFirstTiePick;
  } cases[] = {
      {"delete, contours", deleteHoleSwitch, DisplayOption::display8, false, true, true},
      {"angle, arrows", editAngleButton, DisplayOption::display8C, false, true, true},
      {"type dialog, contours", editHoleTypePopupButton, DisplayOption::display8, false, true,
       true},
      {"length dialog, slope", editLengthPopupButton, DisplayOption::display8A, false, false, true},
      {"blast name, nothing shown", editBlastNameButton, std::nullopt, false, false, true},
      {"angle, multiple selection", editAngleButton, DisplayOption::display8, true, false, false},
      {"record length, contours", measuredLengthSwitch, DisplayOption::display8, false, false,
       false},
      {"add hole, contours", addHoleSwitch, DisplayOption::display8, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Window w;
    w.controller.setModeSwitch(c.mode, true);
    if (c.changed) w.controller.setDisplayOption(*c.changed, true);
    if (c.multipleSelection) w.controller.setModeSwitch(selectionModeButton, true);
    w.state.firstSelectedHole = w.handle(0);
    const int refreshesBefore = w.ui.chartRebuilds;
    w.click(5, 30);
    EXPECT_EQ(w.ui.chartRebuilds - refreshesBefore, c.refreshes ? 1 : 0);
    EXPECT_EQ(w.state.firstSelectedHole.has_value(), !c.endsAFirstTiePick);
    EXPECT_EQ(w.state.selectedHole, std::nullopt);
  }

  // A hit refreshes nothing.
  Window w;
  w.controller.setModeSwitch(deleteHoleSwitch, true);
  w.controller.setDisplayOption(DisplayOption::display8, true);
  const int refreshesBefore = w.ui.chartRebuilds;
  w.click(10);
  EXPECT_EQ(w.ui.chartRebuilds, refreshesBefore);
  EXPECT_EQ(w.named(w.state.selectedHole), "2");
}

TEST(ToolClicks, SliderToolsToggleTheMultipleSelectionOncePerClick) {
  Window w;
  w.controller.setModeSwitch(editAngleButton, true);
  w.click(0);
  ASSERT_EQ(w.named(w.state.selectedHole), "1");
  w.controller.setModeSwitch(selectionModeButton, true);
  w.controller.setModeSwitch(editLengthButton, true);  // two tools, one toggle

  const struct {
    double x;
    std::vector<std::string> selection;
  } steps[] = {
      {20.25, {"3", "4"}},  // both within reach join
      {10, {"3", "4", "2"}},
      {20.25, {"2"}},  // both leave
      {10, {}},
      {40, {}},  // a miss
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.x);
    const int redrawsBefore = w.ui.redraws;
    EXPECT_EQ(w.click(step.x), (std::vector<ModeSwitch>{editAngleButton, editLengthButton}));
    EXPECT_EQ(w.multipleSelection(), step.selection);
    EXPECT_EQ(w.state.selectedHole, std::nullopt);
    EXPECT_GT(w.ui.redraws, redrawsBefore);  // also when a hole left the selection
    const std::string count = "Editing Selected Holes: " + std::to_string(step.selection.size());
    const PlanScene plan(w.state);
    RecordingCanvas canvas;
    drawData(canvas, plan.scene());
    int captions = 0;
    for (const CanvasCall& call : canvas.calls()) captions += call.text == count ? 1 : 0;
    EXPECT_EQ(captions, step.selection.empty() ? 0 : 1);
  }
}

TEST(ToolClicks, ASinglePickInMultipleSelectionSelectsNothing) {
  // Multiple selection may be turned on beside any mode; only the slider tools toggle.
  for (const ModeSwitch mode :
       {editHoleTypePopupButton, measuredCommentSwitch, deleteHoleSwitch, editBlastNameButton}) {
    SCOPED_TRACE(modeRow(mode).control);
    Window w;
    w.controller.setModeSwitch(mode, true);
    w.controller.setModeSwitch(selectionModeButton, true);
    w.state.selectedHole = w.handle(0);
    w.click(10);
    EXPECT_EQ(w.state.selectedHole, std::nullopt);
    EXPECT_TRUE(w.state.selectedMultipleHoles.empty());
  }
}

}  // namespace
}  // namespace pelta
