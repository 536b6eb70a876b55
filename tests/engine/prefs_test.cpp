/*
 * Checks the settings store from the outside: what it gives back, what it writes into its SQLite
 * file, and what it does with files and folders it cannot use. One group runs the same
 * expectations on a file store and an in-memory one; the file tests look at the rows with SQL of
 * their own, so a store that merely remembered its writes would fail. The tests for damaged files
 * build one, open a store on it and compare the log and the folder afterwards. Log captures have
 * to exist before the store is opened, as problems are logged while it loads. The last test goes
 * through the static PlayerPrefs calls of an engine that was given a store.
 */
#include "engine/prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/player_prefs.h"
#include "prefs_test_support.h"

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::PrefsStore;

namespace {

using prefs_test::Query;
using prefs_test::ReadAll;
using prefs_test::RunSql;
using prefs_test::TempDir;
using prefs_test::WriteAll;

// The same behaviour is expected from the file store and the in-memory one.
class PrefsStores : public ::testing::TestWithParam<bool> {
 protected:
  // The parameter picks the kind of store: true for a file in this test's own folder, false for
  // memory.
  void SetUp() override { store = GetParam() ? PrefsStore::Open(dir.path) : PrefsStore::InMemory(); }
  // Declared before the store so that it is destroyed after it, and the store closes while its
  // folder object still exists.
  TempDir dir;
  std::unique_ptr<PrefsStore> store;
};

// The defaults passed here differ from the stored values, so a lost write cannot pass for a kept
// one.
TEST_P(PrefsStores, TypedValuesRoundTrip) {
  for (int32_t v : {0, 1, -1, 200, INT32_MAX, INT32_MIN}) {
    store->SetInt("i", v);
    EXPECT_EQ(store->GetInt("i", 7), v);
  }
  // Exact equality is right here: a double holds any float without loss, so storing them as SQLite
  // reals must not change a bit of the value.
  for (float v : {0.0f, -0.5f, 3.14159274f, 1e-30f, 3.4e38f, INFINITY}) {
    store->SetFloat("f", v);
    EXPECT_EQ(store->GetFloat("f", 7), v);
  }
  // Quotes, separators and SQL in keys and values are plain data.
  for (std::string v : {std::string(""), std::string("中文 text"), std::string("it's'; DROP TABLE prefs; --"),
                        std::string("a\0b", 3)}) {
    // The key has a quote and a comment sign too, so both key and value would break a statement
    // put together as text. The string with a zero byte must come back with its full length of 3.
    store->SetString("k'; --", v);
    EXPECT_EQ(store->GetString("k'; --", "default"), v);
  }
  EXPECT_EQ(store->GetInt("i"), INT32_MIN);
}

// Nothing is converted between types: the string "12" read as an int gives the default, and so
// does an int read as a float. The getters without a default give 0, 0.0 and an empty string.
TEST_P(PrefsStores, MissingOrOtherTypedKeysReadTheDefault) {
  store->SetInt("int", 5);
  store->SetFloat("float", 2.5f);
  store->SetString("string", "12");
  EXPECT_EQ(store->GetInt("missing", 9), 9);
  EXPECT_EQ(store->GetInt("missing"), 0);
  EXPECT_EQ(store->GetFloat("missing"), 0.0f);
  EXPECT_EQ(store->GetString("missing"), "");
  EXPECT_EQ(store->GetInt("float", -1), -1);
  EXPECT_EQ(store->GetInt("string", -1), -1);
  EXPECT_EQ(store->GetFloat("int", -1), -1);
  EXPECT_EQ(store->GetFloat("string", -1), -1);
  EXPECT_EQ(store->GetString("int", "d"), "d");
  EXPECT_EQ(store->GetString("float", "d"), "d");
  // A set with another type replaces the value and its type.
  store->SetString("int", "now text");
  EXPECT_EQ(store->GetInt("int", -1), -1);
  EXPECT_EQ(store->GetString("int"), "now text");
}

// Deleting a key that is not there does no harm, and after DeleteAll the store can still be
// written.
TEST_P(PrefsStores, HasAndDeleteKeys) {
  store->SetInt("a", 1);
  store->SetString("b", "x");
  EXPECT_TRUE(store->HasKey("a"));
  EXPECT_FALSE(store->HasKey("c"));
  store->DeleteKey("a");
  store->DeleteKey("never there");
  EXPECT_FALSE(store->HasKey("a"));
  EXPECT_EQ(store->GetInt("a", 3), 3);
  EXPECT_TRUE(store->HasKey("b"));
  store->DeleteAll();
  store->Save();
  EXPECT_FALSE(store->HasKey("b"));
  store->SetInt("a", 4);
  EXPECT_EQ(store->GetInt("a"), 4);
}

TEST_P(PrefsStores, NaNIsRefusedWithAWarning) {
  LogCapture log;
  store->SetFloat("f", 1.5f);
  // SQLite turns NaN into NULL, which the value column does not accept. The store refuses it
  // beforehand, so the earlier 1.5 stays, and the in-memory store behaves alike.
  store->SetFloat("f", NAN);
  EXPECT_EQ(store->GetFloat("f"), 1.5f);
  EXPECT_EQ(log.Count("NaN"), 1);
}

INSTANTIATE_TEST_SUITE_P(Prefs, PrefsStores, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "File" : "Memory"; });

