#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/surface_types.h"
#include "analysis/surface_values.h"
#include "model/blast_hole.h"
#include "model/drawing_store.h"
#include "model/tie_sources.h"
#include "view/canvas.h"
#include "view/display_options.h"
#include "view/hole_name_set.h"
#include "view/monitor_marks.h"
#include "view/pass_checkpoint.h"
#include "view/view_state.h"

namespace pelta {

// The values of the sliders the pass reads.
struct SliderValues {
  double holeScale = 2;          // holeSlider: collar glyph and label offset magnification
  double toeSize = 0.5;          // toeSlider: toe circle radius, m
  double connScale = 3;          // connSlider: tie arrow size, m
  double firstMovementSize = 2;  // firstMovementSlider: first-movement arrow length, m
};

// The caption a selected hole gets, from the mode that is on.
enum class SelectionCaption {
  None,
  Editing,     // a hole-editing mode or the hole-deleting mode: "Editing Selected Hole: "
  SecondHole,  // a tie mode: "2nd Selected Hole: "
};

// Everything one render pass reads. The spans refer to the caller's data, which must
// outlive the pass.
struct Scene {
  std::span<const BlastHole> points;
  ViewState view;
  DisplayOptions display;
  SliderValues sliders;
  bool dark = false;

  std::optional<std::size_t> selectedHole;  // index in `points`
  bool tieSourcePending = false;            // the first hole of a tie is picked, not the second
  SelectionCaption selectionCaption = SelectionCaption::None;
  std::span<const HoleName> selectedMultipleHoles;

  // The drawings, drawn under everything else; none when there is nothing to draw.
  const DrawingStores* drawings = nullptr;
  // Where the drawing vertex picked for removal is: it gets a ring.
  std::optional<PlanPoint> pickedDrawingVertex;

  // Holes picked on the time chart, or fired so far while the playback runs.
  bool isPlaying = false;
  std::span<const HoleName> timingWindowHolesSelected;

  // The results of the last time refresh.
  std::span<const std::vector<ContourSegment>> contourLinesArray;
  std::span<const DirectionArrow> directionArrows;
  // The edge-limited collar triangles with their values and grid, given by the caller
  // while the slope or the relief option is on; none otherwise.
  const SurfaceMaps* surfaceMaps = nullptr;

  // The monitoring points, drawn over the holes.
  std::span<const MonitorMark> monitors;

  // The tie sources of `points`, as the hole store keeps them; none to resolve the
  // ties in the pass. Read only while ties or their delays are shown.
  const TieSources* tieSources = nullptr;
};

// What a pass hands back to the window.
struct DrawResult {
  // The font size to write back into the font slider, and its caption; none when no
  // hole was drawn (an empty hole list leaves the slider alone).
  std::optional<double> fontSliderValue;
  std::string fontSliderCaption;
  std::size_t holesDrawn = 0;  // holes with a mark on the surface
  bool cancelled = false;      // the checkpoint stopped the pass: the surface is unfinished
};

struct DrawOptions {
  // Holes none of whose marks (glyph, toe, labels, tie) reach the surface are
  // skipped; the picture is the same. Off only to check exactly that.
  bool skipHolesOffSurface = true;
  // When given, receives the indices of the holes drawn, in list order.
  std::vector<std::size_t>* drawnHoles = nullptr;
  // When given, asked between the layers and between the holes; a pass it stops
  // returns at once with `cancelled` set.
  PassCheckpoint* checkpoint = nullptr;
  // The texts at the surface's left edge: the hole count and the legends of the maps.
  // A sheet sets its own legends and counts beside the plan.
  bool edgeTexts = true;
};

// The rings of the time chart's selection, or of the holes fired so far while the
// playback runs (`isPlaying`), for the holes at these positions of `points` alone,
// drawn over a plan already drawn. The pass draws the same rings under each hole's toe
// and labels.
void drawTimingHighlights(Canvas& canvas, std::span<const BlastHole> points,
                          std::span<const std::size_t> holes, const ViewState& view,
                          double holeScale, bool isPlaying);

// The text of the hole count under the plan view.
std::string holesDisplayedText(std::size_t count);

// Clears the surface and draws everything from the scene, in this order: the
// background, the ring of the picked drawing vertex, the drawings, the slope map, the
// relief map, the first-movement arrows, the time contours, every hole completely
// (track, highlights, toe, labels and tie, selection, collar glyph) in list order, the
// monitoring points, and last the legends of the maps shown, in a corner of the part of
// the plan that shows.
DrawResult drawData(Canvas& canvas, const Scene& scene, const DrawOptions& options = {});

// Draws only the marks of the selected holes (their highlights and the selection's
// caption) as the full pass draws them, on top of whatever the surface shows: the
// window's immediate answer to a pick while the full picture is drawn elsewhere.
void drawSelectionMarks(Canvas& canvas, const Scene& scene);

}  // namespace pelta
