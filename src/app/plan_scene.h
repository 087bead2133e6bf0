#pragma once

#include <cstdint>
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

// Makes what a scene of the state will read and the time refresh leaves to the
// reader: the slope and relief maps, while one of them is shown. The controller calls
// it after every change, so that no render pass triangulates.
void prepareScene(const AppState& state);

// What a plan scene reads, by revision: the hole records (their keys and ties, and so
// the tie sources, included), the firing times written into them, the drawings, the
// contours and arrows of the time refresh, and the slope and relief maps. A pass drawn
// from a scene is out of date, and must not read on, once one of them has moved.
struct SceneRevisions {
  std::uint64_t holes = 0;
  std::uint64_t times = 0;
  std::uint64_t drawings = 0;
  std::uint64_t results = 0;
  std::uint64_t maps = 0;
  bool operator==(const SceneRevisions&) const = default;
};
SceneRevisions sceneRevisions(const AppState& state);

}  // namespace pelta
