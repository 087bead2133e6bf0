#include "app/playback_frames.h"

namespace pelta {

PlaybackFrames::Paint PlaybackFrames::nextPaint(const AppState& state, int width, int height) {
  const HoleSelection& fired = state.timingWindowHolesSelected;
  Paint paint;
  paint.isPlaying = state.modes.isPlaying;
  if (planChanged_ || !imageKept_ || width != width_ || height != height_) {
    paint.drawPlan = true;
    // A frame alone leaves the selection out; any other paint shows the plan as it is.
    paint.withSelection = planChanged_ || !frameRequested_;
  } else if (frameRequested_ && imageHasSelection_) {
    paint.drawPlan = true;
  } else if (paint.isPlaying != ringsPlaying_ || fired.replacements() != ringedReplacements_ ||
             fired.size() < ringed_) {
    // The rings changed other than by more holes firing.
    paint.drawPlan = true;
    paint.withSelection = imageHasSelection_;
  }

  const std::size_t from = paint.drawPlan ? 0 : ringed_;
  paint.rings.reserve(fired.size() - from);
  for (std::size_t k = from; k < fired.size(); ++k) {
    if (const std::optional<std::size_t> at = state.points.positionOf(fired[k])) {
      paint.rings.push_back(*at);
    }
  }

  if (paint.drawPlan) imageHasSelection_ = paint.withSelection;
  imageKept_ = true;
  width_ = width;
  height_ = height;
  ringsPlaying_ = paint.isPlaying;
  ringedReplacements_ = fired.replacements();
  ringed_ = fired.size();
  planChanged_ = false;
  frameRequested_ = false;
  return paint;
}

}  // namespace pelta