class PrefsFile : public ::testing::Test {
 protected:
  // The name is spelled out here rather than taken from the store, so that a renamed file, which
  // would lose sight of existing settings, fails these tests.
  fs::path file() const { return dir.path / "prefs.sqlite3"; }
  TempDir dir;
};

TEST_F(PrefsFile, StoresRowsInTheDocumentedTable) {
  // Neither of the two folders exists yet; opening the store makes both.
  auto store = PrefsStore::Open(dir.path / "nested" / "data");
  EXPECT_EQ(store->path(), dir.path / "nested" / "data" / "prefs.sqlite3");
  store->SetInt("TidyNest_PlayerCash", 200);
  store->SetFloat("volume", 0.25f);
  store->SetString("gameName", "TidyNest");
  fs::path f = store->path();
  // SQLite keeps the text of the CREATE statement, so even a change of spacing in the store's SQL
  // shows up here.
  EXPECT_EQ(
      Query(f, "SELECT sql FROM sqlite_master WHERE type = 'table'"),
      std::vector<std::string>{"CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL CHECK "
                               "(type IN ('int','float','string')), value NOT NULL)"});
  // The store is still open, so this also shows that writes are visible to others at once. Keys
  // sort by their bytes, which puts the capital T before g and v; typeof tells the real storage
  // class apart from the type column.
  EXPECT_EQ(Query(f, "SELECT key, type, typeof(value), value FROM prefs ORDER BY key"),
            (std::vector<std::string>{"TidyNest_PlayerCash|int|integer|200", "gameName|string|text|TidyNest",
                                      "volume|float|real|0.25"}));
  // WAL mode is recorded in the file, so another connection sees it too.
  EXPECT_EQ(Query(f, "PRAGMA journal_mode"), std::vector<std::string>{"wal"});
}

TEST_F(PrefsFile, ValuesSurviveReopening) {
  // A temporary store, closed at the end of this statement, so the next one has to read the file.
  PrefsStore::Open(dir.path)->SetInt("level", 12);
  auto again = PrefsStore::Open(dir.path);
  EXPECT_EQ(again->GetInt("level"), 12);
}

TEST_F(PrefsFile, ValuesSurviveAKilledProcess) {
  pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    // No test teardown, no destructors, no close: the process just dies.
    auto store = PrefsStore::Open(dir.path);
    // Each of these commits by itself, with no Save. The set, delete and set of "s" must also come
    // back in order, ending with the last value.
    store->SetInt("TidyNest_PlayerLevel", 7);
    store->SetFloat("f", 0.75f);
    store->SetString("s", "kept");
    store->DeleteKey("s");
    store->SetString("s", "kept again");
    raise(SIGKILL);
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGKILL);

  LogCapture log;
  auto store = PrefsStore::Open(dir.path);
  EXPECT_EQ(store->GetInt("TidyNest_PlayerLevel"), 7);
  EXPECT_EQ(store->GetFloat("f"), 0.75f);
  EXPECT_EQ(store->GetString("s"), "kept again");
  // Picking up the commits of a killed process is ordinary work for the store and gives no
  // warning.
  EXPECT_TRUE(log.lines().empty());
}

// A plain file stands where the folder should be, so nothing can be created below it. The store
// falls back to memory, shown by its empty path, and leaves that file as it was.
TEST_F(PrefsFile, AnUnusableFolderKeepsSettingsInMemory) {
  fs::path notAFolder = dir.path / "plain-file";
  WriteAll(notAFolder, "keep me");
  LogCapture log;
  auto store = PrefsStore::Open(notAFolder);
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.Count("in memory"), 1);
  store->SetInt("a", 1);
  EXPECT_EQ(store->GetInt("a"), 1);
  EXPECT_TRUE(store->path().empty());
  EXPECT_EQ(ReadAll(notAFolder), "keep me");
}

struct BadFile {
  const char* name;
  std::function<void(const fs::path&)> make;
  const char* problem;  // part of the error line
};

void PrintTo(const BadFile& b, std::ostream* os) { *os << b.name; }

class PrefsBadFile : public PrefsFile, public ::testing::WithParamInterface<BadFile> {};

