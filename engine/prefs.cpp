/*
 * Keeps typed settings in an SQLite table and reads them back through statements prepared once per
 * connection. PrefsStore::Open has Impl::Open check the file's integrity and layout first, and the
 * resulting Failure decides whether the file is moved aside and replaced or left alone while
 * settings live in memory. Getters and setters then wrap a cached statement in a Use, bind, step
 * once and let the scope's end reset it. Failed writes are logged, not reported to the caller.
 */
#include "engine/prefs.h"

#include <sqlite3.h>

#include <cmath>
#include <ctime>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "engine/log.h"

namespace engine {

namespace {

// kColumns in CheckColumns describes the same table, so both must change together. `value` has no
// declared type, so SQLite keeps what was bound: a float 2.0 stays a REAL, which Find depends on.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, "
    "type TEXT NOT NULL CHECK (type IN ('int','float','string')), value NOT NULL)";

struct StatementDeleter {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// Resets a cached statement when a use of it ends, whatever the outcome.
class Use {
 public:
  explicit Use(const Statement& s) : s_(s.get()) {}
  // A SELECT left standing on its row would keep its read transaction open. Clearing the bindings
  // drops the pointers into the caller's strings.
  ~Use() {
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
  }
  Use(const Use&) = delete;
  Use& operator=(const Use&) = delete;
  sqlite3_stmt* operator*() const { return s_; }
  // `text` must outlive this use (the statement is reset before it ends).
  void Text(int index, const std::string& text) {
    // The explicit length keeps zero bytes inside the text, and an empty string is bound as empty
    // text, not as NULL.
    sqlite3_bind_text(s_, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
  }

 private:
  sqlite3_stmt* s_;
};

// Why a database could not be opened: damaged files are set aside, anything
// else (a lock held by another process, a folder we may not write) is not the
// file's fault and leaves it alone.
enum class Failure { None, Unusable, Unavailable };

std::string Timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
  return buf;
}

}  // namespace

// One connection and its statements. Dropping an Impl closes its database, also after a failed
// Open.
struct PrefsStore::Impl {
  sqlite3* db = nullptr;
  std::filesystem::path file;  // empty in memory
  std::string where;           // the file name for log lines
  Statement set, get, has, erase, eraseAll;

  ~Impl() {
    // Members are destroyed only after this body, and sqlite3_close_v2 keeps the connection alive
    // while a statement on it remains, so the statements must go first.
    set.reset();
    get.reset();
    has.reset();
    erase.reset();
    eraseAll.reset();
    if (db) sqlite3_close_v2(db);
  }

  std::string Error() const { return db ? sqlite3_errmsg(db) : "out of memory"; }

  bool Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

  bool Prepare(Statement& out, const char* sql) {
    sqlite3_stmt* s = nullptr;
    // The persistent flag tells SQLite that the statement will be kept for long. On failure `s` is
    // null and `out` ends up empty.
    int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
    out.reset(s);
    return rc == SQLITE_OK;
  }

  // Runs the integrity check; Unusable with `problem` set when it fails.
  Failure QuickCheck(std::string& problem) {
    Statement check;
    if (!Prepare(check, "PRAGMA quick_check")) return Classify(sqlite3_errcode(db), problem);
    int rc = sqlite3_step(check.get());
    // A sound database gives one row, 'ok'; otherwise the rows list problems and the first is
    // reported. No row at all counts as corruption.
    if (rc != SQLITE_ROW) return Classify(rc == SQLITE_DONE ? SQLITE_CORRUPT : sqlite3_errcode(db), problem);
    auto text = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
    std::string first = text ? text : "";
    if (first != "ok") {
      problem = "integrity check failed: " + first;
      return Failure::Unusable;
    }
    return Failure::None;
  }

  Failure Classify(int rc, std::string& problem) {
    problem = Error();
    // Extended codes carry the primary code in the low byte: SQLITE_BUSY_SNAPSHOT is 517, and 517
    // & 0xff is 5, SQLITE_BUSY.
    int primary = rc & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_NOMEM)
      return Failure::Unavailable;
    return Failure::Unusable;
  }

