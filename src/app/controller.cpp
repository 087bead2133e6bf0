/*
 * Turns the window's events into changes of the application state and back into calls on the UI.
 * Changes to the design go through execute, which records a command's changes and reverts them on
 * a refusal. Otherwise execute pushes the recorded changes to the history as one step, or adds
 * them to an open slider gesture, then refreshes the times and redraws as needed. Every entry
 * point holds a StateChange, whose depth count lets only the outermost change prepare the scene,
 * and RefreshAtEnd puts time refreshes off until its last holder ends. View changes are kept on a
 * bounded stack that goBack pops.
 */
#include "app/controller.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <tuple>

#include "app/aqm_export.h"
#include "app/cad_exchange.h"
#include "app/drawing_files.h"
#include "app/export_blast.h"
#include "app/firing_playback.h"
#include "app/hole_design_tools.h"
#include "app/hole_edit_tools.h"
#include "app/iredes_export.h"
#include "app/monitor_tools.h"
#include "app/plan_scene.h"
#include "app/sheet_dialog.h"
#include "app/stored_design.h"
#include "app/time_refresh.h"
#include "app/time_window_chart.h"
#include "app/tool_context.h"
#include "app/user_store.h"
#include "formats/hole_csv.h"
#include "model/number_text.h"

namespace pelta {

namespace {

using enum SliderControl;

// sliderSpec indexes this array with the SliderControl value, so the rows must stay in the enum's
// order.
const std::array<SliderSpec, 9> kSliders{{
    {fontSlider, "fontSlider", "Font Size : ", kFontSliderMinimum, kFontSliderMaximum, 1,
     kDefaultFontSize},
    {connSlider, "connSlider", "Tie Size : ", 0.001, 15, 0.1, 3},
    {toeSlider, "toeSlider", "Toe Size : ", 0.001, 30, 0.1, 0.5},
    {holeSlider, "holeSlider", "Hole Adjust : ", 1, 10, 0.1, 2},
    {intervalSlider, "intervalSlider", "Interval : ", 5, 1000, 5, 100},
    {firstMovementSlider, "firstMovementSlider", "First Movement Size : ", 1, 5, 0.2, 2},
    {connectSlider, "connectSlider", "Connect Distance : ", 0.1, 20, 0.1, 1},
    {timeRange, "timeRange", "Time window : 8 ms", 1, 25, 1, 8},
    {playSpeed, "playSpeed", "", 0.1, 50, 0.1, 1},
}};

// Keeps letters, digits and - _ . ~ and writes every other byte as % followed by two upper-case
// hex digits: a space becomes %20 and a newline %0A, and each byte of a multibyte character is
// encoded separately.
std::string percentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    // The cast to unsigned char keeps isalnum's argument valid and makes the shift give 0 to 15
    // for bytes above 127.
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) || c == '-' || c == '_' || c == '.' || c == '~') {
      out.push_back(c);
    } else {
      out.push_back('%');
      out.push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 15]);
    }
  }
  return out;
}

// The controller's refresh and redraw, as the tools reach them.
class ControllerToolHost final : public ToolHost {
 public:
  // Forwards each ToolHost call to the controller, so tools can reach refresh, redraw, execute and
  // the clock through that interface.
  explicit ControllerToolHost(Controller& controller) : controller_(controller) {}
  void refresh(bool evenWhenEmpty) override { controller_.refresh(evenWhenEmpty); }
  void redraw() override { controller_.redraw(); }
  void setModeSwitch(ModeSwitch id, bool on) override { controller_.setModeSwitch(id, on); }
  std::chrono::system_clock::time_point now() override { return controller_.now(); }
  void resetZoom() override { controller_.resetZoom(); }
  CommandOutcome execute(const Command& command) override { return controller_.execute(command); }

 private:
  Controller& controller_;
};

// What of the hole list the time refresh reads: a change of anything else (a
// diameter, a type, a measurement) leaves its results as they are.
struct RefreshInputs {
  std::uint64_t timing;
  std::uint64_t collars;
  bool operator==(const RefreshInputs&) const = default;
};

// The timing and collar revisions; execute and stepHistory refresh the times only when either one
// differs from its value before the change.
RefreshInputs refreshInputsOf(const HoleStore& points) {
  return {points.timingRevision(), points.collarRevision()};
}

// Milliseconds a mouse press or a touch lasts before its timer turns it into a pan or a touch
// drag.
constexpr int kPressMilliseconds = 200;
constexpr int kOpenRightPanelWidth = 315;
// A touch no longer than this opens the add-hole dialog.
constexpr auto kShortTouch = std::chrono::milliseconds(200);
constexpr double kTapSlop = 10;  // pixels a finger may drift and still tap

}  // namespace

std::span<const SliderSpec> sliderTable() { return kSliders; }

const SliderSpec& sliderSpec(SliderControl id) { return kSliders[static_cast<std::size_t>(id)]; }

// NaN falls back to the slider's initial value; any other value is snapped to the slider's range
// and step.
double snapToSlider(const SliderSpec& slider, double value) {
  if (std::isnan(value)) return slider.initial;
  return snapToSliderGrid(slider.minimum, slider.maximum, slider.step, value);
}

