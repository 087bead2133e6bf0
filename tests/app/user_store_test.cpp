#include "app/user_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace pelta {
namespace {

using testing::TempDir;

// A file that cannot serve as the store stays exactly as it was; the program keeps its
// settings in memory and says so.
TEST(OpenUserStore, AFileItCannotUseIsLeftAloneAndReported) {
  TempDir dir;
  const std::string notADatabase = dir.write("junk.sqlite", std::string(5000, '\x17'));
  const std::string otherTables = dir.file("other.sqlite");
  {
    sqlite3* db = nullptr;
    sqlite3_open(otherTables.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE store (k TEXT, v TEXT); INSERT INTO store VALUES ('a', 'b')",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  const std::string folder = dir.file("folder.sqlite");
  std::filesystem::create_directory(folder);
  for (const std::string& path : {notADatabase, otherTables, folder}) {
    const std::string before = std::filesystem::is_directory(path) ? "" : TempDir::read(path);
    OpenedUserStore opened = openUserStore(path);
    ASSERT_TRUE(opened.problem) << path;
    EXPECT_NE(opened.problem->find("Settings and the design will not be kept"), std::string::npos);
    EXPECT_NE(opened.problem->find(path), std::string::npos) << *opened.problem;
    EXPECT_TRUE(opened.store->set("darkMode", "true"));
    EXPECT_EQ(opened.store->get("darkMode"), "true");
    if (std::filesystem::is_directory(path)) {
      EXPECT_TRUE(std::filesystem::is_empty(path));
    } else {
      EXPECT_EQ(TempDir::read(path), before) << path;
    }
  }
}

TEST(OpenUserStore, AGoodFileIsTheStore) {
  TempDir dir;
  const std::string path = dir.file("pelta2d.sqlite");
  {
    OpenedUserStore opened = openUserStore(path);
    EXPECT_FALSE(opened.problem);
    EXPECT_TRUE(opened.store->set("darkMode", "true"));
  }
  EXPECT_EQ(openUserStore(path).store->get("darkMode"), "true");
}

// A store left one folder deeper by an earlier version is copied to the right place
// once; the earlier file stays; a store already in the right place is never replaced.
TEST(UserStorePath, TakesTheEarlierStoreAlongAndNeverOverwrites) {
  TempDir dir;
  std::filesystem::create_directories(dir.file("Pelta 2D"));
  const std::string path = dir.file("pelta2d.sqlite");
  const std::string earlier = dir.file("Pelta 2D/pelta2d.sqlite");

  // Nothing anywhere: a new store at the right place.
  EXPECT_EQ(userStorePath(path, earlier), path);
  EXPECT_FALSE(std::filesystem::exists(path));

  openUserStore(earlier).store->set("darkMode", "true");
  const std::string earlierBytes = TempDir::read(earlier);
  EXPECT_EQ(userStorePath(path, earlier), path);
  EXPECT_EQ(openUserStore(path).store->get("darkMode"), "true");
  EXPECT_EQ(TempDir::read(earlier), earlierBytes);

  // From now on the right place holds the settings; the earlier file is not read again.
  openUserStore(path).store->set("darkMode", "false");
  EXPECT_EQ(userStorePath(path, earlier), path);
  EXPECT_EQ(openUserStore(path).store->get("darkMode"), "false");
}

TEST(UserStorePath, ReadsTheEarlierStoreWhereItIsWhenItCannotBeCopied) {
  TempDir dir;
  const std::string earlier = dir.file("pelta2d.sqlite");
  openUserStore(earlier).store->set("darkMode", "true");
  // The right place lies in a folder that is not there.
  const std::string path = dir.file("missing/pelta2d.sqlite");
  EXPECT_EQ(userStorePath(path, earlier), earlier);
  EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));
}

}  // namespace
}  // namespace pelta