  // Accepts an empty database (and creates the table) or one that holds
  // exactly our table.
  Failure CheckSchema(std::string& problem) {
    Statement objects;
    // Names starting with 'sqlite_' are SQLite's own, such as the index behind the text primary
    // key, and must not count as foreign.
    if (!Prepare(objects,
                 "SELECT type, name FROM sqlite_master WHERE substr(name, 1, 7) <> 'sqlite_' ORDER BY name"))
      return Classify(sqlite3_errcode(db), problem);
    bool found = false;
    int rc;
    while ((rc = sqlite3_step(objects.get())) == SQLITE_ROW) {
      std::string type = reinterpret_cast<const char*>(sqlite3_column_text(objects.get(), 0));
      std::string name = reinterpret_cast<const char*>(sqlite3_column_text(objects.get(), 1));
      if (type == "table" && name == "prefs") {
        found = true;
      } else {
        problem = "unexpected " + type + " '" + name + "'";
        return Failure::Unusable;
      }
    }
    // The loop also ends on an error. Without this test a failed read could pass for an empty
    // database and lead to CREATE TABLE.
    if (rc != SQLITE_DONE) return Classify(rc, problem);
    if (!found) {
      if (Exec(kCreateTable)) return Failure::None;
      return Classify(sqlite3_errcode(db), problem);
    }
    return CheckColumns(problem);
  }

  Failure CheckColumns(std::string& problem) {
    struct Column {
      const char* name;
      const char* type;
      int notNull;
      int primaryKey;
    };
    // The values table_info reports for our table: `value` has an empty type, and `key` is column
    // 1 of the primary key.
    static constexpr Column kColumns[] = {{"key", "TEXT", 1, 1}, {"type", "TEXT", 1, 0}, {"value", "", 1, 0}};
    Statement info;
    if (!Prepare(info, "PRAGMA table_info(prefs)")) return Classify(sqlite3_errcode(db), problem);
    size_t n = 0;
    int rc;
    bool same = true;
    while ((rc = sqlite3_step(info.get())) == SQLITE_ROW) {
      auto text = [&](int col) {
        auto t = reinterpret_cast<const char*>(sqlite3_column_text(info.get(), col));
        return std::string(t ? t : "");
      };
      // Extra columns are counted but not compared, as the index would run past kColumns. A fourth
      // column makes n 4 against 3 and fails the test below.
      if (n < std::size(kColumns)) {
        const Column& c = kColumns[n];
        same = same && text(1) == c.name && text(2) == c.type &&
               sqlite3_column_int(info.get(), 3) == c.notNull &&
               sqlite3_column_int(info.get(), 5) == c.primaryKey;
      }
      ++n;
    }
    if (rc != SQLITE_DONE) return Classify(rc, problem);
    if (!same || n != std::size(kColumns)) {
      problem = "table 'prefs' does not have the columns key, type, value";
      return Failure::Unusable;
    }
    return Failure::None;
  }

  Failure Open(const std::string& name, std::string& problem) {
    // NOMUTEX leaves out SQLite's locking of the connection, so two threads must not use one store
    // at the same time.
    int rc = sqlite3_open_v2(name.c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) return Classify(rc, problem);
    // Set before the first read, so that the checks wait up to 2000 ms for another process's lock
    // instead of failing at once.
    sqlite3_busy_timeout(db, 2000);
    // Both checks precede the switch to WAL, which changes the file, so a foreign database is
    // turned down first. The statements come last because preparing them needs the table.
    if (Failure f = QuickCheck(problem); f != Failure::None) return f;
    if (Failure f = CheckSchema(problem); f != Failure::None) return f;
    // WAL with NORMAL sync: a commit is in the log file before it returns,
    // so a killed process keeps it; only a power cut can lose the tail.
    Exec("PRAGMA journal_mode=WAL");
    Exec("PRAGMA synchronous=NORMAL");
    // The upsert replaces the type along with the value, so a key may change its type. The chain
    // stops at the first failure, which leaves its error code for Classify.
    bool ok = Prepare(set,
                      "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
                      "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value") &&
              Prepare(get, "SELECT type, value FROM prefs WHERE key = ?1") &&
              Prepare(has, "SELECT 1 FROM prefs WHERE key = ?1") &&
              Prepare(erase, "DELETE FROM prefs WHERE key = ?1") && Prepare(eraseAll, "DELETE FROM prefs");
    if (!ok) return Classify(sqlite3_errcode(db), problem);
    return Failure::None;
  }

