/*
 * Places and removes monitoring points, both from clicks in the "Monitor" tool and from edit-list
 * entries. Adding always goes through confirmMonitor with an answer to the monitoring point form,
 * so the dialog and the edit list share the same field checks. Removing goes by name through
 * RemoveMonitorCommand.
 */
#include "app/monitor_tools.h"

#include <variant>

#include "app/controller.h"
#include "app/edit_list.h"
#include "app/hole_design_forms.h"
#include "app/timing_check_panel.h"
#include "view/monitor_marks.h"

namespace pelta {

// A click on an existing mark only offers to remove that point; a new point is offered only where
// no mark is hit.
void handleMonitorClick(ToolContext& tool, const ToolPick& pick) {
  if (const std::optional<std::size_t> hit = monitorUnderClick(tool.state(), pick.world)) {
    removeMonitorPopup(tool, *hit);
    return;
  }
  monitorPopup(tool, clickToMillimetre(pick.world));
}

// The reach shrinks in world units as the view zooms in. For example, at currentScale 2 it is half
// of kMonitorMarkSize.
std::optional<std::size_t> monitorUnderClick(const AppState& state, PlanPoint at) {
  // The mark keeps its size on screen at any zoom, and so does its reach.
  return monitorNear(state.monitors, at, kMonitorMarkSize / state.view.currentScale);
}

void monitorPopup(ToolContext& tool, std::optional<PlanPoint> at) {
  askAndConfirm(tool.ui(), monitorForm(tool.state().monitors, at),
                [&](const FormAnswer& answer) { return confirmMonitor(tool, answer); });
}

// monitorFromAnswer yields either a point or a refusal; a refusal returns before any command runs.
Confirmation confirmMonitor(ToolContext& tool, const FormAnswer& answer) {
  std::variant<MonitorPoint, FieldRefusal> read = monitorFromAnswer(answer, tool.state().monitors);
  if (auto* refused = std::get_if<FieldRefusal>(&read)) return {std::move(*refused), true};
  return {tool.execute(AddMonitorCommand{std::get<MonitorPoint>(std::move(read))}).refused, true};
}

std::string removeMonitorQuestion(const MonitorPoint& point) {
  return "Remove the monitoring point \"" + point.name + "\"?";
}

void removeMonitorPopup(ToolContext& tool, std::size_t position) {
  const MonitorPoint& point = tool.state().monitors[position];
  if (!tool.ui().confirm(removeMonitorQuestion(point))) return;
  // Names are unique among the points, so the name names this one.
  tool.execute(RemoveMonitorCommand{point.name});
}

// Starts from the dialog's own defaults, so an edit without "name" or "limit" gets what the dialog
// would offer. The edit's "limit" member fills the form's "ppvLimit" field.
void addMonitorEdit(Controller& controller, EditMembers& members) {
  ToolContext tool = controller.toolContext();
  FormAnswer answer = initialAnswer(monitorForm(tool.state().monitors, std::nullopt));
  // Where a click would have put the point, the edit must say.
  answer.setText("x", members.requiredFieldText("x"));
  answer.setText("y", members.requiredFieldText("y"));
  if (std::optional<std::string> name = members.fieldText("name")) {
    answer.setText("name", std::move(*name));
  }
  if (std::optional<std::string> limit = members.fieldText("limit")) {
    answer.setText("ppvLimit", std::move(*limit));
  }
  members.refuseUnread();
  refuseEdit(confirmMonitor(tool, answer));
}

void removeMonitorEdit(Controller& controller, EditMembers& members) {
  const std::string name = members.requiredFieldText("name");
  members.refuseUnread();
  // Runs on the controller with no question asked; a refusal is passed on with its title and text.
  const CommandOutcome removed = controller.execute(RemoveMonitorCommand{name});
  if (removed.refused) refuseEntry(removed.refused->title, removed.refused->text);
}

}  // namespace pelta
