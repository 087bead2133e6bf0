#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "app/app_state.h"
#include "app/tool_context.h"
#include "view/render_pass.h"

namespace pelta {

enum class ModeKind { Exclusive, Slider, MultipleSelection };

// What turning a mode on or off does beyond its flag, its switch and its display option.
enum ModeEffect : unsigned {
  kNoEffect = 0,
  kClearPicks = 1U << 0,
  kRefresh = 1U << 1,  // time refresh when there are holes
  kRefreshEvenWhenEmpty = 1U << 2,
  kRedraw = 1U << 3,
  kKeepMultipleSelection = 1U << 4,  // the multiple selection survives turning this on
  kEndDrawingEntity = 1U << 5,       // the drawing under construction ends
  kStartNewEntity = 1U << 6,         // the next drawn item starts a new entity
  kSharedFlagOff = 1U << 7,          // the other switches of the same flag go off too
  kNoRedrawOnStart = 1U << 8,        // drawing tools do not redraw when turned on
};

// What a tool does with a click it picked from.
using ClickHandler = void (*)(ToolContext& tool, const ToolPick& pick);

// One row of the mode table.
struct ModeRow {
  ModeSwitch id;
  std::string_view control;  // the switch's control id
  std::string_view caption;
  ModeKind kind;
  bool ModeFlags::*flag;
  std::optional<DisplayOption> turnsOn;
  unsigned onEffects;
  unsigned offEffects;
  // While the switch is on, a click on the plan view is picked this way and handed to
  // `onClick`.
  PickKind picks;
  ClickHandler onClick;
  // The caption the plan view shows for the selected hole while the flag is set.
  SelectionCaption selectedCaption;
  // Slider modes: the switches turned off (and their modes ended) when this one goes on.
  std::span<const ModeSwitch> turnsOff;
};

std::span<const ModeRow> modeTable();
const ModeRow& modeRow(ModeSwitch id);
std::optional<ModeSwitch> modeSwitchForControl(std::string_view control);

// The caption of the selected hole for the flags that are set. An editing caption
// wins over a tie caption.
SelectionCaption selectionCaption(const ModeFlags& modes);

// Turns a switch off and ends its mode, unless another switch that is on shares the
// flag, without the switch's off effects: a tool that ends its own mode.
void endMode(AppState& state, ModeSwitch id);

// Clears every mode flag, ends a pan and clears the playback flag (the playback timer
// itself runs on).
void setAllBoolsToFalse(AppState& state);

// Ends multiple selection: the flag, the switch, and both selections.
void setSelectionModeToFalse(AppState& state);

// What the caller still has to do after a switch changed.
struct ModeChange {
  bool clearPicks = false;
  bool refresh = false;  // the time refresh, when there are holes
  bool refreshEvenWhenEmpty = false;
  bool redraw = false;
  bool endDrawingEntity = false;
  bool startNewEntity = false;
};

// Applies the mode rules to a switch the user turned on or off. Only the state
// changes here; the returned effects are for the caller to run, in this order:
// clear picks (already done), drawing effects, refresh, redraw.
ModeChange setModeSwitch(AppState& state, ModeSwitch id, bool on);

}  // namespace pelta