// Each slider's own caption format. playSpeed and any value outside the enum get an empty caption.
std::string sliderCaption(SliderControl id, double value) {
  switch (id) {
    case fontSlider:
      return "Font Size : " + numberText(value) + "px";
    case connSlider:
      return "Tie Size : " + fixedDecimals(value, 1);
    case toeSlider:
      return "Toe Size: " + fixedDecimals(value, 2) + "m";
    case holeSlider:
      return "Hole Adjust : " + fixedDecimals(value, 1);
    case intervalSlider:
      return "Interval : " + numberText(value) + "ms";
    case firstMovementSlider:
      return "First Movement Size : " + numberText(value);
    case connectSlider:
      return "Connect Distance : " + numberText(value) + "m";
    case timeRange:
      return "Time window :" + numberText(value) + "ms";
    case playSpeed:
      return "";
  }
  return "";
}

// Inclusive at both ends, so a point exactly on the right or bottom edge counts as inside.
bool isMouseInside(const ViewState& view, double x, double y) {
  return x >= 0 && y >= 0 && x <= view.surfaceWidth && y <= view.surfaceHeight;
}

// The subject and the multi-line body are percent-encoded so that their spaces and newlines
// survive inside the mail link.
std::string reportBugAddress() {
  const std::string body =
      "Application the issue or request is about:\n\n"
      "Description of the bug or feature:\n\n"
      "Steps to reproduce the bug or create the feature:\n\n"
      "Expected result:\n\n"
      "Actual result:\n\n";
  return "mailto:" + std::string(kSupportAddress) + "?subject=" + percentEncode(kReportBugSubject) +
         "&body=" + percentEncode(body);
}

std::string reportBugByHandText() {
  return "No mail program could be opened. Please write to " + std::string(kSupportAddress) +
         " with the subject \"" + std::string(kReportBugSubject) +
         "\", saying which application the issue or request is about, what the bug or "
         "feature is, the steps to reproduce or create it, and the expected and actual "
         "results.";
}

// toolHost_ keeps a reference back to this controller for the whole lifetime of the controller.
Controller::Controller(UiPort& ui, KeyValueStore& store, Clock clock)
    : ui_(ui),
      store_(store),
      designStore_(store, ui),
      clock_(std::move(clock)),
      toolHost_(std::make_unique<ControllerToolHost>(*this)) {}

// Borrows the state, the UI, the store and the one tool host, and carries no click position,
// unlike the context deliverClick makes.
ToolContext Controller::toolContext() { return ToolContext(state_, ui_, store_, *toolHost_); }

// Each construction is matched by the destructor's stateChangeEnds, so the UI sees begin and end
// in pairs, even when changes are nested.
Controller::StateChange::StateChange(Controller& controller) : controller_(controller) {
  ++controller_.changeDepth_;
  controller_.ui_.stateChangeBegins();
}

Controller::StateChange::~StateChange() {
  // Only the outermost StateChange prepares the scene, so an execute nested inside pressButton
  // prepares it once, when the press ends.
  if (--controller_.changeDepth_ == 0) controller_.prepareScene();
  controller_.ui_.stateChangeEnds();
}

void Controller::prepareScene() {
  // Any std::exception from preparing the maps is logged and swallowed, so a bad map never aborts
  // the event that caused it.
  try {
    pelta::prepareScene(state_);
  } catch (const std::exception& e) {
    // The maps stay as they were; the pass draws what it has.
    ui_.writeDiagnostic(std::string("Error in the slope and relief maps: ") + e.what());
  }
}

CommandOutcome Controller::execute(const Command& command) {
  const StateChange changing(*this);
  // Every command except a slide first closes an open slider gesture, so the gesture's step is
  // pushed before this one.
  if (!std::holds_alternative<SlideCommand>(command)) endGesture();
  Design& design = DesignAccess::design(state_);
  // Snapshots taken before the run: the refresh inputs decide on a time refresh, and the revisions
  // mark where the history step begins.
  const RefreshInputs refreshBefore = refreshInputsOf(design.points);
  const DesignRevisions before = revisionsOf(design);
  ChangeJournal journal;
  CommandRun run;
  {
    const DesignRecording recording(design, journal);
    run = runCommand(design, state_, command);
  }
  CommandOutcome outcome{run.refused, run.label, false, std::nullopt};
  // A refused command is reverted from its journal and leaves no history step, refresh or redraw;
  // its label and refusal still reach the caller.
  if (run.refused) {
    revertChanges(design, journal.take());
    return outcome;
  }
  const bool readBack = readsBackHoles(command);
  // The read-back is recorded into the same journal, so what it changes joins the command's step.
  if (readBack) {
    const DesignRecording recording(design, journal);
    refreshPoints(state_, designStore_, ui_);
  }
  // Taken after the read-back, so a read-back that changed the list counts as a change.
  outcome.changed = !journal.empty();
  // While a slider gesture is open, its changes join the gesture and the first non-empty label is
  // kept; the step is pushed when the gesture ends.
  if (gesture_) {
    if (gesture_->label.empty()) gesture_->label = run.label;
    gesture_->journal.append(journal.take());
  } else {
    history_.push(design, before, run.label, journal.take());
  }
  // The time refresh follows a change of what it reads: the ties, delays and keys, and
  // the collars. A read-back refreshes as the list it read back.
  const bool refreshed = refreshInputsOf(design.points) != refreshBefore;
  // Inside a RefreshAtEnd the refresh is only marked as pending, and its failure, if any, is not
  // reported in this outcome.
  if (refreshed || (readBack && !state_.points.empty())) {
    if (refreshAtEnd_ > 0) {
      refreshPending_ = true;
    } else {
      outcome.refreshFailure = recalculateContours(state_, ui_);
    }
  }
  // The plan is redrawn, but for a read-back of an empty list, and a refresh that
  // failed (the user is told, and the plan stays as it was).
  if (!outcome.refreshFailure && (!readBack || outcome.changed || !state_.points.empty())) {
    redraw();
  }
  showUndoState();
  return outcome;
}

