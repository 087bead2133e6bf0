#include "model/key_value_store.h"

#include <sqlite3.h>

#include <stdexcept>

namespace pelta {

std::optional<std::string> MemoryKeyValueStore::get(std::string_view key) {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

bool MemoryKeyValueStore::set(std::string_view key, std::string_view value) {
  values_.insert_or_assign(std::string(key), std::string(value));
  return true;
}

bool MemoryKeyValueStore::remove(std::string_view key) {
  const auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
  return true;
}

struct SqliteKeyValueStore::Database {
  sqlite3* handle = nullptr;
  sqlite3_stmt* select = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* erase = nullptr;

  ~Database() {
    sqlite3_finalize(select);
    sqlite3_finalize(upsert);
    sqlite3_finalize(erase);
    sqlite3_close(handle);
  }

  void prepare(const char* sql, sqlite3_stmt** statement) {
    if (sqlite3_prepare_v2(handle, sql, -1, statement, nullptr) != SQLITE_OK) {
      throw std::runtime_error(sqlite3_errmsg(handle));
    }
  }
};

namespace {

// Runs a prepared statement whose parameters are bound, and resets it for the next use.
bool runToCompletion(sqlite3_stmt* statement) {
  const int result = sqlite3_step(statement);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return result == SQLITE_DONE;
}

void bindText(sqlite3_stmt* statement, int index, std::string_view text) {
  sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

}  // namespace

SqliteKeyValueStore::SqliteKeyValueStore(const std::string& path)
    : db_(std::make_unique<Database>()) {
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
  if (sqlite3_open_v2(path.c_str(), &db_->handle, flags, nullptr) != SQLITE_OK) {
    const std::string reason = db_->handle ? sqlite3_errmsg(db_->handle) : "out of memory";
    throw std::runtime_error("cannot open " + path + ": " + reason);
  }
  sqlite3_busy_timeout(db_->handle, 2000);  // another running copy may be writing
  char* error = nullptr;
  if (sqlite3_exec(
          db_->handle,
          "CREATE TABLE IF NOT EXISTS store (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)",
          nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string reason = error ? error : "unknown error";
    sqlite3_free(error);
    throw std::runtime_error("cannot use " + path + " as a store: " + reason);
  }
  db_->prepare("SELECT value FROM store WHERE key = ?1", &db_->select);
  db_->prepare(
      "INSERT INTO store (key, value) VALUES (?1, ?2) "
      "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
      &db_->upsert);
  db_->prepare("DELETE FROM store WHERE key = ?1", &db_->erase);
}

SqliteKeyValueStore::~SqliteKeyValueStore() = default;

std::optional<std::string> SqliteKeyValueStore::get(std::string_view key) {
  bindText(db_->select, 1, key);
  std::optional<std::string> value;
  if (sqlite3_step(db_->select) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(db_->select, 0));
    const int size = sqlite3_column_bytes(db_->select, 0);
    value = std::string(text ? text : "", static_cast<std::size_t>(size));
  }
  sqlite3_reset(db_->select);
  sqlite3_clear_bindings(db_->select);
  return value;
}

bool SqliteKeyValueStore::set(std::string_view key, std::string_view value) {
  bindText(db_->upsert, 1, key);
  bindText(db_->upsert, 2, value);
  return runToCompletion(db_->upsert);
}

bool SqliteKeyValueStore::remove(std::string_view key) {
  bindText(db_->erase, 1, key);
  return runToCompletion(db_->erase);
}

}  // namespace pelta
