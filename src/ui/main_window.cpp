/*
 * Builds the program's main window with Qt and connects it to the Controller. The constructor
 * opens a key-value store unless one is passed in, creates the Controller over it, and lays out a
 * page between two side panels: a top bar, a framed plan view and a bar of display toggles. The
 * widgets forward clicks, toggles, text and slider moves to the Controller. The Controller calls
 * back through the window's show, set, ask and save methods to update captions, switches, sliders,
 * dialogs and the status line. The plan is painted from frames drawn by a render worker; the
 * worker is held during state changes and painting, and a generation counter decides whether a
 * finished frame is still current. Playback ticks come from a precise repeating timer that catches
 * up on missed periods, and its frames show at most once per screen refresh; once endOnRequest
 * sets ending_, dialogs are skipped and closing runs unattended.
 */
#include "ui/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>
#include <QScopeGuard>
#include <QShortcut>
#include <QStandardPaths>
#include <QStatusBar>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <span>
#include <utility>

#include "app/design_close.h"
#include "app/firing_playback.h"
#include "app/plan_scene.h"
#include "app/user_store.h"
#include "formats/file_kind.h"
#include "render/sheet_documents.h"
#include "ui/collation.h"
#include "ui/colour_picker.h"
#include "ui/dialogs.h"
#include "ui/external_opener.h"
#include "ui/form_dialog.h"
#include "ui/plan_view.h"
#include "ui/sheet_printing.h"
#include "ui/side_panel.h"
#include "ui/time_chart_widget.h"
#include "ui/timing_check_section.h"
#include "ui/widgets.h"
#include "view/plan_marks.h"

namespace pelta {

namespace {

// Converts a view of UTF-8 bytes by pointer and length, so the view needs no terminating null; an
// empty view gives an empty QString.
QString qText(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The window's look: common colours, then the theme's page and panel colours.
QString windowStyle(bool dark) {
  // Only the page, panels, top bar and status line follow the theme through %1 and %2; the button
  // looks keep the same colours in both themes.
  const QString page = dark ? "rgb(26, 26, 26)" : "rgb(206, 206, 206)";
  const QString text = dark ? "rgb(206, 206, 206)" : "black";
  // The two-argument arg fills %1 with the page colour and %2 with the text colour in a single
  // pass over the sheet.
  return QString(R"(
QWidget#page, QWidget#sidenavLeft, QWidget#sidenavRight, QWidget#panelContent, QWidget#topBar,
QScrollArea#panelScroll { background: %1; color: %2; }
QWidget#page QLabel, QWidget#panelContent QLabel, QWidget#logo { color: %2; }
QWidget#sidenavLeft, QWidget#sidenavRight { border: 1px solid rgb(130, 130, 130); }
QWidget#panelContent QPushButton#closeNavLeft, QWidget#panelContent QPushButton#closeNavRight { color: %2; }
QLabel#switchCaption { font-size: 12px; }
QPushButton { background: rgb(130, 130, 130); color: black; font-size: 12px; border: none;
  border-radius: 4px; padding: 5px; }
QPushButton:hover { background: rgb(88, 88, 88); }
QPushButton#topButton { min-width: 25px; max-width: 25px; min-height: 25px; max-height: 25px; padding: 0; }
QPushButton#openNavLeft, QPushButton#openNavRight { font-size: 25px; background: transparent; color: %2; }
QPushButton#buttonGoBack { background: firebrick; color: white; min-width: 40px; max-width: 40px;
  min-height: 18px; max-height: 18px; padding: 0; }
QPushButton#sectionHeader { padding: 0; }
QPushButton#sectionHeader QLabel#sectionTitle { color: rgb(26, 26, 26); font-size: 13px;
  background: transparent; }
QPushButton#sectionHeader QLabel#sectionSign { color: rgb(102, 0, 0); font-size: 11px;
  background: transparent; }
QPushButton#sectionHeader:checked, QPushButton#sectionHeader:hover { background: red; }
QPushButton[displayToggle="true"] { min-width: 30px; max-width: 30px; min-height: 30px; max-height: 30px;
  padding: 0; font-size: 18px; color: rgb(26, 26, 26); }
QPushButton[displayToggle="true"]:checked { background: red; }
QPushButton[look="green"] { background: rgb(0, 100, 0); color: white; text-align: left; }
QPushButton[look="green"]:hover { background: rgb(0, 150, 0); }
QPushButton[look="darkred"] { background: rgb(137, 16, 0); color: white; text-align: left; }
QPushButton[look="darkred"]:hover { background: rgb(190, 0, 0); }
QPushButton[look="yellow"] { background: rgb(213, 216, 0); color: black; text-align: left; }
QPushButton[look="yellow"]:hover { background: rgb(255, 255, 0); }
QPushButton[look="red"] { background: red; color: black; }
QPushButton[look="red"]:hover { background: rgb(187, 0, 0); }
QPushButton#reportBugButton { font-size: 15px; border-radius: 10px; padding: 8px 14px; }
QWidget#planFrame { border: 1px solid rgb(130, 130, 130); }
QLineEdit#delay { font-size: 15px; qproperty-alignment: AlignCenter; }
QLabel#timeRangeLabel { font-size: 14px; }
QLabel#timeRangeLabel:hover { background: red; }
QLabel#aboutText { font-size: 11px; font-style: italic; }
QStatusBar#statusLine, QStatusBar#statusLine QLabel { background: %1; color: %2; }
QStatusBar#statusLine { border-top: 1px solid rgb(130, 130, 130); }
)")
      .arg(page, text);
}

// Joined to the application-data folder, and also looked for one folder deeper under the
// application's name, as the constructor does.
constexpr const char* kStoreFileName = "pelta2d.sqlite";

// A screen refresh at 60 frames a second: the most often a playback's frames show.
constexpr qint64 kPlaybackFrameMilliseconds = 16;

// The label is owned by parent, so Qt deletes it with the parent; it is used for the captions
// above the output buttons.
QLabel* wrappedLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  return label;
}

}  // namespace

