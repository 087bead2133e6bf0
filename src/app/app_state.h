#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/surface_types.h"
#include "app/hole_selection.h"
#include "app/refresh_stages.h"
#include "app/timing_check_panel.h"
#include "design/hole_sliders.h"
#include "drawing/drawing_tools.h"
#include "model/blast_hole.h"
#include "model/design.h"
#include "model/drawing_store.h"
#include "model/hole_store.h"
#include "timing/firing_times.h"
#include "timing/playback.h"
#include "timing/time_chart.h"
#include "view/display_options.h"
#include "view/view_state.h"

namespace pelta {

inline constexpr std::string_view kInitialBlastName = "BlastName0";

// The mode switches and the multiple-selection switch, by their control ids.
enum class ModeSwitch {
  measuredLengthSwitch,
  measuredMassSwitch,
  measuredCommentSwitch,
  addPointDraw,
  addLineDraw,
  addPolyDraw,
  addCircleDraw,
  addTextDraw,
  deletePointDraw,
  deleteLineDraw,
  deletePolyDraw,
  deleteCircleDraw,
  deleteTextDraw,
  addConnectorButton,
  addMultiConnectorButton,
  deleteHoleSwitch,
  addHoleSwitch,
  addPatternSwitch,
  editHoleTypePopupButton,
  editBlastNameButton,
  editLengthPopupButton,
  editDiameterButton,
  editLengthButton,
  editAngleButton,
  editBearingButton,
  editEastingButton,
  editNorthingButton,
  editElevationButton,
  selectionModeButton,
  monitorSwitch,  // "Monitor" in the "Timing Check" section
};
inline constexpr std::size_t kModeSwitchCount = 30;

// The flags that say which tools are active.
struct ModeFlags {
  bool isMeasureRecording = false;
  bool isDrawingPoint = false;
  bool isDrawingLine = false;
  bool isDrawingPoly = false;
  bool isDrawingCircle = false;
  bool isDrawingText = false;
  bool isDeletingPoint = false;
  bool isDeletingLine = false;
  bool isDeletingPoly = false;
  bool isDeletingCircle = false;
  bool isDeletingText = false;
  bool isAddingConnector = false;
  bool isAddingMultiConnector = false;
  bool isDeletingHole = false;
  bool isAddingHole = false;
  bool isAddingPattern = false;
  bool isTypeEditing = false;
  bool isBlastNameEditing = false;
  bool isLengthEditing = false;
  bool isDiameterEditing = false;
  bool isAngleEditing = false;
  bool isBearingEditing = false;
  bool isEastingEditing = false;
  bool isNorthingEditing = false;
  bool isElevationEditing = false;
  bool isPlacingMonitor = false;  // a click places or removes a monitoring point
  bool selectionMode = false;
  bool isDragging = false;  // a mouse pan in progress
  bool isPlaying = false;
  // Set when the user changes the Contours, Slope, Relief or First Movement option.
  bool isDisplayingContours = false;
  bool isDisplayingSlopeTriangles = false;
  bool isDisplayingReliefTriangles = false;
  bool isDisplayingDirectionArrows = false;
  bool operator==(const ModeFlags&) const = default;
};

// Settings taken from the panel controls, with the controls' defaults.
struct PanelSettings {
  double connScale = 3;      // tie arrow size, m
  double toeSize = 0.5;      // toe circle radius, m
  double holeScale = 2;      // hole glyph multiplier
  double connectAmount = 1;  // half-width of the tie-in-a-line corridor, m
  int timeRange = 8;         // time chart bin width, ms
  double playSpeed = 1;
  double playSpeedMaximum = 50;  // the upper end of the play speed slider, set by Play
  std::string delay = "25";      // tie delay text, read at each tie
  std::string connectorColour = "#FF0000";
  // "Renumber when deleting:" and its "Start at:" field, read when "Hole" is pressed.
  bool isRenumberingHoles = false;
  std::string deleteRenumberStart = "1";
};

// Which hole a pick refers to, by its handle in the hole store: it follows the hole
// wherever the list changes, and names no hole once the hole has left the list
// (deleted, or the list rebuilt from its saved text).
using HoleRef = std::optional<HoleHandle>;

// The firing playback while its timer runs.
struct PlaybackState {
  bool running = false;  // the timer runs (`isPlaying` may have been cleared meanwhile)
  PlaybackClock clock;
  std::optional<std::int64_t> maxTime;  // the latest firing time when Play was pressed
  FiringOrder order;
  // The changes of `timingWindowHolesSelected` other than appending, as the last tick
  // left it: when they moved on, the next tick sets the whole list afresh.
  std::uint64_t selectionReplacements = 0;
};

// The results the time refresh computes from the design. Only its stages write them;
// undo and redo do not cover them, the refresh that follows every change does.
struct DerivedResults {
  // The latest firing time result; empty until the first time refresh.
  std::optional<HoleTimes> holeTimes;
  // Time contours and first-movement arrows of the last time refresh.
  ContourLines contourLinesArray;
  std::vector<DirectionArrow> directionArrows;
  // The stages of the time refresh, which alone write the three results above, and the
  // slope and relief maps and chart windows made from the current holes and times.
  RefreshStages stages;
  // The time chart as last built, with its selection; none before the first one.
  std::optional<TimeChart> timeChart;
};

// The session: the view, the picks, the modes and the panels' settings. Undo and redo
// leave them alone, but for picks of holes or drawing vertices that are gone.
struct SessionState {
  // What the drawing tools remember between clicks.
  DrawingToolState drawingTools;
  // The "Drawing Tools" panel's fields as typed, read at each click of a drawing tool.
  DrawingFieldTexts drawingFields;
  ViewState view;
  // The name offered by the blast-name prompt; after each hole file, the name used for it.
  std::string blastNameValue{kInitialBlastName};

