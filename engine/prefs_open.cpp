// Opening the settings store: checking a file, reading a file that cannot
// be written into memory, setting a file aside that cannot be read.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <set>
#include <stdexcept>
#include <system_error>

#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/prefs_impl.h"

namespace engine {

namespace fs = std::filesystem;
using prefs_detail::Failure;
using prefs_detail::Statement;

namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, "
    "type TEXT NOT NULL CHECK (type IN ('int','float','string')), value NOT NULL)";
// Rows that no read can use; they are logged when the store opens.
constexpr const char* kUnreadableRows =
    "SELECT key, type, typeof(value) FROM prefs WHERE key IS NULL OR type IS NULL OR "
    "type NOT IN ('int','float','string') OR value IS NULL";
constexpr int kUnreadableRowsLogged = 10;

std::string Timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
  return buf;
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

std::string ColumnText(sqlite3_stmt* s, int col) {
  auto t = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
  return t ? t : "";
}

// A quick-check line about the data rather than the file: a row that breaks
// a CHECK or NOT NULL rule is still readable, and skipped when it is read.
bool AboutARow(const std::string& line) {
  return line.rfind("CHECK constraint failed in ", 0) == 0 || line.rfind("NULL value in ", 0) == 0;
}

// Whether this process may change `p` (for a folder: create files in it).
bool Writable(const fs::path& p, bool folder) {
  return faccessat(AT_FDCWD, p.c_str(), folder ? W_OK | X_OK : W_OK, AT_EACCESS) == 0;
}

// `file` as a SQLite URI with `query`.
std::string Uri(const fs::path& file, const char* query) {
  std::string uri = "file:";
  for (char c : file.string()) {
    if (c == '%' || c == '?' || c == '#') {
      static constexpr char kHex[] = "0123456789abcdef";
      uri += '%';
      uri += kHex[(static_cast<unsigned char>(c) >> 4) & 0xf];
      uri += kHex[static_cast<unsigned char>(c) & 0xf];
    } else {
      uri += c;
    }
  }
  return uri + "?" + query;
}

struct Connection {
  sqlite3* db = nullptr;
  ~Connection() {
    if (db) sqlite3_close_v2(db);
  }
};

// Opens `file` read-only with `query` and reads its table list; false with
// `problem` when that fails.
bool OpenReadOnly(Connection& c, const fs::path& file, const char* query, std::string& problem) {
  int rc = sqlite3_open_v2(Uri(file, query).c_str(), &c.db,
                           SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc == SQLITE_OK)
    rc = sqlite3_exec(c.db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) return true;
  problem = c.db ? sqlite3_errmsg(c.db) : "out of memory";
  sqlite3_close_v2(c.db);
  c.db = nullptr;
  return false;
}

}  // namespace

PrefsStore::Impl::Failure PrefsStore::Impl::Open(const std::string& name, int flags, std::string& problem) {
  int rc = sqlite3_open_v2(name.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) return Classify(rc, problem);
  sqlite3_busy_timeout(db, 2000);
  return Setup(!file.empty(), problem);
}

PrefsStore::Impl::Failure PrefsStore::Impl::Setup(bool wal, std::string& problem) {
  if (Failure f = QuickCheck(problem); f != Failure::None) return f;
  if (Failure f = CheckSchema(problem); f != Failure::None) return f;
  LogUnreadableRows();
  if (wal) {
#ifdef __EMSCRIPTEN__
    // In a page the file lives in memory and is copied into the browser's
    // storage after every commit: the commit has to be in the file itself
    // (a rollback journal, gone when the commit ends), not in a log beside it.
    Exec("PRAGMA journal_mode=DELETE");
#else
    // WAL with NORMAL sync: a commit is in the log file before it returns,
    // so a killed process keeps it; only a power cut can lose the tail.
    Exec("PRAGMA journal_mode=WAL");
    Exec("PRAGMA synchronous=NORMAL");
#endif
  }
  bool ok = Prepare(update, "UPDATE prefs SET type = ?2, value = ?3 WHERE key = ?1") &&
            Prepare(insert, "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3)") &&
            Prepare(get, "SELECT type, value FROM prefs WHERE key = ?1 LIMIT 1") &&
            Prepare(has, "SELECT 1 FROM prefs WHERE key = ?1 LIMIT 1") &&
            Prepare(erase, "DELETE FROM prefs WHERE key = ?1") && Prepare(eraseAll, "DELETE FROM prefs");
  if (!ok) return Classify(sqlite3_errcode(db), problem);
  return Failure::None;
}