Controller::RefreshAtEnd::RefreshAtEnd(Controller& controller) : controller_(controller) {
  ++controller_.refreshAtEnd_;
}

Controller::RefreshAtEnd::~RefreshAtEnd() {
  // Runs only when the last holder ends and something asked for a refresh; its own StateChange
  // prepares the scene after the refresh.
  if (--controller_.refreshAtEnd_ > 0 || !controller_.refreshPending_) return;
  controller_.refreshPending_ = false;
  const StateChange changing(controller_);
  recalculateContours(controller_.state_, controller_.ui_);
}

// A press closes any earlier gesture and opens a new one, whose starting revisions are taken now.
void Controller::holeSliderPressed() {
  const StateChange changing(*this);
  endGesture();
  gesture_.emplace();
  gesture_->before = revisionsOf(state_.design());
}

void Controller::holeSliderReleased() {
  const StateChange changing(*this);
  endGesture();
}

void Controller::endGesture() {
  if (!gesture_) return;
  // The gesture is moved out and reset first, so it counts as closed even when nothing was
  // recorded; an empty journal pushes no step.
  Gesture gesture = std::move(*gesture_);
  gesture_.reset();
  if (gesture.journal.empty()) return;
  history_.push(state_.design(), gesture.before, std::move(gesture.label), gesture.journal.take());
  showUndoState();
}

std::optional<std::string> Controller::undo() { return stepHistory(true); }

std::optional<std::string> Controller::redo() { return stepHistory(false); }

// back chooses between undo and redo. A step that applied tells the design store and drops picks
// that named removed holes or vertices. It refreshes the times only if the ties or collars
// changed, then saves and redraws.
std::optional<std::string> Controller::stepHistory(bool back) {
  const StateChange changing(*this);
  endGesture();
  Design& design = DesignAccess::design(state_);
  const RefreshInputs refreshBefore = refreshInputsOf(design.points);
  const std::optional<std::string> label = back ? history_.undo(design) : history_.redo(design);
  if (label) {
    // The second argument is true for a redo and false for an undo.
    designStore_.historyStepped(*label, !back);
    dropGonePicks();
    if (refreshInputsOf(design.points) != refreshBefore) recalculateContours(state_, ui_);
    designStore_.saveDesignIfChanged(state_);
    redraw();
  }
  showUndoState();
  return label;
}

void Controller::dropGonePicks() {
  const HoleStore& points = state_.points;
  // Each single hole pick whose hole has left the store is reset.
  for (HoleRef* pick : {&state_.selectedHole, &state_.firstSelectedHole, &state_.secondSelectedHole,
                        &state_.fromHoleStore, &state_.clickedHole}) {
    if (*pick && !points.contains(**pick)) pick->reset();
  }
  const auto gone = [&points](HoleHandle hole) { return !points.contains(hole); };
  std::erase_if(state_.selectedMultipleHoles, gone);
  // The timing-window selection is rebuilt only when it names a hole that has gone, so an
  // unchanged selection is not reassigned.
  if (std::any_of(state_.timingWindowHolesSelected.begin(), state_.timingWindowHolesSelected.end(),
                  gone)) {
    std::vector<HoleHandle> kept = state_.timingWindowHolesSelected.holes();
    std::erase_if(kept, gone);
    state_.timingWindowHolesSelected = std::move(kept);
  }
  std::optional<DrawingVertexRef>& vertex = state_.drawingTools.selectedPoint;
  if (vertex && state_.drawings.find(*vertex) == nullptr) vertex.reset();
}

void Controller::showUndoState() { ui_.showUndoState(history_.undoLabel(), history_.redoLabel()); }

void Controller::sizeSurface(int contentWidth, int contentHeight, int planRoomHeight) {
  // kAnyHeight gives the plan unlimited room in height.
  setSurfaceSize(
      state_.view, contentWidth, contentHeight,
      planRoomHeight == kAnyHeight ? std::numeric_limits<double>::infinity() : planRoomHeight);
}

void Controller::startUp(int contentWidth, int contentHeight, int planRoomHeight) {
  const StateChange changing(*this);
  sizeSurface(contentWidth, contentHeight, planRoomHeight);
  // Only the stored text "true" turns dark mode on; a missing key or any other text leaves it off.
  state_.darkMode = store_.get("darkMode") == std::optional<std::string>("true");
  ui_.applyTheme(state_.darkMode);
  ui_.showStartupNotice();
  ui_.applyTheme(state_.darkMode);
  ui_.requestRedraw();  // the plan view starts blank
  // A problem found with the store is shown only after the theme has been applied and the startup
  // notice shown.
  if (storeProblem_) {
    ui_.showError(std::string(kStoreUnavailableTitle), *storeProblem_, std::string(kErrorButton));
  }
  checkStoredData(*this);
}

