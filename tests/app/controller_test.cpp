/*
 * Drives the Controller through a FakeUi, which records events, captions, saved files and errors,
 * and through a MemoryKeyValueStore that holds settings such as darkMode. Each test sends input
 * the way a window would: button presses, slider moves, mouse, wheel, touch, timer firings and
 * chosen files. It then checks the view state, the settings and what reached the UI. Timers are
 * not real: the controller asks for one through the UI and the test fires it with timerFired, so
 * delayed steps such as press-and-hold run in a set order. Most tests use Fixture, whose fixed
 * clock makes the stamped file names predictable.
 */
#include "app/controller.h"

#include <gtest/gtest.h>

#include <cmath>

#include "formats/drawing_file.h"
#include "support/design_access.h"
#include "support/fake_ui.h"

namespace pelta {
namespace {

using testing::FakeUi;

// A started controller sized 1100 by 900, which gives the 1060 by 792 plan view that several tests
// work from. The reset test shows 5 and 10 as the scale and font the view comes back to.
struct Fixture {
  FakeUi ui;
  MemoryKeyValueStore store;
  // The injected clock returns one fixed instant, so every stamped file name carries the same time
  // stamp on every run.
  Controller controller{ui, store, [] {
                          using namespace std::chrono;
                          return sys_days{year{2024} / 12 / 1} + hours{8} + minutes{30} +
                                 seconds{5};
                        }};
  AppState& state = stateOf(controller);

  Fixture() { controller.startUp(1100, 900); }

