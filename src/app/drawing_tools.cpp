/*
 * Links each drawing kind to its mode switches and turns clicks and removal buttons into drawing
 * commands. A table row per kind gives its draw switch, its removal switch and the ModeFlags
 * member that says its removal mode is on, and every lookup scans that table. Drawing clicks read
 * the panel fields at the click, then either show a refused field in an error dialog or execute
 * DrawVertexCommand. Removal clicks store a picked vertex in drawingTools.selectedPoint, which
 * drawingRemovalCommand needs before it builds a command.
 */
#include "app/drawing_tools.h"

#include <array>
#include <variant>

#include "app/export_dialog.h"
#include "model/utf8_text.h"

namespace pelta {

namespace {

// `removing` is a pointer to a bool member, so one loop can test each kind's flag through
// modes.*row.removing.
struct DrawingKindRow {
  DrawingKind kind;
  ModeSwitch draws;
  ModeSwitch removes;
  bool ModeFlags::*removing;
};

// In the order the removal buttons test the removal modes.
constexpr std::array<DrawingKindRow, 5> kDrawingKinds{{
    {DrawingKind::Point, ModeSwitch::addPointDraw, ModeSwitch::deletePointDraw,
     &ModeFlags::isDeletingPoint},
    {DrawingKind::Line, ModeSwitch::addLineDraw, ModeSwitch::deleteLineDraw,
     &ModeFlags::isDeletingLine},
    {DrawingKind::Poly, ModeSwitch::addPolyDraw, ModeSwitch::deletePolyDraw,
     &ModeFlags::isDeletingPoly},
    {DrawingKind::Text, ModeSwitch::addTextDraw, ModeSwitch::deleteTextDraw,
     &ModeFlags::isDeletingText},
    {DrawingKind::Circle, ModeSwitch::addCircleDraw, ModeSwitch::deleteCircleDraw,
     &ModeFlags::isDeletingCircle},
}};

// A kind missing from the table falls back to the Point row, so it would get the point switches.
const DrawingKindRow& rowOf(DrawingKind kind) {
  for (const DrawingKindRow& row : kDrawingKinds) {
    if (row.kind == kind) return row;
  }
  return kDrawingKinds.front();
}

void addPDWVertex(ToolContext& tool, const ToolPick& pick, DrawingKind kind) {
  AppState& state = tool.state();
  // Set before the fields are read, so the position is updated even when the vertex is refused.
  state.worldPosition = pick.world;
  const auto fields = readDrawingFields(kind, state.drawingFields);
  if (const auto* refused = std::get_if<DrawingFieldError>(&fields)) {
    tool.ui().showError(refused->title, refused->text, std::string(kErrorButton));
    return;
  }
  tool.execute(DrawVertexCommand{kind, pick.world, std::get<DrawingFields>(fields)});
}

}  // namespace

// Counts UTF-16 code units: "é" (two UTF-8 bytes) counts 1 and a character outside the Basic
// Multilingual Plane counts 2, so 500 such characters reach the 1000 limit exactly.
bool fitsDrawingTextField(std::string_view text) {
  std::size_t units = 0;
  forEachUtf16CodeUnit(text, [&](char16_t) { ++units; });
  return units <= kMostDrawingTextUnits;
}

// drawingText falls through to the return after the switch, so every path yields a reference.
std::string& drawingFieldText(DrawingFieldTexts& texts, DrawingField id) {
  switch (id) {
    case DrawingField::drawingElevation:
      return texts.elevation;
    case DrawingField::drawingColour:
      return texts.colour;
    case DrawingField::drawingLineWidth:
      return texts.lineWidth;
    case DrawingField::drawingRadius:
      return texts.radius;
    case DrawingField::drawingText:
      break;
  }
  return texts.text;
}

ModeSwitch drawingSwitch(DrawingKind kind) { return rowOf(kind).draws; }

ModeSwitch removalSwitch(DrawingKind kind) { return rowOf(kind).removes; }

// The first row whose flag is set wins, so with line and text removal both on, line is returned.
std::optional<DrawingKind> removalKind(const ModeFlags& modes) {
  for (const DrawingKindRow& row : kDrawingKinds) {
    if (modes.*row.removing) return row.kind;
  }
  return std::nullopt;
}

void handlePDWPointClick(ToolContext& tool, const ToolPick& pick) {
  addPDWVertex(tool, pick, DrawingKind::Point);
}

void handlePDWLineClick(ToolContext& tool, const ToolPick& pick) {
  addPDWVertex(tool, pick, DrawingKind::Line);
}

void handlePDWPolyClick(ToolContext& tool, const ToolPick& pick) {
  addPDWVertex(tool, pick, DrawingKind::Poly);
}

void handlePDWCircleClick(ToolContext& tool, const ToolPick& pick) {
  addPDWVertex(tool, pick, DrawingKind::Circle);
}

void handlePDWTextClick(ToolContext& tool, const ToolPick& pick) {
  addPDWVertex(tool, pick, DrawingKind::Text);
}

// With no removal mode on, selectedPoint is left as it was; otherwise it is overwritten, with
// nothing when no vertex is close enough.
bool pickDrawingVertex(AppState& state, PlanPoint world, double currentScale) {
  const std::optional<DrawingKind> kind = removalKind(state.modes);
  if (!kind) return false;
  state.drawingTools.selectedPoint =
      getClickedPointInMap(state.drawings, *kind, world.x, world.y, currentScale);
  return true;
}

void getClickedPoint(ToolContext& tool, const ToolPick& pick) {
  // The result is ignored, so the view is redrawn whether or not a removal mode was on.
  pickDrawingVertex(tool.state(), pick.world, tool.state().view.currentScale);
  tool.redraw();
}

// The kind comes from the modes now on, not from when the vertex was picked.
std::optional<Command> drawingRemovalCommand(const AppState& state, DrawingRemoval removal) {
  const std::optional<DrawingKind> kind = removalKind(state.modes);
  if (!kind || !state.drawingTools.selectedPoint) return std::nullopt;
  return RemoveDrawingCommand{*kind, *state.drawingTools.selectedPoint, removal};
}

}  // namespace pelta