// A file the store cannot use is moved away byte for byte, and a new one takes its place. The
// single error line has to give the file, the problem and the new place, so that the old settings
// can be found again.
TEST_P(PrefsBadFile, IsReportedOnceSetAsideAndReplaced) {
  GetParam().make(file());
  std::string original = ReadAll(file());
  // An empty original would make the comparison with the moved file prove nothing.
  ASSERT_FALSE(original.empty());

  LogCapture log;
  auto store = PrefsStore::Open(dir.path);
  auto lines = log.lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].level, LogLevel::Error);
  EXPECT_NE(lines[0].text.find(file().string()), std::string::npos) << lines[0].text;
  EXPECT_NE(lines[0].text.find(GetParam().problem), std::string::npos) << lines[0].text;

  std::vector<fs::path> aside;
  for (auto& entry : fs::directory_iterator(dir.path)) {
    std::string name = entry.path().filename().string();
    if (name.rfind("prefs.sqlite3.corrupt-", 0) == 0) aside.push_back(entry.path());
  }
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadAll(aside[0]), original);
  EXPECT_NE(lines[0].text.find(aside[0].string()), std::string::npos);

  store->SetInt("fresh", 1);
  EXPECT_EQ(store->GetInt("fresh"), 1);
  // Just the new key: no rows were carried over, and the new file really is the one in use.
  EXPECT_EQ(Query(file(), "SELECT key FROM prefs"), std::vector<std::string>{"fresh"});
  EXPECT_EQ(log.lines().size(), 1u);
}

// A store of the right shape with enough rows to fill a few pages.
constexpr const char* kDamageSql =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL CHECK (type IN "
    "('int','float','string')), "
    "value NOT NULL); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
    "INSERT INTO prefs SELECT 'key' || i, 'string', hex(zeroblob(50)) FROM n";

// The fixed seed gives the same bytes on each run, so a failure can be repeated.
std::string Garbage() {
  std::mt19937 gen(42);
  std::string bytes(8192, '\0');
  for (char& c : bytes) c = static_cast<char>(gen());
  return bytes;
}

// The cases fail at different depths: no SQLite file at all, a database where prefs is no table, a
// table without the type column, and one with the right shape whose pages cannot be read.
INSTANTIATE_TEST_SUITE_P(
    Prefs, PrefsBadFile,
    ::testing::Values(
        BadFile{"Garbage", [](const fs::path& f) { WriteAll(f, Garbage()); }, "not a database"},
        BadFile{"TextFile", [](const fs::path& f) { WriteAll(f, std::string(100, 'x')); }, "not a database"},
        BadFile{
            "PrefsIsAView",
            [](const fs::path& f) { RunSql(f, "CREATE TABLE t (a); CREATE VIEW prefs AS SELECT a FROM t"); },
            "'prefs' is a view"},
        BadFile{"WrongColumns",
                [](const fs::path& f) {
                  RunSql(f, "CREATE TABLE prefs (key TEXT, value); INSERT INTO prefs VALUES (1, 2)");
                },
                "columns"},
        BadFile{"DamagedPages",
                [](const fs::path& f) {
                  // 300 rows of 100 hex digits take more than 30000 bytes, so the range
                  // overwritten below, bytes 4196 to 12287, lies well inside the file. The first
                  // 4096 bytes stay whole, so it still looks like a database and the damage shows
                  // only when its contents are read.
                  RunSql(f, std::string(kDamageSql));
                  std::string bytes = ReadAll(f);
                  // Overwrite the middle of the table's pages, keep the header.
                  for (size_t i = 4096 + 100; i < bytes.size() && i < 4096 * 3; ++i) bytes[i] = '\x5a';
                  WriteAll(f, bytes);
                },
                "unusable"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

class PrefsFacade : public PrefsFile {};

TEST_F(PrefsFacade, PlayerPrefsUseTheEnginesStore) {
  engine::Engine e;
  // The static calls below name no store, so the engine must have been given this one before the
  // first of them.
  e.SetPrefs(PrefsStore::Open(dir.path));
  engine::PlayerPrefs::SetInt("TidyNest_PlayerCash", 350);
  engine::PlayerPrefs::SetString("GameSetting_voice", "0");
  engine::PlayerPrefs::SetFloat("vol", 0.5f);
  engine::PlayerPrefs::Save();
  EXPECT_EQ(engine::PlayerPrefs::GetInt("TidyNest_PlayerCash"), 350);
  EXPECT_EQ(engine::PlayerPrefs::GetString("GameSetting_voice", "1"), "0");
  EXPECT_EQ(engine::PlayerPrefs::GetFloat("vol"), 0.5f);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("TidyNest_PlayerLevel", 1), 1);
  EXPECT_TRUE(engine::PlayerPrefs::HasKey("vol"));
  engine::PlayerPrefs::DeleteKey("vol");
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("vol"));
  // Read from the file and not through PlayerPrefs, which shows that the static call reached the
  // store on disk.
  EXPECT_EQ(Query(file(), "SELECT value FROM prefs WHERE key = 'TidyNest_PlayerCash'"),
            std::vector<std::string>{"350"});
  engine::PlayerPrefs::DeleteAll();
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("TidyNest_PlayerCash"));
}