// A store passed in is used as it is and leaves storeFolder_ empty, so closeEvent then offers only
// the home folder; without one, the window opens its own store and records that store's folder.
MainWindow::MainWindow(std::unique_ptr<KeyValueStore> store, QWidget* parent)
    : QMainWindow(parent), store_(std::move(store)) {
  std::optional<std::string> storeProblem;
  if (!store_) {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // The result of mkpath is not checked here; it also succeeds when the folder is already there.
    QDir().mkpath(folder);
    // Earlier versions kept the store one folder deeper, named after the program again.
    const QString earlier =
        QDir(QDir(folder).filePath(QApplication::applicationName())).filePath(kStoreFileName);
    // userStorePath chooses between the current path and the deeper one, and its choice is both
    // the path opened and the folder recorded.
    const std::string path =
        userStorePath(QDir(folder).filePath(kStoreFileName).toStdString(), earlier.toStdString());
    storeFolder_ = QFileInfo(QString::fromStdString(path)).absolutePath();
    // *store_ is dereferenced below to build the controller, so a store must be present whether or
    // not a problem is reported.
    OpenedUserStore opened = openUserStore(path);
    store_ = std::move(opened.store);
    storeProblem = std::move(opened.problem);
  }
  // The controller must exist before any widget is built: the builders read its state, and the
  // connections call into it.
  controller_ = std::make_unique<Controller>(*this, *store_);
  // A problem opening the store is written as a diagnostic and also handed to the controller to
  // keep.
  if (storeProblem) {
    writeDiagnostic(*storeProblem);
    controller_->setStoreProblem(std::move(*storeProblem));
  }

  setObjectName("main");
  setWindowTitle("Pelta 2D");
  // Wider than 768 pixels, so the side panels always open beside the page, and tall
  // enough for the top bar, a usable plan view and the toggle bar.
  setMinimumSize(kMinimumWindowWidth, kMinimumWindowHeight);
  resize(kInitialWindowWidth, kInitialWindowHeight);

  auto* central = new QWidget(this);
  auto* row = new QHBoxLayout(central);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  // The object names sidenavLeft and sidenavRight are the selectors the window sheet styles the
  // panels by.
  leftPanel_ = new SidePanel(SidePanel::Edge::Left, "sidenavLeft", central);
  rightPanel_ = new SidePanel(SidePanel::Edge::Right, "sidenavRight", central);

  auto* page = new QWidget(central);
  page->setObjectName("page");
  page->setAttribute(Qt::WA_StyledBackground);
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(0, 0, 0, 4);
  column->setSpacing(4);
  column->addWidget(buildTopBar());

  // The plan view keeps the size the window gives it; when a panel narrows the page
  // it is cut off at the right, as a page wider than its window is.
  planHolder_ = new QWidget(page);
  planHolder_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  auto* frame = new QWidget(planHolder_);
  frame->setObjectName("planFrame");
  frame->setAttribute(Qt::WA_StyledBackground);
  auto* frameLayout = new QVBoxLayout(frame);
  frameLayout->setContentsMargins(1, 1, 1, 1);
  // The view paints through paintPlan, so the frames, the generations and the playback images live
  // in the window, not in the view.
  planView_ = new PlanView(*controller_, frame);
  planView_->setPainter([this](QPainter& painter, QSize size) { paintPlan(painter, size); });
  // frameAsked_ is cleared only when the frame last asked for comes back, so requestFrame may ask
  // again. A frame older than the one shown is dropped, and an equal or newer one replaces it.
  // Example: with frame_ at generation 5, a late result for 4 is ignored; a result for 7 is shown
  // even if planGeneration_ is already 8, and paintPlan then asks for 8.
  connect(&renderWorker_, &RenderWorker::finished, this, [this](const PlanFrame& finished) {
    if (frameAsked_ == finished.generation) frameAsked_.reset();
    if (finished.generation < frame_.generation) return;
    frame_ = finished;
    planView_->update();
  });
  frameLayout->addWidget(planView_);
  column->addWidget(planHolder_, 1);
  column->addWidget(buildDisplayBar());
  // The side panels narrow the page, and with it the part of the plan view that shows.
  onResize(planHolder_, [this] { tellVisiblePlanArea(); });

  row->addWidget(leftPanel_);
  row->addWidget(page, 1);
  row->addWidget(rightPanel_);
  setCentralWidget(central);
  // What an action did that the user should know without answering it. Hidden until the
  // first such line, so that the plan view starts at its full size; from then on the plan
  // view takes its share of the content area above it.
  auto* status = new QStatusBar(this);
  status->setObjectName("statusLine");
  status->setSizeGripEnabled(false);
  statusText_ = new QLabel(status);
  statusText_->setObjectName("statusText");
  // A long line is cut at the window's edge, never widening the window.
  statusText_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  status->addWidget(statusText_, 1);
  setStatusBar(status);
  status->hide();

  // Built after the controller and the page, because the panel builders fill sliders_,
  // modeSwitches_ and the other lookups that the controller's callbacks use.
  buildLeftPanel();
  buildRightPanel();
  // Opening any section of either panel rebuilds the time chart.
  for (Section* section : findChildren<Section*>()) {
    connect(section, &Section::opened, this, [this] { controller_->sectionOpened(); });
  }
  connect(rightPanel_, &SidePanel::opened, this, [this] { controller_->rightPanelOpened(); });
  connect(rightPanel_, &SidePanel::resizedByHand, this,
          [this](int width) { controller_->rightPanelResized(width); });

  // The press, touch and resize-save timers fire once per start and report to the controller by
  // kind; the playback timer repeats until stopTimer.
  pressTimer_.setSingleShot(true);
  touchTimer_.setSingleShot(true);
  resizeSaveTimer_.setSingleShot(true);
  playbackTimer_.setSingleShot(false);
  // Playback steps can be shorter than the coarse timers allow.
  playbackTimer_.setTimerType(Qt::PreciseTimer);
  // This timer only delays a playback frame until a refresh period has passed since the last one;
  // see showPlaybackFrameSoon.
  playbackFrameTimer_.setSingleShot(true);
  playbackFrameTimer_.setTimerType(Qt::PreciseTimer);
  connect(&playbackFrameTimer_, &QTimer::timeout, this, [this] { showPlaybackFrame(); });
  // kind is copied into each lambda, so each timer reports its own kind to timerFired.
  for (auto [timer, kind] :
       {std::pair{&pressTimer_, TimerKind::Press}, std::pair{&touchTimer_, TimerKind::Touch},
        std::pair{&resizeSaveTimer_, TimerKind::ResizeSave}}) {
    connect(timer, &QTimer::timeout, this, [this, kind] { controller_->timerFired(kind); });
  }
  // The playback timeout goes through playbackTicksDue, which may deliver several controller ticks
  // for one timeout.
  connect(&playbackTimer_, &QTimer::timeout, this, [this] { playbackTicksDue(); });

  // Quit closes the window as its close button does.
  auto* quitKey = new QShortcut(QKeySequence::Quit, this);
  connect(quitKey, &QShortcut::activated, this, &QWidget::close);

  // The light theme at start; applyTheme replaces the whole sheet when the theme changes.
  setStyleSheet(windowStyle(false));
}

MainWindow::~MainWindow() = default;

// Lays out the bar from left to right: the left-panel opener, a stretch, logo and name, the view
// buttons, undo and redo, print and back, another stretch and the right-panel opener. The two
// stretches keep the middle group centred.
QWidget* MainWindow::buildTopBar() {
  auto* bar = new QWidget(this);
  bar->setObjectName("topBar");
  bar->setAttribute(Qt::WA_StyledBackground);
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(8, 2, 8, 2);
  // The button is parented to bar, which is captured by reference; the object name is the selector
  // that the window sheet styles it by.
  const auto topButton = [&](const QString& id, const QString& text, const QString& tip) {
    auto* button = new QPushButton(text, bar);
    button->setObjectName(id);
    button->setToolTip(tip);
    button->setCursor(Qt::PointingHandCursor);
    return button;
  };
  auto* openLeft = topButton("openNavLeft", QString::fromUtf8("\u2630"), "Open the left panel");
  connect(openLeft, &QPushButton::clicked, this, [this] { leftPanel_->openPanel(); });
  row->addWidget(openLeft);
  row->addStretch();
  auto* logo = new Logo(bar);
  logo->setObjectName("logo");
  row->addWidget(logo);
  auto* name = new QLabel("Pelta", bar);
  name->setStyleSheet("font-weight: bold; font-size: 18px;");
  row->addWidget(name);
  // Each row ties a view button to the ButtonControl it reports to the controller.
  const struct {
    const char* id;
    const char* text;
    const char* tip;
    ButtonControl control;
  } buttons[] = {
      {"helpButton", "?", "Help", ButtonControl::helpButton},
      {"zoomInButton", "+", "Zoom in", ButtonControl::zoomInButton},
      {"zoomOutButton", "-", "Zoom out", ButtonControl::zoomOutButton},
      {"resetZoomButton", "R", "Reset the view", ButtonControl::resetZoomButton},
      {"fitViewButton", "Fit", "Fit every hole and drawing in view", ButtonControl::fitViewButton},
  };
  for (const auto& b : buttons) {
    auto* button = topButton(b.id, b.text, b.tip);
    button->setProperty("topBarButton", true);
    // The window sheet's #topButton rule matches none of these buttons, since each has its own
    // object name, so the fixed 25-pixel square is set on each button directly.
    button->setStyleSheet(
        "min-width: 25px; max-width: 25px; min-height: 25px; max-height: 25px; padding: 0;");
    // The table lives only during this call, so the control is copied out and captured by value; a
    // reference to b would dangle after buildTopBar returns.
    const ButtonControl control = b.control;
    connect(button, &QPushButton::clicked, this,
            [this, control] { controller_->pressButton(control); });
    row->addWidget(button);
  }
  // Undo and redo of the design. A text field that has the focus keeps these keys for
  // its own text.
  const auto historyButton = [&](const QString& id, const QString& text, auto entry) {
    auto* button = topButton(id, text, "");
    button->setProperty("topBarButton", true);
    button->setStyleSheet(
        "min-width: 25px; max-width: 25px; min-height: 25px; max-height: 25px; padding: 0;");
    connect(button, &QPushButton::clicked, this, [this, entry] { ((*controller_).*entry)(); });
    row->addWidget(button);
    return button;
  };
  undoButton_ = historyButton("undoButton", QString::fromUtf8("\u21B6"), &Controller::undo);
  redoButton_ = historyButton("redoButton", QString::fromUtf8("\u21B7"), &Controller::redo);
  // Both buttons start disabled with a "Nothing to" tooltip until the controller reports history
  // to showUndoState.
  showUndoState(std::nullopt, std::nullopt);
  // A one-element loop shaped like the redo loop below; it binds the platform's standard undo
  // keys.
  for (const QKeySequence& keys : {QKeySequence(QKeySequence::Undo)}) {
    connect(new QShortcut(keys, this), &QShortcut::activated, this,
            [this] { controller_->undo(); });
  }
  // Redo answers to both Ctrl+Shift+Z and Ctrl+Y, whatever the platform's standard redo key is.
  for (const QKeySequence& keys :
       {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)}) {
    connect(new QShortcut(keys, this), &QShortcut::activated, this,
            [this] { controller_->redo(); });
  }
  // F fits the view anywhere in the window; a text field that has the focus keeps the
  // key for typing.
  auto* fitKey = new QShortcut(QKeySequence(Qt::Key_F), this);
  connect(fitKey, &QShortcut::activated, this,
          [this] { controller_->pressButton(ButtonControl::fitViewButton); });
  // addPrintButton also binds the platform's print key to the same control.
  addPrintButton(row, topButton("printButton", "Print...", "Print the plan on a sheet (Ctrl+P)"));
  auto* back = topButton("buttonGoBack", QString::fromUtf8("\u2190"), "Back to the previous view");
  connect(back, &QPushButton::clicked, this,
          [this] { controller_->pressButton(ButtonControl::buttonGoBack); });
  row->addWidget(back);
  row->addStretch();
  auto* openRight = topButton("openNavRight", QString::fromUtf8("\u2630"), "Open the right panel");
  connect(openRight, &QPushButton::clicked, this, [this] { rightPanel_->openPanel(); });
  row->addWidget(openRight);
  return bar;
}