  // Runs a write statement that already has its parameters bound.
  void Write(Use& use, const std::string& what) {
    // No transaction is open, so SQLite commits within this step and SQLITE_DONE means the change
    // is stored.
    int rc = sqlite3_step(*use);
    if (rc != SQLITE_DONE) Debug::LogError("Could not " + what + " in " + where + ": " + Error());
  }

  // Steps the lookup for `key`; true with the row ready when the key exists
  // with `type`.
  bool Find(Use& use, const std::string& key, const char* type, int columnType) {
    use.Text(1, key);
    int rc = sqlite3_step(*use);
    if (rc == SQLITE_DONE) return false;
    if (rc != SQLITE_ROW) {
      Debug::LogError("Could not read setting '" + key + "' from " + where + ": " + Error());
      return false;
    }
    auto stored = reinterpret_cast<const char*>(sqlite3_column_text(*use, 0));
    // Name and storage class must both fit: a row marked 'int' that holds text is treated as
    // missing. The class is read before a getter's column call can convert the value.
    return stored && std::string_view(stored) == type && sqlite3_column_type(*use, 1) == columnType;
  }
};

PrefsStore::PrefsStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
PrefsStore::~PrefsStore() = default;

std::unique_ptr<PrefsStore> PrefsStore::InMemory() {
  auto impl = std::make_unique<Impl>();
  impl->where = "the in-memory settings";
  std::string problem;
  // Throws because no further fallback is left. `file` stays empty, which is what path() returns
  // for such a store.
  if (impl->Open(":memory:", problem) != Failure::None)
    throw std::runtime_error("cannot create an in-memory settings store: " + problem);
  return std::unique_ptr<PrefsStore>(new PrefsStore(std::move(impl)));
}

std::unique_ptr<PrefsStore> PrefsStore::Open(const std::filesystem::path& dataDir) {
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  std::filesystem::path file = dataDir / kFileName;
  // A failed Impl dies when this lambda returns, and its destructor closes the connection.
  auto attempt = [&](std::string& problem, Failure& failure) -> std::unique_ptr<Impl> {
    auto impl = std::make_unique<Impl>();
    impl->file = file;
    impl->where = file.string();
    failure = impl->Open(file.string(), problem);
    return failure == Failure::None ? std::move(impl) : nullptr;
  };
  auto fallBack = [&](const std::string& message) {
    Debug::LogError(message + "; settings are kept in memory for this run only");
    return InMemory();
  };

  std::string problem;
  Failure failure;
  // Asked before the attempt, because opening creates the file. A file that was not there holds no
  // old settings to set aside.
  bool existed = std::filesystem::exists(file, ec);
  if (auto impl = attempt(problem, failure))
    return std::unique_ptr<PrefsStore>(new PrefsStore(std::move(impl)));
  if (failure == Failure::Unavailable || !existed)
    return fallBack("Cannot open the settings file " + file.string() + ": " + problem);

  // The connection is closed by now; move the file and its companions aside.
  std::string aside = file.string() + ".corrupt-" + Timestamp();
  // A second unusable file within the same second gets '-2', since a rename could replace the
  // first one.
  for (int n = 2; std::filesystem::exists(aside, ec); ++n)
    aside = file.string() + ".corrupt-" + Timestamp() + "-" + std::to_string(n);
  std::filesystem::rename(file, aside, ec);
  if (ec)
    return fallBack("The settings file " + file.string() + " is unusable (" + problem +
                    ") and could not be moved aside: " + ec.message());
  // SQLite finds these files by the database's name. An old log left here could be taken for the
  // new database's own, while the moved one needs it to stay complete, so each keeps its suffix
  // after the new name.
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    std::filesystem::path companion = file.string() + suffix;
    if (std::filesystem::exists(companion, ec)) std::filesystem::rename(companion, aside + suffix, ec);
  }
  Debug::LogError("The settings file " + file.string() + " is unusable (" + problem + "); it was moved to " +
                  aside + " and the game starts with fresh settings");
  std::string again;
  if (auto impl = attempt(again, failure))
    return std::unique_ptr<PrefsStore>(new PrefsStore(std::move(impl)));
  return fallBack("Cannot create a new settings file " + file.string() + ": " + again);
}

