#include <cmath>

#include "app/controller.h"
#include "app/drawing_edits.h"
#include "app/edit_list.h"
#include "app/hole_design_forms.h"
#include "app/hole_design_tools.h"
#include "app/hole_edit_tools.h"
#include "app/measurement_tools.h"
#include "app/monitor_tools.h"
#include "app/tie_tools.h"
#include "model/number_text.h"

namespace pelta {

namespace {

// Hole design: the placement dialogs confirmed with the members as entries, and the
// delete buttons on the hole named.

[[noreturn]] void refuse(const FieldRefusal& refused) { refuseEntry(refused.title, refused.text); }

// Where a click would have been: a number the edit cannot do without, read as a
// number field reads it.
double requiredNumber(EditMembers& members, std::string_view name) {
  const double value = readDecimalField(members.requiredFieldText(name));
  if (std::isfinite(value)) return value;
  std::string reason = "the member \"";
  reason += name;
  reason += "\" must be a number";
  throw EditRefused(reason);
}

void addHoleEdit(Controller& controller, EditMembers& members) {
  const double x = requiredNumber(members, "x");
  const double y = requiredNumber(members, "y");
  ToolContext tool = controller.toolContext();
  // Members left out take the dialog's defaults, never what an earlier edit entered.
  const Form dialog =
      addHoleForm(rememberedAddHoleEntries(DialogSettings(), members.defaultBlastName()));
  const FormAnswer answer = formAnswerFromMembers(dialog, members);
  members.refuseUnread();
  if (const std::optional<FieldRefusal> refused = confirmAddHole(tool, answer, {x, y})) {
    refuse(*refused);
  }
}

void addPatternEdit(Controller& controller, EditMembers& members) {
  // The start point, which the window takes from the click, is given.
  members.requiredFieldText("x");
  members.requiredFieldText("y");
  ToolContext tool = controller.toolContext();
  const Form dialog =
      addPatternForm(rememberedAddPatternEntries(DialogSettings(), members.defaultBlastName(), {}));
  const FormAnswer answer = formAnswerFromMembers(dialog, members);
  members.refuseUnread();
  if (const std::optional<FieldRefusal> refused = confirmAddPattern(tool, answer)) {
    refuse(*refused);
  }
}

void deleteHoleEdit(Controller& controller, EditMembers& members) {
  const HoleStore& points = controller.state().points;
  const std::size_t hole = members.hole("hole", points);
  const PanelSettings defaults;
  const bool renumber = members.flag("renumber").value_or(defaults.isRenumberingHoles);
  const std::string start = members.fieldText("start").value_or(defaults.deleteRenumberStart);
  members.refuseUnread();
  ToolContext tool = controller.toolContext();
  if (const std::optional<FieldRefusal> refused =
          deleteHoleRenumbering(tool, points.handleAt(hole), renumber, start)) {
    refuse(*refused);
  }
}

void deletePatternEdit(Controller& controller, EditMembers& members) {
  const std::size_t hole = members.hole("hole", controller.state().points);
  members.refuseUnread();
  ToolContext tool = controller.toolContext();
  executeDeletion(tool, DeletePatternCommand{controller.state().points.handleAt(hole)});
}

void deleteAllEdit(Controller& controller, EditMembers& members) {
  members.refuseUnread();
  ToolContext tool = controller.toolContext();
  executeDeletion(tool, DeleteAllCommand{});
}

// Undo and redo: refused, as any edit, when there is no step to take.
void undoEdit(Controller& controller, EditMembers& members) {
  members.refuseUnread();
  if (!controller.undo()) throw EditRefused("there is nothing to undo");
}

void redoEdit(Controller& controller, EditMembers& members) {
  members.refuseUnread();
  if (!controller.redo()) throw EditRefused("there is nothing to redo");
}

}  // namespace

// The tools that change a design add their edits here, each reading its members as
// its dialog or panel would take them.
std::span<const EditOperation> editOperations() {
  static constexpr EditOperation kAll[] = {
      // Placing and deleting holes.
      {"addHole", &addHoleEdit},
      {"addPattern", &addPatternEdit},
      {"deleteHole", &deleteHoleEdit},
      {"deletePattern", &deletePatternEdit},
      {"deleteAll", &deleteAllEdit},
      // Editing holes and recording measurements.
      {"editBlastName", &editBlastNameEdit},
      {"editLength", &editLengthEdit},
      {"editType", &editTypeEdit},
      {"slide", &slideEdit},
      {"measure", &measureEdit},
      // Drawing and removing drawings.
      {"drawPoint", &drawPointEdit},
      {"drawLine", &drawLineEdit},
      {"drawPolygon", &drawPolygonEdit},
      {"drawCircle", &drawCircleEdit},
      {"drawText", &drawTextEdit},
      {"removePoint", &removePointEdit},
      {"removeObject", &removeObjectEdit},
      {"removeAll", &removeAllEdit},
      // Ties.
      {"tie", &tieEdit},
      {"tieLine", &tieLineEdit},
      // Monitoring points.
      {"addMonitor", &addMonitorEdit},
      {"removeMonitor", &removeMonitorEdit},
      // The history.
      {"undo", &undoEdit},
      {"redo", &redoEdit},
  };
  return kAll;
}

}  // namespace pelta
