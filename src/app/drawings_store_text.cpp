// The drawings' part of the stored design. Until the drawing stores exist, the
// drawing text read from the store is kept as it came and written back unchanged.

#include "app/design_store.h"

namespace pelta {

std::string drawingsStoreText(const AppState& state) { return state.drawings.storedText; }

void readDrawingsStoreText(AppState& state, std::string_view text) {
  state.drawings.storedText.append(text);
  ++state.drawings.revision;
}

std::uint64_t drawingsRevision(const AppState& state) { return state.drawings.revision; }

}  // namespace pelta
