#pragma once

#include <optional>
#include <string_view>

#include "app/commands.h"
#include "app/tool_context.h"
#include "drawing/drawing_tools.h"

namespace pelta {

// The "Drawing Tools" panel's fields, by control id.
enum class DrawingField {
  drawingElevation,
  drawingColour,
  drawingLineWidth,
  drawingRadius,
  drawingText,
};

// The "Text:" field holds at most this many characters (UTF-16 code units, as the
// field counts them).
inline constexpr std::size_t kMostDrawingTextUnits = 1000;
bool fitsDrawingTextField(std::string_view text);

// The field `id` of the panel's field texts.
std::string& drawingFieldText(DrawingFieldTexts& texts, DrawingField id);

// The switch that draws entities of a kind, and the one that picks them for removal.
ModeSwitch drawingSwitch(DrawingKind kind);
ModeSwitch removalSwitch(DrawingKind kind);

// The store the removal buttons act on: that of the removal mode that is on, tested in
// the order point, line, polygon, text, circle; nothing when none is on.
std::optional<DrawingKind> removalKind(const ModeFlags& modes);

// A click with a drawing tool on: the fields are read at the click; a field the
// vertex cannot use is refused with an error dialog and nothing is stored. Otherwise
// the vertex goes where the click was, and the plan view is redrawn.
void handlePDWPointClick(ToolContext& tool, const ToolPick& pick);
void handlePDWLineClick(ToolContext& tool, const ToolPick& pick);
void handlePDWPolyClick(ToolContext& tool, const ToolPick& pick);
void handlePDWCircleClick(ToolContext& tool, const ToolPick& pick);
void handlePDWTextClick(ToolContext& tool, const ToolPick& pick);

// Picks, in the store of the removal mode that is on, the vertex nearest to a world
// position within 20 pixels at the scale; the pick (or none) becomes `selectedPoint`.
// Returns whether a removal mode was on.
bool pickDrawingVertex(AppState& state, PlanPoint world, double currentScale);

// A click with a drawing removal tool on: picks as above and redraws.
void getClickedPoint(ToolContext& tool, const ToolPick& pick);

// A removal button ("Point", "Object" or "All") as a command on the store of the
// removal mode that is on; nothing without a removal mode on and a picked vertex.
// "Point" removes the picked vertex and forgets the pick; "Object" and "All" forget it
// in any case, and do nothing more once the picked vertex has gone.
std::optional<Command> drawingRemovalCommand(const AppState& state, DrawingRemoval removal);

}  // namespace pelta
