/*
 * Checks the key-value store's contract on an in-memory and an SQLite-backed implementation, then
 * puts the SQLite one through failures: a path it cannot open, a file that is not a database, a
 * lock held by another connection, a file-size limit, a read-only file and a process killed
 * mid-save. Failing calls return false or throw, and lastError holds a message. The cases that
 * check what was saved before also show those values survive unchanged. The size-limit and
 * read-only cases run in a child process so the limit or the changed user never touches the test
 * runner.
 */
#include "model/key_value_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>
#include <thread>

#include "support/child_process.h"
#include "support/temp_dir.h"

namespace pelta {
namespace {

using testing::exitCodeOfChild;
using testing::TempDir;

// Runs one fixed sequence against any store. The order matters for the SQLite test, which reopens
// the file and relies on "empty" still holding an empty string and "darkMode" being gone after the
// final remove.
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
  // setAll takes several pairs in one call; both must be readable afterwards.
  const KeyValue both[] = {{"a", "1"}, {"b", "2"}};
  EXPECT_TRUE(store.setAll(both));
  EXPECT_EQ(store.get("a"), "1");
  EXPECT_EQ(store.get("b"), "2");
  EXPECT_TRUE(store.remove("darkMode"));
  EXPECT_EQ(store.get("darkMode"), std::nullopt);
  // Removing a key that was never written still succeeds, and after a run of successful calls
  // lastError is empty.
  EXPECT_TRUE(store.remove("never written"));
  EXPECT_EQ(store.lastError(), "");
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
    // A 3,000,000-byte value; the inner scope destroys the store so the reopen below reads from a
    // closed file.
    store.set("peltaDataPoints", std::string(3'000'000, 'h'));
  }
  SqliteKeyValueStore reopened(path);
  EXPECT_EQ(reopened.get("empty"), "");
  // get returns an optional, so this dereference also requires the key to exist after reopening.
  EXPECT_EQ(reopened.get("peltaDataPoints")->size(), 3'000'000U);
  EXPECT_EQ(reopened.get("darkMode"), std::nullopt);
}

TEST(KeyValueStore, SqliteStoreReportsAFileItCannotUse) {
  TempDir dir;
  // The folder does not exist, so construction must throw rather than produce a store that fails
  // later.
  EXPECT_THROW(SqliteKeyValueStore(dir.file("no/such/folder/store.sqlite")), std::runtime_error);
  const std::string junk = dir.write("junk.sqlite", std::string(4096, 'j'));
  // 4096 bytes of 'j' are not a database; the constructor throws, and the next line checks the
  // file was not overwritten or truncated.
  EXPECT_THROW(SqliteKeyValueStore{junk}, std::runtime_error);
  EXPECT_EQ(TempDir::read(junk), std::string(4096, 'j'));
}