// Adds one checkable button per entry of displayOptionTable, each starting from the controller's
// current state. Each button is stored by its option, so setDisplayOption can show changes that
// come from the controller.
QWidget* MainWindow::buildDisplayBar() {
  auto* bar = new QWidget(this);
  bar->setObjectName("displayBar");
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(5, 0, 5, 0);
  row->setSpacing(2);
  row->addStretch();
  for (const DisplayOptionInfo& d : displayOptionTable()) {
    auto* button = new QPushButton(qText(d.symbol), bar);
    button->setObjectName(qText(d.id));
    button->setProperty("displayToggle", true);
    button->setCheckable(true);
    button->setToolTip(qText(d.toolTip));
    button->setChecked(controller_->state().isShown(d.option));
    const DisplayOption id = d.option;
    connect(button, &QPushButton::toggled, this,
            [this, id](bool on) { controller_->setDisplayOption(id, on); });
    // The array is indexed by the option's value, so each option in the table must fall within the
    // array's size.
    displayButtons_[static_cast<std::size_t>(id)] = button;
    row->addWidget(button);
  }
  row->addStretch();
  return bar;
}

// Adds a caption label, then a button whose text sits in a wrapping child label, because a
// QPushButton's own text does not wrap. The child label ignores the mouse, so clicks reach the
// button. Yellow buttons get black text and all other looks white, to match the window sheet's
// look rules.
QPushButton* MainWindow::addOutputButton(Section* section, const QString& caption,
                                         const QString& id, const QString& text, const char* style,
                                         ButtonControl control) {
  section->body()->addWidget(wrappedLabel(caption, section));
  auto* button = new QPushButton(section);
  button->setObjectName(id);
  button->setProperty("look", style);
  button->setCursor(Qt::PointingHandCursor);
  // A wrapping label inside the button keeps the long texts readable.
  auto* label = new QLabel(text, button);
  label->setWordWrap(true);
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  label->setStyleSheet(QString("color: %1; font-size: 12px; background: transparent;")
                           .arg(QString(style) == "yellow" ? "black" : "white"));
  auto* inner = new QVBoxLayout(button);
  inner->setContentsMargins(8, 6, 8, 6);
  inner->addWidget(label);
  // The button's own text is empty, so it takes its minimum height from the label's height plus 30
  // pixels for the margins and padding.
  button->setMinimumHeight(label->sizeHint().height() + 30);
  connect(button, &QPushButton::clicked, this,
          [this, control] { controller_->pressButton(control); });
  section->body()->addWidget(button);
  return button;
}

// Fills the left panel from top to bottom: theme switch, file chooser, recover button, holes and
// edit sections, view sliders, output buttons and the About text. Widgets are parented to the
// panel's content widget, owner, so they live as long as the panel does.
void MainWindow::buildLeftPanel() {
  QVBoxLayout* panel = leftPanel_->content();
  QWidget* owner = panel->parentWidget();

  auto* themeRow = new QHBoxLayout;
  themeRow->addStretch();
  themeRow->addWidget(new QLabel(QString::fromUtf8("\u2600"), owner));
  themeToggle_ = new ToggleSwitch(owner);
  themeToggle_->setObjectName("dark-mode-toggle");
  themeToggle_->setToolTip("Dark theme");
  themeToggle_->setTrackColours(QColor(153, 153, 153), QColor(102, 102, 102));
  // The toggle only asks the controller to change the theme; applyTheme later shows the result on
  // this switch with showChecked.
  connect(themeToggle_, &QAbstractButton::toggled, this,
          [this](bool on) { controller_->setDarkMode(on); });
  themeRow->addWidget(themeToggle_);
  themeRow->addWidget(new QLabel(QString::fromUtf8("\U0001F318"), owner));
  themeRow->addStretch();
  panel->addLayout(themeRow);

  auto* fileRow = new QHBoxLayout;
  auto* chooser = new QPushButton("Choose File", owner);
  chooser->setObjectName("fileInput");
  chooser->setToolTip("Open a hole file (.csv) or a drawing file (.pdw, .txt, .dxf)");
  connect(chooser, &QPushButton::clicked, this, &MainWindow::chooseFile);
  chosenFile_ = new QLabel("No file chosen", owner);
  chosenFile_->setObjectName("chosenFile");
  fileRow->addWidget(chooser);
  fileRow->addWidget(chosenFile_, 1);
  panel->addLayout(fileRow);
  // Offered while the store holds the design that Cancel at the start-up question set
  // aside.
  recoverButton_ = new QPushButton("Recover the previous design", owner);
  recoverButton_->setObjectName("recoverPreviousDesign");
  recoverButton_->setToolTip(
      "Adds the design that was set aside when the start-up question was cancelled");
  // Stays hidden until showPreviousDesign(true) reveals it.
  recoverButton_->hide();
  connect(recoverButton_, &QPushButton::clicked, this,
          [this] { controller_->pressButton(ButtonControl::recoverPreviousDesign); });
  panel->addWidget(recoverButton_);

  buildHolesSection(panel, owner);
  buildEditSections(panel, owner);

  auto* view = new Section("View Controls", owner);
  view->setObjectName("viewControlsSection");
  // The view sliders are built inline here, with the same steps as addSlider. Each is keyed in
  // sliders_ by its control name, so setSliderValue and setCaption can find it.
  for (SliderControl id : {SliderControl::fontSlider, SliderControl::connSlider,
                           SliderControl::toeSlider, SliderControl::holeSlider,
                           SliderControl::intervalSlider, SliderControl::firstMovementSlider}) {
    const SliderSpec& range = sliderSpec(id);
    auto* slider =
        new CaptionedSlider(QString::fromUtf8(range.control.data(), range.control.size()),
                            QString::fromUtf8(range.caption.data(), range.caption.size()),
                            range.minimum, range.maximum, range.step, range.initial, view);
    connect(slider, &CaptionedSlider::moved, this,
            [this, id](double value) { controller_->moveSlider(id, value); });
    // QHash::insert replaces an earlier entry with the same key, so two sliders with one control
    // name would leave only the last reachable by name.
    sliders_.insert(QString::fromUtf8(range.control.data(), range.control.size()), slider);
    view->body()->addWidget(slider);
  }
  panel->addWidget(view);

  auto* outputs = new Section("Output Files", owner);
  outputs->setObjectName("outputFilesSection");
  addOutputButton(
      outputs, "Save Holes to a File (importable)", "saveHoles",
      "PELTA - This outputs a 14 column *.csv file that can be used to save blasts with names.",
      "green", ButtonControl::saveHoles);
  addOutputButton(
      outputs, "Save Drawing to a File (importable)", "savePDW",
      "PDW - This outputs a Pelta App Drawing *.pdw file that can be used to save drawings.",
      "green", ButtonControl::savePDW);
  addOutputButton(outputs, "Save All Hole aspects to a File (shareable)", "saveAll",
                  "EXTRA - This outputs additional columns like Length, Dip, Angle, bearing and "
                  "Initiation time.",
                  "darkred", ButtonControl::saveAll);
  addOutputButton(
      outputs, "Save Actual Values to a File (shareable)", "saveMeasures",
      "EXTRA - This outputs actual recordings like measured depth and charge kilograms.", "darkred",
      ButtonControl::saveMeasures);
  // The two drill-rig files side by side.
  auto* rigRow = new QHBoxLayout;
  // Works like addOutputButton but has no caption label and a fixed 150-pixel minimum height; each
  // button takes an equal share of the row.
  const auto rigButton = [&](const QString& id, const QString& text, ButtonControl control) {
    auto* button = new QPushButton(outputs);
    button->setObjectName(id);
    button->setProperty("look", "yellow");
    button->setCursor(Qt::PointingHandCursor);
    auto* label = new QLabel(text, button);
    label->setWordWrap(true);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setStyleSheet("color: black; font-size: 12px; background: transparent;");
    auto* inner = new QVBoxLayout(button);
    inner->setContentsMargins(6, 6, 6, 6);
    inner->addWidget(label);
    button->setMinimumHeight(150);
    connect(button, &QPushButton::clicked, this,
            [this, control] { controller_->pressButton(control); });
    rigRow->addWidget(button, 1);
  };
  rigButton(
      "saveIREDES",
      "EPIROC - XML - This outputs IREDES XML Drill file for Surface Manager Epiroc Rigs.(XML file "
      "format, inclusive of hole diameter and hole type. https://www.iredes.org)",
      ButtonControl::saveIREDES);
  rigButton("saveAQM",
            "MINESTAR - AQM - Outputs upto 11 columns (Angle, Azimuth, Blast, Diameter, Easting, "
            "Elevation, "
            "Ignore, Instruction, Material Type, Name, Northing or Pattern)",
            ButtonControl::saveAQM);
  outputs->body()->addLayout(rigRow);
  // The design for the mine's CAD and GIS, side by side as well.
  auto* exchangeRow = new QHBoxLayout;
  // Plain-text buttons whose long description lives in the tooltip; both share the row equally.
  const auto exchangeButton = [&](const QString& id, const QString& text, const QString& tip,
                                  ButtonControl control) {
    auto* button = new QPushButton(text, outputs);
    button->setObjectName(id);
    button->setProperty("look", "green");
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(tip);
    button->setMinimumHeight(40);
    connect(button, &QPushButton::clicked, this,
            [this, control] { controller_->pressButton(control); });
    exchangeRow->addWidget(button, 1);
  };
  exchangeButton("saveDXF", "DXF",
                 "CAD - Outputs the holes, ties, labels, contours, first-movement arrows and "
                 "drawings as a DXF drawing (*.dxf) in metres.",
                 ButtonControl::saveDXF);
  exchangeButton("saveGeoPackage", "GeoPackage",
                 "GIS - Outputs the holes, ties, contours and drawings as a GeoPackage (*.gpkg) "
                 "in mine grid coordinates.",
                 ButtonControl::saveGeoPackage);
  outputs->body()->addLayout(exchangeRow);
  panel->addWidget(outputs);

  auto* about = new Section("About", owner);
  about->setObjectName("aboutSection");
  // Joined with line breaks and shown as rich text, so the <hr> entry draws a rule and the empty
  // entry leaves a blank line.
  const QStringList lines{
      QString("Pelta 2D %1, blast design and timing. Made by the Pelta 2D developers, 2026.")
          .arg(QApplication::applicationVersion()),
      "<hr>",
      "Importing a CSV files: NO HEADERS",
      "",
      "4 column (ID, X, Y, Z) = Dummy Holes or",
      "7 column (ID, X, Y, Z, toeX, toeY, toeZ) = Blast Holes or",
      "9 column (ID, X, Y, Z, toeX, ToeY, ToeZ, Hole Diameter, Hole Type) or",
      "12 column (ID, X, Y, Z, toeX, ToeY, ToeZ, Hole Diameter, Hole Type, FromHole, Delay, "
      "Colour)"};
  // The version number comes from the application object at run time.
  auto* aboutText = new QLabel(lines.join("<br>"), about);
  aboutText->setObjectName("aboutText");
  aboutText->setTextFormat(Qt::RichText);
  aboutText->setWordWrap(true);
  about->body()->addWidget(aboutText);
  panel->addWidget(about);
  panel->addStretch();
}

