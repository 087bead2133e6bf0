// The drawings' part of the stored design: the drawing file's text. Its text fields
// already carry commas and line breaks as character references, so the store's own
// escaping never applies to it.

#include "app/design_store.h"
#include "app/drawing_files.h"
#include "formats/drawing_file.h"

namespace pelta {

std::string drawingsStoreText(const AppState& state) { return drawingStoreText(state.drawings); }

void readDrawingsStoreText(AppState& state, std::string_view text) { parsePDWFile(state, text); }

std::uint64_t drawingsRevision(const AppState& state) { return state.drawings.revision(); }

}  // namespace pelta
