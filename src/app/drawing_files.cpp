#include "app/drawing_files.h"

#include "formats/drawing_file.h"
#include "model/utf8_text.h"
#include "view/view_state.h"

namespace pelta {

std::size_t parsePDWFile(AppState& state, std::string_view text) {
  const std::size_t added = readDrawingText(text, state.drawings);
  updateCentroids(state.view, {}, state.drawings);
  return added;
}

void loadDrawingFile(AppState& state, UiPort& ui, std::string_view bytes) {
  parsePDWFile(state, decodeUtf8Text(bytes));
  ui.requestRedraw();
}

void exportPDWFile(const DrawingStores& drawings, UiPort& ui,
                   std::chrono::system_clock::time_point now) {
  const std::string text = drawingStoreText(drawings);
  ui.saveTextFile(pdwFileName(now), text);
  ui.saveTextFile(txtFileName(now), text);
}

}  // namespace pelta