// Builds the slider described by sliderSpec(id), forwards its moves to moveSlider and registers it
// in sliders_ under its control name for later value, range and caption updates.
CaptionedSlider* MainWindow::addSlider(Section* section, SliderControl id) {
  const SliderSpec& range = sliderSpec(id);
  auto* slider = new CaptionedSlider(qText(range.control), qText(range.caption), range.minimum,
                                     range.maximum, range.step, range.initial, section);
  connect(slider, &CaptionedSlider::moved, this,
          [this, id](double value) { controller_->moveSlider(id, value); });
  sliders_.insert(qText(range.control), slider);
  section->body()->addWidget(slider);
  return slider;
}

// Builds the switch row that modeRow describes for id and stores its toggle by id's value, so
// setSwitch can show the controller's state on it. The row is returned for the caller to place.
SwitchRow* MainWindow::addModeSwitch(ModeSwitch id, QWidget* parent) {
  const ModeRow& row = modeRow(id);
  auto* line = new SwitchRow(qText(row.control), qText(row.caption), parent);
  connect(line->toggle(), &QAbstractButton::toggled, this,
          [this, id](bool on) { controller_->setModeSwitch(id, on); });
  modeSwitches_[static_cast<std::size_t>(id)] = line->toggle();
  return line;
}

void MainWindow::buildHolesSection(QVBoxLayout* panel, QWidget* owner) {
  auto* holes = new Section("+ or - Holes", owner);
  holes->setObjectName("holesSection");
  holes->body()->addWidget(addModeSwitch(ModeSwitch::addPatternSwitch, holes));
  holes->body()->addWidget(addModeSwitch(ModeSwitch::addHoleSwitch, holes));

  // The delete switch and its three buttons in one row, the renumbering switch and its
  // start field in the next: each row as narrow as the panel.
  const auto compactRow = [holes](QWidget* first) {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 5, 0);
    row->setSpacing(4);
    first->layout()->setContentsMargins(5, 2, 0, 2);
    // A row without a label named switchCaption keeps its caption size.
    if (auto* caption = first->findChild<QLabel*>("switchCaption")) {
      caption->setStyleSheet("font-size: 10px;");
    }
    row->addWidget(first);
    holes->body()->addLayout(row);
    return row;
  };
  QHBoxLayout* deleteRow = compactRow(addModeSwitch(ModeSwitch::deleteHoleSwitch, holes));
  const struct {
    const char* id;
    const char* text;
    ButtonControl control;
    bool red;
  } buttons[] = {{"deleteHoleButton", "Hole", ButtonControl::deleteHoleButton, false},
                 {"deletePatternButton", "Pattern", ButtonControl::deletePatternButton, false},
                 {"deleteAllPatternsButton", "All", ButtonControl::deleteAllPatternsButton, true}};
  for (const auto& b : buttons) {
    auto* button = new QPushButton(b.text, holes);
    button->setObjectName(b.id);
    button->setCursor(Qt::PointingHandCursor);
    // Only the All button gets the red look.
    if (b.red) button->setProperty("look", "red");
    const ButtonControl control = b.control;
    connect(button, &QPushButton::clicked, this,
            [this, control] { controller_->pressButton(control); });
    deleteRow->addWidget(button);
  }
  deleteRow->addStretch();

  // Renumbering is a setting of the "Hole" button, not a mode.
  auto* renumber = new SwitchRow("renumberHoles", "Renumber when deleting:", holes);
  // This toggle is not stored in modeSwitches_, so setSwitch cannot reach it; it only reports to
  // setRenumberHoles.
  connect(renumber->toggle(), &QAbstractButton::toggled, this,
          [this](bool on) { controller_->setRenumberHoles(on); });
  QHBoxLayout* renumberRow = compactRow(renumber);
  auto* startCaption = new QLabel("Start at:", holes);
  // Given the switch caption's name and its shrunk 10-pixel size, so it matches the caption beside
  // it.
  startCaption->setObjectName("switchCaption");
  startCaption->setStyleSheet("font-size: 10px;");
  auto* start = new QLineEdit(
      QString::fromStdString(controller_->state().settings.deleteRenumberStart), holes);
  start->setObjectName("deleteRenumberStart");
  start->setAlignment(Qt::AlignCenter);
  start->setStyleSheet("font-size: 15px;");
  QFont digits = start->font();
  digits.setPixelSize(15);
  // Wide enough for five digits at 15 pixels, plus 8 pixels for the frame and padding.
  start->setFixedWidth(QFontMetrics(digits).horizontalAdvance("00000") + 8);
  startCaption->setBuddy(start);
  // Every keystroke sends the whole text, valid or not, to the controller.
  connect(start, &QLineEdit::textChanged, this,
          [this](const QString& text) { controller_->setRenumberStartText(text.toStdString()); });
  renumberRow->addWidget(startCaption);
  renumberRow->addWidget(start);
  renumberRow->addStretch();
  panel->addWidget(holes);
}

