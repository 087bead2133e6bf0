#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/app_state.h"
#include "app/form.h"
#include "app/timing_check_panel.h"
#include "formats/iredes_xml.h"
#include "timing/time_chart_model.h"
#include "view/sheet.h"

namespace pelta {

// The timers the core asks for.
enum class TimerKind {
  Press,       // 200 ms after a press over the plan view, a held button pans
  Touch,       // the same for a touch
  Playback,    // repeating: each period moves the firing playback on by one step
  ResizeSave,  // once a resize has settled, the design is saved
};

inline constexpr std::string_view kQuestionFormID = "questionPopup";

// What the sheet dialog's buttons ask for.
enum class SheetOutput { Preview, Print, PDF, SVG };

// The OK/Cancel question as a form: the question as its one line of text.
Form questionForm(const std::string& question);

// Everything the program asks of the world outside its core: dialogs, widgets,
// redraws, files, timers and diagnostics. The window answers with Qt, the batch
// command from its options, tests from a script.
class UiPort {
 public:
  virtual ~UiPort() = default;

  // Shows a modal dialog described as data and returns its entries at the confirm
  // button, or nothing at "Cancel" or any other dismissal. Checking the entries, and
  // asking again after a refused one, is the core's job.
  virtual std::optional<FormAnswer> askForm(const Form& form) = 0;

  // A modal question with the buttons "OK" and "Cancel": true for "OK". By default
  // asked as a form.
  virtual bool confirm(const std::string& question);

  // An OK/Cancel question that only its buttons answer: true for "OK", false for
  // "Cancel", and nothing when the program ends while it is open, which answers
  // neither. By default asked as confirm.
  virtual std::optional<bool> confirmOrEnd(const std::string& question) {
    return confirm(question);
  }

  // A modal error message with an error icon, a title and one button.
  virtual void showError(const std::string& title, const std::string& text,
                         const std::string& button) = 0;

  // A modal warning with a warning icon, a title and an "Ok" button: part of a result
  // was left out. Without dialogs nothing: the diagnostic line has said it.
  virtual void showWarning(const std::string& /*title*/, const std::string& /*text*/) {}

  // One line in the window's status line, shown until the next: what an action did that
  // the user should know without having to answer it (lines of a file skipped, holes
  // left without a firing time). Without a window it is a diagnostic line.
  virtual void showStatus(const std::string& text) { writeDiagnostic(text); }

  // The format error dialog shown when reading or timing a hole file failed.
  virtual void showFileFormatError(const std::string& failure) = 0;

  // The plan view must be drawn again from the data.
  virtual void requestRedraw() = 0;

  // The controller is about to change its state, and has done so. The calls come in
  // pairs around each entry into the controller and may nest. A plan view that draws
  // on another thread keeps its drawing from reading the state in between.
  virtual void stateChangeBegins() {}
  virtual void stateChangeEnds() {}

  // A frame of the firing playback: the plan as it was, with the rings of the holes
  // fired since the last frame added, and without the single selection's highlight
  // and caption. By default the whole plan is drawn again.
  virtual void requestPlaybackFrame() { requestRedraw(); }

  // The steps that can be undone and redone now, by their labels ("delete pattern
  // North"); nothing where there is none.
  virtual void showUndoState(const std::optional<std::string>& /*undo*/,
                             const std::optional<std::string>& /*redo*/) {}

  // Whether there is a time chart to show: without one (the batch command) the chart
  // is not built, and nothing is said of a chart that cannot be.
  virtual bool hasTimeChart() const { return false; }
  // Shows the time chart's bars as the core built them.
  virtual void showChart(const TimeChartModel& /*chart*/) {}

  // Shows the lines of the "Timing Check" section, asked only while it is open.
  virtual void showTimingCheck(const TimingCheckView& /*view*/) {}

  // The start-up notice with its "Ok" button.
  virtual void showStartupNotice() {}

  // Shows a switch, a display option or a slider as the core has set it, without
  // reporting the change back. Captions are set by control id.
  virtual void setSwitch(ModeSwitch /*id*/, bool /*on*/) {}
  virtual void setDisplayOption(DisplayOption /*id*/, bool /*on*/) {}
  virtual void setSliderValue(std::string_view /*control*/, double /*value*/) {}
  virtual void setSliderRange(std::string_view /*control*/, double /*minimum*/, double /*maximum*/,
                              double /*step*/) {}
  virtual void setSliderMaximum(std::string_view /*control*/, double /*maximum*/) {}
  virtual void setCaption(std::string_view /*control*/, const std::string& /*text*/) {}

  // Applies the light or the dark theme to the window and the plan view.
  virtual void applyTheme(bool /*dark*/) {}

  // The holes' order by hole ID in the user's collation; plain character order unless
  // the outside world knows the user's locale.
  virtual HoleOrder sortHolesByID(const HoleList& points);

  // Hands a text file with a suggested name to the user (a save dialog in the window).
  virtual void saveTextFile(const std::string& /*suggestedName*/, const std::string& /*text*/) {}
  // The same for a file of any bytes, such as a GeoPackage database: nothing in them
  // is read as text.
  virtual void saveBinaryFile(const std::string& /*suggestedName*/, const std::string& /*bytes*/) {}

  // Shows the sheet in a print preview, prints it, or hands it to the user as a PDF or
  // SVG file with a suggested name. Without a desktop nothing happens.
  virtual void outputSheet(Sheet& /*sheet*/, SheetOutput /*output*/,
                           const std::string& /*suggestedName*/) {}

  // Hands a file to the user to save where they choose, the chooser titled `title`.
  // True once it is written; false when the user cancelled or it could not be written
  // (the user has been told). Without a desktop nothing is written.
  virtual bool saveFileAs(const std::string& /*title*/, const std::string& /*suggestedName*/,
                          const std::string& /*bytes*/) {
    return false;
  }

  // Whether the left panel offers "Recover the previous design".
  virtual void showPreviousDesign(bool /*available*/) {}

  // Opens an address from the program (help, report e-mail) in the system's handler,
  // after the address filter. False when nothing could open it (no mail program, a
  // refused address); without a desktop nothing opens.
  virtual bool openExternal(const std::string& /*address*/) { return false; }

  // Opens the user manual that ships with the program.
  virtual void openUserManual() {}

  virtual void startTimer(TimerKind /*kind*/, int /*milliseconds*/) {}
  virtual void stopTimer(TimerKind /*kind*/) {}

  // One diagnostic line of a computation; it goes to standard error by default.
  virtual void writeDiagnostic(std::string_view line);
};

}  // namespace pelta
