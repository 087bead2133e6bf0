#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/app_state.h"
#include "app/aqm_export.h"
#include "app/iredes_export.h"

namespace pelta {

// The timers the core asks for.
enum class TimerKind {
  Press,  // 200 ms after a press over the plan view, a held button pans
  Touch,  // the same for a touch
};

// Everything the program asks of the world outside its core: dialogs, widgets,
// redraws, files, timers and diagnostics. The window answers with Qt, the batch
// command from its options, tests from a script.
class UiPort {
 public:
  virtual ~UiPort() = default;

  // The "Edit Blast Name" prompt, offered filled with `initial`. Returns the text as
  // entered, or nothing when the user cancels. Checking the answer is the core's job.
  virtual std::optional<std::string> askBlastName(const std::string& initial) = 0;

  // A modal error message with an error icon, a title and one button.
  virtual void showError(const std::string& title, const std::string& text,
                         const std::string& button) = 0;

  // The format error dialog shown when reading or timing a hole file failed.
  virtual void showFileFormatError(const std::string& failure) = 0;

  // The plan view must be drawn again from the data.
  virtual void requestRedraw() = 0;

  // The firing times changed: the time chart is to be built again from them. The
  // window's chart answers this; without a chart it does nothing.
  virtual void rebuildTimeChart() {}

  // The start-up notice with its "Ok" button.
  virtual void showStartupNotice() {}

  // Shows a switch, a display option or a slider as the core has set it, without
  // reporting the change back. Captions are set by control id.
  virtual void setSwitch(ModeSwitch /*id*/, bool /*on*/) {}
  virtual void setDisplayOption(DisplayOption /*id*/, bool /*on*/) {}
  virtual void setSliderValue(std::string_view /*control*/, double /*value*/) {}
  virtual void setCaption(std::string_view /*control*/, const std::string& /*text*/) {}

  // Applies the light or the dark theme to the window and the plan view.
  virtual void applyTheme(bool /*dark*/) {}

  // The "Export AQM file?" and "Export IREDES file?" dialogs, shown with `shown`.
  // Return the entries at "Confirm", or nothing at "Cancel". Checking them is the
  // core's job; after a refused entry the core shows the dialog again with them.
  virtual std::optional<AQMExportFields> askAQMExport(const AQMExportFields& /*shown*/) {
    return std::nullopt;
  }
  virtual std::optional<IREDESExportFields> askIREDESExport(const IREDESExportFields& /*shown*/) {
    return std::nullopt;
  }

  // The holes' order by hole ID in the user's collation; plain character order unless
  // the outside world knows the user's locale.
  virtual HoleOrder sortHolesByID(const HoleList& points);

  // Hands a text file with a suggested name to the user (a save dialog in the window).
  virtual void saveTextFile(const std::string& /*suggestedName*/, const std::string& /*text*/) {}

  // Opens an address from the program (help, report e-mail) in the system's handler,
  // after the address filter.
  virtual void openExternal(const std::string& /*address*/) {}

  // Opens the user manual that ships with the program.
  virtual void openUserManual() {}

  virtual void startTimer(TimerKind /*kind*/, int /*milliseconds*/) {}
  virtual void stopTimer(TimerKind /*kind*/) {}

  // One diagnostic line of a computation; it goes to standard error by default.
  virtual void writeDiagnostic(std::string_view line);
};

}  // namespace pelta
