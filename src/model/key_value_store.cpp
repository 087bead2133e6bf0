#include "model/key_value_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "model/large_block_allocator.h"

namespace pelta {

std::optional<std::string> MemoryKeyValueStore::get(std::string_view key) {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

bool MemoryKeyValueStore::setAll(std::span<const KeyValue> values) {
  for (const KeyValue& value : values) {
    values_.insert_or_assign(std::string(value.key), std::string(value.value));
  }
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
  sqlite3_stmt* begin = nullptr;
  sqlite3_stmt* commit = nullptr;
  sqlite3_stmt* rollback = nullptr;

  ~Database() {
    for (sqlite3_stmt* statement : {select, upsert, erase, begin, commit, rollback}) {
      sqlite3_finalize(statement);
    }
    sqlite3_close(handle);
  }

  void prepare(const char* sql, sqlite3_stmt** statement) {
    if (sqlite3_prepare_v2(handle, sql, -1, statement, nullptr) != SQLITE_OK) {
      throw std::runtime_error(sqlite3_errmsg(handle));
    }
  }
};

namespace {

// SQLite copies a whole value into one buffer of its own while it writes or reads it:
// tens of megabytes for a large design. Such buffers come from large blocks in huge
// pages, which spares the page faults of that much fresh memory; small ones come from
// the usual heap. Each block starts with its size.
namespace sqlite_memory {

constexpr std::size_t kHeader = 16;  // keeps the 8-byte alignment SQLite needs, and more
constexpr std::size_t kLarge = std::size_t{4} << 20;

std::size_t& blockSize(void* block) { return *static_cast<std::size_t*>(block); }
char* blockOf(void* memory) { return static_cast<char*>(memory) - kHeader; }

void* allocate(int bytes) {
  const std::size_t size = static_cast<std::size_t>(bytes) + kHeader;
  void* block = nullptr;
  if (size >= kLarge) {
    try {
      block = allocateLargeBlock(size);
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
  } else {
    block = std::malloc(size);
    if (block == nullptr) return nullptr;
  }
  blockSize(block) = size;
  return static_cast<char*>(block) + kHeader;
}

void release(void* memory) {
  if (memory == nullptr) return;
  char* block = blockOf(memory);
  const std::size_t size = blockSize(block);
  if (size >= kLarge) {
    freeLargeBlock(block, size);
  } else {
    std::free(block);
  }
}

int size(void* memory) {
  return memory == nullptr ? 0 : static_cast<int>(blockSize(blockOf(memory)) - kHeader);
}

void* reallocate(void* memory, int bytes) {
  if (memory == nullptr) return allocate(bytes);
  const std::size_t oldSize = blockSize(blockOf(memory));
  const std::size_t newSize = static_cast<std::size_t>(bytes) + kHeader;
  if (oldSize < kLarge && newSize < kLarge) {
    void* block = std::realloc(blockOf(memory), newSize);
    if (block == nullptr) return nullptr;
    blockSize(block) = newSize;
    return static_cast<char*>(block) + kHeader;
  }
  void* moved = allocate(bytes);
  if (moved == nullptr) return nullptr;
  std::memcpy(moved, memory, std::min(oldSize, newSize) - kHeader);
  release(memory);
  return moved;
}

int roundUp(int bytes) { return (bytes + 7) & ~7; }
int init(void* /*unused*/) { return SQLITE_OK; }
void shutdown(void* /*unused*/) {}

// Installed once, before SQLite first starts. Where SQLite was started elsewhere in
// the process first, it keeps its own allocator.
void install() {
  static const bool installed = [] {
    static sqlite3_mem_methods methods{allocate, release, reallocate, size,
                                       roundUp,  init,    shutdown,   nullptr};
    return sqlite3_config(SQLITE_CONFIG_MALLOC, &methods) == SQLITE_OK;
  }();
  (void)installed;
}

}  // namespace sqlite_memory

// Runs a prepared statement whose parameters are bound, and resets it for the next use.
// On failure `error` gets SQLite's reason, taken before the reset.
bool runToCompletion(sqlite3_stmt* statement, std::string& error) {
  const int result = sqlite3_step(statement);
  if (result != SQLITE_DONE) error = sqlite3_errmsg(sqlite3_db_handle(statement));
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return result == SQLITE_DONE;
}

void bindText(sqlite3_stmt* statement, int index, std::string_view text) {
  // The value is only read while the statement runs, so SQLite need not copy it.
  sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

}  // namespace

SqliteKeyValueStore::SqliteKeyValueStore(const std::string& path, int busyTimeoutMilliseconds)
    : db_(std::make_unique<Database>()) {
  sqlite_memory::install();
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
  if (sqlite3_open_v2(path.c_str(), &db_->handle, flags, nullptr) != SQLITE_OK) {
    const std::string reason = db_->handle ? sqlite3_errmsg(db_->handle) : "out of memory";
    throw std::runtime_error("cannot open " + path + ": " + reason);
  }
  sqlite3_extended_result_codes(db_->handle, 1);
  sqlite3_busy_timeout(db_->handle, busyTimeoutMilliseconds);  // another copy may be writing
  char* error = nullptr;
  if (sqlite3_exec(
          db_->handle,
          "CREATE TABLE IF NOT EXISTS store (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)",
          nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string reason = error ? error : "unknown error";
    sqlite3_free(error);
    throw std::runtime_error("cannot use " + path + " as a store: " + reason);
  }
  try {
    db_->prepare("SELECT value FROM store WHERE key = ?1", &db_->select);
    db_->prepare(
        "INSERT INTO store (key, value) VALUES (?1, ?2) "
        "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
        &db_->upsert);
    db_->prepare("DELETE FROM store WHERE key = ?1", &db_->erase);
    db_->prepare("BEGIN IMMEDIATE", &db_->begin);
    db_->prepare("COMMIT", &db_->commit);
    db_->prepare("ROLLBACK", &db_->rollback);
  } catch (const std::runtime_error& e) {
    throw std::runtime_error("cannot use " + path + " as a store: " + e.what());
  }
}

SqliteKeyValueStore::~SqliteKeyValueStore() = default;

std::optional<std::string> SqliteKeyValueStore::get(std::string_view key) {
  lastError_.clear();
  bindText(db_->select, 1, key);
  std::optional<std::string> value;
  const int result = sqlite3_step(db_->select);
  if (result == SQLITE_ROW) {
    const auto* text = static_cast<const char*>(sqlite3_column_blob(db_->select, 0));
    const auto size = static_cast<std::size_t>(sqlite3_column_bytes(db_->select, 0));
    value.emplace();
    reserveLargeText(*value, size);
    value->assign(text ? text : "", size);
  } else if (result != SQLITE_DONE) {
    lastError_ = sqlite3_errmsg(db_->handle);
  }
  sqlite3_reset(db_->select);
  sqlite3_clear_bindings(db_->select);
  return value;
}

bool SqliteKeyValueStore::setAll(std::span<const KeyValue> values) {
  lastError_.clear();
  const auto upsert = [this](const KeyValue& value) {
    bindText(db_->upsert, 1, value.key);
    bindText(db_->upsert, 2, value.value);
    return runToCompletion(db_->upsert, lastError_);
  };
  // A single statement is a transaction of its own.
  if (values.size() == 1) return upsert(values.front());
  if (!runToCompletion(db_->begin, lastError_)) return false;
  std::string ignored;
  for (const KeyValue& value : values) {
    if (!upsert(value)) {
      runToCompletion(db_->rollback, ignored);
      return false;
    }
  }
  if (!runToCompletion(db_->commit, lastError_)) {
    // A commit that could not take its lock leaves the transaction open.
    if (!sqlite3_get_autocommit(db_->handle)) runToCompletion(db_->rollback, ignored);
    return false;
  }
  return true;
}

bool SqliteKeyValueStore::remove(std::string_view key) {
  lastError_.clear();
  bindText(db_->erase, 1, key);
  return runToCompletion(db_->erase, lastError_);
}

}  // namespace pelta