// Builds the Edit Holes section, with the dialog-edit switches, a rule, then the selection switch
// and a switch and slider for each hole attribute, followed by the Record Actuals switches.
void MainWindow::buildEditSections(QVBoxLayout* panel, QWidget* owner) {
  using enum ModeSwitch;
  auto* edit = new Section("Edit Holes", owner);
  edit->setObjectName("editHolesSection");
  QVBoxLayout* body = edit->body();
  body->addWidget(new QLabel("Dialog Edit", edit));
  for (const ModeSwitch id :
       {editBlastNameButton, editLengthPopupButton, editHoleTypePopupButton}) {
    body->addWidget(addModeSwitch(id, edit));
  }
  auto* rule = new QFrame(edit);
  rule->setFrameShape(QFrame::HLine);
  body->addWidget(rule);
  body->addWidget(new QLabel("Slider Edit", edit));
  body->addWidget(addModeSwitch(selectionModeButton, edit));
  // Each slider under its switch; the core sets their ranges and texts at each pick.
  const std::pair<ModeSwitch, HoleSlider> pairs[] = {
      {editEastingButton, HoleSlider::easting},     {editNorthingButton, HoleSlider::northing},
      {editElevationButton, HoleSlider::elevation}, {editDiameterButton, HoleSlider::diameter},
      {editLengthButton, HoleSlider::length},       {editAngleButton, HoleSlider::angle},
      {editBearingButton, HoleSlider::bearing}};
  for (const auto& [mode, id] : pairs) {
    body->addWidget(addModeSwitch(mode, edit));
    const HoleSliderRow& row = holeSliderRow(id);
    auto* slider = new CaptionedSlider(qText(row.control), qText(row.caption), row.minimum,
                                       row.maximum, row.step, row.initial, edit);
    // The value label found as the control name plus "Label" takes row.label as its object name
    // instead.
    slider->findChild<QLabel*>(qText(row.control) + "Label")->setObjectName(qText(row.label));
    connect(slider, &CaptionedSlider::moved, this,
            [this, id](double value) { controller_->moveHoleSlider(id, value); });
    // A drag of the knob, press to release, is one step of the history.
    connect(slider->slider(), &QSlider::sliderPressed, this,
            [this] { controller_->holeSliderPressed(); });
    connect(slider->slider(), &QSlider::sliderReleased, this,
            [this] { controller_->holeSliderReleased(); });
    // Hole sliders share sliders_ with the view sliders, so the controller sets their ranges and
    // captions by control name too.
    sliders_.insert(qText(row.control), slider);
    body->addWidget(slider);
  }
  panel->addWidget(edit);

  auto* record = new Section("Record Actuals", owner);
  record->setObjectName("recordActualsSection");
  record->body()->addWidget(new QLabel("Dialog Record", record));
  for (const ModeSwitch id : {measuredLengthSwitch, measuredMassSwitch, measuredCommentSwitch}) {
    record->body()->addWidget(addModeSwitch(id, record));
  }
  panel->addWidget(record);
}

// Fills the right panel with connectors, playback, time window, timing check and drawing sections,
// then the centred report button between two stretches.
void MainWindow::buildRightPanel() {
  QVBoxLayout* panel = rightPanel_->content();
  QWidget* owner = panel->parentWidget();
  // Default-constructed settings supply the starting delay text and connector colour.
  const PanelSettings defaults;

  auto* connectors = new Section("Connectors", owner);
  connectors->setObjectName("connectorsSection");
  connectors->body()->addWidget(addModeSwitch(ModeSwitch::addConnectorButton, connectors));
  connectors->body()->addWidget(addModeSwitch(ModeSwitch::addMultiConnectorButton, connectors));
  auto* tieRow = new QHBoxLayout;
  tieRow->setContentsMargins(10, 2, 10, 2);
  tieRow->addWidget(new QLabel("Delay:", connectors));
  delay_ = new QLineEdit(qText(defaults.delay), connectors);
  delay_->setObjectName("delay");
  // Wide enough for five digits, plus 24 pixels for the frame and padding.
  delay_->setFixedWidth(delay_->fontMetrics().horizontalAdvance('0') * 5 + 24);
  connect(delay_, &QLineEdit::textChanged, this,
          [this](const QString& text) { controller_->setDelayText(text.toStdString()); });
  tieRow->addWidget(delay_);
  tieRow->addSpacing(12);
  tieRow->addWidget(new QLabel("Colour", connectors));
  connectorColour_ = new ColourButton("Colour", qText(defaults.connectorColour), connectors);
  connectorColour_->setObjectName("connectorColour");
  connect(connectorColour_, &ColourButton::colourChosen, this,
          [this](const QString& colour) { controller_->setConnectorColour(colour.toStdString()); });
  tieRow->addWidget(connectorColour_);
  tieRow->addStretch();
  connectors->body()->addLayout(tieRow);
  addSlider(connectors, SliderControl::connectSlider);
  panel->addWidget(connectors);

  auto* firing = new Section("Animate Firing", owner);
  firing->setObjectName("animateFiringSection");
  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(10, 2, 10, 2);
  // Each control is copied into its lambda; the buttons are also kept in captionedButtons_ so
  // setCaption can change their text.
  for (const auto& [id, text, control] :
       {std::tuple{"play", "PLAY............", ButtonControl::play},
        std::tuple{"stop", "STOP", ButtonControl::stop}}) {
    auto* button = new QPushButton(text, firing);
    button->setObjectName(id);
    button->setCursor(Qt::PointingHandCursor);
    connect(button, &QPushButton::clicked, this,
            [this, control = control] { controller_->pressButton(control); });
    captionedButtons_.insert(id, button);
    buttons->addWidget(button, 1);
  }
  firing->body()->addLayout(buttons);
  // The speed slider's value label is hidden; this relies on the slider naming that label
  // playSpeedLabel.
  addSlider(firing, SliderControl::playSpeed)->findChild<QLabel*>("playSpeedLabel")->hide();
  panel->addWidget(firing);

  auto* window = new Section("Time Window", owner);
  window->setObjectName("timeWindowSection");
  auto* chartArea = new QWidget(window);
  chartArea->setObjectName("timeChartArea");
  chartArea->setFixedHeight(400);
  auto* chartRow = new QHBoxLayout(chartArea);
  chartRow->setContentsMargins(0, 10, 0, 10);
  timeChart_ = new TimeChartWidget(chartArea);
  // The chart asks for a bar's hover text by index when needed, and the controller supplies it.
  timeChart_->setHoverText([this](std::size_t bar) {
    return QString::fromStdString(controller_->timeChartHoverText(bar));
  });
  connect(timeChart_, &TimeChartWidget::barClicked, this,
          [this](std::optional<std::size_t> bar) { controller_->timeChartClicked(bar); });
  connect(
      timeChart_, &TimeChartWidget::barsBoxed, this,
      [this](const std::vector<std::size_t>& bars) { controller_->timeChartBoxSelected(bars); });
  connect(timeChart_, &TimeChartWidget::selectionCleared, this,
          [this] { controller_->timeChartCleared(); });
  chartRow->addWidget(timeChart_);
  chartRow->addStretch();
  window->body()->addWidget(chartArea);
  // WA_Hover is set so that the window sheet's QLabel#timeRangeLabel:hover rule takes effect on
  // this label.
  addSlider(window, SliderControl::timeRange)
      ->findChild<QLabel*>("timeRangeLabel")
      ->setAttribute(Qt::WA_Hover);
  panel->addWidget(window);
  // The timing check section talks to the controller directly; the monitor switch is built here so
  // it is registered in modeSwitches_ like the others.
  timingCheck_ = new TimingCheckSection(*controller_, owner);
  timingCheck_->addMonitorTool(addModeSwitch(ModeSwitch::monitorSwitch, timingCheck_));
  panel->addWidget(timingCheck_);

  buildDrawingSections(panel, owner);
  panel->addStretch();
  auto* report = new QPushButton("Report Bug / Request Feature", owner);
  report->setObjectName("reportBugButton");
  report->setProperty("look", "red");
  connect(report, &QPushButton::clicked, this,
          [this] { controller_->pressButton(ButtonControl::reportBugButton); });
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(report);
  row->addStretch();
  panel->addLayout(row);
  panel->addStretch();
}

// showEvent runs on every show, so started_ limits start-up to the first one; the zero-delay timer
// lets Qt finish laying out before the sizes are read.
void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (started_) return;
  started_ = true;
  // The start-up sequence runs once the window has its layout.
  QTimer::singleShot(0, this, [this] {
    controller_->startUp(centralWidget()->width(), centralWidget()->height(), planRoomHeight());
    placePlanView();
    // startFiles_ is swapped out empty first, so the files are opened once; the loop stops if an
    // earlier open led to endOnRequest.
    for (const QString& path : std::exchange(startFiles_, {})) {
      if (ending_) break;
      openFile(path);
    }
  });
}