void Controller::resize(int contentWidth, int contentHeight, int planRoomHeight) {
  const StateChange changing(*this);
  sizeSurface(contentWidth, contentHeight, planRoomHeight);
  timeChart(state_, ui_, ChartWidth::Standard, ChartFailure::Quiet);
  // Each event puts the save off again: it runs once the size has settled.
  ui_.startTimer(TimerKind::ResizeSave, kResizeSaveDelayMilliseconds);
  redraw();
}

void Controller::shutDown() {
  const StateChange changing(*this);
  ui_.stopTimer(TimerKind::ResizeSave);
  // The pending resize save is cancelled first, then the design is saved with saveDesignToStore
  // rather than the if-changed save the timer uses.
  designStore_.saveDesignToStore(state_);
}

void Controller::showModeSwitches(const std::array<bool, kModeSwitchCount>& before) {
  // Only switches whose state differs from the snapshot are sent to the UI.
  for (std::size_t i = 0; i < kModeSwitchCount; ++i) {
    if (before[i] != state_.switchOn[i])
      ui_.setSwitch(static_cast<ModeSwitch>(i), state_.switchOn[i]);
  }
}

void Controller::setModeSwitch(ModeSwitch id, bool on) {
  const StateChange changing(*this);
  const auto switchesBefore = state_.switchOn;
  const auto displayBefore = state_.display;
  const ModeChange change = pelta::setModeSwitch(state_, id, on);
  showModeSwitches(switchesBefore);
  // A switch the rules kept as it was (turned on while on) shows its true state.
  if (state_.isOn(id) != on) ui_.setSwitch(id, state_.isOn(id));
  for (const DisplayOptionInfo& row : displayOptionTable()) {
    if (displayBefore[row.option] != state_.display[row.option]) {
      ui_.setDisplayOption(row.option, state_.display[row.option]);
    }
  }
  // Both ending an entity and starting a new one close the drawing entity in progress.
  if (change.endDrawingEntity || change.startNewEntity) endDrawingEntity(state_.drawingTools);
  if (change.refresh || change.refreshEvenWhenEmpty) refresh(change.refreshEvenWhenEmpty);
  if (change.redraw) redraw();
}

void Controller::setDisplayOption(DisplayOption id, bool on) {
  const StateChange changing(*this);
  state_.display[id] = on;
  // For the four map options the mode flag is set to true whatever `on` is; this switch never
  // clears one.
  switch (id) {
    case DisplayOption::display8:
      state_.modes.isDisplayingContours = true;
      break;
    case DisplayOption::display8A:
      state_.modes.isDisplayingSlopeTriangles = true;
      break;
    case DisplayOption::display8B:
      state_.modes.isDisplayingReliefTriangles = true;
      break;
    case DisplayOption::display8C:
      state_.modes.isDisplayingDirectionArrows = true;
      break;
    default:
      break;
  }
  redraw();
}

void Controller::moveSlider(SliderControl id, double value) {
  const StateChange changing(*this);
  const SliderSpec& slider = sliderSpec(id);
  // Snapped first, so the caption and the stored setting use the same value.
  value = snapToSlider(slider, value);
  ui_.setCaption(slider.control, sliderCaption(id, value));
  PanelSettings& s = state_.settings;
  switch (id) {
    case fontSlider:
      state_.view.currentFontSize = value;
      redraw();
      break;
    case connSlider:
      s.connScale = value;
      redraw();
      break;
    case toeSlider:
      s.toeSize = value;
      redraw();
      break;
    case holeSlider:
      s.holeScale = value;
      redraw();
      break;
    case intervalSlider:
      // The cast truncates toward zero when storing the interval as an int.
      state_.intervalAmount = static_cast<int>(value);
      refresh();
      redraw();
      break;
    case firstMovementSlider:
      state_.firstMovementSize = value;
      refresh();
      redraw();
      break;
    case connectSlider:
      s.connectAmount = value;
      break;
    case timeRange:
      s.timeRange = static_cast<int>(value);
      timeChart(state_, ui_, ChartWidth::Panel);
      if (state_.timingCheck.sectionOpen) redraw();  // the check's windows, and the plan's PPV
      break;
    case playSpeed:
      // Capped at the settings' playSpeedMaximum as well as by the slider's own range.
      s.playSpeed = std::min(value, s.playSpeedMaximum);
      break;
  }
}

std::optional<FieldRefusal> Controller::moveHoleSlider(HoleSlider id, double value,
                                                       bool whateverMode) {
  const StateChange changing(*this);
  ControllerToolHost host(*this);
  // With whateverMode the slider acts whatever the modes are; otherwise holeSliderActs decides
  // from the current modes.
  std::optional<FieldRefusal> refused = pelta::moveHoleSlider(
      state_, ui_, host, id, value, whateverMode || holeSliderActs(state_.modes, id));
  // The user moving the slider is told; an edit list reports it as its refusal.
  if (refused && !whateverMode) ui_.showError(refused->title, refused->text, "OK");
  return refused;
}

