#include "app/drawing_edits.h"

#include <cmath>
#include <variant>

#include "app/controller.h"
#include "app/drawing_tools.h"
#include "model/number_text.h"

namespace pelta {

namespace {

std::string inQuotes(std::string_view text) { return "\"" + std::string(text) + "\""; }

double requiredCoordinate(EditMembers& members, std::string_view name) {
  const std::optional<double> value = members.number(name);
  if (!value) throw EditRefused("the member " + inQuotes(name) + " is required");
  if (!std::isfinite(*value)) {
    throw EditRefused("the member " + inQuotes(name) + " must be a number of metres");
  }
  return *value;
}

// A member given is typed into the panel field; one left out takes the field's
// default, whatever an earlier edit typed. The members a vertex of the kind does not
// read are left unread, so the edit list refuses them.
void readField(EditMembers& members, std::string_view name, std::string& field) {
  if (std::optional<std::string> text = members.fieldText(name)) field = std::move(*text);
}

void drawEdit(Controller& controller, EditMembers& members, DrawingKind kind) {
  const PlanPoint at{requiredCoordinate(members, "x"), requiredCoordinate(members, "y")};
  DrawingFieldTexts texts;
  readField(members, "elevation", texts.elevation);
  readField(members, "colour", texts.colour);
  if (kind == DrawingKind::Line || kind == DrawingKind::Poly || kind == DrawingKind::Circle) {
    readField(members, "lineWidth", texts.lineWidth);
  }
  if (kind == DrawingKind::Circle) readField(members, "radius", texts.radius);
  if (kind == DrawingKind::Text) {
    readField(members, "text", texts.text);
    if (!fitsDrawingTextField(texts.text)) {
      throw EditRefused("the member \"text\" holds more than the " +
                        std::to_string(kMostDrawingTextUnits) + " characters the Text field takes");
    }
  }
  const bool newEntity = members.flag("newEntity").value_or(false);
  members.refuseUnread();
  const auto fields = readDrawingFields(kind, texts);
  if (const auto* refused = std::get_if<DrawingFieldError>(&fields)) {
    throw EditRefused(refused->title + ": " + refused->text);
  }

  // As in the window: the kind's tool is switched on (which ends the entity of any
  // other tool), and off and on again to begin a new entity of its own kind; then the
  // click draws the vertex.
  const ModeSwitch tool = drawingSwitch(kind);
  if (newEntity) controller.setModeSwitch(tool, false);
  controller.setModeSwitch(tool, true);
  controller.execute(DrawVertexCommand{kind, at, std::get<DrawingFields>(fields)});
}

void removeEdit(Controller& controller, EditMembers& members, ButtonControl button) {
  const std::optional<std::string> kindName = members.text("kind");
  if (!kindName) throw EditRefused("the member \"kind\" is required");
  const std::optional<DrawingKind> kind = drawingKindOf(*kindName);
  if (!kind) {
    throw EditRefused("the member \"kind\" must be one of point, line, poly, circle, text");
  }
  const PlanPoint at{requiredCoordinate(members, "x"), requiredCoordinate(members, "y")};
  AppState& state = controller.toolContext().state();
  const double scale = members.number("scale").value_or(state.view.currentScale);
  if (!std::isfinite(scale) || !(scale > 0)) {
    throw EditRefused("the member \"scale\" must be a number of pixels per metre above 0");
  }
  members.refuseUnread();

  // The removal tool of the kind picks at the position, as a click at that scale would.
  controller.setModeSwitch(removalSwitch(*kind), true);
  pickDrawingVertex(state, at, scale);
  if (!state.drawingTools.selectedPoint) {
    throw EditRefused("no " + *kindName + " vertex lies within 20 pixels of (" + numberText(at.x) +
                      ", " + numberText(at.y) + ") at scale " + numberText(scale));
  }
  controller.pressButton(button);
}

}  // namespace

void drawPointEdit(Controller& controller, EditMembers& members) {
  drawEdit(controller, members, DrawingKind::Point);
}
void drawLineEdit(Controller& controller, EditMembers& members) {
  drawEdit(controller, members, DrawingKind::Line);
}
void drawPolygonEdit(Controller& controller, EditMembers& members) {
  drawEdit(controller, members, DrawingKind::Poly);
}
void drawCircleEdit(Controller& controller, EditMembers& members) {
  drawEdit(controller, members, DrawingKind::Circle);
}
void drawTextEdit(Controller& controller, EditMembers& members) {
  drawEdit(controller, members, DrawingKind::Text);
}
void removePointEdit(Controller& controller, EditMembers& members) {
  removeEdit(controller, members, ButtonControl::deletePointButton);
}
void removeObjectEdit(Controller& controller, EditMembers& members) {
  removeEdit(controller, members, ButtonControl::deleteObjectButton);
}
void removeAllEdit(Controller& controller, EditMembers& members) {
  removeEdit(controller, members, ButtonControl::deleteAllButton);
}

}  // namespace pelta
