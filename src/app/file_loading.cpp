/*
 * Reads hole files into the design. readHolesOfFile decodes the bytes and prompts for a blast name
 * unless some line has 14 fields. It records that name in the state and reads the CSV, counting
 * skipped lines by reason. readHoleFile and loadHoleFile both hand the read holes to
 * LoadHolesCommand through the tool, then report the skipped lines in the status line.
 * loadHoleFile also stops on an empty read, and asks before loading holes whose keys are all
 * present already. handleFileUpload routes a file by its name's ending.
 */
#include "app/file_loading.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "app/cad_exchange.h"
#include "app/drawing_files.h"
#include "app/time_refresh.h"
#include "formats/file_kind.h"
#include "formats/hole_csv.h"
#include "model/hole_key_index.h"
#include "model/name_text.h"
#include "model/utf8_text.h"
#include "view/view_state.h"

namespace pelta {

namespace {

void appendHoleCSV(HoleStore& points, std::string_view text, std::string_view blastName) {
  HoleList read;
  readHoleCSV(text, blastName, read);
  points.appendAll(std::move(read));
}

}  // namespace

void parseCSV(HoleStore& points, std::string_view text, std::string_view blastName,
              const DiagnosticSink& diagnostics) {
  appendHoleCSV(points, text, blastName);
  // calculateTimes runs over the whole list after the append, so the old and the new holes are
  // timed together.
  points.writeHoleTimes([&](HoleList& list) { calculateTimes(list, diagnostics); });
}

void recentreOnHoles(AppState& state) {
  // Drawings do not count here: the centre is the mean collar of the holes.
  updateCentroids(state.view, state.points, DrawingStores{});
}

namespace {

// The holes of a hole file, after the blast-name prompt unless a line has 14 fields;
// nothing when the prompt was cancelled.
std::optional<HoleList> readHolesOfFile(AppState& state, UiPort& ui, std::string_view bytes,
                                        SkippedHoleLines* skipped) {
  const std::string text = decodeUtf8Text(bytes);
  // A 14-column file names its blasts itself.
  std::string blastName;
  // Without the prompt, blastName stays empty when it is handed to the reader.
  if (!hasLineWithFieldCount(text, 14)) {
    std::optional<std::string> answer = editBlastNamePopupAsync(state, ui);
    // A cancelled prompt returns before the state is touched.
    if (!answer) return std::nullopt;
    blastName = std::move(*answer);
  }
  // The name is recorded even when it is empty, as it is for a 14-column file.
  state.blastNameValue = blastName;
  HoleList read;
  readHoleCSV(text, blastName, read, skipped);
  return read;
}

// "1 line has ..." or "3 lines have ...".
std::string countLine(std::size_t count, std::string_view what) {
  // For example, 1 gives "1 line has …" and 3 gives "3 lines have …".
  return std::to_string(count) + (count == 1 ? " line has " : " lines have ") + std::string(what);
}

// The reasons a line was skipped, each with its count, in the words of "No Holes Read".
std::vector<std::string> skippedReasons(const SkippedHoleLines& skipped) {
  const std::pair<std::size_t, std::string_view> reasons[] = {
      {skipped.wrongFieldCount,
       "a number of fields that no hole layout has (4, 7, 9, 12, 14 or 20 comma-separated "
       "fields)"},
      {skipped.coordinateNotNumber, "a coordinate that is not a number"},
      {skipped.delayNotNumber, "a delay that is not a number"},
  };
  std::vector<std::string> lines;
  for (const auto& [count, what] : reasons) {
    // Reasons with a zero count are left out. The rest keep the fixed order: field count,
    // coordinate, delay.
    if (count > 0) lines.push_back(countLine(count, what));
  }
  return lines;
}

bool everyKeyIsLoaded(const HoleStore& points, const HoleList& read) {
  // An empty design never counts as loaded, so a first load is never questioned.
  if (points.empty()) return false;
  const HoleKeyIndex& loaded = points.keyIndex();
  return std::ranges::all_of(read, [&loaded](const BlastHole& hole) {
    // A hole matches by its blast name and hole ID together.
    return loaded.find(hole.entityName, hole.holeID).has_value();
  });
}

}  // namespace

std::string skippedReasonLines(const SkippedHoleLines& skipped) {
  std::string text;
  // Each reason is prefixed with a line break and ends with a period.
  for (const std::string& reason : skippedReasons(skipped)) text += "\n" + reason + ".";
  return text;
}

std::string noHolesReadText(const SkippedHoleLines& skipped) {
  // With nothing read and nothing skipped, the file held no hole lines at all.
  if (skipped.total() == 0) return "No hole was read: the file is empty or holds only blank lines.";
  return "No hole was read: no line of the file is a hole.\n" + skippedReasonLines(skipped);
}

std::string skippedLinesText(std::string_view source, std::size_t holesRead,
                             const SkippedHoleLines& skipped) {
  // For example: "shot.csv: 1 hole read, 2 lines skipped: ", followed by the reasons joined with
  // "; ".
  std::string text = std::string(source) + ": " + std::to_string(holesRead) +
                     (holesRead == 1 ? " hole" : " holes") + " read, " +
                     std::to_string(skipped.total()) +
                     (skipped.total() == 1 ? " line skipped: " : " lines skipped: ");
  const std::vector<std::string> reasons = skippedReasons(skipped);
  for (std::size_t i = 0; i < reasons.size(); ++i) text += (i == 0 ? "" : "; ") + reasons[i];
  return text + ".";
}

std::string loadAgainQuestion(std::size_t holes) {
  return "Every hole of this file (" + std::to_string(holes) + (holes == 1 ? " hole" : " holes") +
         ") is loaded already; loading it again adds each one a second time.\n\nPress OK to "
         "load it again or Cancel to leave the holes as they are.";
}

namespace {

// Tells the user of the lines of a file that were skipped, if any.
void reportSkippedLines(UiPort& ui, std::string_view source, std::size_t holesRead,
                        const SkippedHoleLines& skipped) {
  // Nothing is shown when no line was skipped.
  if (skipped.total() > 0) ui.showStatus(skippedLinesText(source, holesRead, skipped));
}

}  // namespace

LoadOutcome readHoleFile(ToolContext& tool, std::string_view bytes, std::string_view source) {
  SkippedHoleLines skipped;
  std::optional<HoleList> read = readHolesOfFile(tool.state(), tool.ui(), bytes, &skipped);
  if (!read) return LoadOutcome::Cancelled;
  // The count is taken before the list is moved into the command.
  const std::size_t holesRead = read->size();
  // Here an empty list is executed too, with no load-again question, and the command's outcome is
  // not looked at.
  tool.execute(LoadHolesCommand{std::move(*read), std::string(source)});
  reportSkippedLines(tool.ui(), source, holesRead, skipped);
  return LoadOutcome::Loaded;
}

LoadOutcome loadHoleFile(ToolContext& tool, std::string_view bytes, std::string_view source) {
  AppState& state = tool.state();
  UiPort& ui = tool.ui();
  SkippedHoleLines skipped;
  std::optional<HoleList> read = readHolesOfFile(state, ui, bytes, &skipped);
  if (!read) return LoadOutcome::Cancelled;
  if (read->empty()) {
    ui.showError(std::string(kNoHolesReadTitle), noHolesReadText(skipped), "Ok");
    return LoadOutcome::NothingRead;
  }
  // On Cancel nothing is loaded, but the blast name entered at the prompt stays recorded in the
  // state.
  if (everyKeyIsLoaded(state.points, *read) && !ui.confirm(loadAgainQuestion(read->size()))) {
    return LoadOutcome::Cancelled;
  }
  const std::size_t holesRead = read->size();
  const CommandOutcome loaded =
      tool.execute(LoadHolesCommand{std::move(*read), std::string(source)});
  // Skipped lines are reported even when the time refresh then fails.
  reportSkippedLines(ui, source, holesRead, skipped);
  if (loaded.refreshFailure) {
    ui.showFileFormatError(*loaded.refreshFailure);
    return LoadOutcome::Failed;
  }
  return LoadOutcome::Loaded;
}

LoadOutcome handleFileUpload(ToolContext& tool, std::string_view fileName, std::string_view bytes) {
  switch (fileKindForName(fileName)) {
    case FileKind::Holes:
      return loadHoleFile(tool, bytes, fileName);
    case FileKind::Drawing:
      // A drawing file reports Loaded whatever loadDrawingFile does with it.
      loadDrawingFile(tool, bytes, fileName);
      return LoadOutcome::Loaded;
    case FileKind::DXF:
      return loadDXFFile(tool, fileName, bytes);
    case FileKind::Other:
      break;
  }
  return LoadOutcome::UnknownFile;
}

}  // namespace pelta
