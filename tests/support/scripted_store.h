#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/key_value_store.h"

namespace pelta::testing {

// A store in memory that records every write and can refuse writes or reads as a
// full disk, a read-only file or a locked database would.
class ScriptedStore : public MemoryKeyValueStore {
 public:
  std::string refuseWrites;              // the reason given while writes are refused
  std::string refuseReads;               // the reason given while reads fail
  std::vector<std::string> writtenKeys;  // every key written or removed, in order

  std::optional<std::string> get(std::string_view key) override {
    error_ = refuseReads;
    if (!refuseReads.empty()) return std::nullopt;
    return MemoryKeyValueStore::get(key);
  }
  bool setAll(std::span<const KeyValue> values) override {
    for (const KeyValue& value : values) writtenKeys.emplace_back(value.key);
    error_ = refuseWrites;
    return refuseWrites.empty() && MemoryKeyValueStore::setAll(values);
  }
  bool remove(std::string_view key) override {
    writtenKeys.emplace_back(key);
    error_ = refuseWrites;
    return refuseWrites.empty() && MemoryKeyValueStore::remove(key);
  }
  std::string lastError() const override { return error_; }

 private:
  std::string error_;
};

}  // namespace pelta::testing
