#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/app_state.h"
#include "app/blast_name_prompt.h"
#include "app/ui_port.h"
#include "formats/hole_csv.h"

namespace pelta {

// Reads the holes of a hole file's text into `points` (appending) and recomputes the
// firing times of the whole list. Layouts without a blast name take `blastName`. For a
// list without the state's refresh stages: loading leaves the times to the refresh.
void parseCSV(HoleStore& points, std::string_view text, std::string_view blastName,
              const DiagnosticSink& diagnostics = writeDiagnosticToStderr);

// Centres the view on the mean collar of all holes; leaves it where it was when
// there are none.
void recentreOnHoles(AppState& state);

enum class LoadOutcome {
  Loaded,       // the file was read (possibly adding nothing)
  Cancelled,    // the blast-name prompt, or the question to load a file again, was
                // cancelled: nothing was loaded
  NothingRead,  // no line of the hole file was a hole; the user was told why
  Failed,       // reading worked but the time refresh failed; the format error was shown
  UnknownFile,  // a name ending the chooser does not read: nothing happened
};

// Reads one hole file into the state without timing it: the blast-name prompt unless
// a line has 14 fields, the reader and the recentring. The next time refresh computes
// the firing times, once for every file read before it (the batch command reads all
// its files first). `bytes` are the raw file contents. Loaded or Cancelled.
LoadOutcome readHoleFile(AppState& state, UiPort& ui, std::string_view bytes);

inline constexpr std::string_view kNoHolesReadTitle = "No Holes Read";

// What the user is told when no line of a hole file was a hole: the lines skipped,
// counted by reason.
std::string noHolesReadText(const SkippedHoleLines& skipped);
// The question asked before a file whose holes are all loaded already is loaded again.
std::string loadAgainQuestion(std::size_t holes);

// Loads one chosen file whose name says it is a hole file, as readHoleFile does, then
// times the holes once (the time refresh) and redraws. A file without a single hole
// is not loaded but explained; a file whose every hole is loaded already is loaded
// again only when the user confirms.
LoadOutcome loadHoleFile(AppState& state, UiPort& ui, std::string_view bytes);

// Dispatches a chosen file by the ending of its name: hole files to loadHoleFile,
// drawing files to loadDrawingFile, DXF files to loadDXFFile.
LoadOutcome handleFileUpload(AppState& state, UiPort& ui, std::string_view fileName,
                             std::string_view bytes);

}  // namespace pelta
