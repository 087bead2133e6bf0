/*
 * Opens, locates and writes the user's key-value store. openUserStore falls back to a store in
 * memory, together with a message, when the SQLite store throws on opening. userStorePath copies
 * an earlier store's files to the new path before first use, removing any partial copies if a copy
 * fails. writeUserStore hands all values to the store in a single setAll call. When the store
 * refuses, it shows one error dialog whose title and text depend on whether the design or the
 * settings were being stored.
 */
#include "app/user_store.h"

#include <exception>
#include <filesystem>
#include <vector>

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

std::string userStorePath(const std::string& path, const std::string& earlierPath) {
  namespace fs = std::filesystem;
  std::error_code error;
  // If a file is already there, or if checking for one failed, `path` is kept and nothing is
  // copied over whatever might be there.
  if (fs::exists(path, error) || error) return path;
  if (!fs::is_regular_file(earlierPath, error)) return path;
  // A journal left by an interrupted write belongs to the store and goes with it; the
  // store itself is copied last, so a copy cut short leaves no store at `path`.
  std::vector<fs::path> made;
  for (std::string_view suffix : {"-journal", "-wal", ""}) {
    const fs::path from = earlierPath + std::string(suffix);
    const fs::path to = path + std::string(suffix);
    // The journal files are optional and skipped when absent. The store itself, with the empty
    // suffix, is never skipped.
    if (!suffix.empty() && !fs::exists(from, error)) continue;
    const bool wasThere = fs::exists(to, error);
    if (!fs::copy_file(from, to, error)) {
      // On failure, only files this loop created are removed. A target that already existed before
      // the copy is left in place.
      if (!wasThere) made.push_back(to);  // possibly half written
      for (const fs::path& file : made) fs::remove(file, error);
      // Falling back to the earlier file means the program still opens the user's settings where
      // they lie.
      return earlierPath;
    }
    made.push_back(to);
  }
  return path;
}

bool writeUserStore(KeyValueStore& store, UiPort& ui, std::span<const KeyValue> values,
                    StoredData data) {
  if (store.setAll(values)) return true;
  // An empty error text is replaced so the message still gives a reason.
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
  // A single pair goes through the batch overload as a span of length one, so it is written and
  // reported in the same way.
  return writeUserStore(store, ui, {&one, 1}, data);
}

}  // namespace pelta
