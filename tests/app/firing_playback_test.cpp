// The firing playback as the Play and Stop buttons and the timer drive it.

#include "app/firing_playback.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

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

// Hole "first" fires at 0, "-5" before it, "none" is tied from a hole that does not
// exist, "last" fires at 100.
struct Player {
  // The fake window records the events, captions, redraws and frames the controller sends it, and
  // the controller keeps its settings in the in-memory store.
  FakeUi ui;
  MemoryKeyValueStore store;
  Controller controller{ui, store};
  // A reference into the controller's own state, so every check below sees each change the
  // controller makes.
  AppState& state = stateOf(controller);

  Player() {
    // The window is sized before any hole goes in; the refresh after the appends computes the
    // firing times the playback runs through.
    controller.startUp(1100, 900);
    holesOf(state).append(hole("B", "first").at(0, 0).startHole(0));
    holesOf(state).append(hole("B", "-5").at(5, 0).startHole(-5));
    holesOf(state).append(hole("B", "none").at(10, 0).tiedFrom("B:::gone", 10));
    // Tied 100 ms after "first", so the latest firing time is 100, and the end of the playback is
    // reckoned from it.
    holesOf(state).append(hole("B", "last").at(15, 0).tiedFrom("B:::first", 100));
    controller.refresh();
  }

  bool running() const { return state.playback.running; }
  // Ticks until the playback stops; the frames drawn.
  int playToTheEnd() {
    const int before = ui.playbackFrames;
    // Capped at 100 000 ticks, so a playback that never stops fails the frame count instead of
    // hanging the run.
    for (int i = 0; running() && i < 100'000; ++i) controller.timerFired(TimerKind::Playback);
    return ui.playbackFrames - before;
  }
  std::vector<std::string> fired() const {
    std::vector<std::string> ids;
    // Handles whose record is gone are skipped, and the IDs are sorted so the checks need not know
    // the order in which the holes fired.
    for (const HoleHandle h : state.timingWindowHolesSelected) {
      if (const BlastHole* found = state.points.find(h)) ids.push_back(found->holeID.str());
    }
    std::sort(ids.begin(), ids.end());
    return ids;
  }
  // The playback rings ("rgba(255, 150, 0, 0.7)") and chart rings ("red") on the plan.
  std::pair<int, int> rings() const {
    const PlanScene plan(state);
    RecordingCanvas canvas;
    drawData(canvas, plan.scene());
    std::pair<int, int> count;
    for (const CanvasCall& call : canvas.calls()) {
      // Only circles 5 wide count, and each is sorted by its outline: the first member of the pair
      // counts the playback's orange, the second the chart's red.
      if (call.kind != CanvasCall::Kind::Circle || call.lineWidth != 5) continue;
      if (call.outline == Colour{255, 150, 0, 0.7}) ++count.first;
      if (call.outline == Colour{255, 0, 0}) ++count.second;
    }
    return count;
  }
};

TEST(FiringPlayback, PlaysEveryFrameUntilSixteenStepsPastTheLastHole) {
  const struct {
    double speed;
    int frames;
    const char* timer;
    const char* caption;
  } cases[] = {
      {1, 117, "start playback 1", "Playing at 1.000x speed"},
      {10, 27, "start playback 10", "Playing at 10.000x speed"},
      {0.1, 1017, "start playback 1", "Playing at 0.100x speed"},
  };
  // At speed 1 the clock steps 1 ms from 0 to 100 and 16 steps more, clocks 0 to 116, giving 117
  // frames. At 10 it steps 10 ms from 0 to 260, giving 27. At 0.1 it runs from 0 to 101.6, giving
  // 1017.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.speed);
    Player p;
    // The speed is set before Play. The timer event carries a figure taken from it: 1 for the
    // speeds 1 and 0.1, and 10 for 10.
    p.controller.moveSlider(SliderControl::playSpeed, c.speed);
    p.controller.pressButton(ButtonControl::play);
    EXPECT_TRUE(p.state.modes.isPlaying);
    EXPECT_EQ(p.ui.captions["play"], c.caption);
    EXPECT_EQ(p.ui.events.back(), c.timer);
    EXPECT_EQ(p.playToTheEnd(), c.frames);
    EXPECT_EQ(p.ui.events.back(), "stop playback");
    EXPECT_FALSE(p.state.modes.isPlaying);
    // Reaching the end forgets the lit holes, just as Stop does.
    EXPECT_TRUE(p.state.timingWindowHolesSelected.empty());
    EXPECT_EQ(p.ui.captions["play"], c.caption);  // kept after the end
  }
}