  // Builds a hole of entity "B" with only X and Y set. Its fromHoleID is its own combined ID,
  // which the saved CSV line shows as B:::1.
  void addHole(double x, double y, std::string id = "1") {
    BlastHole h;
    h.entityName = "B";
    h.holeID = std::move(id);
    h.startXLocation = x;
    h.startYLocation = y;
    h.fromHoleID = combinedHoleID(h);
    holesOf(state).append(h);
  }
};

// The event order is what is checked: theme, notice, theme again, and only then a blank redraw.
// The view is 1100 - 40 = 1060 wide and 900 - 108 = 792 high, the same 12 percent height cut the
// Resize test shows for 480.
TEST(StartUp, SizesThePlanViewThenThemeNoticeThemeAndABlankView) {
  FakeUi ui;
  MemoryKeyValueStore store;
  store.set("darkMode", "true");
  Controller controller(ui, store);
  controller.startUp(1100, 900);
  EXPECT_EQ(controller.state().view.surfaceWidth, 1060);
  EXPECT_EQ(controller.state().view.surfaceHeight, 792);
  EXPECT_EQ(ui.events, (std::vector<std::string>{"theme dark", "notice", "theme dark", "redraw"}));
  EXPECT_TRUE(controller.state().darkMode);
}

// Only the exact text "true" turns dark mode on; other casing, "1", a trailing space and the empty
// string all start light.
TEST(StartUp, AnythingButExactlyTrueStartsLight) {
  for (const char* stored : {"TRUE", "1", "true ", ""}) {
    FakeUi ui;
    MemoryKeyValueStore store;
    store.set("darkMode", stored);
    Controller controller(ui, store);
    controller.startUp(800, 600);
    EXPECT_FALSE(controller.state().darkMode) << stored;
    EXPECT_EQ(ui.events.front(), "theme light");
  }
}

TEST(Theme, TheToggleIsStoredAppliedAndRedrawn) {
  Fixture f;
  f.controller.setDarkMode(true);
  EXPECT_EQ(f.store.get("darkMode"), "true");
  EXPECT_EQ(f.ui.events.back(), "redraw");
  f.controller.setDarkMode(false);
  EXPECT_EQ(f.store.get("darkMode"), "false");
  // end()[-2] is the event before the final redraw, which must be the light theme being applied.
  EXPECT_EQ(f.ui.events.end()[-2], "theme light");
}

// Resizing changes only the surface size: 640 - 40 gives 600 wide, and the centre and scale set
// just before survive.
TEST(Resize, KeepsCentreAndScaleAndSizesTheView) {
  Fixture f;
  f.state.view.centroidX = 12;
  f.state.view.currentScale = 7;
  f.controller.resize(640, 480);
  EXPECT_EQ(f.state.view.surfaceWidth, 600);
  EXPECT_EQ(f.state.view.surfaceHeight, 422);  // 480 - 57.6, cut to a whole pixel
  EXPECT_EQ(f.state.view.centroidX, 12);
  EXPECT_EQ(f.state.view.currentScale, 7);
}

// Each case moves one slider in a fresh fixture and compares its caption exactly, spacing
// included. After snapping, 37 shows as 35ms, 30 as 25ms, 2.46 as 2.5 and 2.21 as 2.2.
TEST(Sliders, ShowTheirCaptionsAfterAChangeAndKeepToTheirStepGrid) {
  const struct {
    SliderControl id;
    double moved;
    const char* caption;
  } cases[] = {
      {SliderControl::fontSlider, 12, "Font Size : 12px"},
      {SliderControl::connSlider, 3, "Tie Size : 3.0"},
      {SliderControl::toeSlider, 0.5, "Toe Size: 0.50m"},
      {SliderControl::holeSlider, 2.46, "Hole Adjust : 2.5"},
      {SliderControl::intervalSlider, 37, "Interval : 35ms"},
      {SliderControl::firstMovementSlider, 2.21, "First Movement Size : 2.2"},
      {SliderControl::connectSlider, 0.3, "Connect Distance : 0.3m"},
      {SliderControl::timeRange, 30, "Time window :25ms"},
  };
  for (const auto& c : cases) {
    Fixture f;
    f.controller.moveSlider(c.id, c.moved);
    // The control name from sliderSpec is the key the FakeUi stores captions under.
    EXPECT_EQ(f.ui.captions[std::string(sliderSpec(c.id).control)], c.caption);
  }
}

// The settings are read only after all four moves, so a move that overwrote another slider's
// setting would show here.
TEST(Sliders, SetTheSettingsTheyName) {
  Fixture f;
  f.controller.moveSlider(SliderControl::intervalSlider, 250);
  f.controller.moveSlider(SliderControl::firstMovementSlider, 3.4);
  f.controller.moveSlider(SliderControl::fontSlider, 20);
  f.controller.moveSlider(SliderControl::toeSlider, 1.2);
  EXPECT_EQ(f.state.intervalAmount, 250);
  EXPECT_DOUBLE_EQ(f.state.firstMovementSize, 3.4);
  EXPECT_EQ(f.state.view.currentFontSize, 20);
  EXPECT_DOUBLE_EQ(f.state.settings.toeSize, 1.201);  // the grid starts at the minimum, 0.001
}

// With no holes the redraw leaves the font caption alone. With one hole it writes both caption and
// slider position, and the caption is spelled with no space before the colon.
TEST(Redraw, WritesTheFontSizeBackOnlyWhenThereAreHoles) {
  Fixture f;
  f.controller.redraw();
  EXPECT_FALSE(f.ui.captions.contains("fontSlider"));
  f.addHole(0, 0);
  f.state.view.currentFontSize = 10.5;
  f.controller.redraw();
  EXPECT_EQ(f.ui.captions["fontSlider"], "Font Size: 10.5px");
  EXPECT_EQ(f.ui.sliders["fontSlider"], 10.5);
}

// Zooming in from scale 5 and font 10 gives 6 and 11. From scale 1, two zoom-out presses end at
// scale 0.25 and font 10; the second press changes nothing, so goBack returns to scale 1.
TEST(ZoomButtons, StepScaleAndFontAndStopBothAtTheSmallestScale) {
  Fixture f;
  f.controller.pressButton(ButtonControl::zoomInButton);
  EXPECT_EQ(f.state.view.currentScale, 6);
  EXPECT_EQ(f.state.view.currentFontSize, 11);
  f.state.view.currentScale = 1;
  f.controller.pressButton(ButtonControl::zoomOutButton);
  const int redraws = f.ui.redraws;
  f.controller.pressButton(ButtonControl::zoomOutButton);
  EXPECT_EQ(f.state.view.currentScale, 0.25);
  EXPECT_EQ(f.state.view.currentFontSize, 10);
  // A press that changes nothing is no view to go back to, and draws nothing anew.
  EXPECT_EQ(f.ui.redraws, redraws);
  f.controller.goBack();
  EXPECT_EQ(f.state.view.currentScale, 1);
}

// The fit uses only the visible 460 pixels: 460 * 0.9 / 100 = 4.14 pixels per metre for the 100 m
// spread. The holes' centre (50, 5) then lands at (230, 396), the middle of 460 by 792, while
// reset puts it at x 530, half the full 1060.
TEST(ZoomButtons, FitCentresInThePartOfThePlanViewThatShowsWhereResetDoesNot) {
  Fixture f;  // a plan view of 1060 by 792 pixels
  f.addHole(0, 0);
  f.addHole(100, 10, "2");
  // A side panel leaves the left 460 pixels showing.
  f.controller.setVisiblePlanArea({0, 0, 460, 792});
  f.controller.pressButton(ButtonControl::fitViewButton);
  const ViewState& v = f.state.view;
  EXPECT_DOUBLE_EQ(v.currentScale, 460 * 0.9 / 100);
  EXPECT_NEAR(worldToSurface(v, 50, 5).x, 230, 1e-9);
  EXPECT_NEAR(worldToSurface(v, 50, 5).y, 396, 1e-9);
  // Reset centres on the mean in the middle of the whole plan view, as loading does.
  f.controller.pressButton(ButtonControl::resetZoomButton);
  EXPECT_NEAR(worldToSurface(v, 50, 5).x, 530, 1e-9);
}

// The visible part matters to drawing only while display8B is on, and then only when it changes:
// the repeated 500 pixel rectangle draws nothing.
TEST(ZoomButtons, ANewVisiblePartRedrawsOnlyForTheMapLegends) {
  Fixture f;
  f.addHole(0, 0);
  int redraws = f.ui.redraws;
  f.controller.setVisiblePlanArea({0, 0, 500, 792});
  EXPECT_EQ(f.ui.redraws, redraws);  // nothing drawn depends on it
  f.controller.setDisplayOption(DisplayOption::display8B, true);
  redraws = f.ui.redraws;
  f.controller.setVisiblePlanArea({0, 0, 500, 792});
  EXPECT_EQ(f.ui.redraws, redraws);
  f.controller.setVisiblePlanArea({0, 0, 800, 792});
  EXPECT_EQ(f.ui.redraws, redraws + 1);  // the legends move to a corner of what shows
}

// Reset puts the font back to 10 even after the slider moved it to 30, and it centres on the
// holes' mean, (10 + 30) / 2 = 20 and (20 + 40) / 2 = 30.
TEST(ZoomButtons, ResetRestoresScaleAndFontAndRecentres) {
  Fixture f;
  f.addHole(10, 20);
  f.addHole(30, 40);
  f.controller.moveSlider(SliderControl::fontSlider, 30);
  f.state.view.currentScale = 17;
  f.controller.pressButton(ButtonControl::resetZoomButton);
  EXPECT_EQ(f.state.view.currentScale, 5);
  EXPECT_EQ(f.state.view.currentFontSize, 10);
  EXPECT_EQ(f.state.view.centroidX, 20);
  EXPECT_EQ(f.state.view.centroidY, 30);
}

// With no holes, fit neither redraws nor changes the scale. With holes 100 m apart in x it gives
// 1060 * 0.9 / 100 = 9.54, with the font scaled alongside to 10 * 9.54 / 5 = 19.08, and one
// buttonGoBack restores both scale and centre.
TEST(ZoomButtons, FitFitsEveryHoleAndGoesBackInOneStep) {
  Fixture f;
  const int startRedraws = f.ui.redraws;
  f.controller.pressButton(ButtonControl::fitViewButton);  // nothing to fit
  EXPECT_EQ(f.ui.redraws, startRedraws);
  EXPECT_EQ(f.state.view.currentScale, 5);
  f.addHole(0, 0);
  f.addHole(100, 10);
  f.controller.pressButton(ButtonControl::fitViewButton);
  EXPECT_EQ(f.ui.redraws, startRedraws + 1);
  // The 1060 pixel wide view holds 100 m in 90 percent of its width.
  EXPECT_DOUBLE_EQ(f.state.view.currentScale, 9.54);
  EXPECT_DOUBLE_EQ(f.state.view.currentFontSize, 10 * 9.54 / 5);
  EXPECT_EQ(f.state.view.centroidX, 50);
  EXPECT_EQ(f.state.view.centroidY, 5);
  f.controller.pressButton(ButtonControl::buttonGoBack);
  EXPECT_EQ(f.state.view.currentScale, 5);
  EXPECT_EQ(f.state.view.centroidX, 0);
}

// The press only starts a 200 ms press timer, so a move before it fires pans nothing. Once it
// fires, the next move pans the whole 20 pixels since the press, 20 / 5 = 4 m at scale 5, and
// moves after the release leave the centre at -4.
TEST(Pan, AHeldButtonPansAfterThePressTimer) {
  Fixture f;
  f.controller.mousePress(100, 100);
  EXPECT_EQ(f.ui.events.back(), "start press 200");
  f.controller.mouseMove(110, 90);  // before the timer: nothing
  EXPECT_EQ(f.state.view.centroidX, 0);
  f.controller.timerFired(TimerKind::Press);
  f.controller.mouseMove(120, 80);  // catches up everything since the press
  EXPECT_EQ(f.state.view.centroidX, -20.0 / 5);
  EXPECT_EQ(f.state.view.centroidY, -20.0 / 5);
  f.controller.mouseRelease(120, 80);
  EXPECT_FALSE(f.state.modes.isDragging);
  f.controller.mouseMove(200, 200);
  EXPECT_EQ(f.state.view.centroidX, -4);
}

TEST(Pan, ReleasingOutsideEndsThePanWithoutAClick) {
  Fixture f;
  f.addHole(0, 0);
  f.controller.setModeSwitch(ModeSwitch::editAngleButton, true);
  const SurfacePoint onHole = worldToSurface(f.state.view, 0, 0);
  f.controller.mousePress(onHole.x, onHole.y);
  f.controller.timerFired(TimerKind::Press);
  // A release at x -5 falls outside the view, so after the timer the press ends as a pan: the
  // press timer stops and the hole under it is not selected.
  f.controller.mouseRelease(-5, onHole.y);
  EXPECT_EQ(f.state.selectedHole, std::nullopt);  // no click reached the tool
  EXPECT_FALSE(f.state.modes.isDragging);
  EXPECT_EQ(f.ui.events.back(), "stop press");
  f.controller.mouseMove(50, 50);
  EXPECT_EQ(f.state.view.centroidX, 0);
}

// If the pointer never moved, a release after the press timer still counts as a click: the
// edit-angle tool picks the first hole and the centre stays put.
TEST(Clicks, AButtonHeldWithoutMovingStillClicks) {
  Fixture f;
  f.addHole(0, 0);
  f.controller.setModeSwitch(ModeSwitch::editAngleButton, true);
  const SurfacePoint onHole = worldToSurface(f.state.view, 0, 0);
  f.controller.mousePress(onHole.x, onHole.y);
  f.controller.timerFired(TimerKind::Press);  // held without moving: no pan, still a click
  f.controller.mouseRelease(onHole.x, onHole.y);
  EXPECT_EQ(f.state.selectedHole, f.state.points.handleAt(0));
  EXPECT_EQ(f.state.view.centroidX, 0);
}

// Four pointer positions and three deltas are tried against a centre far from the origin. Each
// time the world point under the pointer must stay within 1e-6. A positive delta zooms out to 5 *
// 0.95 = 4.75, while zero or a negative delta zooms in to 5 * 1.05 = 5.25.
TEST(Wheel, KeepsThePointUnderThePointer) {
  for (const auto& [x, y] : {std::pair{530.0, 396.0}, {0.0, 0.0}, {1000.0, 700.0}, {12.5, 640.0}}) {
    for (double delta : {120.0, -120.0, 0.0}) {
      Fixture f;
      f.state.view.centroidX = 476000;
      f.state.view.centroidY = 6952000;
      const PlanPoint before = surfaceToWorld(f.state.view, x, y);
      f.controller.wheel(delta, x, y);
      const PlanPoint after = surfaceToWorld(f.state.view, x, y);
      EXPECT_NEAR(after.x, before.x, 1e-6);
      EXPECT_NEAR(after.y, before.y, 1e-6);
      EXPECT_DOUBLE_EQ(f.state.view.currentScale, delta > 0 ? 4.75 : 5.25);
    }
  }
}

// Ten steps out then ten in leave 5 * (0.95 * 1.05)^10 = 5 * 0.9975^10, and a wheel event at x -1,
// outside the view, changes nothing.
TEST(Wheel, TenStepsOutAndTenInLeaveAboutNinetySevenAndAHalfPercent) {
  Fixture f;
  for (int i = 0; i < 10; ++i) f.controller.wheel(120, 500, 400);
  for (int i = 0; i < 10; ++i) f.controller.wheel(-120, 500, 400);
  EXPECT_NEAR(f.state.view.currentScale, 5 * std::pow(0.9975, 10), 1e-12);
  f.controller.wheel(120, -1, 400);  // outside the view
  EXPECT_NEAR(f.state.view.currentScale, 5 * std::pow(0.9975, 10), 1e-12);
}

// The first two-finger move only records the 200 px gap. Closing it to 100 px takes 100 * 0.05 = 5
// off the scale: from 5 that hits the floor, and from 10 it gives 5, with the font halved
// alongside and the centre unmoved. One finger then pans 10 px, 10 / 5 = 2 m.
TEST(Touch, PinchZoomsAboutTheCentreAndOneFingerPans) {
  Fixture f;
  const std::vector<SurfacePoint> apart{{100, 100}, {300, 100}};
  const std::vector<SurfacePoint> closer{{150, 100}, {250, 100}};
  f.controller.touchStart(apart);
  f.controller.touchMove(apart);  // sets the base distance
  f.controller.touchMove(closer);
  EXPECT_DOUBLE_EQ(f.state.view.currentScale, 0.000001);  // 5 - 100 * 0.05, floored
  f.state.view.currentScale = 10;
  f.state.view.currentFontSize = 10;
  f.controller.touchStart(apart);
  f.controller.touchMove(apart);
  f.controller.touchMove(closer);
  EXPECT_DOUBLE_EQ(f.state.view.currentScale, 5);
  EXPECT_DOUBLE_EQ(f.state.view.currentFontSize, 5);
  EXPECT_EQ(f.state.view.centroidX, 0);

  const std::vector<SurfacePoint> finger{{100, 100}};
  const std::vector<SurfacePoint> moved{{110, 100}};
  f.controller.touchStart(finger);
  f.controller.touchMove(moved);
  EXPECT_DOUBLE_EQ(f.state.view.centroidX, -10 / 5.0);
}

// Each output button saves one text file stamped from the fixed clock. The holes file has one CSV
// line per hole, with zeros for the fields the fixture left unset.
TEST(OutputButtons, SaveTheThreeFilesUnderStampedNames) {
  Fixture f;
  f.addHole(1, 2);
  f.controller.pressButton(ButtonControl::saveHoles);
  f.controller.pressButton(ButtonControl::saveAll);
  f.controller.pressButton(ButtonControl::saveMeasures);
  ASSERT_EQ(f.ui.savedFiles.size(), 3U);
  EXPECT_EQ(f.ui.savedFiles[0].first, "PELTA14_20241201_083005.csv");
  EXPECT_EQ(f.ui.savedFiles[0].second, "B,hole,1,1,2,0,0,0,0,0,Undefined,B:::1,0,red\n");
  EXPECT_EQ(f.ui.savedFiles[1].first, "PELTA_ALL_output_20241201_083005.csv");
  EXPECT_EQ(f.ui.savedFiles[2].first, "PELTA_MEASURED_output_20241201_083005.csv");
}

// One four-vertex polygon, also used as the expected output, since a saved drawing must match it
// line for line.
constexpr const char* kSquarePit =
    "Pit,poly,1,0,0,300,2,#FF0000\n"
    "Pit,poly,2,10,0,300,2,#FF0000\n"
    "Pit,poly,3,10,10,300,2,#FF0000\n"
    "Pit,poly,4,0,10,300,2,#FF0000\n";

// Save PDW hands over the same drawing text twice, as .pdw and .txt, and reading the .txt copy
// into a fresh fixture must give back the exact text.
TEST(SavePDW, HandsTheDrawingTextOverTwice) {
  Fixture f;
  f.controller.chooseFile("plan.pdw", kSquarePit);
  f.controller.pressButton(ButtonControl::savePDW);
  ASSERT_EQ(f.ui.savedFiles.size(), 2U);
  EXPECT_EQ(f.ui.savedFiles[0].first, "PDW_EXPORT20241201_083005.pdw");
  EXPECT_EQ(f.ui.savedFiles[1].first, "TXT_EXPORT20241201_083005.txt");
  EXPECT_EQ(f.ui.savedFiles[0].second, kSquarePit);
  EXPECT_EQ(f.ui.savedFiles[1].second, kSquarePit);

  // A fresh start reads them back to the same drawing.
  Fixture fresh;
  fresh.controller.chooseFile(f.ui.savedFiles[1].first, f.ui.savedFiles[1].second);
  EXPECT_EQ(drawingStoreText(fresh.state.drawings), kSquarePit);
}

// Reset centres on holes and drawing points together, (40 + 0 + 20) / 3 = 20 on both axes, and not
// on the hole alone.
TEST(ZoomButtons, ResetCentresOnHolesAndDrawingsTogether) {
  Fixture f;
  f.addHole(40, 40);
  f.controller.chooseFile("plan.pdw", "A,point,1,0,0,0,red\nA,point,2,20,20,0,red\n");
  f.state.view.centroidX = 999;
  f.controller.pressButton(ButtonControl::resetZoomButton);
  EXPECT_EQ(f.state.view.centroidX, 20);
  EXPECT_EQ(f.state.view.centroidY, 20);
}

// Help records a "manual" event, and report bug opens one mail address with an encoded subject and
// body. With externalAddressesOpen false it shows an error naming where to write instead, ending
// in the Ok label.
TEST(Buttons, HelpOpensTheManualAndTheReportButtonAnEmail) {
  Fixture f;
  f.controller.pressButton(ButtonControl::helpButton);
  EXPECT_EQ(f.ui.events.back(), "manual");
  f.controller.pressButton(ButtonControl::reportBugButton);
  ASSERT_EQ(f.ui.openedAddresses.size(), 1U);
  const std::string& address = f.ui.openedAddresses[0];
  EXPECT_TRUE(address.starts_with(
      "mailto:support@pelta2d.app?subject=Bug%20Report%20or%20Feature%20request&body="));
  EXPECT_NE(
      address.find("Application%20the%20issue%20or%20request%20is%20about%3A%0A%0ADescription"),
      std::string::npos);
  EXPECT_TRUE(f.ui.errors.empty());

  // Without a mail program the address is shown instead.
  f.ui.externalAddressesOpen = false;
  f.controller.pressButton(ButtonControl::reportBugButton);
  ASSERT_EQ(f.ui.errors.size(), 1U);
  EXPECT_TRUE(f.ui.errors[0].starts_with(
      "Report Bug / Request Feature|No mail program could be opened. Please write to "
      "support@pelta2d.app with the subject \"Bug Report or Feature request\""))
      << f.ui.errors[0];
  EXPECT_TRUE(f.ui.errors[0].ends_with("|Ok"));
}

// Turning display8C on sets the contour and direction arrow flags but not slope triangles, and
// switching the add-hole mode on then clears the contour flag.
TEST(DisplayOptions, AnalysisOptionsMarkTheirDisplayFlagsOnAnyChange) {
  Fixture f;
  f.controller.setDisplayOption(DisplayOption::display8, false);
  f.controller.setDisplayOption(DisplayOption::display8C, true);
  EXPECT_TRUE(f.state.modes.isDisplayingContours);
  EXPECT_TRUE(f.state.modes.isDisplayingDirectionArrows);
  EXPECT_FALSE(f.state.modes.isDisplayingSlopeTriangles);
  f.controller.setModeSwitch(ModeSwitch::addHoleSwitch, true);
  EXPECT_FALSE(f.state.modes.isDisplayingContours);
}

// The UI shows the states the controller pushes back, not the ones pressed: editLength off,
// addConnector on and display5A on.
TEST(ModeSwitches, TheWindowShowsWhatTheRulesDecided) {
  Fixture f;
  f.controller.setModeSwitch(ModeSwitch::editLengthButton, true);
  f.controller.setModeSwitch(ModeSwitch::addConnectorButton, true);
  EXPECT_EQ(f.ui.switches[ModeSwitch::editLengthButton], false);
  EXPECT_EQ(f.ui.switches[ModeSwitch::addConnectorButton], true);
  EXPECT_EQ(f.ui.displayOptions[DisplayOption::display5A], true);
}

// Three holes in a triangle; hole 2 fires `delay` ms after the others.
std::string threeHoleFile(long long delay) {
  // Only hole 2's line carries S:::1 and the delay; holes 1 and 3 carry 0 there.
  return "S,hole,1,0,0,0,0,0,-9,89,P,S:::1,0,red\n"
         "S,hole,2,10,0,0,10,0,-9,89,P,S:::1," +
         std::to_string(delay) +
         ",red\n"
         "S,hole,3,0,10,0,0,10,-9,89,P,S:::3,0,red\n";
}

// Loading times the holes once. The interval slider must then add one contour-level computation
// and nothing else, and the first movement slider one arrows computation. Comparing the whole
// StageComputations catches any stage that runs when it need not.
TEST(TimeSliders, RecomputeOnlyTheirOwnStage) {
  Fixture f;
  ASSERT_EQ(f.controller.chooseFile("shot.csv", threeHoleFile(100)), LoadOutcome::Loaded);
  StageComputations expected = f.state.stages.computations();
  EXPECT_EQ(expected.firingTimes, 1U) << "loading times the holes once";
  f.controller.moveSlider(SliderControl::intervalSlider, 25);
  ++expected.contourLevels;
  EXPECT_EQ(f.state.stages.computations(), expected);
  EXPECT_EQ(f.state.contourLinesArray.size(), 5U);
  f.controller.moveSlider(SliderControl::firstMovementSlider, 3);
  ++expected.firstMovementArrows;
  EXPECT_EQ(f.state.stages.computations(), expected);
  EXPECT_EQ(f.state.directionArrows.at(0).size, 3);
}

// A 5 ms interval over a 25,000,000 ms delay leaves contours and arrows out, with one warning and
// no format error.
TEST(ContourWarning, IsShownOnceWhileTheContoursStayLeftOut) {
  Fixture f;
  f.controller.moveSlider(SliderControl::intervalSlider, 5);
  ASSERT_EQ(f.controller.chooseFile("long.csv", threeHoleFile(25'000'000)), LoadOutcome::Loaded);
  ASSERT_EQ(f.ui.warnings.size(), 1U);
  EXPECT_TRUE(f.ui.warnings[0].starts_with("Contours Left Out|")) << f.ui.warnings[0];
  EXPECT_TRUE(f.ui.formatErrors.empty());
  EXPECT_TRUE(f.state.contourLinesArray.empty());
  EXPECT_TRUE(f.state.directionArrows.empty());
  // Redraws, display options and refreshes by other controls say nothing more, nor
  // does an interval that still leaves the contours out.
  f.controller.zoomIn();
  f.controller.setDisplayOption(DisplayOption::display8, true);
  f.controller.moveSlider(SliderControl::firstMovementSlider, 3);
  f.controller.moveSlider(SliderControl::intervalSlider, 10);
  EXPECT_EQ(f.ui.warnings.size(), 1U);
  // Once the contours are back, leaving them out again is told again.
  f.controller.moveSlider(SliderControl::intervalSlider, 1000);
  EXPECT_FALSE(f.state.contourLinesArray.empty());
  EXPECT_FALSE(f.state.directionArrows.empty());
  f.controller.moveSlider(SliderControl::intervalSlider, 5);
  EXPECT_EQ(f.ui.warnings.size(), 2U);
}

}  // namespace
}  // namespace pelta
