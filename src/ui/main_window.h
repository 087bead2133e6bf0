#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QMainWindow>
#include <QMap>
#include <QStringList>
#include <QTimer>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "app/controller.h"
#include "app/plan_scene.h"
#include "app/playback_frames.h"
#include "app/ui_port.h"
#include "model/key_value_store.h"
#include "render/qpainter_canvas.h"
#include "ui/render_worker.h"

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace pelta {

class CaptionedSlider;
class ColourButton;
class PlanView;
class SidePanel;
class TimeChartWidget;
class TimingCheckSection;
class SwitchRow;
class ToggleSwitch;

inline constexpr int kInitialWindowWidth = 1100;
inline constexpr int kInitialWindowHeight = 900;
inline constexpr int kMinimumWindowWidth = 769;
inline constexpr int kMinimumWindowHeight = 520;

// The one application window: top bar, plan view, display toggles and the two side
// panels. It forwards every user event to the controller and answers the core's
// requests as its UiPort.
class MainWindow : public QMainWindow, public UiPort {
  Q_OBJECT

 public:
  // `store` keeps the design and the settings between runs; without one, the user's
  // own store in the application data folder is opened.
  explicit MainWindow(std::unique_ptr<KeyValueStore> store = nullptr, QWidget* parent = nullptr);
  ~MainWindow() override;

  Controller& controller() { return *controller_; }
  PlanView* planView() const { return planView_; }
  // Whether the plan view's last paint showed a finished frame of the plan as it is,
  // rather than an older frame moved while the worker draws the new one.
  bool planFrameIsCurrent() const { return shownCurrent_; }
  TimeChartWidget* timeChart() const { return timeChart_; }
  TimingCheckSection* timingCheckSection() const { return timingCheck_; }

  // UiPort.
  std::optional<FormAnswer> askForm(const Form& form) override;
  std::optional<bool> confirmOrEnd(const std::string& question) override;
  void showError(const std::string& title, const std::string& text,
                 const std::string& button) override;
  void showWarning(const std::string& title, const std::string& text) override;
  void showFileFormatError(const std::string& failure) override;
  void showStatus(const std::string& text) override;
  void requestRedraw() override;
  void stateChangeBegins() override;
  void stateChangeEnds() override;
  void requestPlaybackFrame() override;
  bool hasTimeChart() const override { return true; }
  void showChart(const TimeChartModel& chart) override;
  void showUndoState(const std::optional<std::string>& undo,
                     const std::optional<std::string>& redo) override;
  void showTimingCheck(const TimingCheckView& view) override;
  void showStartupNotice() override;
  void setSwitch(ModeSwitch id, bool on) override;
  void setDisplayOption(DisplayOption id, bool on) override;
  void setSliderValue(std::string_view control, double value) override;
  void setSliderRange(std::string_view control, double minimum, double maximum,
                      double step) override;
  void setSliderMaximum(std::string_view control, double maximum) override;
  void setCaption(std::string_view control, const std::string& text) override;
  void applyTheme(bool dark) override;
  HoleOrder sortHolesByID(const HoleList& points) override;
  void saveTextFile(const std::string& suggestedName, const std::string& text) override;
  void outputSheet(Sheet& sheet, SheetOutput output, const std::string& suggestedName) override;
  void saveBinaryFile(const std::string& suggestedName, const std::string& bytes) override;
  bool saveFileAs(const std::string& title, const std::string& suggestedName,
                  const std::string& bytes) override;
  void showPreviousDesign(bool available) override;
  bool openExternal(const std::string& address) override;
  void openUserManual() override;
  void startTimer(TimerKind kind, int milliseconds) override;
  void stopTimer(TimerKind kind) override;

  // Opens a file as the file chooser does, for a path chosen elsewhere.
  void openFile(const QString& path);
  // Files to open, in order, once the start-up sequence has run (the command line's).
  void openAfterStartUp(QStringList paths) { startFiles_ = std::move(paths); }

  // A request to end that no one can answer (the session ending, a signal): every
  // dialog open is left unanswered, so that it changes nothing (the start-up question
  // keeps the stored design as it is), and the window closes without asking; a design
  // the store refuses is written beside it as recovery files.
  void endOnRequest();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* buildTopBar();
  // "Print..." and its key, Ctrl+P: the sheet dialog.
  void addPrintButton(QHBoxLayout* row, QPushButton* button);
  QWidget* buildDisplayBar();
  void buildLeftPanel();
  void buildHolesSection(QVBoxLayout* panel, QWidget* owner);
  void buildEditSections(QVBoxLayout* panel, QWidget* owner);
  // A switch row of the mode table, in its caption, reporting to the controller.
  SwitchRow* addModeSwitch(ModeSwitch id, QWidget* parent);
  void buildRightPanel();
  // The right panel's "Drawing Tools" and "Drawing Removal" sections.
  void buildDrawingSections(QVBoxLayout* panel, QWidget* owner);
  void chooseFile();
  // The folder the file dialogs open in: the last one used, else Documents, else home.
  QString startFolder() const;
  void placePlanView();
  // Sizes the plan view to the content area as it stands (a resize, the status line shown).
  void fitPlanToContentArea();
  // Tells the controller which part of the plan view the page shows.
  void tellVisiblePlanArea();
  // Shows the last finished frame of the plan, moved to the current view, and asks the
  // worker for a new one where it is out of date. Only the very first frame is drawn here.
  void paintPlan(QPainter& painter, QSize size);
  // While the playback runs: its frame, the finished plan with the rings fired so far,
  // and the playback's clock.
  void paintPlaybackFrame(QPainter& painter, QSize size);
  // The playback's ticks may come every millisecond; the plan view and the chart's cursor
  // show its frames at most once a screen refresh, each with every ring fired since the
  // last.
  void showPlaybackFrameSoon();
  void showPlaybackFrame();
  // The playback's timer stopped: the frame not yet shown is painted at once, as the
  // last frame stays on screen, and the chart's cursor goes.
  void finishPlaybackFrames();
  // The playback's timer fired: the ticks due since it started, at least one.
  void playbackTicksDue();
  // A frame of the plan as it is, with these parts: drawn at once when there is none
  // yet to show, else asked of the worker unless it already draws this generation.
  void requestFrame(PlanScene::Parts parts);
  // The height between the top bar and the toggle bar that the plan view may fill.
  int planRoomHeight() const;
  CaptionedSlider* addSlider(class Section* section, SliderControl id);
  QTimer& timer(TimerKind kind);
  QPushButton* addOutputButton(class Section* section, const QString& caption, const QString& id,
                               const QString& text, const char* style, ButtonControl control);

  std::unique_ptr<KeyValueStore> store_;
  // The folder of the user's store, where recovery files go; empty for a store given.
  QString storeFolder_;
  std::unique_ptr<Controller> controller_;
  bool started_ = false;
  // The program is ending on a request: no dialog is shown any more.
  bool ending_ = false;
  QPushButton* recoverButton_ = nullptr;
  QStringList startFiles_;
  PlanView* planView_ = nullptr;
  QWidget* planHolder_ = nullptr;
  SidePanel* leftPanel_ = nullptr;
  SidePanel* rightPanel_ = nullptr;
  ToggleSwitch* themeToggle_ = nullptr;
  QPushButton* undoButton_ = nullptr;
  QPushButton* redoButton_ = nullptr;
  QLabel* chosenFile_ = nullptr;
  QLabel* statusText_ = nullptr;  // the status line's text
  std::array<QPushButton*, kDisplayOptionCount> displayButtons_{};
  std::array<ToggleSwitch*, kModeSwitchCount> modeSwitches_{};
  QMap<QString, CaptionedSlider*> sliders_;
  QMap<QString, QPushButton*> captionedButtons_;
  QLineEdit* delay_ = nullptr;
  ColourButton* connectorColour_ = nullptr;
  TimeChartWidget* timeChart_ = nullptr;
  TimingCheckSection* timingCheck_ = nullptr;
  // While the playback runs the plan is kept as a finished frame and the rings of each
  // tick drawn onto a copy of it; the rings fired while that frame is being drawn wait.
  PlaybackFrames playbackFrames_;
  PlanFrame playbackFrame_;
  std::vector<std::size_t> waitingRings_;
  bool playbackShown_ = false;
  bool shownCurrent_ = false;
  // Kept between the render passes drawn on this thread: pre-drawn circles.
  CircleStamps stamps_;
  LayerCache layers_;
  // The plan's frames: the last finished one, and the one the worker draws.
  RenderWorker renderWorker_;
  PlanFrame frame_;
  std::uint64_t planGeneration_ = 1;         // moves at every redraw the controller asks for
  std::optional<std::uint64_t> frameAsked_;  // the generation the worker draws
  int changeDepth_ = 0;
  bool redrawnInChange_ = false;
  SceneRevisions revisionsBeforeChange_;
  QTimer pressTimer_;
  QTimer touchTimer_;
  QTimer playbackTimer_;
  QElapsedTimer playbackStarted_;
  std::int64_t playbackTicks_ = 0;  // delivered since it started
  QTimer playbackFrameTimer_;
  QElapsedTimer lastPlaybackFrame_;
  bool playbackFramePending_ = false;
  QTimer resizeSaveTimer_;
  QString lastFolder_;
};

}  // namespace pelta