// Runs the integrity check; Unusable with `problem` set when the file itself
// is damaged. Rows that break the table's rules are not damage.
PrefsStore::Impl::Failure PrefsStore::Impl::QuickCheck(std::string& problem) {
  Statement check;
  if (!Prepare(check, "PRAGMA quick_check")) return Classify(sqlite3_errcode(db), problem);
  int rc;
  bool any = false;
  while ((rc = sqlite3_step(check.get())) == SQLITE_ROW) {
    any = true;
    const std::string line = ColumnText(check.get(), 0);
    if (line == "ok" || AboutARow(line)) continue;
    problem = "integrity check failed: " + line;
    return Failure::Unusable;
  }
  if (rc != SQLITE_DONE) return Classify(sqlite3_errcode(db), problem);
  if (!any) return Classify(SQLITE_CORRUPT, problem);
  return Failure::None;
}

// Accepts any database with a table "prefs" of the three columns, whatever
// else it holds, and gives a database without one the table.
PrefsStore::Impl::Failure PrefsStore::Impl::CheckSchema(std::string& problem) {
  Statement objects;
  if (!Prepare(objects, "SELECT type FROM sqlite_master WHERE name = 'prefs' COLLATE NOCASE"))
    return Classify(sqlite3_errcode(db), problem);
  std::string type;
  int rc = sqlite3_step(objects.get());
  if (rc == SQLITE_ROW)
    type = ColumnText(objects.get(), 0);
  else if (rc != SQLITE_DONE)
    return Classify(rc, problem);
  objects.reset();
  if (type.empty()) {
    if (Exec(kCreateTable)) return Failure::None;
    return Classify(sqlite3_errcode(db), problem);
  }
  if (type != "table") {
    problem = "'prefs' is a " + type + ", not a table";
    return Failure::Unusable;
  }
  return CheckColumns(problem);
}

PrefsStore::Impl::Failure PrefsStore::Impl::CheckColumns(std::string& problem) {
  Statement info;
  if (!Prepare(info, "PRAGMA table_info(prefs)")) return Classify(sqlite3_errcode(db), problem);
  std::set<std::string> names;
  int rc;
  while ((rc = sqlite3_step(info.get())) == SQLITE_ROW) names.insert(Lower(ColumnText(info.get(), 1)));
  if (rc != SQLITE_DONE) return Classify(rc, problem);
  if (!names.count("key") || !names.count("type") || !names.count("value")) {
    problem = "table 'prefs' does not have the columns key, type, value";
    return Failure::Unusable;
  }
  return Failure::None;
}

void PrefsStore::Impl::LogUnreadableRows() {
  Statement rows;
  if (!Prepare(rows, kUnreadableRows)) return;
  int n = 0;
  while (sqlite3_step(rows.get()) == SQLITE_ROW) {
    if (++n > kUnreadableRowsLogged) continue;
    sqlite3_stmt* s = rows.get();
    const bool keyless = sqlite3_column_type(s, 0) == SQLITE_NULL;
    const std::string type = ColumnText(s, 1);
    std::string why;
    if (keyless)
      why = "it has no key";
    else if (type != "int" && type != "float" && type != "string")
      why = "its type '" + type + "' is none of int, float, string";
    else
      why = "it has no value";
    Debug::LogWarning("Settings file " + where + ": the row " +
                      (keyless ? std::string() : "of '" + ColumnText(s, 0) + "' ") + "is skipped (" + why +
                      ")");
  }
  if (n > kUnreadableRowsLogged)
    Debug::LogWarning("Settings file " + where + ": " + std::to_string(n - kUnreadableRowsLogged) +
                      " more rows are skipped");
}

