// One copy of the game per data folder: an advisory lock (flock) on the file
// "prefs.sqlite3.lock" beside the settings store, held for as long as the
// lock object lives. The kernel drops the lock when the process ends, however
// it ends, so a killed copy never leaves the folder locked. The file names
// the holder's process id, so that a second copy can say who has the folder.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace engine {

class DataFolderLock {
 public:
  static constexpr const char* kFileName = "prefs.sqlite3.lock";

  enum class State {
    Held,         // this process has the folder
    InUse,        // another open of the lock holds it (holder() names the process)
    Unavailable,  // no lock file can be made (a read-only folder); see problem()
  };

  // Tries once, without waiting. Creates the folder when it is missing.
  static DataFolderLock Acquire(const std::filesystem::path& dataDir);

  DataFolderLock(DataFolderLock&& other) noexcept;
  DataFolderLock& operator=(DataFolderLock&& other) noexcept;
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;
  ~DataFolderLock();

  State state() const { return state_; }
  // The process that holds the folder (InUse); 0 when the file does not say.
  pid_t holder() const { return holder_; }
  const std::string& problem() const { return problem_; }
  const std::filesystem::path& path() const { return path_; }

 private:
  DataFolderLock() = default;
  int fd_ = -1;
  State state_ = State::Unavailable;
  pid_t holder_ = 0;
  std::string problem_;
  std::filesystem::path path_;
};

}  // namespace engine