void Controller::setDelayText(std::string text) {
  const StateChange changing(*this);
  state_.settings.delay = std::move(text);
}

void Controller::setConnectorColour(std::string colour) {
  const StateChange changing(*this);
  state_.settings.connectorColour = std::move(colour);
}

void Controller::setRenumberHoles(bool on) {
  const StateChange changing(*this);
  state_.settings.isRenumberingHoles = on;
}

void Controller::setRenumberStartText(std::string text) {
  const StateChange changing(*this);
  state_.settings.deleteRenumberStart = std::move(text);
}

void Controller::setDrawingField(DrawingField id, std::string text) {
  const StateChange changing(*this);
  drawingFieldText(state_.drawingFields, id) = std::move(text);
}

void Controller::pressButton(ButtonControl id) {
  const StateChange changing(*this);
  // The clock is read once, so any file name made by this press uses that one time.
  const auto now = clock_();
  switch (id) {
    case ButtonControl::zoomInButton:
      zoomIn();
      break;
    case ButtonControl::zoomOutButton:
      zoomOut();
      break;
    case ButtonControl::resetZoomButton:
      resetZoom();
      break;
    case ButtonControl::fitViewButton:
      fitToView();
      break;
    case ButtonControl::helpButton:
      ui_.openUserManual();
      break;
    case ButtonControl::saveHoles:
      ui_.saveTextFile(holesFileName(now), convertPointsTo14ColumnCSV(state_.points));
      break;
    case ButtonControl::savePDW:
      exportPDWFile(state_.drawings, ui_, now);
      break;
    case ButtonControl::saveAll:
      ui_.saveTextFile(allDataFileName(now), convertPointsToAllDataCSV(state_.points));
      break;
    case ButtonControl::saveMeasures:
      ui_.saveTextFile(measuredDataFileName(now), convertPointsToActualDataCSV(state_.points));
      break;
    case ButtonControl::saveDXF:
      exportDXFFile(state_, ui_, now);
      break;
    case ButtonControl::saveGeoPackage:
      exportGeoPackageFile(state_, ui_, now);
      break;
    case ButtonControl::reportBugButton:
      // openExternal returning false means the link could not be opened, and the text then gives
      // the same details to write by hand.
      if (!ui_.openExternal(reportBugAddress())) {
        // Without a mail program the user still learns where to write.
        ui_.showError(std::string(kReportBugTitle), reportBugByHandText(), "Ok");
      }
      break;
    case ButtonControl::buttonGoBack:
      goBack();
      break;
    case ButtonControl::saveAQM:
      saveAQMPopup();
      break;
    case ButtonControl::saveIREDES:
      saveIREDESPopup();
      break;
    case ButtonControl::play:
      play();
      break;
    case ButtonControl::stop:
      stop();
      break;
    case ButtonControl::deleteHoleButton: {
      ToolContext tool = toolContext();
      deleteSelectedHole(tool);
      break;
    }
    case ButtonControl::deletePatternButton: {
      ToolContext tool = toolContext();
      deleteSelectedPattern(tool);
      break;
    }
    case ButtonControl::deleteAllPatternsButton: {
      ToolContext tool = toolContext();
      deleteSelectedAllPatterns(tool);
      break;
    }
    case ButtonControl::deletePointButton:
    case ButtonControl::deleteObjectButton:
    case ButtonControl::deleteAllButton:
      pressDrawingRemovalButton(id);
      break;
    case ButtonControl::printButton:
      printSheetPopup(*this);
      break;
    case ButtonControl::placeMonitorButton: {
      ToolContext tool = toolContext();
      monitorPopup(tool, std::nullopt);
      break;
    }
    case ButtonControl::recoverPreviousDesign:
      pelta::recoverPreviousDesign(*this);
      break;
  }
}

void Controller::pressDrawingRemovalButton(ButtonControl id) {
  // Any button other than the point and object buttons maps to All.
  const DrawingRemoval removal = id == ButtonControl::deletePointButton    ? DrawingRemoval::Point
                                 : id == ButtonControl::deleteObjectButton ? DrawingRemoval::Object
                                                                           : DrawingRemoval::All;
  // Nothing happens without a removal mode on and a vertex picked.
  if (const std::optional<Command> command = drawingRemovalCommand(state_, removal)) {
    execute(*command);
  }
}

void Controller::setDarkMode(bool dark) {
  const StateChange changing(*this);
  state_.darkMode = dark;
  writeUserStore(store_, ui_, "darkMode", dark ? "true" : "false", StoredData::Settings);
  ui_.applyTheme(dark);
  timeChart(state_, ui_);
  redraw();
}

LoadOutcome Controller::chooseFile(std::string_view name, std::string_view bytes) {
  const StateChange changing(*this);
  // The view is remembered before the load, so goBack can return to it after the load recentres.
  rememberView();
  ToolContext tool = toolContext();
  const LoadOutcome outcome = handleFileUpload(tool, name, bytes);
  // Only a load that succeeded writes the font size back to its slider.
  if (outcome == LoadOutcome::Loaded) writeFontSizeBack();
  return outcome;
}

