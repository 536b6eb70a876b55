// The persistent key-value settings store behind PlayerPrefs: 32-bit
// integers, floats and strings under string keys, kept in one SQLite file
// ("prefs.sqlite3" in the data folder) with a single table:
//
//   CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL,
//                       type TEXT NOT NULL CHECK (type IN ('int','float','string')),
//                       value NOT NULL)
//
// Every set is committed before it returns (write-ahead log, synchronous
// NORMAL): a process that is killed loses nothing it stored. A power cut may
// still lose the last few writes, which is fine for game settings. Writes
// that belong together go through a Batch and commit as one.
//
// Any file whose table "prefs" has the columns key, type and value is used,
// whatever else it holds (more columns, indexes, tables); a file without that
// table gets it. A row that cannot be read (a type other than int, float or
// string, no value) is logged once and skipped. Only a file that SQLite
// cannot read (not a database, damaged pages) or that has a "prefs" of
// another shape is reported, renamed aside ("prefs.sqlite3.corrupt-<time>")
// and replaced by a new empty store; it is never overwritten.
//
// When the data folder or the file cannot be written, the stored settings
// are read into memory: the game plays on from them, says once that progress
// will not be saved, and leaves the file as it was.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class PrefsStore {
 public:
  static constexpr const char* kFileName = "prefs.sqlite3";

  // The store in `dataDir` (folder and file are created when missing). Never
  // fails: when no file can be used at all it logs why and keeps the
  // settings in memory for this run.
  static std::unique_ptr<PrefsStore> Open(const std::filesystem::path& dataDir);
  // A store that behaves the same but keeps nothing after it is gone.
  static std::unique_ptr<PrefsStore> InMemory();

  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  // Reads give `defaultValue` for a missing key and for a key stored with
  // another type. An int stored beyond the 32-bit range reads as the nearest
  // 32-bit value.
  void SetInt(const std::string& key, int32_t value);
  int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const;
  void SetFloat(const std::string& key, float value);
  float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
  void SetString(const std::string& key, const std::string& value);
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();
  // Every write is already committed; kept for callers that save explicitly.
  void Save() {}

  // The number under `key` whatever type it was stored with: an int of any
  // width, a float, or text that holds a number (" 1500", "1.5e3"), rounded
  // to the nearest whole number and saturated at the ends of int64. nullopt
  // for a missing key and for a value that holds no finite number.
  std::optional<int64_t> GetWholeNumber(const std::string& key) const;

  // Writes made while a Batch lives (on this store, from this thread)
  // commit together, as one transaction, when the outermost batch ends: a
  // process killed before that keeps none of them. Reads inside a batch see
  // its writes.
  class Batch {
   public:
    explicit Batch(PrefsStore& store);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    PrefsStore& store_;
  };

  // The database file; empty for an in-memory store.
  const std::filesystem::path& path() const;
  // False when nothing written reaches a file: an in-memory store, or the
  // in-memory copy of a file that cannot be written.
  bool saves() const;

  // Called with the key after every write statement has run (inside a batch
  // before the batch commits); for tests that look at the file in between.
  void SetWriteHook(std::function<void(const std::string& key)> hook);
  // Called after every commit that reached the file (a write outside a
  // batch, the end of the outermost batch); a page mirrors the file into
  // the browser's storage from here.
  void SetCommitHook(std::function<void()> hook);

 private:
  struct Impl;
  explicit PrefsStore(std::unique_ptr<Impl> impl);
  static std::unique_ptr<PrefsStore> Wrap(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
