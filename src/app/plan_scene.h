#pragma once

#include <vector>

#include "app/app_state.h"
#include "view/render_pass.h"

namespace pelta {

// The render pass's input made from the state: the display options, the sliders, the
// picks as the pass names them, the tie sources the hole store keeps, and, while the
// slope or relief map is shown, the maps the refresh stages keep. It keeps what the
// scene refers to, so it must live as long as the pass, with the state unchanged.
class PlanScene {
 public:
  // What of the state a pass may leave out.
  struct Parts {
    bool timingHighlights = true;  // the rings of the chart's selection or the playback
    bool singleSelection = true;   // the selected hole's highlight and caption
  };

  explicit PlanScene(const AppState& state) : PlanScene(state, Parts{}) {}
  PlanScene(const AppState& state, Parts parts);
  const Scene& scene() const { return scene_; }

 private:
  std::vector<HoleName> selected_;
  std::vector<HoleName> timingWindow_;
  std::vector<MonitorMark> monitors_;
  Scene scene_;
};

}  // namespace pelta