void Controller::mousePress(double x, double y) {
  const StateChange changing(*this);
  // Only a press over the plan view is kept; a release without such a press delivers no click.
  pressedOverPlanView_ = isMouseInside(state_.view, x, y);
  if (!pressedOverPlanView_) return;
  lastMouseX_ = x;
  lastMouseY_ = y;
  // If the timer fires before the release, the press becomes a pan through isDragging.
  ui_.startTimer(TimerKind::Press, kPressMilliseconds);
}

void Controller::timerFired(TimerKind kind) {
  const StateChange changing(*this);
  switch (kind) {
    case TimerKind::Press:
      rememberView();
      state_.modes.isDragging = true;
      break;
    case TimerKind::Touch:
      isTouchDragging_ = true;
      break;
    case TimerKind::Playback:
      playbackTick(state_, ui_);
      break;
    case TimerKind::ResizeSave:
      designStore_.saveDesignIfChanged(state_);
      break;
  }
}

void Controller::mouseMove(double x, double y) {
  const StateChange changing(*this);
  // Pans only while dragging and only inside the surface.
  if (!state_.modes.isDragging || !isMouseInside(state_.view, x, y)) return;
  const double dx = x - lastMouseX_;
  const double dy = y - lastMouseY_;
  lastMouseX_ = x;
  lastMouseY_ = y;
  // Screen y grows downwards while world y grows upwards, hence the opposite signs; dividing by
  // the scale turns pixels into world units.
  state_.view.centroidX -= dx / state_.view.currentScale;
  state_.view.centroidY += dy / state_.view.currentScale;
  redraw();
}

void Controller::mouseRelease(double x, double y) {
  const StateChange changing(*this);
  state_.modes.isDragging = false;
  ui_.stopTimer(TimerKind::Press);
  const bool wasPressed = pressedOverPlanView_;
  pressedOverPlanView_ = false;
  if (!wasPressed || !isMouseInside(state_.view, x, y)) return;
  // The click is delivered even after a pan, at the point of release.
  deliverClick(x, y);
  // Every release of a click in the add-hole mode asks for the hole, also one that
  // ends a pan: the click has just set where it goes.
  if (state_.modes.isAddingHole) {
    ToolContext tool = toolContext();
    addHolePopup(tool);
  }
}

void Controller::wheel(double verticalDelta, double x, double y) {
  const StateChange changing(*this);
  if (!isMouseInside(state_.view, x, y)) return;
  rememberView(ViewChange::Wheel);
  ViewState& v = state_.view;
  // A positive delta zooms out by 5%, and any other delta, zero included, zooms in by 5%; the font
  // scales with the plan.
  const double f = verticalDelta > 0 ? 0.95 : 1.05;
  v.currentScale *= f;
  v.currentFontSize *= f;
  // Shifting the centre by the cursor's offset times (1 - f) over the new scale keeps the world
  // point under the cursor fixed until the clamp. For example, f = 1.05, the cursor 100 px right
  // of centre and a new scale of 2.1 move centroidX by about +2.38.
  const double ox = x - v.surfaceWidth / 2;
  const double oy = y - v.surfaceHeight / 2;
  v.centroidX -= (ox / v.currentScale) * (1 - f);
  v.centroidY += (oy / v.currentScale) * (1 - f);
  // Clamped after the centre has moved, so a clamped zoom no longer keeps the cursor's point
  // fixed.
  v.currentScale = std::max(v.currentScale, kSmallestScale);
  redraw();
}

void Controller::touchStart(std::span<const SurfacePoint> touches) {
  const StateChange changing(*this);
  rememberView();
  touchStartTime_ = clock_();
  ui_.startTimer(TimerKind::Touch, kPressMilliseconds);
  // Only a touch that starts with exactly one finger can become a tap.
  singleFingerTap_ = touches.size() == 1;
  if (touches.size() == 1) {
    isTouchDragging_ = true;
    touchStartX_ = touches[0].x;
    touchStartY_ = touches[0].y;
    tapStart_ = touches[0];
  } else if (touches.size() == 2) {
    // The pinch distance is taken at the first two-finger move rather than here; the scale and
    // font size stored here are its baseline.
    initialPinchDistance_.reset();
    initialScale_ = state_.view.currentScale;
    initialFontSize_ = state_.view.currentFontSize;
  }
}

void Controller::touchMove(std::span<const SurfacePoint> touches) {
  const StateChange changing(*this);
  ViewState& v = state_.view;
  if (touches.size() != 1) singleFingerTap_ = false;
  // A finger that drifts more than kTapSlop pixels from where it went down is no longer a tap,
  // though it keeps panning.
  if (touches.size() == 1 &&
      std::hypot(touches[0].x - tapStart_.x, touches[0].y - tapStart_.y) > kTapSlop) {
    singleFingerTap_ = false;
  }
  // Each move pans by the step since the previous move; isTouchDragging_ is set at the start and
  // again when the touch timer fires.
  if (touches.size() == 1 && isTouchDragging_) {
    const double dx = touches[0].x - touchStartX_;
    const double dy = touches[0].y - touchStartY_;
    touchStartX_ = touches[0].x;
    touchStartY_ = touches[0].y;
    v.centroidX -= dx / v.currentScale;
    v.centroidY += dy / v.currentScale;
    redraw();
  } else if (touches.size() == 2) {
    const double d = std::hypot(touches[0].x - touches[1].x, touches[0].y - touches[1].y);
    if (!initialPinchDistance_) {
      initialPinchDistance_ = d;
      return;
    }
    // Linear in the change of finger distance, at 0.05 scale per pixel: a scale of 2 with the
    // fingers 40 px further apart gives 4, with kSmallestScale as the floor. The font follows the
    // same ratio.
    v.currentScale = std::max(initialScale_ + (d - *initialPinchDistance_) * 0.05, kSmallestScale);
    v.currentFontSize = initialFontSize_ * v.currentScale / initialScale_;
    redraw();
  }
}

