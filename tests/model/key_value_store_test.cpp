#include "model/key_value_store.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace pelta {
namespace {

using testing::TempDir;

void exerciseStore(KeyValueStore& store) {
  EXPECT_EQ(store.get("darkMode"), std::nullopt);
  EXPECT_TRUE(store.set("darkMode", "true"));
  EXPECT_EQ(store.get("darkMode"), "true");
  EXPECT_TRUE(store.set("darkMode", "false"));
  EXPECT_EQ(store.get("darkMode"), "false");
  // Keys and values are data, never SQL.
  const std::string tricky = "x'); DROP TABLE store; --\n\xE2\x82\xAC";
  EXPECT_TRUE(store.set(tricky, tricky));
  EXPECT_EQ(store.get(tricky), tricky);
  EXPECT_TRUE(store.set("empty", ""));
  EXPECT_EQ(store.get("empty"), "");
  EXPECT_TRUE(store.remove("darkMode"));
  EXPECT_EQ(store.get("darkMode"), std::nullopt);
  EXPECT_TRUE(store.remove("never written"));
}

TEST(KeyValueStore, MemoryStoreKeepsValues) {
  MemoryKeyValueStore store;
  exerciseStore(store);
}

TEST(KeyValueStore, SqliteStoreKeepsValuesAcrossOpenings) {
  TempDir dir;
  const std::string path = dir.file("store.sqlite");
  {
    SqliteKeyValueStore store(path);
    exerciseStore(store);
    store.set("peltaDataPoints", std::string(3'000'000, 'h'));
  }
  SqliteKeyValueStore reopened(path);
  EXPECT_EQ(reopened.get("empty"), "");
  EXPECT_EQ(reopened.get("peltaDataPoints")->size(), 3'000'000U);
  EXPECT_EQ(reopened.get("darkMode"), std::nullopt);
}

TEST(KeyValueStore, SqliteStoreReportsAFileItCannotUse) {
  TempDir dir;
  EXPECT_THROW(SqliteKeyValueStore(dir.file("no/such/folder/store.sqlite")), std::runtime_error);
  const std::string junk = dir.write("junk.sqlite", std::string(4096, 'j'));
  EXPECT_THROW(SqliteKeyValueStore{junk}, std::runtime_error);
}

}  // namespace
}  // namespace pelta
