/*
 * Runs the game executable through a shell, captures what it printed and its exit status, and
 * searches that text for the lines a test expects. It also opens the settings store with SQLite
 * directly, to seed values before a run and read them back after one. A test usually makes a
 * temporary folder, may write integers into its store, runs the game on that folder, then checks
 * output and store. Nothing is shared between calls except the serial number behind folder names;
 * each store function opens and closes its own connection.
 */
#include "e2e/game_process.h"

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <stdexcept>

#include "binary_runner.h"
#include "game/stored_keys.h"

namespace fs = std::filesystem;

namespace e2e {

namespace {

// The store's layout, as the game creates it.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, "
    "type TEXT NOT NULL CHECK (type IN ('int','float','string')), value NOT NULL)";

// Closes the connection on every way out, early returns and throws included. SQLite normally hands
// back a handle even when opening fails, so that one needs closing too. Statements must be
// finalized before this runs, because sqlite3_close refuses while one is still open.
struct Db {
  sqlite3* db = nullptr;
  ~Db() {
    if (db) sqlite3_close(db);
  }
};

}  // namespace

fs::path GameBinary() { return fs::path(TN_BINARY_DIR) / "tidynest"; }
fs::path BuildAssets() { return fs::path(TN_BINARY_DIR) / "assets"; }

TempDir::TempDir(const std::string& tag) {
  static std::atomic<int> serial{0};
  // The process id separates test processes running at once, and the serial separates folders with
  // the same tag inside one process.
  path_ = fs::temp_directory_path() /
          ("tidynest-e2e-" + tag + "-" + std::to_string(getpid()) + "-" + std::to_string(serial++));
  fs::remove_all(path_);
  fs::create_directories(path_);
}

TempDir::~TempDir() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  fs::remove_all(path_, ec);
}

int GameRun::Count(const std::string& fragment) const {
  int n = 0;
  // The search resumes one character after each match, so overlapping matches count: "aa" is found
  // twice in "aaa".
  for (size_t at = output.find(fragment); at != std::string::npos; at = output.find(fragment, at + 1)) ++n;
  return n;
}

int GameRun::SpentInSkinsStore() const {
  // Adds up the captured price of each purchase line; purchases for 300 and 450 give 750.
  int spent = 0;
  const std::regex bought("Bot: [A-Za-z0-9]+: bought the skin [A-Za-z0-9_]+ for ([0-9]+)");
  for (auto it = std::sregex_iterator(output.begin(), output.end(), bought); it != std::sregex_iterator();
       ++it)
    spent += std::stoi((*it)[1]);
  return spent;
}

std::string GameRun::LineWith(const std::string& fragment) const {
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);)
    if (line.find(fragment) != std::string::npos) return line;
  return "";
}

GameRun RunGame(const fs::path& dataDir, const std::string& args) {
  // `args` goes to the shell unquoted so it can hold several options; a caller must quote any path
  // inside it.
  const testsupport::Outcome o = testsupport::RunCommand(testsupport::Quote(GameBinary().string()) +
                                                         " --headless --verbose --data-dir " +
                                                         testsupport::Quote(dataDir.string()) + " " + args);
  return {o.exitCode, o.output};
}

SplitRun RunBinary(const std::string& args) {
  TempDir scratch("stderr");
  const fs::path errFile = scratch.path() / "stderr.txt";
  SplitRun r;
  FILE* p = popen(
      (testsupport::Quote(GameBinary().string()) + " " + args + " 2>" + testsupport::Quote(errFile.string()))
          .c_str(),
      "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  // pclose waits for the command to end, so the stderr file is complete before it is read below.
  const int status = pclose(p);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream err(errFile, std::ios::binary);
  r.err.assign(std::istreambuf_iterator<char>(err), {});
  return r;
}

fs::path CopyOfAssets(const fs::path& folder) {
  const fs::path copy = folder / "assets";
  fs::copy(BuildAssets(), copy, fs::copy_options::recursive);
  return copy;
}

fs::path StoreFile(const fs::path& dataDir) { return dataDir / "prefs.sqlite3"; }

std::optional<int> StoredInt(const fs::path& dataDir, const std::string& key) {
  if (!fs::exists(StoreFile(dataDir))) return std::nullopt;
  Db d;
  if (sqlite3_open_v2(StoreFile(dataDir).c_str(), &d.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
    return std::nullopt;
  sqlite3_stmt* st = nullptr;
  // The type filter makes a float or string under the same key read as nullopt.
  if (sqlite3_prepare_v2(d.db, "SELECT value FROM prefs WHERE key = ?1 AND type = 'int'", -1, &st, nullptr) !=
      SQLITE_OK)
    return std::nullopt;
  sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
  std::optional<int> value;
  if (sqlite3_step(st) == SQLITE_ROW) value = sqlite3_column_int(st, 0);
  sqlite3_finalize(st);
  return value;
}

bool StoreIsSound(const fs::path& dataDir, std::string& problem) {
  Db d;
  // Without SQLITE_OPEN_CREATE a missing file is reported as a problem instead of being created
  // empty.
  if (sqlite3_open_v2(StoreFile(dataDir).c_str(), &d.db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    problem = "cannot open: " + std::string(sqlite3_errmsg(d.db));
    return false;
  }
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(d.db, "PRAGMA quick_check", -1, &st, nullptr) != SQLITE_OK) {
    problem = "cannot check: " + std::string(sqlite3_errmsg(d.db));
    return false;
  }
  std::string verdict;
  if (sqlite3_step(st) == SQLITE_ROW) verdict = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
  sqlite3_finalize(st);
  if (verdict != "ok") {
    problem = "quick check says: " + verdict;
    return false;
  }
  if (sqlite3_prepare_v2(d.db, "SELECT count(*) FROM prefs", -1, &st, nullptr) != SQLITE_OK) {
    problem = "no prefs table: " + std::string(sqlite3_errmsg(d.db));
    return false;
  }
  const bool read = sqlite3_step(st) == SQLITE_ROW;
  sqlite3_finalize(st);
  if (!read) problem = "the prefs table cannot be read";
  return read;
}

void StoreInts(const fs::path& dataDir, const std::vector<std::pair<std::string, int>>& values) {
  Db d;
  if (sqlite3_open_v2(StoreFile(dataDir).c_str(), &d.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                      nullptr) != SQLITE_OK ||
      sqlite3_exec(d.db, kCreateTable, nullptr, nullptr, nullptr) != SQLITE_OK)
    throw std::runtime_error("cannot write the store in " + dataDir.string());
  // Each insert commits by itself, so a throw midway leaves the earlier values stored; for a
  // repeated key the last value wins.
  for (const auto& [key, value] : values) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(d.db, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, 'int', ?2)", -1,
                       &st, nullptr);
    sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(st, 2, value);
    const int rc = sqlite3_step(st);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) throw std::runtime_error("cannot store " + key);
  }
}

// An empty store counts as level 1, loop 0, giving 1; level 3 in loop 2 gives 3 + 2 * 28 = 59.
int StoredProgress(const fs::path& dataDir) {
  return StoredInt(dataDir, kPlayerLevel.key).value_or(1) +
         StoredInt(dataDir, kPlayerLoop.key).value_or(0) * 28;
}

}  // namespace e2e