void Controller::touchEnd(std::span<const SurfacePoint> remaining) {
  const StateChange changing(*this);
  ui_.stopTimer(TimerKind::Touch);
  isTouchDragging_ = false;
  // Measured from the start of the touch.
  const bool shortTouch = clock_() - touchStartTime_ <= kShortTouch;
  if (remaining.empty() && singleFingerTap_) {
    // A tap is a click where the finger went down.
    singleFingerTap_ = false;
    // A short touch also opens the add-hole dialog, but a longer tap still clicks.
    deliverClick(tapStart_.x, tapStart_.y);
    if (state_.modes.isAddingHole && shortTouch) {
      ToolContext tool = toolContext();
      addHolePopup(tool);
    }
    return;
  }
  // Lifting one of two fingers resets the pinch baseline, so a new second finger starts from the
  // current scale.
  if (remaining.size() == 1) {
    initialPinchDistance_.reset();
    initialScale_ = state_.view.currentScale;
    initialFontSize_ = state_.view.currentFontSize;
  }
}

std::vector<ModeSwitch> Controller::deliverClick(double x, double y) {
  const StateChange changing(*this);
  ToolContext tool(state_, ui_, store_, *toolHost_, {x, y});
  // A tool may turn modes on or off; the click goes to those on when it arrived.
  const std::vector<ModeSwitch> active = state_.activationOrder;
  std::vector<ModeSwitch> served;
  // Snapshots the hole picks, so that a change made by any handler can be detected afterwards.
  const auto picks = [this] {
    return std::tuple(state_.selectedHole, state_.firstSelectedHole, state_.secondSelectedHole,
                      state_.selectedMultipleHoles);
  };
  const auto picked = picks();
  for (const ModeSwitch mode : active) {
    const ModeRow& row = modeRow(mode);
    if (!row.onClick) continue;
    // Each active mode that has a click handler gets the context and the kind of pick it asks for
    // at the click.
    row.onClick(tool, tool.pick(row.picks));
    served.push_back(mode);
  }
  // Rings are released only when a handler changed a pick, and the plan is redrawn only when
  // releaseUntimedRings reports that it did something.
  if (picks() != picked && releaseUntimedRings(state_)) redraw();
  return served;
}

void Controller::refresh(bool evenWhenEmpty) {
  const StateChange changing(*this);
  // With no holes, nothing is recalculated unless evenWhenEmpty asks for it.
  if (state_.points.empty() && !evenWhenEmpty) return;
  recalculateContours(state_, ui_);
}

void Controller::writeFontSizeBack() {
  // Every pass that draws holes shows the current font size on its slider.
  if (state_.points.empty()) return;
  const double size = state_.view.currentFontSize;
  ui_.setSliderValue("fontSlider", size);
  ui_.setCaption("fontSlider", "Font Size: " + fixedDecimals(size, 1) + "px");
}

void Controller::redraw() {
  // Follows the timing check and writes back the font size before the UI is asked for a new frame.
  followTimingCheck(state_, ui_);
  writeFontSizeBack();
  ui_.requestRedraw();
}

void Controller::rememberView(ViewChange change) {
  // Consecutive wheel steps keep only the view from before the first one, so goBack undoes a whole
  // wheel zoom at once.
  if (change == ViewChange::Wheel && lastViewChange_ == ViewChange::Wheel) return;
  lastViewChange_ = change;
  constexpr std::size_t kKeep = 100;
  // Keeps at most 100 views, dropping the oldest first.
  if (viewHistory_.size() == kKeep) viewHistory_.erase(viewHistory_.begin());
  viewHistory_.push_back(state_.view);
}

void Controller::goBack() {
  const StateChange changing(*this);
  if (viewHistory_.empty()) return;
  // Only the centre, the scale and the font size are restored; the surface size and visible area
  // stay as they are now.
  const ViewState previous = viewHistory_.back();
  viewHistory_.pop_back();
  // Reset so that the next wheel step is remembered again.
  lastViewChange_ = ViewChange::Other;
  ViewState& v = state_.view;
  v.centroidX = previous.centroidX;
  v.centroidY = previous.centroidY;
  v.currentScale = previous.currentScale;
  v.currentFontSize = previous.currentFontSize;
  redraw();
}

// True when the file was saved; on a refusal the error is shown and the dialog's loop asks again.
bool Controller::saveOrRefuse(const std::variant<DialogError, ExportFile>& outcome) {
  if (const auto* refused = std::get_if<DialogError>(&outcome)) {
    ui_.showError(refused->title, refused->text, refused->button);
    return false;
  }
  const ExportFile& file = std::get<ExportFile>(outcome);
  ui_.saveTextFile(file.fileName, file.text);
  return true;
}

