#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/app_state.h"
#include "app/design_store.h"
#include "app/drawing_tools.h"
#include "app/export_dialog.h"
#include "app/file_loading.h"
#include "app/modes.h"
#include "app/tool_context.h"
#include "app/ui_port.h"
#include "model/key_value_store.h"

namespace pelta {

// The range sliders of the panels.
enum class SliderControl {
  fontSlider,
  connSlider,
  toeSlider,
  holeSlider,
  intervalSlider,
  firstMovementSlider,
  connectSlider,
  timeRange,
  playSpeed,
};

struct SliderSpec {
  SliderControl id;
  std::string_view control;
  std::string_view caption;  // shown until the slider is first moved
  double minimum;
  double maximum;
  double step;
  double initial;
};

std::span<const SliderSpec> sliderTable();
const SliderSpec& sliderSpec(SliderControl id);

// A value as a slider holds it: within its range, on its step grid.
double snapToSlider(const SliderSpec& slider, double value);

// The caption a slider shows after it was moved to `value`.
std::string sliderCaption(SliderControl id, double value);

// Buttons wired to operations.
enum class ButtonControl {
  zoomInButton,
  zoomOutButton,
  resetZoomButton,
  fitViewButton,
  helpButton,
  saveHoles,
  savePDW,
  saveAll,
  saveMeasures,
  reportBugButton,
  buttonGoBack,
  saveAQM,
  saveIREDES,
  // The design for CAD ("DXF") and GIS ("GeoPackage").
  saveDXF,
  saveGeoPackage,
  play,
  stop,
  deleteHoleButton,
  deletePatternButton,
  deleteAllPatternsButton,
  // The drawing removal buttons "Point", "Object" and "All".
  deletePointButton,
  deleteObjectButton,
  deleteAllButton,
  // "Print..." in the top bar: the sheet dialog.
  printButton,
  // "Place at X, Y..." in the "Timing Check" section: a monitoring point by typed X and Y.
  placeMonitorButton,
  // "Recover the previous design" in the left panel, while there is one.
  recoverPreviousDesign,
};

// True when a position (plan-view pixels) lies on the plan view, edges included.
bool isMouseInside(const ViewState& view, double x, double y);

// No limit on the plan view's height beyond the content area's.
inline constexpr int kAnyHeight = std::numeric_limits<int>::max();

// The e-mail address the "Report Bug / Request Feature" button writes to.
inline constexpr std::string_view kSupportAddress = "support@pelta2d.app";

inline constexpr std::string_view kReportBugSubject = "Bug Report or Feature request";
inline constexpr std::string_view kReportBugTitle = "Report Bug / Request Feature";

// The address that button opens: a new e-mail with the subject and the prompts.
std::string reportBugAddress();
// What the user is told when no mail program opens that address: where to write.
std::string reportBugByHandText();

// Every user and window event comes in here; everything going out goes through the
// UiPort. One controller lives for the whole run and owns the state.
class Controller {
 public:
  using Clock = std::function<std::chrono::system_clock::time_point()>;

  Controller(UiPort& ui, KeyValueStore& store, Clock clock = &std::chrono::system_clock::now);

  // The state, to read. The design changes only through execute, undo and redo; the
  // session through the entries below, or a tool's context (toolContext).
  const AppState& state() const { return state_; }
  UiPort& ui() { return ui_; }
  std::chrono::system_clock::time_point now() const { return clock_(); }
  // The tools' view of the program for an action that comes without a click: a
  // button, a dialog, an edit of an edit list.
  ToolContext toolContext();

  // Carries out a command: its changes are recorded as one step of the history (or of
  // the slider gesture in progress), the hole list is saved and read back where the
  // command asks for it, the time refresh runs once when the holes changed, and the
  // plan is redrawn. A refused command changes nothing.
  CommandOutcome execute(const Command& command);
  // Undoes or redoes the last step, with the refresh, the save of what changed and the
  // redraw that follow any edit; picks of holes or vertices that are gone are dropped.
  // Returns the step's label, or nothing when there was none to undo or redo.
  std::optional<std::string> undo();
  std::optional<std::string> redo();
  const DesignHistory& history() const { return history_; }
  // A hole slider pressed and released: every move between is one step.
  void holeSliderPressed();
  void holeSliderReleased();