// Each resize passes the new sizes to the controller and places the plan view again.
void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  fitPlanToContentArea();
}

void MainWindow::fitPlanToContentArea() {
  // Before start-up the controller has no sizes yet, so resizes are ignored until startUp has
  // given it the first ones.
  if (!started_) return;
  controller_->resize(centralWidget()->width(), centralWidget()->height(), planRoomHeight());
  placePlanView();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // While ending, no question is asked: endUnattended gets the store's folder, when the window
  // opened the store itself, then the home folder, and the close goes ahead.
  if (ending_) {
    std::vector<std::string> folders;
    if (!storeFolder_.isEmpty()) folders.push_back(storeFolder_.toStdString());
    folders.push_back(QDir::homePath().toStdString());
    endUnattended(*controller_, folders);
    event->accept();
    return;
  }
  // Otherwise closeDesign may keep the window open, and the close event is ignored.
  if (closeDesign(*controller_) == CloseAnswer::Stay) {
    event->ignore();
    return;
  }
  event->accept();
}

// Acts only once. It marks the ending, dismisses each visible dialog, DarkDialogs through abandon
// and others through reject, then closes the window, which takes the unattended branch of
// closeEvent. From then on the ask and show methods return without opening anything.
void MainWindow::endOnRequest() {
  if (ending_) return;
  ending_ = true;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    auto* dialog = qobject_cast<QDialog*>(top);
    if (dialog == nullptr || !dialog->isVisible()) continue;
    if (auto* dark = qobject_cast<DarkDialog*>(dialog)) {
      dark->abandon();
    } else {
      dialog->reject();
    }
  }
  close();
}

// Example: a holder 600 pixels tall leaves 598 for the view; a holder under 2 pixels gives 0,
// never a negative height.
int MainWindow::planRoomHeight() const {
  // The frame's border takes a pixel above and below the plan view.
  return std::max(0, planHolder_->height() - 2);
}

// The view takes the controller's surface size exactly, and the frame is 2 pixels larger for its
// 1-pixel border. The frame is centred in the holder but kept at least 5 pixels from its left
// edge. Example: in a holder 1000 wide, a 798-wide surface gives an 800-wide frame at x = 100; a
// 1200-wide surface puts it at x = 5, with its right part cut off.
void MainWindow::placePlanView() {
  const ViewState& view = controller_->state().view;
  const QSize surface(static_cast<int>(view.surfaceWidth), static_cast<int>(view.surfaceHeight));
  planView_->setFixedSize(surface);
  QWidget* frame = planView_->parentWidget();
  frame->setFixedSize(surface + QSize(2, 2));
  frame->move(std::max(5, (planHolder_->width() - frame->width()) / 2), 0);
  tellVisiblePlanArea();
}

// Maps the view's rectangle into holder coordinates, clips it to the holder and moves it back into
// the view's own coordinates. Example: a view 1200 wide at x = 6 in a holder 800 wide gives a
// shown area starting at 0 and 794 wide.
void MainWindow::tellVisiblePlanArea() {
  if (!started_) return;
  const QRect inHolder(planView_->mapTo(planHolder_, QPoint(0, 0)), planView_->size());
  const QRect shown = inHolder.intersected(planHolder_->rect()).translated(-inHolder.topLeft());
  controller_->setVisiblePlanArea(
      SurfaceRect{static_cast<double>(shown.x()), static_cast<double>(shown.y()),
                  static_cast<double>(shown.width()), static_cast<double>(shown.height())});
}

// Tries the last folder used, then the documents folder, and falls back to the home folder.
QString MainWindow::startFolder() const {
  // A folder that is not there would be offered as a file name in its parent.
  for (const QString& folder :
       {lastFolder_, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)}) {
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) return folder;
  }
  return QDir::homePath();
}

void MainWindow::chooseFile() {
  // Each extension is listed in both cases, so the filters match on file systems that compare
  // names case by case; a cancelled dialog returns an empty path.
  const QString path = QFileDialog::getOpenFileName(
      this, "Open a hole or drawing file", startFolder(),
      "Hole and drawing files (*.csv *.CSV *.pdw *.PDW *.txt *.TXT *.dxf *.DXF);;"
      "Hole files (*.csv *.CSV);;Drawing files (*.pdw *.PDW *.txt *.TXT);;"
      "DXF drawings (*.dxf *.DXF);;All files (*)");
  if (path.isEmpty()) return;
  openFile(path);
}

// Reads the whole file into memory and hands its name and bytes to the controller. An unreadable
// file is reported with the system's reason and changes nothing, not even lastFolder_.
void MainWindow::openFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    showError("Error",
              "The file " + QFileInfo(path).fileName().toStdString() +
                  " cannot be read: " + file.errorString().toStdString(),
              "Ok");
    return;
  }
  const QByteArray bytes = file.readAll();
  // The folder is remembered once the file is read, whatever the controller makes of its contents.
  lastFolder_ = QFileInfo(path).absolutePath();
  const QByteArray name = QFileInfo(path).fileName().toUtf8();
  const LoadOutcome outcome = controller_->chooseFile(
      std::string_view(name.constData(), static_cast<std::size_t>(name.size())),
      std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  // The label names the file only when its contents were taken in.
  if (outcome == LoadOutcome::Loaded || outcome == LoadOutcome::Failed) {
    chosenFile_->setText(QFileInfo(path).fileName());
  }
}

// The full line also goes into the tooltip, because the label may be cut at the window's edge.
void MainWindow::showStatus(const std::string& text) {
  const QString line = QString::fromStdString(text);
  statusText_->setText(line);
  statusText_->setToolTip(line);
  if (statusBar()->isVisible()) return;
  // The line takes its room from the content area at once, and the plan view follows.
  statusBar()->show();
  // activate applies the layout now, so fitPlanToContentArea reads the holder's new, shorter
  // height.
  layout()->activate();
  fitPlanToContentArea();
}
// Once the program is ending no dialog opens: nothing is answered, nothing changes.

std::optional<FormAnswer> MainWindow::askForm(const Form& form) {
  // While ending, the form counts as unanswered.
  if (ending_) return std::nullopt;
  return askFormDialog(this, form);
}

// Gives three answers: true when the form is accepted, false when Cancel was pressed, and nullopt
// when the dialog closed another way or the program is ending.
std::optional<bool> MainWindow::confirmOrEnd(const std::string& question) {
  if (ending_) return std::nullopt;
  FormDialog dialog(this, questionForm(question));
  dialog.requireAnswer();
  if (dialog.exec() == QDialog::Accepted) return true;
  if (dialog.cancelPressed()) return false;
  return std::nullopt;
}

void MainWindow::showError(const std::string& title, const std::string& text,
                           const std::string& button) {
  // While ending, errors are not dropped but written as a diagnostic line; warnings and
  // file-format errors are dropped.
  if (ending_) {
    writeDiagnostic("pelta2d: " + title + ": " + text);
    return;
  }
  showErrorDialog(this, QString::fromStdString(title), QString::fromStdString(text),
                  QString::fromStdString(button));
}

void MainWindow::showWarning(const std::string& title, const std::string& text) {
  if (ending_) return;
  showWarningDialog(this, QString::fromStdString(title), QString::fromStdString(text));
}

void MainWindow::showFileFormatError(const std::string& failure) {
  if (ending_) return;
  showFileFormatDialog(this, QString::fromStdString(failure));
}

// Each request makes every frame drawn so far stale by raising planGeneration_. Inside a state
// change the held worker is only marked, and stateChangeEnds cancels it once; outside one, the
// running pass is cancelled at once.
void MainWindow::requestRedraw() {
  ++planGeneration_;
  playbackFrames_.planChanged();
  if (changeDepth_ > 0) {
    redrawnInChange_ = true;
  } else {
    renderWorker_.cancel();
  }
  planView_->update();
}

// The frame is requested from playbackFrames_ first, then shown as soon as the refresh limit
// allows.
void MainWindow::requestPlaybackFrame() {
  playbackFrames_.frameRequested();
  showPlaybackFrameSoon();
}

// Example: 10 ms after the last frame the timer is set for 6 ms, while at 16 ms or more, or before
// any frame, the frame shows at once. While the timer runs, further requests only keep
// playbackFramePending_ set.
void MainWindow::showPlaybackFrameSoon() {
  playbackFramePending_ = true;
  if (playbackFrameTimer_.isActive()) return;
  const qint64 since =
      lastPlaybackFrame_.isValid() ? lastPlaybackFrame_.elapsed() : kPlaybackFrameMilliseconds;
  if (since >= kPlaybackFrameMilliseconds) {
    showPlaybackFrame();
  } else {
    playbackFrameTimer_.start(static_cast<int>(kPlaybackFrameMilliseconds - since));
  }
}

