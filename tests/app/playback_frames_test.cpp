// What the plan view paints while the playback runs: the plan once, then the rings of
// each tick on top of it.

#include "app/playback_frames.h"

#include <gtest/gtest.h>

#include "app/controller.h"
#include "support/design_access.h"
#include "support/fake_ui.h"
#include "support/hole_builder.h"

namespace pelta {
namespace {

using testing::hole;

// A window whose plan view keeps its frames as the Qt window does.
class FramesUi : public testing::FakeUi {
 public:
  PlaybackFrames frames;
  void requestRedraw() override {
    FakeUi::requestRedraw();
    frames.planChanged();
  }
  void requestPlaybackFrame() override {
    FakeUi::requestPlaybackFrame();
    frames.frameRequested();
  }
};

// Holes 0 to 9 firing at 0, 1, ..., 9 ms.
struct Playing {
  FramesUi ui;
  MemoryKeyValueStore store;
  Controller controller{ui, store};
  AppState& state = stateOf(controller);

  Playing() {
    controller.startUp(1100, 900);
    for (int i = 0; i < 10; ++i) {
      holesOf(state).append(hole("B", std::to_string(i)).at(3.0 * i, 0).startHole(i));
    }
    controller.refresh();
    controller.pressButton(ButtonControl::play);
  }
  void tick() { controller.timerFired(TimerKind::Playback); }
  PlaybackFrames::Paint paint(int width = 1060) { return ui.frames.nextPaint(state, width, 792); }
};

using Positions = std::vector<std::size_t>;

TEST(PlaybackFrames, TicksAddTheirRingsToTheKeptPlan) {
  Playing p;
  p.tick();  // clock 0: Play's redraw and the first frame in one paint
  PlaybackFrames::Paint paint = p.paint();
  EXPECT_TRUE(paint.drawPlan);
  EXPECT_TRUE(paint.withSelection);
  EXPECT_TRUE(paint.isPlaying);
  EXPECT_EQ(paint.rings, Positions{0});

  // The next frame draws the plan once more, without the single selection.
  p.tick();
  paint = p.paint();
  EXPECT_TRUE(paint.drawPlan);
  EXPECT_FALSE(paint.withSelection);
  EXPECT_EQ(paint.rings, (Positions{0, 1}));

  // From then on a frame draws only the holes it fired, also when frames come together.
  p.tick();
  EXPECT_EQ(p.paint().rings, Positions{2});
  p.tick();
  p.tick();
  paint = p.paint();
  EXPECT_FALSE(paint.drawPlan);
  EXPECT_EQ(paint.rings, (Positions{3, 4}));
  // A paint the window asks for by itself draws nothing new.
  paint = p.paint();
  EXPECT_FALSE(paint.drawPlan);
  EXPECT_TRUE(paint.rings.empty());
}

TEST(PlaybackFrames, AnythingElseDrawsThePlanAfreshWithEveryRing) {
  const struct {
    const char* what;
    std::function<void(Playing&)> change;
    bool withSelection;
    bool isPlaying;
  } cases[] = {
      {"a pan redraws", [](Playing& p) { p.controller.zoomIn(); }, true, true},
      {"the plan view was resized", [](Playing&) {}, false, true},
      {"an exclusive mode turns the rings red",
       [](Playing& p) { p.controller.setModeSwitch(ModeSwitch::addPointDraw, true); }, false,
       false},
      {"a chart selection redraws", [](Playing& p) { p.controller.timeChartClicked(0); }, true,
       true},
      {"another exclusive mode emptied the fired holes without a redraw",
       [](Playing& p) {
         p.controller.setModeSwitch(ModeSwitch::addPointDraw, true);
         p.tick();
         p.paint();
         p.controller.setModeSwitch(ModeSwitch::addLineDraw, true);
       },
       false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Playing p;
    for (int i = 0; i < 4; ++i) p.tick();
    p.paint();
    p.tick();
    p.paint();  // clocks 0 to 4 ringed, the plan without the selection
    c.change(p);
    p.tick();
    const PlaybackFrames::Paint paint =
        p.paint(std::string_view(c.what).starts_with("the plan view") ? 900 : 1060);
    EXPECT_TRUE(paint.drawPlan);
    EXPECT_EQ(paint.withSelection, c.withSelection);
    EXPECT_EQ(paint.isPlaying, c.isPlaying);
    EXPECT_EQ(paint.rings.size(), p.state.timingWindowHolesSelected.size());
  }
}

}  // namespace
}  // namespace pelta