TEST(FiringPlayback, HolesLightUpAsTheClockPassesTheirTimes) {
  Player p;
  p.controller.pressButton(ButtonControl::play);
  p.controller.timerFired(TimerKind::Playback);  // the frame at 0
  // At the first frame the clock is 0, so "-5" and "first" have passed. "none", whose source hole
  // does not exist, is lit with them.
  EXPECT_EQ(p.fired(), (std::vector<std::string>{"-5", "first", "none"}));
  // Three playback rings in orange, and no chart rings.
  EXPECT_EQ(p.rings(), std::make_pair(3, 0));
  // 99 more ticks bring the clock to 99, one short of "last" at 100.
  for (int i = 0; i < 99; ++i) p.controller.timerFired(TimerKind::Playback);
  EXPECT_EQ(p.fired().size(), 3U);  // clock 99
  p.controller.timerFired(TimerKind::Playback);
  EXPECT_EQ(p.fired().size(), 4U);  // clock 100

  // Stop forgets the fired holes and draws nothing: the last frame stays.
  const int redraws = p.ui.redraws;
  const int frames = p.ui.playbackFrames;
  // Stop halts the timer and forgets the lit holes; the counters taken above show that it adds
  // neither a redraw nor a frame.
  p.controller.pressButton(ButtonControl::stop);
  EXPECT_FALSE(p.running());
  EXPECT_TRUE(p.fired().empty());
  EXPECT_EQ(p.ui.redraws, redraws);
  EXPECT_EQ(p.ui.playbackFrames, frames);
}

TEST(FiringPlayback, TheClockShownIsThatOfTheLastFrame) {
  const struct {
    double speed;
    int ticks;
    std::optional<double> shown;
    const char* text;
  } cases[] = {
      {1, 0, std::nullopt, ""},  // no frame yet
      {1, 1, 0, "Playback time: 0 ms"},
      {1, 11, 10, "Playback time: 10 ms"},
      {10, 3, 20, "Playback time: 20 ms"},
      {0.1, 26, 2.5, "Playback time: 2.5 ms"},
      {1.5, 2, 1.5, "Playback time: 1.5 ms"},
  };
  // Each tick adds one step of the speed's size in ms to a clock that starts at 0, and the time
  // shown is that of the last frame. 11 ticks at 1 give 10, 3 at 10 give 20, 26 at 0.1 give 2.5,
  // and 2 at 1.5 give 1.5.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Player p;
    EXPECT_EQ(playbackTimeShown(p.state), std::nullopt);  // nothing plays
    p.controller.moveSlider(SliderControl::playSpeed, c.speed);
    p.controller.pressButton(ButtonControl::play);
    for (int i = 0; i < c.ticks; ++i) p.controller.timerFired(TimerKind::Playback);
    const std::optional<double> shown = playbackTimeShown(p.state);
    ASSERT_EQ(shown.has_value(), c.shown.has_value());
    if (!shown) continue;
    EXPECT_NEAR(*shown, *c.shown, 1e-9);
    // The text takes the clock's step as well as the time. The cases show 0, 10 and 20 without
    // decimals, and 2.5 and 1.5 with one.
    EXPECT_EQ(playbackTimeText(*shown, p.state.playback.clock.step()), c.text);
    p.controller.pressButton(ButtonControl::stop);
    // Stop clears the time shown as well as the lit holes.
    EXPECT_EQ(playbackTimeShown(p.state), std::nullopt);
  }
}

