#include "app/firing_playback.h"

#include <vector>

#include "model/number_text.h"

namespace pelta {

void startPlayback(AppState& state, UiPort& ui) {
  if (!state.holeTimes) return;
  PlaybackState& playback = state.playback;
  const double speed = state.settings.playSpeed;
  playback.maxTime = latestHoleTime(*state.holeTimes);
  state.modes.isPlaying = true;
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
  if (!playback.maxTime ||
      !playback.clock.showsFrame(*playback.maxTime, state.settings.playSpeed)) {
    stopPlayback(state, ui);
    return;
  }
  HoleSelection& fired = state.timingWindowHolesSelected;
  bool afresh = fired.replacements() != playback.selectionReplacements;
  // Times or holes changed since the last tick: the order is made again.
  if (!playback.order.describes(state.points)) {
    playback.order = FiringOrder(state.points);
    afresh = true;
  }
  const std::span<const HoleHandle> firing = playback.order.fireUntil(playback.clock.reached());
  if (afresh) {
    const std::span<const HoleHandle> all = playback.order.fired();
    fired = std::vector<HoleHandle>(all.begin(), all.end());
    playback.selectionReplacements = fired.replacements();
  } else {
    fired.append(firing);
  }
  ui.requestPlaybackFrame();
  playback.clock.advance();
}

void stopPlayback(AppState& state, UiPort& ui) {
  ui.stopTimer(TimerKind::Playback);
  state.playback.running = false;
  state.modes.isPlaying = false;
  state.timingWindowHolesSelected.clear();
}

}  // namespace pelta
