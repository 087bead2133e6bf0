/*
 * Connects drawing files to the app state. Start-up text is merged straight into the design
 * outside the history, a chosen file goes through LoadDrawingsCommand, and an export writes one
 * drawing text under two names from one time stamp.
 */
#include "app/drawing_files.h"

#include "formats/drawing_file.h"
#include "model/utf8_text.h"
#include "view/view_state.h"

namespace pelta {

std::size_t parsePDWFile(AppState& state, std::string_view text) {
  const std::size_t added = readDrawingText(text, DesignAccess::design(state).drawings);
  updateCentroids(state.view, {}, state.drawings);
  return added;
}

void loadDrawingFile(ToolContext& tool, std::string_view bytes, std::string_view source) {
  DrawingStores read;
  // The file's drawings are read into a separate store first, so the command can merge them as one
  // step.
  readDrawingText(decodeUtf8Text(bytes), read);
  tool.execute(LoadDrawingsCommand{std::move(read), std::string(source)});
}

void exportPDWFile(const DrawingStores& drawings, UiPort& ui,
                   std::chrono::system_clock::time_point now) {
  const std::string text = drawingStoreText(drawings);
  ui.saveTextFile(pdwFileName(now), text);
  ui.saveTextFile(txtFileName(now), text);
}

}  // namespace pelta