  // Picks.
  HoleRef selectedHole;
  HoleRef firstSelectedHole;
  HoleRef secondSelectedHole;
  HoleRef fromHoleStore;
  HoleRef clickedHole;
  std::vector<HoleHandle> selectedMultipleHoles;
  HoleSelection timingWindowHolesSelected;
  // While the holes ringed above are those a deletion left without a firing time: the
  // selection's replacement count when it rang them. The next selection lets them go.
  std::optional<std::uint64_t> untimedHolesRinged;
  // The world position (worldX, worldY) of the last click of a tool that places
  // something there: a hole's collar, a pattern's start, a drawing vertex.
  std::optional<PlanPoint> worldPosition;

  // The width of the right panel the chart is fitted to: 350 pixels until the panel is
  // first opened, 315 from then on, the dragged width while it is resized.
  int rightPanelReferenceWidth = 350;
  int timeChartWidth = 280;  // pixels, as last shown
  PlaybackState playback;

  ModeFlags modes;
  // Which switches show on, and the order in which the ones that are on were turned
  // on: clicks reach their tools in that order.
  std::array<bool, kModeSwitchCount> switchOn{};
  std::vector<ModeSwitch> activationOrder;

  // Where the seven hole-editing sliders stand, and what they span since the last pick.
  HoleSliderPanel holeSliders = initialHoleSliders();

  DisplayOptions display;  // as the toggle bar starts
  PanelSettings settings;
  TimingCheckPanel timingCheck;  // the "Timing Check" section's fields and results
  bool darkMode = false;

  // The two timing settings the time refresh reads (sliders "Interval" and "First
  // Movement Size").
  int intervalAmount = 100;                    // contour interval, ms
  double firstMovementSize = 2;                // first-movement arrow length, m
  static constexpr double maxEdgeLength = 15;  // triangle edge limit, m

  bool isOn(ModeSwitch s) const { return switchOn[static_cast<std::size_t>(s)]; }
  bool isShown(DisplayOption d) const { return display[d]; }
};

// Everything the program knows during a run. It lives in the controller; nothing is
// reset between files. The design can be read by all, and is changed only through
// DesignAccess: by the commands the controller carries out (which record what they
// change, so that it can be undone), by the time refresh writing firing times into
// the records, and by the start-up restore.
class AppState : public DerivedResults, public SessionState {
 private:
  friend class DesignAccess;
  Design design_;

 public:
  AppState() = default;
  AppState(const AppState& other)
      : DerivedResults(other), SessionState(other), design_(other.design_) {}
  AppState& operator=(const AppState&) = delete;
  ~AppState() = default;

  const Design& design() const { return design_; }
  // The hole list and the five drawing stores, to read.
  const HoleStore& points = design_.points;
  const DrawingStores& drawings = design_.drawings;
  // Where ground vibration is predicted.
  const MonitorStore& monitors = design_.monitors;
};

// The door to change the design. Every use is one of the few the state names above.
class DesignAccess {
 public:
  static Design& design(AppState& state) { return state.design_; }
};

}  // namespace pelta