TEST(FiringPlayback, AnExclusiveModeLeavesTheTimerRunningWithChartRings) {
  Player p;
  p.controller.pressButton(ButtonControl::play);
  for (int i = 0; i < 3; ++i) p.controller.timerFired(TimerKind::Playback);
  // Turning on the add-connector mode ends the Play mode and its lit holes, but the timer keeps
  // running.
  p.controller.setModeSwitch(ModeSwitch::addConnectorButton, true);
  EXPECT_FALSE(p.state.modes.isPlaying);
  EXPECT_TRUE(p.state.timingWindowHolesSelected.empty());
  EXPECT_TRUE(p.running());
  // The remaining ticks go on, and ring the fired holes in the chart's red.
  p.controller.timerFired(TimerKind::Playback);
  // Clock 3 lights the same three holes again, the ones whose times are 0 or less.
  EXPECT_EQ(p.fired().size(), 3U);
  EXPECT_EQ(p.rings(), std::make_pair(0, 3));
  // The ticks that remain are clocks 4 to 116, 113 frames. The end empties the lit set even
  // outside the Play mode.
  EXPECT_EQ(p.playToTheEnd(), 113);
  EXPECT_TRUE(p.fired().empty());
}

TEST(FiringPlayback, TiesMadeDuringAPlaybackLightUpByTheirNewTimes) {
  Player p;
  p.controller.pressButton(ButtonControl::play);
  for (int i = 0; i < 11; ++i) p.controller.timerFired(TimerKind::Playback);  // clocks 0 to 10
  // Index 3 is "last". A 5 ms delay from "first" moves it from 100 to 5 once the refresh
  // recomputes the times; clock 10 has already passed 5, so the next tick lights it.
  holesOf(p.state).modify(3, [](BlastHole& h) { h.timingDelayMilliseconds = 5; });
  p.controller.refresh();
  p.controller.timerFired(TimerKind::Playback);
  EXPECT_EQ(p.fired().size(), 4U);
  // The end stays where it was at Play; a faster speed only moves the margin.
  p.controller.moveSlider(SliderControl::playSpeed, 10);
  // The 249 frames are clocks 12 to 260. The step stays the 1 ms set at Play, and the end stays at
  // 100 even though no hole now fires that late. The 16 steps past it are reckoned at the new
  // speed, 160 ms.
  EXPECT_EQ(p.playToTheEnd(), 100 + 160 - 11);
}

TEST(FiringPlayback, PlayRestartsAndNeedsATimeResult) {
  Player p;
  p.controller.pressButton(ButtonControl::play);
  for (int i = 0; i < 50; ++i) p.controller.timerFired(TimerKind::Playback);
  // Play while a playback runs stops it first, so the second-last event is the stop and the last
  // one the new start.
  p.controller.pressButton(ButtonControl::play);
  EXPECT_EQ(p.ui.events[p.ui.events.size() - 2], "stop playback");
  // The restart begins again at clock 0, so it draws a full 117 frames and not the 67 that were
  // left.
  EXPECT_EQ(p.playToTheEnd(), 117);

  // An empty result stops at the first tick.
  holesOf(p.state).clear();
  p.controller.refresh(true);
  // With no holes the time result is empty but present, so Play still starts the timer; the first
  // tick ends the playback before any frame is drawn.
  p.controller.pressButton(ButtonControl::play);
  EXPECT_TRUE(p.running());
  EXPECT_EQ(p.playToTheEnd(), 0);

  // Before any time result Play does nothing.
  FakeUi ui;
  MemoryKeyValueStore store;
  // This controller was never started up or refreshed, so it has no time result.
  Controller fresh(ui, store);
  fresh.pressButton(ButtonControl::play);
  EXPECT_FALSE(fresh.state().playback.running);
  EXPECT_EQ(std::count(ui.events.begin(), ui.events.end(), "start playback 1"), 0);
}

}  // namespace
}  // namespace pelta