  // While one lives, commands leave the time refresh for the end: files read one after
  // another (the batch command's inputs) are timed once, after the last.
  class RefreshAtEnd {
   public:
    explicit RefreshAtEnd(Controller& controller);
    ~RefreshAtEnd();
    RefreshAtEnd(const RefreshAtEnd&) = delete;
    RefreshAtEnd& operator=(const RefreshAtEnd&) = delete;

   private:
    Controller& controller_;
  };
  // The user's store, for the dialogs' settings (app/dialog_settings.h).
  KeyValueStore& store() { return store_; }
  // The design's saves and restore (app/design_store.h).
  DesignStore& designStore() { return designStore_; }

  // Why the user's store could not be opened; start-up tells the user once.
  // The design is then not kept beyond the run, which the close counts as not saved.
  void setStoreProblem(std::string message) {
    storeProblem_ = std::move(message);
    designStore_.keepsNothing("the store could not be opened when Pelta 2D started");
  }

  // The window: start-up in its order, resizes, shut-down. Sizes are the window's
  // content area in pixels; `planRoomHeight` is the most the plan view may take.
  void startUp(int contentWidth, int contentHeight, int planRoomHeight = kAnyHeight);
  void resize(int contentWidth, int contentHeight, int planRoomHeight = kAnyHeight);
  void shutDown();

  // Controls.
  void setModeSwitch(ModeSwitch id, bool on);
  void setDisplayOption(DisplayOption id, bool on);
  void moveSlider(SliderControl id, double value);
  // A hole-editing slider moved, acting as the modes that are on allow, or as if its
  // mode were on (an edit list's slide, which picks and moves as that mode would).
  // Returns the refusal of a move whose result is not a finite number, which the user
  // moving the slider is shown.
  std::optional<FieldRefusal> moveHoleSlider(HoleSlider id, double value,
                                             bool whateverMode = false);
  void setDelayText(std::string text);
  void setConnectorColour(std::string colour);
  // "Renumber when deleting:" and the text of its "Start at:" field.
  void setRenumberHoles(bool on);
  void setRenumberStartText(std::string text);
  // A field of the "Drawing Tools" panel as typed; the colour as "#RRGGBB".
  void setDrawingField(DrawingField id, std::string text);
  void pressButton(ButtonControl id);
  void setDarkMode(bool dark);
  LoadOutcome chooseFile(std::string_view name, std::string_view bytes);

  // Pointer input on the plan view. Positions are plan-view pixels from its top-left
  // corner; moves and releases may lie outside it.
  void mousePress(double x, double y);
  void timerFired(TimerKind kind);
  void mouseMove(double x, double y);
  void mouseRelease(double x, double y);
  void wheel(double verticalDelta, double x, double y);
  void touchStart(std::span<const SurfacePoint> touches);
  void touchMove(std::span<const SurfacePoint> touches);
  void touchEnd(std::span<const SurfacePoint> remaining);

  // A click on the plan view (plan-view pixels), offered to the tool of every mode
  // that is on, in the order the modes were turned on, each with the pick its mode
  // row names. Returns the modes whose tools took it, in that order.
  std::vector<ModeSwitch> deliverClick(double x, double y);

  // The time refresh (when there are holes, or always) and the redraw, as the tools
  // run them after a change.
  void refresh(bool evenWhenEmpty = false);
  void redraw();

  // The view operations of the top bar.
  void zoomIn();
  void zoomOut();
  void resetZoom();
  // Scales and centres the view on every hole and drawing in the part of the plan view
  // that shows; nothing happens without data.
  void fitToView();
  // The part of the plan view the user sees (plan-view pixels), as the window lays it
  // out: a side panel that narrows the page cuts the plan view off.
  void setVisiblePlanArea(const SurfaceRect& area);
  void updateCentroids();
  // Back to the view (centre, scale and font size) before the last zoom, reset, pan
  // or load; wheel steps in a row count as one change.
  void goBack();

