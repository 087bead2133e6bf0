#pragma once

#include "analysis/surface_values.h"
#include "view/canvas.h"
#include "view/pass_checkpoint.h"
#include "view/view_state.h"

namespace pelta {

// Both maps draw only the triangles and labels that can reach the surface, found
// through the maps' grid, in the triangles' order: a view of a few thousand triangles
// out of half a million costs a few thousand. A `checkpoint`, when given, is asked
// every few hundred triangles; a map it stops is left unfinished and the call returns
// false.

// The slope map: each triangle outlined 1 pixel wide in a grey that darkens with its
// dip and then filled in its dip band's colour; then every triangle's dip with one
// decimal at its centroid in `strokeColour`, at the label size of the view.
bool drawDelauanySlopeMap(Canvas& canvas, const SurfaceMaps& maps, const ViewState& view,
                          const Colour& strokeColour, PassCheckpoint* checkpoint = nullptr);

// The relief map: each triangle that has a relief outlined 1 pixel wide in
// `strokeColour` and then filled in its relief band's colour; then their reliefs
// with one decimal at their centroids. Triangles without a relief (a corner whose
// hole has no firing time) are left out.
bool drawDelauanyBurdenRelief(Canvas& canvas, const SurfaceMaps& maps, const ViewState& view,
                              const Colour& strokeColour, PassCheckpoint* checkpoint = nullptr);

// The label of one triangle: its dip, or its relief, with one decimal, the baseline
// starting at its centroid.
void drawTriangleAngleText(Canvas& canvas, const SlopeTriangle& triangle, double dip,
                           const ViewState& view, const Colour& colour);
void drawTriangleBurdenReliefText(Canvas& canvas, const ReliefTriangle& triangle, double relief,
                                  const ViewState& view, const Colour& colour);

}  // namespace pelta
