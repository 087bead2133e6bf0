#include "app/user_store.h"

#include <exception>

#include "app/export_dialog.h"

namespace pelta {

OpenedUserStore openUserStore(const std::string& path) {
  OpenedUserStore opened;
  try {
    opened.store = std::make_unique<SqliteKeyValueStore>(path);
  } catch (const std::exception& e) {
    opened.store = std::make_unique<MemoryKeyValueStore>();
    opened.problem = "The settings store could not be opened (" + std::string(e.what()) +
                     "). Settings and the design will not be kept after Pelta 2D closes. "
                     "The file has been left as it is.";
  }
  return opened;
}

bool writeUserStore(KeyValueStore& store, UiPort& ui, std::span<const KeyValue> values,
                    StoredData data) {
  if (store.setAll(values)) return true;
  const std::string reason = store.lastError().empty() ? "unknown error" : store.lastError();
  if (data == StoredData::Design) {
    ui.showError(std::string(kDesignNotSavedTitle),
                 "The design could not be saved for the next start (" + reason +
                     "). The holes and drawings in the program are unchanged; save them to "
                     "files to keep them.",
                 std::string(kErrorButton));
  } else {
    ui.showError(std::string(kSettingsNotSavedTitle),
                 "The settings could not be saved for the next start (" + reason + ").",
                 std::string(kErrorButton));
  }
  return false;
}

bool writeUserStore(KeyValueStore& store, UiPort& ui, std::string_view key, std::string_view value,
                    StoredData data) {
  const KeyValue one{key, value};
  return writeUserStore(store, ui, {&one, 1}, data);
}

}  // namespace pelta
