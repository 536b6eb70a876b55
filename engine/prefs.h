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
// still lose the last few writes, which is fine for game settings.
//
// A file that cannot be used (not a database, damaged, a foreign table
// layout) is reported once, renamed aside ("prefs.sqlite3.corrupt-<time>")
// and replaced by a new empty store; it is never overwritten.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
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
  // another type.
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

  // The database file; empty for an in-memory store.
  const std::filesystem::path& path() const;

 private:
  struct Impl;
  explicit PrefsStore(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
