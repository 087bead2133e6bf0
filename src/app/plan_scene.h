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
  explicit PlanScene(const AppState& state);
  const Scene& scene() const { return scene_; }

 private:
  std::vector<HoleName> selected_;
  std::vector<HoleName> timingWindow_;
  Scene scene_;
};

}  // namespace pelta
