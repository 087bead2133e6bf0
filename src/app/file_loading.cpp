#include "app/file_loading.h"

#include "app/drawing_files.h"
#include "app/time_refresh.h"
#include "formats/file_kind.h"
#include "formats/hole_csv.h"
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
  points.writeHoleTimes([&](HoleList& list) { calculateTimes(list, diagnostics); });
}

void recentreOnHoles(AppState& state) {
  // Drawings do not count here: the centre is the mean collar of the holes.
  updateCentroids(state.view, state.points, DrawingStores{});
}

LoadOutcome readHoleFile(AppState& state, UiPort& ui, std::string_view bytes) {
  const std::string text = decodeUtf8Text(bytes);
  // A 14-column file names its blasts itself.
  std::string blastName;
  if (!hasLineWithFieldCount(text, 14)) {
    std::optional<std::string> answer = editBlastNamePopupAsync(state, ui);
    if (!answer) return LoadOutcome::Cancelled;
    blastName = std::move(*answer);
  }
  state.blastNameValue = blastName;
  appendHoleCSV(state.points, text, blastName);
  recentreOnHoles(state);
  return LoadOutcome::Loaded;
}

LoadOutcome loadHoleFile(AppState& state, UiPort& ui, std::string_view bytes) {
  if (readHoleFile(state, ui, bytes) == LoadOutcome::Cancelled) return LoadOutcome::Cancelled;
  if (const std::optional<std::string> failure = recalculateContours(state, ui)) {
    ui.showFileFormatError(*failure);
    return LoadOutcome::Failed;
  }
  ui.requestRedraw();
  return LoadOutcome::Loaded;
}

LoadOutcome handleFileUpload(AppState& state, UiPort& ui, std::string_view fileName,
                             std::string_view bytes) {
  switch (fileKindForName(fileName)) {
    case FileKind::Holes:
      return loadHoleFile(state, ui, bytes);
    case FileKind::Drawing:
      loadDrawingFile(state, ui, bytes);
      return LoadOutcome::Loaded;
    case FileKind::Other:
      break;
  }
  return LoadOutcome::UnknownFile;
}

}  // namespace pelta
