#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/app_state.h"

namespace pelta {

// How the plan view paints while the firing playback's timer runs. Drawing the whole
// plan at every tick would cost a full render pass per step; instead the plan is kept
// as an image and each frame draws the rings of the holes fired since the frame before
// onto it, so that a tick costs its own rings and one image. The rings lie on top of
// the plan rather than under each hole's labels. Any other redraw draws the plan
// afresh, with every ring; the first frame after it draws the plan once more without
// the single selection, which playback frames leave out.
class PlaybackFrames {
 public:
  // A redraw of the whole plan was asked for (anything but a playback frame).
  void planChanged() { planChanged_ = true; }
  // A playback frame was asked for.
  void frameRequested() { frameRequested_ = true; }
  // The playback has ended: the kept image no longer stands for the plan.
  void reset() { *this = PlaybackFrames(); }

  // What the next paint draws.
  struct Paint {
    bool drawPlan = false;           // the plan afresh into the image, without rings
    bool withSelection = false;      // ...with the single selection's highlight and caption
    std::vector<std::size_t> rings;  // the holes (list positions) to ring on the image
    bool isPlaying = false;          // the rings in the playback's colour, else the chart's
  };
  // The paint of a plan view of this size, while the playback runs.
  Paint nextPaint(const AppState& state, int width, int height);

 private:
  bool planChanged_ = false;
  bool frameRequested_ = false;
  bool imageKept_ = false;
  bool imageHasSelection_ = false;
  bool ringsPlaying_ = false;
  int width_ = 0;
  int height_ = 0;
  std::uint64_t ringedReplacements_ = 0;  // of the fired holes when they were ringed
  std::size_t ringed_ = 0;                // how many of them are ringed on the image
};

}  // namespace pelta