  // The side panels: the right one opened or dragged to a new width, a section of
  // either opened. Each fits or rebuilds the time chart once a time result exists.
  void rightPanelOpened();
  void rightPanelResized(int width);
  void sectionOpened();

  // The time chart's gestures, with bars by their index: a click on a bar or beside
  // the bars (none), a box selection, the clear gesture. Each redraws the plan.
  void timeChartClicked(std::optional<std::size_t> bar);
  void timeChartBoxSelected(std::span<const std::size_t> bars);
  void timeChartCleared();
  // The holes of a bar, as shown under the pointer.
  std::string timeChartHoverText(std::size_t bar) const;

  // The "Timing Check" section: a field typed into, the section opened or closed, a
  // click on line `line` of its results (its holes ringed on the plan).
  void setTimingCheckField(TimingCheckField id, std::string text);
  void showTimingCheckSection(bool open);
  void timingCheckLineClicked(std::size_t line);

  // The firing playback's buttons.
  void play();
  void stop();

  // The drill-rig exports: their dialogs, the checks and the save.
  void saveAQMPopup();
  void saveIREDESPopup();

 private:
  // Held by every entry that may change what a render pass reads, so that a plan
  // view drawing on another thread is told before and after (entries nest). As the
  // outermost entry ends, what the next pass will read is made ready here, never in
  // the pass.
  class StateChange {
   public:
    explicit StateChange(Controller& controller);
    ~StateChange();
    StateChange(const StateChange&) = delete;
    StateChange& operator=(const StateChange&) = delete;

   private:
    Controller& controller_;
  };

  // The slope and relief maps, while they are shown, for the current holes and times.
  void prepareScene();
  // The steps of the history: its labels shown on the window.
  void showUndoState();
  // The slider gesture in progress, if any, becomes a step of the history.
  void endGesture();
  std::optional<std::string> stepHistory(bool back);
  // Picks of holes and drawing vertices that are no longer in the design are dropped.
  void dropGonePicks();

  void sizeSurface(int contentWidth, int contentHeight, int planRoomHeight);
  void writeFontSizeBack();
  // An export dialog's confirmation: the file handed to the user (true), or the
  // refusal shown (false, the dialog asks again).
  bool saveOrRefuse(const std::variant<DialogError, ExportFile>& outcome);
  enum class ViewChange { Other, Wheel };
  void rememberView(ViewChange change = ViewChange::Other);
  void showModeSwitches(const std::array<bool, kModeSwitchCount>& before);
  void pressDrawingRemovalButton(ButtonControl id);

  UiPort& ui_;
  KeyValueStore& store_;
  DesignStore designStore_;
  DesignHistory history_;
  // A slider gesture in progress: its moves so far.
  struct Gesture {
    std::string label;
    ChangeJournal journal;
    DesignRevisions before;  // where the design stood when it began
  };
  std::optional<Gesture> gesture_;
  int changeDepth_ = 0;
  int refreshAtEnd_ = 0;
  bool refreshPending_ = false;
  std::optional<std::string> storeProblem_;
  Clock clock_;
  AppState state_;
  std::unique_ptr<ToolHost> toolHost_;
  std::vector<ViewState> viewHistory_;
  ViewChange lastViewChange_ = ViewChange::Other;

  // Pointer state.
  bool pressedOverPlanView_ = false;
  double lastMouseX_ = 0;
  double lastMouseY_ = 0;
  bool isTouchDragging_ = false;
  double touchStartX_ = 0;
  double touchStartY_ = 0;
  std::optional<double> initialPinchDistance_;
  double initialScale_ = kDefaultScale;
  double initialFontSize_ = kDefaultFontSize;
  std::chrono::system_clock::time_point touchStartTime_{};
  bool singleFingerTap_ = false;  // one finger down that has not moved far
  SurfacePoint tapStart_{};
};

}  // namespace pelta
