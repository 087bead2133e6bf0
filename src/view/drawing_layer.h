#pragma once

#include <optional>

#include "analysis/surface_types.h"
#include "drawing/calculation.h"
#include "model/colour.h"
#include "model/drawing_store.h"
#include "view/canvas.h"
#include "view/view_state.h"

namespace pelta {

// Draws the drawing stores: the ring around the vertex picked for removal (when
// given), then every point, line, polygon, text and circle in that order, each store's
// entities in the order they were added. A colour that cannot be read is drawn in
// `fallback`; a line width that is not a number above 0 draws 1 pixel wide; a circle
// whose radius is not a number above 0 and a vertex without a position draw nothing.
// None of these keeps the rest from being drawn. Marks that cannot reach the surface
// are left out. `random` serves the notes' Math.random().
void drawDrawings(Canvas& canvas, const DrawingStores& drawings,
                  const std::optional<PlanPoint>& pickedVertex, const ViewState& view,
                  const Colour& fallback, const RandomUnit& random);

}  // namespace pelta