std::unique_ptr<PrefsStore> PrefsStore::InMemory() {
  auto impl = std::make_unique<Impl>();
  impl->where = "the in-memory settings";
  impl->saves = false;
  std::string problem;
  if (impl->Open(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, problem) != Failure::None)
    throw std::runtime_error("cannot create an in-memory settings store: " + problem);
  return Wrap(std::move(impl));
}

std::unique_ptr<PrefsStore::Impl> PrefsStore::Impl::ReadIntoMemory(const fs::path& file,
                                                                   std::string& problem) {
  Connection source;
  std::error_code ec;
  // A read-only folder cannot take the shared-memory file a write-ahead log
  // needs; without a log there is nothing the file does not hold already.
  if (!OpenReadOnly(source, file, "mode=ro", problem) &&
      (fs::exists(file.string() + "-wal", ec) || !OpenReadOnly(source, file, "immutable=1", problem)))
    return nullptr;
  auto impl = std::make_unique<PrefsStore::Impl>();
  impl->file = file;
  impl->where = file.string();
  impl->saves = false;
  if (sqlite3_open_v2(":memory:", &impl->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK) {
    problem = impl->Error();
    return nullptr;
  }
  sqlite3_backup* copy = sqlite3_backup_init(impl->db, "main", source.db, "main");
  int rc = copy ? sqlite3_backup_step(copy, -1) : sqlite3_errcode(impl->db);
  sqlite3_backup_finish(copy);
  if (rc != SQLITE_DONE) {
    problem = sqlite3_errstr(rc);
    return nullptr;
  }
  if (impl->Setup(false, problem) != Failure::None) return nullptr;
  return impl;
}

std::unique_ptr<PrefsStore> PrefsStore::Open(const fs::path& dataDir) {
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  fs::path file = dataDir / kFileName;
  auto attempt = [&](std::string& problem, Failure& failure) -> std::unique_ptr<Impl> {
    auto impl = std::make_unique<Impl>();
    impl->file = file;
    impl->where = file.string();
    failure = impl->Open(file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, problem);
    return failure == Failure::None ? std::move(impl) : nullptr;
  };
  auto fallBack = [&](const std::string& message) {
    Debug::LogError(message +
                    "; settings are kept in memory for this run only and progress will not be saved");
    return InMemory();
  };

  std::string problem;
  Failure failure;
  bool existed = fs::exists(file, ec);
  if (existed && !(Writable(dataDir, true) && Writable(file, false))) {
    auto impl = Impl::ReadIntoMemory(file, problem);
    if (!impl)
      return fallBack("The settings file " + file.string() + " cannot be written nor read: " + problem);
    Debug::LogWarning("The settings file " + file.string() +
                      " cannot be written (the data folder or the file is read-only): the game plays on from "
                      "the stored progress, but progress will not be saved");
    return Wrap(std::move(impl));
  }
  if (auto impl = attempt(problem, failure)) return Wrap(std::move(impl));
  if (failure == Failure::Unavailable || !existed)
    return fallBack("Cannot open the settings file " + file.string() + ": " + problem);

  // The connection is closed by now; move the file and its companions aside.
  std::string aside = file.string() + ".corrupt-" + Timestamp();
  for (int n = 2; fs::exists(aside, ec); ++n)
    aside = file.string() + ".corrupt-" + Timestamp() + "-" + std::to_string(n);
  fs::rename(file, aside, ec);
  if (ec)
    return fallBack("The settings file " + file.string() + " is unusable (" + problem +
                    ") and could not be moved aside: " + ec.message());
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    fs::path companion = file.string() + suffix;
    if (fs::exists(companion, ec)) fs::rename(companion, aside + suffix, ec);
  }
  Debug::LogError("The settings file " + file.string() + " is unusable (" + problem + "); it was moved to " +
                  aside + " and the game starts with fresh settings");
  std::string again;
  if (auto impl = attempt(again, failure)) return Wrap(std::move(impl));
  return fallBack("Cannot create a new settings file " + file.string() + ": " + again);
}

}  // namespace engine
