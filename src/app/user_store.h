#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/ui_port.h"
#include "model/key_value_store.h"

namespace pelta {

// The user's store as the program opened it: the SQLite file, or, when that file
// cannot be opened, a store in memory and the message that tells the user so.
struct OpenedUserStore {
  std::unique_ptr<KeyValueStore> store;
  std::optional<std::string> problem;  // the text of the message; nothing when all is well
};

// Opens the store file at `path`. A file that cannot be opened as a store (not a
// database, tables of another layout, a folder in its place, no access) is left
// exactly as it is: the program then keeps its settings in memory for this run.
OpenedUserStore openUserStore(const std::string& path);

// The store file to open: `path`, unless nothing is there and an earlier version left
// its store at `earlierPath`. That store is then copied to `path` (with a journal
// beside it, if any) so the user's settings come along; the earlier file stays where
// it is. When the copy cannot be made, the earlier file is used where it lies.
std::string userStorePath(const std::string& path, const std::string& earlierPath);

inline constexpr std::string_view kStoreUnavailableTitle = "Settings Not Kept";
inline constexpr std::string_view kDesignNotSavedTitle = "Design Not Saved";
inline constexpr std::string_view kSettingsNotSavedTitle = "Settings Not Saved";
inline constexpr std::string_view kDesignNotReadTitle = "Saved Design Not Read";

// What a write to the store kept: the design, or a setting.
enum class StoredData { Design, Settings };

// Writes the values as one transaction. When the store refuses, the user sees one
// message saying what was not kept and why; the store is left as it was.
bool writeUserStore(KeyValueStore& store, UiPort& ui, std::span<const KeyValue> values,
                    StoredData data);
bool writeUserStore(KeyValueStore& store, UiPort& ui, std::string_view key, std::string_view value,
                    StoredData data);

}  // namespace pelta
