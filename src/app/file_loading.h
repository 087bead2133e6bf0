#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/app_state.h"
#include "app/ui_port.h"

namespace pelta {

// Reads the holes of a hole file's text into `points` (appending) and recomputes the
// firing times of the whole list. Layouts without a blast name take `blastName`.
void parseCSV(HoleList& points, std::string_view text, std::string_view blastName,
              const DiagnosticSink& diagnostics = writeDiagnosticToStderr);

// Asks for a blast name until the answer, trimmed, is not empty and holds nothing a
// blast name may not hold, showing the "Invalid Blast Name" error after each refused
// answer. Nothing when the user cancels.
std::optional<std::string> editBlastNamePopupAsync(UiPort& ui, const std::string& initial);

// Centres the view on the mean collar of all holes; leaves it where it was when
// there are none.
void recentreOnHoles(AppState& state);

enum class LoadOutcome {
  Loaded,        // the file was read (possibly adding nothing)
  Cancelled,     // the blast-name prompt was cancelled: nothing was loaded
  Failed,        // reading worked but the time refresh failed; the format error was shown
  NotAHoleFile,  // a drawing file or an unknown ending: left to the caller
};

// Loads one chosen file whose name says it is a hole file: the blast-name prompt
// unless a line has 14 fields, the reader, the recentring, the time refresh and the
// redraw. `bytes` are the raw file contents.
LoadOutcome loadHoleFile(AppState& state, UiPort& ui, std::string_view bytes);

// Dispatches a chosen file by the ending of its name.
LoadOutcome handleFileUpload(AppState& state, UiPort& ui, std::string_view fileName,
                             std::string_view bytes);

}  // namespace pelta
