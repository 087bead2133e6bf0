#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/app_state.h"
#include "app/blast_name_prompt.h"
#include "app/tool_context.h"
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

// Reads one hole file and merges its holes into the design (LoadHolesCommand, named
// after `source`): the blast-name prompt unless a line has 14 fields, the reader, the
// recentring and the time refresh, then the lines skipped said in the status line.
// `bytes` are the raw file contents. Loaded or Cancelled; a file without holes adds
// nothing.
LoadOutcome readHoleFile(ToolContext& tool, std::string_view bytes, std::string_view source);

inline constexpr std::string_view kNoHolesReadTitle = "No Holes Read";

// What the user is told when no line of a hole file was a hole: the lines skipped,
// counted by reason.
std::string noHolesReadText(const SkippedHoleLines& skipped);
// What the user is told after a file of which some lines were skipped, in the status
// line: "shot.csv: 12 holes read, 3 lines skipped: 2 lines have a coordinate that is
// not a number; 1 line has a delay that is not a number."
std::string skippedLinesText(std::string_view source, std::size_t holesRead,
                             const SkippedHoleLines& skipped);
// The skipped lines counted by reason, a sentence each, every one after a line break:
// "\n3 lines have a coordinate that is not a number."; empty when nothing was skipped.
std::string skippedReasonLines(const SkippedHoleLines& skipped);
// The question asked before a file whose holes are all loaded already is loaded again.
std::string loadAgainQuestion(std::size_t holes);

// Loads one chosen file whose name says it is a hole file, as readHoleFile does. A
// file without a single hole is not loaded but explained ("No Holes Read"); a file
// whose every hole is loaded already is loaded again only when the user confirms.
LoadOutcome loadHoleFile(ToolContext& tool, std::string_view bytes, std::string_view source);

// Dispatches a chosen file by the ending of its name: hole files to loadHoleFile,
// drawing files to loadDrawingFile, DXF files to loadDXFFile.
LoadOutcome handleFileUpload(ToolContext& tool, std::string_view fileName, std::string_view bytes);

}  // namespace pelta
