// The settings store with files that are not quite its own, values of odd
// types, batches of writes that belong together, and folders it may not
// write: nothing stored is lost or thrown away while it can still be read.
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <functional>
#include <optional>

#include "engine/log.h"
#include "engine/prefs.h"
#include "prefs_test_support.h"

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::PrefsStore;
using prefs_test::Query;
using prefs_test::ReadAll;
using prefs_test::RunSql;
using prefs_test::TempDir;

namespace {

// Each OddFile case starts from this table or from a deliberate variation of it. It ends with a
// semicolon so that further statements can be appended to make a whole script.
constexpr const char* kOurTable =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL CHECK (type IN "
    "('int','float','string')), value NOT NULL);";

// Takes the name from the store itself, so these tests follow it if the name changes.
fs::path FileIn(const TempDir& dir) { return dir.path / PrefsStore::kFileName; }

// Matches ".corrupt-" anywhere in the name. An empty result means the store went on using the file
// where it lay instead of moving it away and starting anew.
std::vector<fs::path> SetAside(const TempDir& dir) {
  std::vector<fs::path> aside;
  for (auto& entry : fs::directory_iterator(dir.path))
    if (entry.path().filename().string().find(".corrupt-") != std::string::npos)
      aside.push_back(entry.path());
  return aside;
}

// ---------------------------------------------------------------- files of other shapes

struct OddFile {
  const char* name;
  std::string sql;         // makes the file
  // The read passes 1 as its default, so 12 shows that the stored row was found and 1 that there
  // was none.
  int32_t level;           // what "TidyNest_PlayerLevel" then reads
  // Compared with the count of all lines logged, and each of those must be a warning, so an error
  // fails the case too.
  int warnings;            // lines logged when it opens
  // Empty when the file holds nothing besides the prefs table worth checking.
  std::string stillThere;  // a query on the file that must still answer after the store wrote
};

void PrintTo(const OddFile& f, std::ostream* os) { *os << f.name; }

class PrefsOddFile : public ::testing::TestWithParam<OddFile> {};

// The inner block closes the first store before the second is opened, so the later reads come from
// the file and not from what the first store held in memory.
TEST_P(PrefsOddFile, IsUsedAsItIsAndKeepsWhatElseItHolds) {
  TempDir dir;
  RunSql(FileIn(dir), GetParam().sql);
  // Must exist before the store opens, as the warnings under test are logged while it loads the
  // rows.
  LogCapture log;
  {
    auto store = PrefsStore::Open(dir.path);
    EXPECT_EQ(static_cast<int>(log.lines().size()), GetParam().warnings)
        << testing::PrintToString(log.texts());
    for (const engine::LogLine& line : log.lines()) EXPECT_EQ(line.level, LogLevel::Warning) << line.text;
    EXPECT_TRUE(store->saves());
    EXPECT_EQ(store->GetInt("TidyNest_PlayerLevel", 1), GetParam().level);
    // Two writes to one key tell replacing from adding. In the table without a key constraint a
    // plain insert would leave rows with 12, 9 and 10, and the count below would be 3 instead of
    // 1.
    store->SetInt("TidyNest_PlayerLevel", 9);
    store->SetInt("TidyNest_PlayerLevel", 10);
    // In two of the cases 'odd' already has a row that the store skipped on opening. A write must
    // replace that row, and the reopened store must then read the new value.
    store->SetString("odd", "now a string");
  }
  EXPECT_TRUE(SetAside(dir).empty());
  auto again = PrefsStore::Open(dir.path);
  EXPECT_EQ(again->GetInt("TidyNest_PlayerLevel"), 10);
  EXPECT_EQ(again->GetString("odd"), "now a string");
  // One row per key, even in a table that does not enforce it.
  EXPECT_EQ(Query(FileIn(dir), "SELECT count(*) FROM prefs WHERE key = 'TidyNest_PlayerLevel'"),
            std::vector<std::string>{"1"});
  if (!GetParam().stillThere.empty()) {
    EXPECT_FALSE(Query(FileIn(dir), GetParam().stillThere).empty());
  }
}

// The columns are named so that the same insert also works on the table with a fourth column.
// SQLite ignores case in names, so it fits "Prefs (Key, Type, Value)" as well.
const std::string kLevel12 =
    "INSERT INTO prefs (key, type, value) VALUES ('TidyNest_PlayerLevel', 'int', 12);";

// A 'bool' row can get past the CHECK of the table only with ignore_check_constraints on.
// RowWithoutAValue has a table of its own without NOT NULL, because SQLite then accepts NULL even
// in a TEXT primary key; its two bad rows, one with no value and one with no key, give the two
// warnings.
INSTANTIATE_TEST_SUITE_P(
    Prefs, PrefsOddFile,
    ::testing::Values(
        OddFile{"ExtraIndex", kOurTable + kLevel12 + "CREATE INDEX by_type ON prefs (type);", 12, 0,
                "SELECT name FROM sqlite_master WHERE name = 'by_type'"},
        OddFile{"ExtraColumn",
                "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value NOT NULL, "
                "note TEXT DEFAULT 'mine');" +
                    kLevel12,
                12, 0, "SELECT note FROM prefs WHERE note = 'mine'"},
        OddFile{"ExtraTable",
                kOurTable + kLevel12 + "CREATE TABLE notes (t); INSERT INTO notes VALUES ('keep');", 12, 0,
                "SELECT t FROM notes"},
        OddFile{"NoPrefsTableYet", "CREATE TABLE notes (t); INSERT INTO notes VALUES ('keep');", 1, 0,
                "SELECT t FROM notes"},
        OddFile{"NoKeyConstraint", "CREATE TABLE Prefs (Key, Type, Value);" + kLevel12, 12, 0, ""},
        OddFile{"RowOfAnUnknownType",
                kOurTable + kLevel12 +
                    "PRAGMA ignore_check_constraints = 1; INSERT INTO prefs VALUES ('odd', 'bool', 1);",
                12, 1, ""},
        OddFile{
            "RowWithoutAValue",
            "CREATE TABLE prefs (key TEXT PRIMARY KEY, type TEXT, value);" + kLevel12 +
                "INSERT INTO prefs VALUES ('odd', 'int', NULL); INSERT INTO prefs VALUES (NULL, 'int', 3);",
            12, 2, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// One bad row costs no more than itself: its key reads as missing, with the default 5 and no whole
// number, while the row next to it still gives 12.
TEST(PrefsOddRows, ASkippedRowIsNamedAndReadsTheDefault) {
  TempDir dir;
  RunSql(FileIn(dir),
         kOurTable + kLevel12 +
             "PRAGMA ignore_check_constraints = 1; INSERT INTO prefs VALUES ('odd', 'bool', 1);");
  LogCapture log;
  auto store = PrefsStore::Open(dir.path);
  EXPECT_EQ(log.Count("the row of 'odd' is skipped (its type 'bool' is none of int, float, string)"), 1)
      << testing::PrintToString(log.texts());
  EXPECT_EQ(store->GetInt("odd", 5), 5);
  EXPECT_EQ(store->GetWholeNumber("odd"), std::nullopt);
  EXPECT_EQ(store->GetInt("TidyNest_PlayerLevel"), 12);
}

// ---------------------------------------------------------------- numbers of any type

struct StoredNumber {
  const char* name;
  std::string row;  // "type, value" of the row of key 'n'
  // What GetWholeNumber makes of the row whatever its type says; nullopt when the value is no
  // finite number.
  std::optional<int64_t> whole;
  // GetInt is stricter: -7 marks the rows it does not take as integers, even where their text
  // spells one.
  int32_t asInt;  // GetInt("n", -7)
};

void PrintTo(const StoredNumber& n, std::ostream* os) { *os << n.name; }

class PrefsStoredNumber : public ::testing::TestWithParam<StoredNumber> {};

// The row is written with plain SQL because the store's own setters could not produce mismatches
// such as text in an 'int' row.
TEST_P(PrefsStoredNumber, ReadsAsTheNumberItHolds) {
  TempDir dir;
  RunSql(FileIn(dir), kOurTable + std::string("INSERT INTO prefs VALUES ('n', ") + GetParam().row + ");");
  auto store = PrefsStore::Open(dir.path);
  EXPECT_EQ(store->GetWholeNumber("n"), GetParam().whole);
  EXPECT_EQ(store->GetInt("n", -7), GetParam().asInt);
}

// GetWholeNumber rounds (12.6 gives 13), reads exponents ('1.5e3' gives 1500), allows spaces
// around the digits and stops at the int64 limit for a twenty-digit text. GetInt stops at the
// int32 limits, so 3000000000 reads as 2147483647. The value column has no declared type, so
// SQLite leaves '1500' as text in an 'int' row, and GetInt answers -7 there.
INSTANTIATE_TEST_SUITE_P(
    Prefs, PrefsStoredNumber,
    ::testing::Values(StoredNumber{"Int", "'int', 1500", 1500, 1500},
                      StoredNumber{"BeyondInt32", "'int', 3000000000", 3000000000, INT32_MAX},
                      StoredNumber{"BelowInt32", "'int', -3000000000", -3000000000, INT32_MIN},
                      StoredNumber{"TextInAnIntRow", "'int', '1500'", 1500, -7},
                      StoredNumber{"TextRow", "'string', ' 1500 '", 1500, -7},
                      StoredNumber{"DecimalText", "'string', '1.5e3'", 1500, -7},
                      StoredNumber{"HugeText", "'string', '99999999999999999999'", INT64_MAX, -7},
                      StoredNumber{"FloatRow", "'float', 12.6", 13, -7},
                      StoredNumber{"NotANumber", "'string', 'lots'", std::nullopt, -7},
                      StoredNumber{"Infinity", "'string', 'inf'", std::nullopt, -7},
                      StoredNumber{"Blob", "'int', x'01'", std::nullopt, -7}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrefsStoredNumbers, AMissingKeyHoldsNoNumber) {
  auto store = PrefsStore::InMemory();
  EXPECT_EQ(store->GetWholeNumber("missing"), std::nullopt);
  store->SetInt("n", -4);
  EXPECT_EQ(store->GetWholeNumber("n"), -4);
}

// ---------------------------------------------------------------- batches

// What another connection (or the next run, after a kill) sees of a key.
std::string Committed(const TempDir& dir, const std::string& key) {
  // The key goes into the SQL text as it is, so callers must pass keys without quotes.
  auto rows = Query(FileIn(dir), "SELECT value FROM prefs WHERE key = '" + key + "'");
  return rows.empty() ? "absent" : rows[0];
}

// The write hook looks at the file through another connection after each write, which shows when a
// write becomes visible outside the store and not merely that it does in the end.
TEST(PrefsBatch, WritesInABatchCommitTogetherWhenTheOutermostOneEnds) {
  TempDir dir;
  auto store = PrefsStore::Open(dir.path);
  store->SetInt("level", 30);
  std::vector<std::string> seen;  // (level, loop) committed after each write
  store->SetWriteHook(
      [&](const std::string&) { seen.push_back(Committed(dir, "level") + "," + Committed(dir, "loop")); });
  {
    PrefsStore::Batch outer(*store);
    store->SetInt("loop", 1);
    {
      PrefsStore::Batch inner(*store);
      store->SetInt("level", 3);
    }
    // Inside the batch its own reads see the writes.
    EXPECT_EQ(store->GetInt("level"), 3);
    EXPECT_EQ(store->GetInt("loop"), 1);
  }
  // Both writes ran the hook with the outer batch still open, so the other reader saw the old
  // level 30 and no loop each time. Once the outer block has closed, both new values are there
  // together.
  EXPECT_EQ(seen, (std::vector<std::string>{"30,absent", "30,absent"}));
  EXPECT_EQ(Committed(dir, "level") + "," + Committed(dir, "loop"), "3,1");
  // Without a batch every write commits on its own.
  seen.clear();
  store->SetInt("loop", 2);
  store->SetInt("level", 4);
  // Starting from level 3 and loop 1, the first write gives 3,2 and the second 4,2: each is in the
  // file by the time its hook runs.
  EXPECT_EQ(seen, (std::vector<std::string>{"3,2", "4,2"}));
}

// A process killed halfway through two writes: with a batch the next run
// sees neither, without one the first alone.
struct KillCase {
  const char* name;
  bool batched;
  // Level 30 is stored before the fork. A loop of 0 is the default of a key that was never
  // committed, so 30,0 means neither write arrived and 30,1 the first alone.
  int32_t level, loop;  // what the next run reads
};

void PrintTo(const KillCase& c, std::ostream* os) { *os << c.name; }

class PrefsKilledBetweenWrites : public ::testing::TestWithParam<KillCase> {};

TEST_P(PrefsKilledBetweenWrites, LeavesWhatWasCommitted) {
  TempDir dir;
  // The store is a temporary that closes at the end of this statement. An SQLite connection must
  // not be carried over a fork, so parent and child each open their own.
  PrefsStore::Open(dir.path)->SetInt("TidyNest_PlayerLevel", 30);
  pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    auto store = PrefsStore::Open(dir.path);
    std::optional<PrefsStore::Batch> batch;
    // The optional lets one scope hold a batch or none. A batch inside the if would end with it,
    // before the write it should cover.
    if (GetParam().batched) batch.emplace(*store);
    store->SetInt("TidyNest_PlayerLoop", 1);
    // SIGKILL cannot be caught, so no destructor runs to end the batch. The two lines after it are
    // not reached; if they were, the exit would be a normal one and the WIFSIGNALED check would
    // fail.
    raise(SIGKILL);
    store->SetInt("TidyNest_PlayerLevel", 3);
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  auto store = PrefsStore::Open(dir.path);
  EXPECT_EQ(store->GetInt("TidyNest_PlayerLevel"), GetParam().level);
  EXPECT_EQ(store->GetInt("TidyNest_PlayerLoop"), GetParam().loop);
}

INSTANTIATE_TEST_SUITE_P(Prefs, PrefsKilledBetweenWrites,
                         ::testing::Values(KillCase{"Batched", true, 30, 0},
                                           KillCase{"OneByOne", false, 30, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The commit hook (a page copies the file into the browser's storage from
// it) runs once per commit, when the commit is already in the file.
TEST(PrefsCommitHook, RunsOncePerCommitWithTheCommitInTheFile) {
  TempDir dir;
  auto store = PrefsStore::Open(dir.path);
  std::vector<std::string> seen;  // (a, b) as another reader of the file sees them at each call
  // The hook reads through a separate connection, so a call made before the commit would record
  // the old values and fail the comparison.
  store->SetCommitHook([&] { seen.push_back(Committed(dir, "a") + "," + Committed(dir, "b")); });
  store->SetInt("a", 1);
  {
    PrefsStore::Batch outer(*store);
    store->SetInt("a", 2);
    {
      PrefsStore::Batch inner(*store);
      store->SetInt("b", 3);
    }
    // The inner batch has already ended here, so this also shows that ending a nested batch
    // commits nothing. The one entry is from the write of a=1.
    EXPECT_EQ(seen.size(), 1u);  // nothing of the batch until it ends
  }
  // A delete outside a batch is a commit of its own and runs the hook as well: three commits,
  // three entries, though there were four changes.
  store->DeleteKey("a");
  const std::vector<std::string> expected = {"1,absent", "2,3", "absent,3"};
  EXPECT_EQ(seen, expected);
}

// Without a file a batch has nothing to hold back, but it must still accept writes and the delete
// of a missing key, and end without losing them.
TEST(PrefsBatch, WorksInMemoryToo) {
  auto store = PrefsStore::InMemory();
  {
    PrefsStore::Batch batch(*store);
    store->SetInt("a", 1);
    store->DeleteKey("b");
  }
  EXPECT_EQ(store->GetInt("a"), 1);
}

// ---------------------------------------------------------------- read-only folders

// Runs `body` in a child process that cannot write the test's folders (as
// "nobody" when the tests run as root); its answer, "" for success.
std::string AsAReader(const std::function<std::string()>& body) {
  // A failed EXPECT in the child would not reach the parent's test result, so the body returns its
  // complaint as text and the pipe carries it back.
  int out[2];
  if (pipe(out) != 0) return "no pipe";
  pid_t child = fork();
  if (child == -1) return "no fork";
  if (child == 0) {
    close(out[0]);
    std::string answer;
    // Root may write whatever the permission bits say, so the child has to give root up. Groups go
    // first and the user id last, since after setuid it would no longer be allowed to change its
    // groups. A failed step is reported instead of running the body with too many rights.
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
      answer = "cannot become nobody";
    else
      answer = body();
    // Success is sent as a word, so that an empty pipe can mean that the child died before it
    // answered.
    if (answer.empty()) answer = "ok";
    (void)!write(out[1], answer.data(), answer.size());
    // Leaves without running the destructors and exit handlers that the child copied from the test
    // process.
    _exit(0);
  }
  // The parent has to close its own writing end, or the read below would never see the end of the
  // pipe and would wait forever.
  close(out[1]);
  std::string answer;
  char buf[256];
  // Reads in pieces until the child closes its end, so an answer may be longer than the buffer.
  // This comes before waitpid, as a child blocked on a full pipe would not exit.
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) answer.append(buf, static_cast<size_t>(n));
  close(out[0]);
  waitpid(child, nullptr, 0);
  return answer == "ok" ? "" : answer.empty() ? "the child died" : answer;
}

// How the last writer left the folder: closed in the ordinary way, or killed with its commit still
// in the "-wal" file next to the database.
enum class Leftover { Clean, KilledWriter };

struct ReadOnlyCase {
  const char* name;
  Leftover leftover;
  bool folderReadOnly;  // else only the file is
};

void PrintTo(const ReadOnlyCase& c, std::ostream* os) { *os << c.name; }

class PrefsReadOnly : public ::testing::TestWithParam<ReadOnlyCase> {};

// The store must read what is there, keep later writes in memory and warn a single time, with the
// files on disk left as they were.
TEST_P(PrefsReadOnly, PlaysOnFromTheStoredSettingsAndSaysOnceThatNothingIsSaved) {
  TempDir dir;
  if (GetParam().leftover == Leftover::Clean) {
    PrefsStore::Open(dir.path)->SetInt("TidyNest_PlayerLevel", 7);
  } else {
    // A writer killed after its commit leaves it in the log files.
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      auto store = PrefsStore::Open(dir.path);
      store->SetInt("TidyNest_PlayerLevel", 7);
      // An ordinary close of the last connection would move the commit into the main file and
      // remove the log, so the writer must die with its store open.
      raise(SIGKILL);
      _exit(1);
    }
    waitpid(child, nullptr, 0);
    // Without this log file the case would quietly test the same as the clean one.
    ASSERT_TRUE(fs::exists(FileIn(dir).string() + "-wal"));
  }
  const std::string before = ReadAll(FileIn(dir));
  // Covers the log files too, where the killed writer left some. The folder's own mode decides
  // whether new files can be made in it, which is why the two are set separately.
  for (auto& entry : fs::directory_iterator(dir.path)) chmod(entry.path().c_str(), 0444);
  chmod(dir.path.c_str(), GetParam().folderReadOnly ? 0555 : 0777);

  const std::string answer = AsAReader([&]() -> std::string {
    LogCapture log;
    auto store = PrefsStore::Open(dir.path);
    if (store->saves()) return "the store says it saves";
    if (store->GetInt("TidyNest_PlayerLevel") != 7)
      return "level " + std::to_string(store->GetInt("TidyNest_PlayerLevel"));
    store->SetInt("TidyNest_PlayerLevel", 8);
    store->SetInt("TidyNest_PlayerCash", 100);
    if (store->GetInt("TidyNest_PlayerLevel") != 8) return "the game cannot play on in memory";
    // Checked after two writes, so a warning repeated for each write would fail here.
    if (log.lines().size() != 1 || log.Count("progress will not be saved") != 1 ||
        log.lines()[0].level != LogLevel::Warning)
      return "log: " + testing::PrintToString(log.texts());
    return "";
  });
  // Gives the folder its write permission back before any check, and the files get theirs below,
  // because the store opened at the end is an ordinary writable one.
  chmod(dir.path.c_str(), 0755);
  EXPECT_EQ(answer, "");
  // In the killed writer's case level 7 lies in the log, so this also shows that the reader did
  // not move it into the main file.
  EXPECT_EQ(ReadAll(FileIn(dir)), before);
  EXPECT_TRUE(SetAside(dir).empty());
  for (auto& entry : fs::directory_iterator(dir.path)) chmod(entry.path().c_str(), 0644);
  auto store = PrefsStore::Open(dir.path);
  // The 8 and the cash lived only in the child's memory; the file still has the 7 from before.
  EXPECT_EQ(store->GetInt("TidyNest_PlayerLevel"), 7);
  EXPECT_FALSE(store->HasKey("TidyNest_PlayerCash"));
}

INSTANTIATE_TEST_SUITE_P(Prefs, PrefsReadOnly,
                         ::testing::Values(ReadOnlyCase{"Folder", Leftover::Clean, true},
                                           ReadOnlyCase{"FolderAfterAKilledWriter", Leftover::KilledWriter,
                                                        true},
                                           ReadOnlyCase{"FileOnly", Leftover::Clean, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// With no file to read and no right to make one, the store still opens, warns and leaves the
// folder empty.
TEST(PrefsReadOnlyFolder, WithoutAStoreStartsFreshInMemory) {
  TempDir dir;
  chmod(dir.path.c_str(), 0555);
  const std::string answer = AsAReader([&]() -> std::string {
    LogCapture log;
    auto store = PrefsStore::Open(dir.path);
    if (store->saves()) return "the store says it saves";
    if (log.Count("progress will not be saved") != 1) return "log: " + testing::PrintToString(log.texts());
    return "";
  });
  chmod(dir.path.c_str(), 0755);
  EXPECT_EQ(answer, "");
  EXPECT_TRUE(fs::is_empty(dir.path));
}

}  // namespace
