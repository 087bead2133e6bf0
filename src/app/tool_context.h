#pragma once

#include <array>
#include <chrono>
#include <optional>

#include "app/app_state.h"
#include "app/commands.h"
#include "app/ui_port.h"
#include "model/key_value_store.h"

namespace pelta {

// How a tool picks from a click on the plan view.
enum class PickKind {
  None,           // takes no clicks: the multiple-selection setting
  Hole,           // the first hole in list order within the pick tolerance
  HoleOrToggle,   // as Hole; while multiple selection is on, the holes within reach are
                  // toggled in or out of the multiple selection instead
  Position,       // the world position of the click
  DrawingVertex,  // a drawing vertex within 20 screen pixels of the click
};

// What one click picked for a tool.
struct ToolPick {
  SurfacePoint at;       // plan-view pixels
  PlanPoint world;       // the same point in world metres
  double reach = 0;      // how far from `world` the pick looked, metres
  HoleRef hole;          // Hole, and HoleOrToggle outside multiple selection: the hole hit
  bool toggled = false;  // HoleOrToggle in multiple selection: the selection was toggled
};

// What a tool may ask of the program besides its state and the UiPort.
class ToolHost {
 public:
  virtual ~ToolHost() = default;
  // The time refresh: when there are holes, or always.
  virtual void refresh(bool evenWhenEmpty) = 0;
  virtual void redraw() = 0;
  // Turns a mode switch on or off as the user would, with its effects.
  virtual void setModeSwitch(ModeSwitch id, bool on) = 0;
  // The clock's reading, for what is stamped with the time.
  virtual std::chrono::system_clock::time_point now() = 0;
  // The reset-zoom button: start scale and font size, the view centred on all data.
  virtual void resetZoom() = 0;
  // Carries out a command on the design: its changes recorded as one step that can be
  // undone, the time refresh, the save where the program saves, the redraw.
  virtual CommandOutcome execute(const Command& command) = 0;
};

// One click on its way through the tools that are on. Each pick is made once per
// click and shared: every tool sees the same hole, and two slider tools toggle a hole
// in the multiple selection once, not in and straight out again.
class ToolContext {
 public:
  ToolContext(AppState& state, UiPort& ui, KeyValueStore& store, ToolHost& host, SurfacePoint at);
  // For an action that comes without a click (a button, a dialog, an edit): it picks
  // nothing.
  ToolContext(AppState& state, UiPort& ui, KeyValueStore& store, ToolHost& host);

  AppState& state() { return state_; }
  UiPort& ui() { return ui_; }
  KeyValueStore& store() { return store_; }
  void refresh(bool evenWhenEmpty = false) { host_.refresh(evenWhenEmpty); }
  void redraw() { host_.redraw(); }
  void setModeSwitch(ModeSwitch id, bool on) { host_.setModeSwitch(id, on); }
  std::chrono::system_clock::time_point now() { return host_.now(); }
  void resetZoom() { host_.resetZoom(); }
  CommandOutcome execute(const Command& command) { return host_.execute(command); }

  // The click picked the way a tool's mode row names.
  const ToolPick& pick(PickKind kind);

 private:
  ToolPick make(PickKind kind);

  AppState& state_;
  UiPort& ui_;
  KeyValueStore& store_;
  ToolHost& host_;
  std::optional<SurfacePoint> at_;
  std::array<std::optional<ToolPick>, 5> picks_;  // by kind, made on first use
};

}  // namespace pelta