void Controller::saveAQMPopup() {
  const StateChange changing(*this);
  std::optional<AQMExportFields> shown =
      aqmExportDefaults(state_.points, store_.get(kAQMSettingsKey));
  if (!shown) return;  // no holes: the dialog does not open
  const std::vector<std::string> blasts = blastNamesOf(state_.points);
  // The dialog repeats until the file is saved or the user cancels, showing the last entries after
  // each refusal.
  while (const std::optional<FormAnswer> answer = ui_.askForm(aqmExportForm(*shown, blasts))) {
    const AQMExportFields entered = aqmExportFieldsFromAnswer(*answer, blasts);
    // The entries are remembered before they are checked.
    AQMConfirmation confirmation =
        confirmAQMExport(entered, state_.points, store_.get(kAQMSettingsKey));
    writeUserStore(store_, ui_, kAQMSettingsKey, confirmation.settingsText, StoredData::Settings);
    if (saveOrRefuse(confirmation.outcome)) return;
    shown = entered;
  }
}

void Controller::saveIREDESPopup() {
  const StateChange changing(*this);
  std::optional<IREDESExportFields> shown = iredesExportDefaults(state_.points);
  if (!shown) return;
  // Hole sorting by ID is left to the UI and handed to the export check.
  const HoleSorter sortByID = [this](const HoleList& points) { return ui_.sortHolesByID(points); };
  const std::vector<std::string> blasts = blastNamesOf(state_.points);
  while (const std::optional<FormAnswer> answer = ui_.askForm(iredesExportForm(*shown, blasts))) {
    const IREDESExportFields entered = iredesExportFieldsFromAnswer(*answer, blasts);
    // The clock is read again on each attempt.
    if (saveOrRefuse(confirmIREDESExport(entered, state_.points, sortByID, clock_()))) return;
    shown = entered;
  }
}

void Controller::rightPanelOpened() {
  const StateChange changing(*this);
  // Once opened, the panel is fitted to its open width.
  state_.rightPanelReferenceWidth = kOpenRightPanelWidth;
  timeChart(state_, ui_, ChartWidth::Panel);
}

void Controller::rightPanelResized(int width) {
  const StateChange changing(*this);
  fitTimeChart(state_, ui_, width);
}

void Controller::sectionOpened() {
  const StateChange changing(*this);
  timeChart(state_, ui_);
}

void Controller::timeChartClicked(std::optional<std::size_t> bar) {
  const StateChange changing(*this);
  clickTimeChartBar(state_, ui_, bar);
  redraw();
}

void Controller::timeChartBoxSelected(std::span<const std::size_t> bars) {
  const StateChange changing(*this);
  selectTimeChartBars(state_, ui_, bars);
  redraw();
}

void Controller::timeChartCleared() {
  const StateChange changing(*this);
  clearTimeChartSelection(state_, ui_);
  redraw();
}

std::string Controller::timeChartHoverText(std::size_t bar) const {
  return pelta::timeChartHoverText(state_, bar);
}

void Controller::play() {
  const StateChange changing(*this);
  // The hole list is read back through execute before playback starts, as readsBackHoles provides
  // for ReadBackCommand.
  execute(ReadBackCommand{});
  startPlayback(state_, ui_);
}

void Controller::stop() {
  const StateChange changing(*this);
  stopPlayback(state_, ui_);
}

void Controller::zoomIn() {
  const StateChange changing(*this);
  rememberView();
  pelta::zoomIn(state_.view);
  redraw();
}

void Controller::zoomOut() {
  const StateChange changing(*this);
  // Zooms a copy: when zoomOut declines, nothing is remembered and the view stays as it was.
  ViewState zoomed = state_.view;
  if (!pelta::zoomOut(zoomed)) return;
  rememberView();
  state_.view = zoomed;
  redraw();
}

void Controller::resetZoom() {
  const StateChange changing(*this);
  rememberView();
  pelta::resetZoom(state_.view, state_.points, state_.drawings);
  redraw();
}

void Controller::fitToView() {
  const StateChange changing(*this);
  ViewState fitted = state_.view;
  // Fits a copy, so a fit that fails leaves both the view and the view history untouched.
  if (!pelta::fitToView(fitted, state_.points, state_.drawings)) return;
  rememberView();
  state_.view = fitted;
  redraw();
}

void Controller::setVisiblePlanArea(const SurfaceRect& area) {
  const StateChange changing(*this);
  // An unchanged area does nothing; a changed one redraws only while a slope or relief map is
  // shown.
  if (state_.view.visibleArea == area) return;
  state_.view.visibleArea = area;
  // The map legends keep to a corner of what shows.
  if (state_.isShown(DisplayOption::display8A) || state_.isShown(DisplayOption::display8B)) {
    redraw();
  }
}

void Controller::updateCentroids() {
  const StateChange changing(*this);
  // Recentres on the holes and drawings without a redraw or a remembered view.
  pelta::updateCentroids(state_.view, state_.points, state_.drawings);
}

}  // namespace pelta
