#pragma once

#include "app/edit_list.h"

namespace pelta {

// The drawing tools' edits: a vertex drawn as a click with the tool of its kind, and
// a vertex picked at a position and removed with one of the three removal buttons.
void drawPointEdit(Controller& controller, EditMembers& members);
void drawLineEdit(Controller& controller, EditMembers& members);
void drawPolygonEdit(Controller& controller, EditMembers& members);
void drawCircleEdit(Controller& controller, EditMembers& members);
void drawTextEdit(Controller& controller, EditMembers& members);
void removePointEdit(Controller& controller, EditMembers& members);
void removeObjectEdit(Controller& controller, EditMembers& members);
void removeAllEdit(Controller& controller, EditMembers& members);

}  // namespace pelta
