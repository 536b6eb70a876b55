// The settings store's connection and statements, shared by its accessors
// (prefs.cpp) and its opening (prefs_open.cpp). Not for other code.
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/prefs.h"

namespace engine {

namespace prefs_detail {

struct StatementDeleter {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// Resets a cached statement when a use of it ends, whatever the outcome.
class Use {
 public:
  explicit Use(const Statement& s) : s_(s.get()) {}
  ~Use() {
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
  }
  Use(const Use&) = delete;
  Use& operator=(const Use&) = delete;
  sqlite3_stmt* operator*() const { return s_; }
  // `text` must outlive this use (the statement is reset before it ends).
  void Text(int index, const std::string& text) {
    sqlite3_bind_text(s_, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
  }

 private:
  sqlite3_stmt* s_;
};

// Why a database could not be opened: damaged files are set aside, anything
// else (a lock held by another process, no memory) is not the file's fault
// and leaves it alone.
enum class Failure { None, Unusable, Unavailable };

}  // namespace prefs_detail

struct PrefsStore::Impl {
  using Statement = prefs_detail::Statement;
  using Failure = prefs_detail::Failure;

  sqlite3* db = nullptr;
  std::filesystem::path file;  // empty in memory
  std::string where;           // the file name for log lines
  bool saves = true;           // writes reach `file`
  int batchDepth = 0;          // open Batch objects
  bool batchOpen = false;      // the outermost batch began a transaction
  Statement update, insert, get, has, erase, eraseAll;
  std::function<void(const std::string&)> writeHook;
  std::function<void()> commitHook;

  ~Impl();

  std::string Error() const { return db ? sqlite3_errmsg(db) : "out of memory"; }
  bool Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
  bool Prepare(Statement& out, const char* sql);
  Failure Classify(int rc, std::string& problem);

  // Opening (prefs_open.cpp): connects to `name` with `flags`, checks the
  // file and prepares the statements.
  Failure Open(const std::string& name, int flags, std::string& problem);
  // The settings of a file that cannot be written, copied into memory;
  // nullptr with `problem` when the file cannot be read.
  static std::unique_ptr<Impl> ReadIntoMemory(const std::filesystem::path& file, std::string& problem);
  // Checks an open connection and prepares the statements; `wal` switches
  // a file to the write-ahead log.
  Failure Setup(bool wal, std::string& problem);
  Failure QuickCheck(std::string& problem);
  Failure CheckSchema(std::string& problem);
  Failure CheckColumns(std::string& problem);
  void LogUnreadableRows();

  // Access (prefs.cpp).
  void Put(const std::string& key, const char* type, const std::function<void(sqlite3_stmt*, int)>& bind);
  void Write(prefs_detail::Use& use, const std::string& what, const std::string& key);
  bool Find(prefs_detail::Use& use, const std::string& key, const char* type, int columnType);
  void BeginBatch();
  void EndBatch();
  // After a write reached the file: one outside a batch, or the outermost batch's commit.
  void Committed();
};

}  // namespace engine