// Another copy of the program in the middle of a write holds the database's lock.
struct OtherWriter {
  // A second, independent connection; BEGIN EXCLUSIVE in the constructor holds the lock until the
  // destructor rolls back and closes.
  sqlite3* db = nullptr;
  explicit OtherWriter(const std::string& path) {
    sqlite3_open(path.c_str(), &db);
    EXPECT_EQ(sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  }
  ~OtherWriter() {
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
};

TEST(KeyValueStore, ALockedStoreWaitsThenRefusesAndKeepsWhatItHad) {
  TempDir dir;
  const std::string path = dir.file("store.sqlite");
  // Built with a second argument of 100; the elapsed-time check below expects setAll to wait at
  // least 90 ms before giving up, leaving slack for the clock.
  SqliteKeyValueStore store(path, 100);
  ASSERT_TRUE(store.set("peltaDataPoints", "old"));
  {
    OtherWriter other(path);
    const auto start = std::chrono::steady_clock::now();
    const KeyValue design[] = {{"peltaDataPoints", "new"}, {"pdwData", "new"}};
    // The batch fails as a whole: once the lock is released, peltaDataPoints still reads "old" and
    // pdwData is absent.
    EXPECT_FALSE(store.setAll(design));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(90));
    EXPECT_EQ(store.lastError(), "database is locked");
    EXPECT_FALSE(store.set("darkMode", "true"));
    EXPECT_FALSE(store.remove("peltaDataPoints"));
    // A read that cannot get in says so, unlike a key that is not there.
    EXPECT_EQ(store.get("peltaDataPoints"), std::nullopt);
    EXPECT_EQ(store.lastError(), "database is locked");
  }
  // After OtherWriter's destructor releases the lock, reads succeed again and lastError is
  // cleared, so each call resets it.
  EXPECT_EQ(store.get("peltaDataPoints"), "old");
  EXPECT_EQ(store.get("pdwData"), std::nullopt);
  EXPECT_EQ(store.lastError(), "");
  const KeyValue design[] = {{"peltaDataPoints", "new"}, {"pdwData", "new"}};
  EXPECT_TRUE(store.setAll(design));
  EXPECT_EQ(store.get("pdwData"), "new");
}

// The disk fills up: the process may not grow any file past a limit.
TEST(KeyValueStore, AFullDiskRefusesTheWriteAndKeepsWhatItHad) {
  TempDir dir;
  const std::string path = dir.file("store.sqlite");
  const std::string old(200'000, 'o');
  {
    SqliteKeyValueStore store(path);
    ASSERT_TRUE(store.set("peltaDataPoints", old));
  }
  // SIGXFSZ is ignored so that writing past the limit fails with an error instead of killing the
  // child. The 1,000,000-byte limit lets the 200,000-byte old value stand but cannot take the
  // 3,000,000-byte one. Each return code names the check that failed.
  const int code = exitCodeOfChild([&] {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{1'000'000, 1'000'000};
    setrlimit(RLIMIT_FSIZE, &limit);
    SqliteKeyValueStore store(path);
    const std::string design(3'000'000, 'n');
    // pdwData is listed first, so a batch applied in part would leave it behind and trip the check
    // on the next lines.
    const KeyValue values[] = {{"pdwData", "drawings"}, {"peltaDataPoints", design}};
    if (store.setAll(values)) return 1;
    if (store.lastError().empty()) return 2;
    if (store.get("peltaDataPoints") != old || store.get("pdwData")) return 3;
    return 0;
  });
  EXPECT_EQ(code, 0);
  // Reopened in the parent, so the check reads what reached the file, not the child connection's
  // view.
  SqliteKeyValueStore store(path);
  EXPECT_EQ(store.get("peltaDataPoints"), old);
  EXPECT_EQ(store.get("pdwData"), std::nullopt);
}

TEST(KeyValueStore, AReadOnlyStoreReadsButRefusesWritesOutLoud) {
  TempDir dir;
  const std::string path = dir.file("store.sqlite");
  {
    SqliteKeyValueStore store(path);
    ASSERT_TRUE(store.set("peltaDataPoints", "kept"));
  }
  // Read permission only, for owner, group and others.
  std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                         std::filesystem::perms::group_read |
                                         std::filesystem::perms::others_read);
  const int code = exitCodeOfChild([&] {
    // The superuser writes through file modes; an ordinary user does not.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 10;
    SqliteKeyValueStore store(path);
    if (store.get("peltaDataPoints") != "kept") return 1;
    if (store.set("darkMode", "true")) return 2;
    // The refusal must be reported, and its message must mention "readonly".
    if (store.lastError().find("readonly") == std::string::npos) return 3;
    return 0;
  });
  EXPECT_EQ(code, 0);
}

// A process killed in the middle of saving a large design leaves the previous or the
// new design, both keys from the same save, never a mix.
TEST(KeyValueStore, AKilledSaveLeavesOneWholeDesign) {
  TempDir dir;
  const std::string path = dir.file("store.sqlite");
  // Builds a design of one fill character with a newline at every hundredth position, indices 99,
  // 199 and so on.
  const auto design = [](char fill, std::size_t size) {
    std::string text(size, fill);
    for (std::size_t i = 99; i < size; i += 100) text[i] = '\n';
    return text;
  };
  // The two designs differ in fill and size, so the size printed on failure shows which one was
  // read, or that neither was.
  const std::string first = design('a', 6'000'000);
  const std::string second = design('b', 7'500'000);
  // A fixed seed makes the sequence of kill delays the same on every run.
  std::mt19937 random(7);
  for (int attempt = 0; attempt < 6; ++attempt) {
    // The pipe lets the parent wait until the child's first save is complete, so the file always
    // holds one whole design before any kill.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
      close(ready[0]);
      SqliteKeyValueStore store(path);
      // The child alternates the two designs forever; it leaves only through _exit(1) when a save
      // fails, or by being killed.
      for (int save = 0;; ++save) {
        const bool even = save % 2 == 0;
        const KeyValue values[] = {{"peltaDataPoints", even ? first : second},
                                   {"pdwData", even ? "a" : "b"}};
        if (!store.setAll(values)) _exit(1);
        // (void)! discards write's result.
        if (save == 0) (void)!write(ready[1], "r", 1);
      }
    }
    close(ready[1]);
    char signal = 0;
    ASSERT_EQ(read(ready[0], &signal, 1), 1);
    close(ready[0]);
    // A random delay of 0 to 59 ms makes the kill land at different points of a save.
    std::this_thread::sleep_for(std::chrono::milliseconds(random() % 60));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // Being killed by a signal, rather than exiting, shows no save failed before the kill.
    ASSERT_TRUE(WIFSIGNALED(status));

    SqliteKeyValueStore store(path);
    const std::optional<std::string> holes = store.get("peltaDataPoints");
    const std::optional<std::string> drawings = store.get("pdwData");
    ASSERT_TRUE(holes && drawings);
    EXPECT_TRUE(*holes == first || *holes == second) << holes->size();
    // pdwData must match the design actually read, proving both keys of a save are committed
    // together.
    EXPECT_EQ(*drawings, *holes == first ? "a" : "b");
  }
}

}  // namespace
}  // namespace pelta
