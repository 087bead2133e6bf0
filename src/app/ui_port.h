#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pelta {

// Everything the program asks of the world outside its core: dialogs, redraws and
// diagnostics. The window answers with Qt dialogs, the batch command from its
// options, tests from a script.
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

  // One diagnostic line of a computation; it goes to standard error by default.
  virtual void writeDiagnostic(std::string_view line);
};

}  // namespace pelta
