#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace pelta {

// Text values under text keys, kept for the user across runs.
class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;
  // The value of a key, or nothing when the key was never written (or was removed).
  virtual std::optional<std::string> get(std::string_view key) = 0;
  // Replaces a key's value. False when the store refused the write; it is then unchanged.
  virtual bool set(std::string_view key, std::string_view value) = 0;
  virtual bool remove(std::string_view key) = 0;
};

// A store that forgets everything at exit, for tests and as a fallback when the
// user's store cannot be opened.
class MemoryKeyValueStore : public KeyValueStore {
 public:
  std::optional<std::string> get(std::string_view key) override;
  bool set(std::string_view key, std::string_view value) override;
  bool remove(std::string_view key) override;

 private:
  std::map<std::string, std::string, std::less<>> values_;
};

// The store kept in one SQLite file. Every write is one transaction, so a crash or a
// full disk never leaves a value half written.
class SqliteKeyValueStore : public KeyValueStore {
 public:
  // Opens (and creates when needed) the store at `path`. Throws std::runtime_error
  // with the reason when the file cannot be opened as a store.
  explicit SqliteKeyValueStore(const std::string& path);
  ~SqliteKeyValueStore() override;
  SqliteKeyValueStore(const SqliteKeyValueStore&) = delete;
  SqliteKeyValueStore& operator=(const SqliteKeyValueStore&) = delete;

  std::optional<std::string> get(std::string_view key) override;
  bool set(std::string_view key, std::string_view value) override;
  bool remove(std::string_view key) override;

 private:
  struct Database;
  std::unique_ptr<Database> db_;
};

}  // namespace pelta