const std::filesystem::path& PrefsStore::path() const { return impl_->file; }

void PrefsStore::SetInt(const std::string& key, int32_t value) {
  Use use(impl_->set);
  use.Text(1, key);
  sqlite3_bind_text(*use, 2, "int", -1, SQLITE_STATIC);
  sqlite3_bind_int(*use, 3, value);
  impl_->Write(use, "store setting '" + key + "'");
}

void PrefsStore::SetFloat(const std::string& key, float value) {
  // SQLite turns NaN into NULL, which the NOT NULL column would refuse. The previous value stays
  // in place.
  if (std::isnan(value)) {
    Debug::LogWarning("Setting '" + key + "' was not stored: NaN is not a storable number");
    return;
  }
  Use use(impl_->set);
  use.Text(1, key);
  sqlite3_bind_text(*use, 2, "float", -1, SQLITE_STATIC);
  // Widening a float to double is exact, so GetFloat gives back the same number.
  sqlite3_bind_double(*use, 3, value);
  impl_->Write(use, "store setting '" + key + "'");
}

void PrefsStore::SetString(const std::string& key, const std::string& value) {
  Use use(impl_->set);
  use.Text(1, key);
  sqlite3_bind_text(*use, 2, "string", -1, SQLITE_STATIC);
  use.Text(3, value);
  impl_->Write(use, "store setting '" + key + "'");
}

int32_t PrefsStore::GetInt(const std::string& key, int32_t defaultValue) const {
  Use use(impl_->get);
  if (!impl_->Find(use, key, "int", SQLITE_INTEGER)) return defaultValue;
  sqlite3_int64 v = sqlite3_column_int64(*use, 1);
  // SQLite integers have 64 bits: a stored 2147483648 gives the default instead of wrapping to a
  // negative number.
  if (v < INT32_MIN || v > INT32_MAX) return defaultValue;
  return static_cast<int32_t>(v);
}

float PrefsStore::GetFloat(const std::string& key, float defaultValue) const {
  Use use(impl_->get);
  if (!impl_->Find(use, key, "float", SQLITE_FLOAT)) return defaultValue;
  return static_cast<float>(sqlite3_column_double(*use, 1));
}

std::string PrefsStore::GetString(const std::string& key, const std::string& defaultValue) const {
  Use use(impl_->get);
  if (!impl_->Find(use, key, "string", SQLITE_TEXT)) return defaultValue;
  // Fetching the text first makes the byte count refer to its UTF-8 form. The count preserves zero
  // bytes within the value.
  auto text = reinterpret_cast<const char*>(sqlite3_column_text(*use, 1));
  return std::string(text, static_cast<size_t>(sqlite3_column_bytes(*use, 1)));
}

bool PrefsStore::HasKey(const std::string& key) const {
  Use use(impl_->has);
  use.Text(1, key);
  // The type is not looked at, so this can be true while GetInt gives its default. A failed step
  // counts as a missing key.
  return sqlite3_step(*use) == SQLITE_ROW;
}

void PrefsStore::DeleteKey(const std::string& key) {
  Use use(impl_->erase);
  use.Text(1, key);
  // Deleting a missing key also ends in SQLITE_DONE, so it logs nothing.
  impl_->Write(use, "delete setting '" + key + "'");
}

void PrefsStore::DeleteAll() {
  Use use(impl_->eraseAll);
  impl_->Write(use, "delete all settings");
}

}  // namespace engine
