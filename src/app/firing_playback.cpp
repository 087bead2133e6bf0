/*
 * Drives the firing playback from a repeating UI timer. startPlayback records the latest hole
 * time, builds a fresh clock and firing order, and starts the timer. Each playbackTick rings the
 * holes the clock has reached and asks for a frame. stopPlayback ends the timer and clears the
 * ringed holes. The rings live in the shared timingWindowHolesSelected selection, and its
 * replacement count tells a tick whether something else replaced it since the last tick; in that
 * case the selection is rebuilt from every hole fired so far rather than appended to.
 */
#include "app/firing_playback.h"

#include <cmath>
#include <vector>

#include "model/number_text.h"

namespace pelta {

void startPlayback(AppState& state, UiPort& ui) {
  if (!state.holeTimes) return;
  PlaybackState& playback = state.playback;
  const double speed = state.settings.playSpeed;
  playback.maxTime = latestHoleTime(*state.holeTimes);
  state.modes.isPlaying = true;
  // A playback that is already running has its timer stopped before the clock and order are
  // replaced, and it then starts again from the new clock.
  if (playback.running) ui.stopTimer(TimerKind::Playback);
  playback.clock = PlaybackClock(playbackStep(speed));
  playback.order = FiringOrder(state.points);
  // The first tick sets the fired holes afresh.
  playback.selectionReplacements = state.timingWindowHolesSelected.replacements() - 1;
  ui.setCaption("play", "Playing at " + fixedDecimals(speed, 3) + "x speed");
  playback.running = true;
  ui.startTimer(TimerKind::Playback, playbackPeriod(playback.clock.step()));
}

void playbackTick(AppState& state, UiPort& ui) {
  PlaybackState& playback = state.playback;
  if (!playback.running) return;
  // Stops when no latest time is known, or when the clock is past what showsFrame allows for that
  // time. The speed is read on every tick, so a slider change during playback counts at once.
  if (!playback.maxTime ||
      !playback.clock.showsFrame(*playback.maxTime, state.settings.playSpeed)) {
    stopPlayback(state, ui);
    return;
  }
  HoleSelection& fired = state.timingWindowHolesSelected;
  // The selection is rebuilt when it was replaced elsewhere since the playback last set it;
  // otherwise only the newly reached holes are added.
  bool afresh = fired.replacements() != playback.selectionReplacements;
  // Times or holes changed since the last tick: the order is made again.
  if (!playback.order.describes(state.points)) {
    playback.order = FiringOrder(state.points);
    afresh = true;
  }
  // fireUntil gives only the holes newly reached by the clock, which are appended below. fired()
  // gives every hole reached so far, which is used when the selection is rebuilt.
  const std::span<const HoleHandle> firing = playback.order.fireUntil(playback.clock.reached());
  if (afresh) {
    const std::span<const HoleHandle> all = playback.order.fired();
    fired = std::vector<HoleHandle>(all.begin(), all.end());
    playback.selectionReplacements = fired.replacements();
  } else {
    fired.append(firing);
  }
  playback.clock.advance();
  // Asked for once the clock has moved on, so that the frame's clock is the last one.
  ui.requestPlaybackFrame();
}

std::optional<double> playbackTimeShown(const AppState& state) {
  if (!state.playback.running) return std::nullopt;
  return state.playback.clock.lastFrame();
}

std::string playbackTimeText(double clock, double step) {
  // A whole step such as 2 shows the clock with no decimals ("12"). A step such as 0.5 shows one
  // decimal ("12.5").
  const bool wholeSteps = step == std::floor(step);
  return "Playback time: " + fixedDecimals(clock, wholeSteps ? 0 : 1) + " ms";
}

void stopPlayback(AppState& state, UiPort& ui) {
  ui.stopTimer(TimerKind::Playback);
  state.playback.running = false;
  state.modes.isPlaying = false;
  // Clearing the selection drops the rings the playback put up, but nothing here redraws.
  state.timingWindowHolesSelected.clear();
}

}  // namespace pelta