// The clock restarts here, so the limit counts from the latest frame shown; update only schedules
// the paint, and paintPlaybackFrame clears the pending flag.
void MainWindow::showPlaybackFrame() {
  lastPlaybackFrame_.restart();
  planView_->update();
  timeChart_->showPlaybackCursor(playbackTimeShown(controller_->state()));
}

// repaint paints at once rather than scheduling, so a frame still waiting is shown before the
// chart's cursor is removed.
void MainWindow::finishPlaybackFrames() {
  playbackFrameTimer_.stop();
  if (playbackFramePending_) planView_->repaint();
  playbackFramePending_ = false;
  timeChart_->showPlaybackCursor(std::nullopt);
}

// Calls nest. Only the outermost begin holds the worker and records the scene revisions, and only
// the matching outermost end compares them. Example: begin, begin, end, end holds at depth 0 to 1
// and releases at 1 to 0.
void MainWindow::stateChangeBegins() {
  if (changeDepth_++ > 0) return;
  renderWorker_.hold();
  redrawnInChange_ = false;
  revisionsBeforeChange_ = sceneRevisions(controller_->state());
}

void MainWindow::stateChangeEnds() {
  if (--changeDepth_ > 0) return;
  // A pass drawing the state as it was must not read it as it is now.
  if (redrawnInChange_ || sceneRevisions(controller_->state()) != revisionsBeforeChange_) {
    // Clearing frameAsked_ lets the next paint ask again, since the cancelled pass will not report
    // back for this generation.
    renderWorker_.cancel();
    frameAsked_.reset();
  }
  renderWorker_.release();
}

// With no image yet, the frame is drawn on this thread so the first paint has something to show.
// After that the worker draws in the background, asked at most once per generation.
void MainWindow::requestFrame(PlanScene::Parts parts) {
  const AppState& state = controller_->state();
  const qreal ratio = planView_->devicePixelRatioF();
  if (frame_.image.isNull()) {
    // Nothing to show yet: the first frame is drawn at once.
    const PlanScene plan(state, parts);
    drawPlanFrame(frame_.image, plan.scene(), ratio, &stamps_, &layers_);
    frame_.view = state.view;
    frame_.generation = planGeneration_;
  } else if (frameAsked_ != planGeneration_) {
    // The scene is built now from the current state and handed to the worker with ownership.
    renderWorker_.start(std::make_unique<PlanScene>(state, parts), ratio, planGeneration_);
    frameAsked_ = planGeneration_;
  }
}

void MainWindow::paintPlan(QPainter& painter, QSize size) {
  // The scene made here may fill the state's caches, which the worker reads.
  renderWorker_.hold();
  // The guard releases the worker on every return, including the early one for playback.
  const auto release = qScopeGuard([this] { renderWorker_.release(); });
  const AppState& state = controller_->state();
  if (state.playback.running) {
    paintPlaybackFrame(painter, size);
    return;
  }
  if (playbackShown_) {
    // The playback's frames leave out the rings' places under the labels, and perhaps
    // the selection: the plan is drawn again as it stands.
    playbackShown_ = false;
    playbackFrames_.reset();
    playbackFrame_ = PlanFrame();
    waitingRings_.clear();
    ++planGeneration_;
  }
  const ViewState& view = state.view;
  // A frame is current only if it was drawn for this generation at the view's present device pixel
  // ratio, so moving to a screen with another ratio asks for a new frame.
  const bool current = !frame_.image.isNull() && frame_.generation == planGeneration_ &&
                       frame_.image.devicePixelRatio() == planView_->devicePixelRatioF();
  if (!current) requestFrame({});
  // The last frame is painted while a newer one is being drawn.
  paintFrame(painter, frame_, view);
  // Records whether what was just painted matches the latest plan.
  shownCurrent_ = frame_.generation == planGeneration_;
  // A pick answers at once: the frame being drawn will have it in its place.
  if (frame_.generation != planGeneration_ && showsView(frame_, view) &&
      (state.selectedHole || !state.selectedMultipleHoles.empty())) {
    const PlanScene plan(state);
    QPainterCanvas canvas(painter, &stamps_);
    drawSelectionMarks(canvas, plan.scene());
  }
}

// playbackFrames_ decides what this paint needs: a new plan under the rings, or only more rings.
// Rings are drawn onto playbackFrame_, a copy of the worker's frame for the current generation.
// Rings that come while that plan is still being drawn collect in waitingRings_ and are drawn once
// it arrives.
void MainWindow::paintPlaybackFrame(QPainter& painter, QSize size) {
  const AppState& state = controller_->state();
  playbackShown_ = true;
  const PlaybackFrames::Paint paint = playbackFrames_.nextPaint(state, size.width(), size.height());
  const auto drawRings = [&](std::span<const std::size_t> rings) {
    if (rings.empty()) return;
    QPainter onImage(&playbackFrame_.image);
    QPainterCanvas canvas(onImage, &stamps_);
    drawTimingHighlights(canvas, state.points, rings, state.view, state.settings.holeScale,
                         paint.isPlaying);
  };
  if (paint.drawPlan) {
    // A new plan under the rings, drawn by the worker; the rings wait for it.
    ++planGeneration_;
    // Rings still waiting for an earlier plan are replaced by this paint's rings.
    waitingRings_ = paint.rings;
    requestFrame({.timingHighlights = false, .singleSelection = paint.withSelection});
  } else if (playbackFrame_.generation != planGeneration_) {
    // The plan for this generation has not arrived yet, so the rings are kept for it.
    waitingRings_.insert(waitingRings_.end(), paint.rings.begin(), paint.rings.end());
  } else {
    drawRings(paint.rings);
  }
  if (playbackFrame_.generation != planGeneration_ && frame_.generation == planGeneration_) {
    // The rings go onto a copy: the image is shared until they are drawn.
    playbackFrame_ = frame_;
    drawRings(waitingRings_);
    waitingRings_.clear();
  }
  shownCurrent_ = playbackFrame_.generation == planGeneration_;
  // Until the new plan comes, the last one with its rings stays, moved to the view.
  paintFrame(painter, playbackFrame_.image.isNull() ? frame_ : playbackFrame_, state.view);
  playbackFramePending_ = false;
  // The clock is drawn over the painted frame rather than onto the image, so each paint shows the
  // current time.
  if (const std::optional<double> clock = playbackTimeShown(state)) {
    QPainterCanvas canvas(painter, &stamps_);
    drawPlaybackClock(canvas, state.view, playbackTimeText(*clock, state.playback.clock.step()),
                      state.darkMode);
  }
}

void MainWindow::showChart(const TimeChartModel& chart) { timeChart_->showModel(chart); }

// A label L enables its button with the tooltip "Undo: L" or "Redo: L"; no label disables it with
// "Nothing to undo" or "Nothing to redo".
void MainWindow::showUndoState(const std::optional<std::string>& undo,
                               const std::optional<std::string>& redo) {
  const auto show = [](QPushButton* button, const std::optional<std::string>& label,
                       const QString& verb) {
    button->setEnabled(label.has_value());
    button->setToolTip(label ? verb + ": " + QString::fromStdString(*label)
                             : "Nothing to " + verb.toLower());
  };
  show(undoButton_, undo, "Undo");
  show(redoButton_, redo, "Redo");
}

void MainWindow::showTimingCheck(const TimingCheckView& view) { timingCheck_->showView(view); }

// WA_DeleteOnClose frees the notice when it is dismissed, since no pointer to it is kept.
void MainWindow::showStartupNotice() {
  auto* notice = new DarkDialog(this, "Pelta 2D");
  notice->setAttribute(Qt::WA_DeleteOnClose);
  auto* logoRow = new QHBoxLayout;
  logoRow->addStretch();
  auto* logo = new Logo(notice);
  QPalette palette = logo->palette();
  // The logo is drawn white for the dark dialog.
  palette.setColor(QPalette::WindowText, Qt::white);
  logo->setPalette(palette);
  logoRow->addWidget(logo);
  logoRow->addStretch();
  notice->content()->addLayout(logoRow);
  for (const char* line :
       {"Update:", "NEW FEATURES - Simple Burden Relief", "",
        "EXISTING BUGS - Northing Adjust On/Off.", "IMPROVEMENT - Help! User Manual Link"}) {
    notice->content()->addWidget(new QLabel(line, notice));
  }
  auto* report = new QPushButton("Report Bug / Request Feature", notice);
  report->setObjectName("reportBugButton");
  report->setStyleSheet(
      "background: red; color: black; font-size: 15px; border-radius: 10px; padding: 8px 14px;");
  connect(report, &QPushButton::clicked, this,
          [this] { controller_->pressButton(ButtonControl::reportBugButton); });
  notice->content()->addWidget(report, 0, Qt::AlignCenter);
  notice->addButtons("Ok", {});
  notice->open();  // modal, but start-up goes on
}

