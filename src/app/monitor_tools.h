#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "app/form.h"
#include "app/hole_edit_tools.h"
#include "app/tool_context.h"
#include "model/monitor_store.h"

namespace pelta {

class Controller;
class EditMembers;

// A click in "Monitor": on the mark of a monitoring point, asks whether to remove that
// point and removes it at OK; anywhere else, opens the monitoring point dialog with the
// click, to the millimetre, as its X and Y.
void handleMonitorClick(ToolContext& tool, const ToolPick& pick);

// The point whose mark a click at `at` lands on: within the mark's size on screen.
std::optional<std::size_t> monitorUnderClick(const AppState& state, PlanPoint at);

// The monitoring point dialog at `at`, or with X and Y to be typed (the "Place at X,
// Y..." button). A refused entry is shown and the dialog opens again with what was
// typed; a point taken is placed as a command, so that it can be undone.
void monitorPopup(ToolContext& tool, std::optional<PlanPoint> at);

// "Confirm" on the monitoring point dialog: the point read and checked field by field,
// then placed. A refusal asks again.
Confirmation confirmMonitor(ToolContext& tool, const FormAnswer& answer);

// The OK/Cancel question before a point is removed.
std::string removeMonitorQuestion(const MonitorPoint& point);

// Asks whether to remove the point at `position` and removes it, as a command, at OK.
void removeMonitorPopup(ToolContext& tool, std::size_t position);

// Edits of an edit list, each as the window's tool does it.
// {"op": "addMonitor", "name": T, "x": X, "y": Y, "limit": L}: the dialog confirmed with
// these entries; the name defaults to the one the dialog offers, the limit to 10 mm/s.
void addMonitorEdit(Controller& controller, EditMembers& members);
// {"op": "removeMonitor", "name": T}
void removeMonitorEdit(Controller& controller, EditMembers& members);

}  // namespace pelta
