#pragma once

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace pelta {

// One value to write under its key.
struct KeyValue {
  std::string_view key;
  std::string_view value;
};

// Text values under text keys, kept for the user across runs.
//
// Every failure is reported: a write the store refuses returns false and leaves the
// store as it was, and lastError() then says why, in words a user can act on.
class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;
  // The value of a key, or nothing when the key was never written (or was removed).
  // Nothing is also the answer when the store could not be read; lastError() then
  // says why and is empty otherwise.
  virtual std::optional<std::string> get(std::string_view key) = 0;
  // Replaces several values as one transaction: all of them, or none when the store
  // refuses the write.
  virtual bool setAll(std::span<const KeyValue> values) = 0;
  // Replaces a key's value.
  bool set(std::string_view key, std::string_view value) {
    const KeyValue one{key, value};
    return setAll({&one, 1});
  }
  virtual bool remove(std::string_view key) = 0;
  // Why the last call failed; empty after a call that worked.
  virtual std::string lastError() const = 0;
};

// A store that forgets everything at exit, for tests and as a fallback when the
// user's store cannot be opened.
class MemoryKeyValueStore : public KeyValueStore {
 public:
  std::optional<std::string> get(std::string_view key) override;
  bool setAll(std::span<const KeyValue> values) override;
  bool remove(std::string_view key) override;
  std::string lastError() const override { return {}; }

 private:
  std::map<std::string, std::string, std::less<>> values_;
};

// The store kept in one SQLite file. Every write is one transaction, so a crash, a
// killed process or a full disk leaves either the old or the new values, never a mix.
// Several running copies of the program may share the file: a write waits up to
// `busyTimeoutMilliseconds` for another copy's write to finish, then reports the
// store as busy.
class SqliteKeyValueStore : public KeyValueStore {
 public:
  static constexpr int kDefaultBusyTimeoutMilliseconds = 5000;

  // Opens (and creates when needed) the store at `path`. Throws std::runtime_error
  // with the reason when the file cannot be opened as a store; the file is then left
  // as it was.
  explicit SqliteKeyValueStore(const std::string& path,
                               int busyTimeoutMilliseconds = kDefaultBusyTimeoutMilliseconds);
  ~SqliteKeyValueStore() override;
  SqliteKeyValueStore(const SqliteKeyValueStore&) = delete;
  SqliteKeyValueStore& operator=(const SqliteKeyValueStore&) = delete;

  std::optional<std::string> get(std::string_view key) override;
  bool setAll(std::span<const KeyValue> values) override;
  bool remove(std::string_view key) override;
  std::string lastError() const override { return lastError_; }

 private:
  struct Database;
  std::unique_ptr<Database> db_;
  std::string lastError_;
};

}  // namespace pelta