void MainWindow::setSwitch(ModeSwitch id, bool on) {
  if (ToggleSwitch* toggle = modeSwitches_[static_cast<std::size_t>(id)]) toggle->showChecked(on);
}

void MainWindow::setDisplayOption(DisplayOption id, bool on) {
  // Signals are blocked, so showing the controller's state does not come back to it as a user
  // toggle.
  QPushButton* button = displayButtons_[static_cast<std::size_t>(id)];
  const QSignalBlocker block(button);
  button->setChecked(on);
}

void MainWindow::setSliderValue(std::string_view control, double value) {
  // An unknown control name does nothing, because QHash::value returns null for a missing key.
  if (CaptionedSlider* slider = sliders_.value(QString::fromUtf8(control.data(), control.size()))) {
    slider->showValue(value);
  }
}

void MainWindow::setSliderRange(std::string_view control, double minimum, double maximum,
                                double step) {
  if (CaptionedSlider* slider = sliders_.value(QString::fromUtf8(control.data(), control.size()))) {
    slider->setRange(minimum, maximum, step);
  }
}

void MainWindow::setSliderMaximum(std::string_view control, double maximum) {
  if (CaptionedSlider* slider = sliders_.value(QString::fromUtf8(control.data(), control.size()))) {
    slider->setMaximum(maximum);
  }
}

// One name may reach a slider, a captioned button or both, and each found is given the text.
void MainWindow::setCaption(std::string_view control, const std::string& text) {
  const QString id = QString::fromUtf8(control.data(), control.size());
  if (CaptionedSlider* slider = sliders_.value(id))
    slider->setCaption(QString::fromStdString(text));
  if (QPushButton* button = captionedButtons_.value(id))
    button->setText(QString::fromStdString(text));
}

// Replaces the whole window sheet, sets the switch to match, and changes the plan view's
// background to black or white.
void MainWindow::applyTheme(bool dark) {
  setStyleSheet(windowStyle(dark));
  themeToggle_->showChecked(dark);
  planView_->setBackground(dark ? Qt::black : Qt::white);
}

HoleOrder MainWindow::sortHolesByID(const HoleList& points) {
  return sortHolesByLocaleCollation(points);
}

void MainWindow::saveTextFile(const std::string& suggestedName, const std::string& text) {
  // Text and binary saves take the same path, because the bytes are written unchanged.
  saveBinaryFile(suggestedName, text);
}

void MainWindow::saveBinaryFile(const std::string& suggestedName, const std::string& text) {
  saveFileAs("Save", suggestedName, text);
}

// Returns true only when the whole text was written and the file committed. A cancelled dialog
// returns false quietly, and any other failure is reported first. QSaveFile leaves an existing
// file as it was until commit.
bool MainWindow::saveFileAs(const std::string& title, const std::string& suggestedName,
                            const std::string& text) {
  if (ending_) return false;
  // The bytes are written as they are: a text file's UTF-8 and a database alike.
  QStringList filters;
  // The filters are chosen from the suggested name.
  for (const std::string& filter : saveFiltersForName(suggestedName)) {
    filters.push_back(QString::fromStdString(filter));
  }
  const QString path = QFileDialog::getSaveFileName(
      this, QString::fromStdString(title),
      QDir(startFolder()).filePath(QString::fromStdString(suggestedName)), filters.join(";;"));
  if (path.isEmpty()) return false;
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) ||
      file.write(text.data(), static_cast<qint64>(text.size())) !=
          static_cast<qint64>(text.size()) ||
      !file.commit()) {
    showError("Error",
              "The file " + QFileInfo(path).fileName().toStdString() +
                  " could not be saved: " + file.errorString().toStdString(),
              "Ok");
    return false;
  }
  // Only a successful save moves lastFolder_.
  lastFolder_ = QFileInfo(path).absolutePath();
  return true;
}

void MainWindow::showPreviousDesign(bool available) { recoverButton_->setVisible(available); }

void MainWindow::addPrintButton(QHBoxLayout* row, QPushButton* button) {
  connect(button, &QPushButton::clicked, this,
          [this] { controller_->pressButton(ButtonControl::printButton); });
  row->addWidget(button);
  auto* printKey = new QShortcut(QKeySequence::Print, this);
  connect(printKey, &QShortcut::activated, this,
          [this] { controller_->pressButton(ButtonControl::printButton); });
}

// A preview and a print go to the sheet's own dialogs. A PDF or SVG is drawn into bytes and
// offered for saving under the suggested name.
void MainWindow::outputSheet(Sheet& sheet, SheetOutput output, const std::string& suggestedName) {
  switch (output) {
    case SheetOutput::Preview:
      previewSheet(this, sheet);
      return;
    case SheetOutput::Print: {
      std::string failure;
      if (!printSheet(this, sheet, failure)) showError("Error", failure, "Ok");
      return;
    }
    case SheetOutput::PDF:
    case SheetOutput::SVG: {
      const std::string bytes = output == SheetOutput::PDF ? sheetPdf(sheet) : sheetSvg(sheet);
      // An empty result is taken to mean the sheet could not be drawn.
      if (bytes.empty()) {
        showError("Error", "The sheet could not be drawn.", "Ok");
        return;
      }
      saveTextFile(suggestedName, bytes);
      return;
    }
  }
}

bool MainWindow::openExternal(const std::string& address) {
  return openExternalAddress(QString::fromStdString(address));
}

void MainWindow::openUserManual() {
  // The manual ships inside the program; it is written out next to the user's data
  // so that the browser can open it.
  const QString folder =
      QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath("manual");
  QDir().mkpath(folder);
  const QString target = QDir(folder).filePath("index.html");
  QFile source(":/manual/index.html");
  QSaveFile copy(target);
  // The copy is written on each open, so the file on disk matches the manual inside the program;
  // QSaveFile keeps the earlier copy if this write fails.
  if (!source.open(QIODevice::ReadOnly) || !copy.open(QIODevice::WriteOnly) ||
      copy.write(source.readAll()) < 0 || !copy.commit()) {
    showError("Error", "The user manual could not be opened: " + copy.errorString().toStdString(),
              "Ok");
    return;
  }
  // The browser is given the written copy's local file path.
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(target))) {
    showError("Error",
              "No program was found to show the user manual (" + target.toStdString() + ").", "Ok");
  }
}

// Playback, and any value the cases do not list, falls through to the playback timer.
QTimer& MainWindow::timer(TimerKind kind) {
  switch (kind) {
    case TimerKind::Press:
      return pressTimer_;
    case TimerKind::Touch:
      return touchTimer_;
    case TimerKind::ResizeSave:
      return resizeSaveTimer_;
    case TimerKind::Playback:
      break;
  }
  return playbackTimer_;
}

// Starting playback resets its elapsed clock and tick count, which playbackTicksDue measures
// against.
void MainWindow::startTimer(TimerKind kind, int milliseconds) {
  if (kind == TimerKind::Playback) {
    playbackStarted_.start();
    playbackTicks_ = 0;
  }
  timer(kind).start(milliseconds);
}

void MainWindow::playbackTicksDue() {
  // A timer late by some scheduling delay starts its next period from there, so that
  // on a busy machine its ticks drift ever later than the clock they stand for; the
  // ticks due by now are delivered together instead (their frames are shown together
  // anyway). Far behind (the window was held up for more than a moment, or the ticks
  // themselves are too slow), the backlog is let go rather than rushed through.
  constexpr std::int64_t kMostAtOnce = 256;
  // An interval of 0 is taken as 1, so the division below never divides by zero.
  const std::int64_t period = std::max(1, playbackTimer_.interval());
  const std::int64_t due = playbackStarted_.elapsed() / period;
  // Example: with a 10 ms period and 3000 ms elapsed, due is 300. With only 20 ticks delivered,
  // the gap of 280 exceeds 256, so the count jumps to 299 and a single tick is delivered.
  if (due - playbackTicks_ > kMostAtOnce) playbackTicks_ = due - 1;
  // At least one tick is delivered per timeout even when due has not grown; the loop stops early
  // if a tick stopped the timer.
  do {
    ++playbackTicks_;
    controller_->timerFired(TimerKind::Playback);
  } while (playbackTicks_ < due && playbackTimer_.isActive());
}

// Stopping playback also flushes any waiting frame and removes the chart's playback cursor.
void MainWindow::stopTimer(TimerKind kind) {
  timer(kind).stop();
  if (kind == TimerKind::Playback) finishPlaybackFrames();
}

}  // namespace pelta
