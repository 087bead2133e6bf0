#pragma once

#include <optional>
#include <string>

#include "app/app_state.h"
#include "app/ui_port.h"

namespace pelta {

// Starts the firing playback once Play has refreshed the hole list: the play speed as
// the slider holds it, the latest firing time, the clock at 0 with a step of
// max(0.1, speed) ms, the Play button's caption "Playing at <speed, 3 decimals>x
// speed", and the repeating timer. A playback that runs starts again from 0. Before
// the first time result nothing happens.
void startPlayback(AppState& state, UiPort& ui);

// One tick of the playback timer: while the clock has not passed the latest firing
// time by more than 16 steps of the current play speed, every hole fired by the clock
// is ringed and the frame drawn, and the clock moves on; then the playback stops.
void playbackTick(AppState& state, UiPort& ui);

// The playback's clock as its last frame shows it, in ms; none while no playback runs
// or before its first frame.
std::optional<double> playbackTimeShown(const AppState& state);

// The playback's clock as the plan view shows it while the playback runs: "Playback
// time: 1234 ms", with a tenth of a millisecond where the steps are not whole ones.
std::string playbackTimeText(double clock, double step);

// Stop: the timer ends and the fired holes are forgotten. Nothing is redrawn: the
// last frame stays until the next redraw.
void stopPlayback(AppState& state, UiPort& ui);

}  // namespace pelta
