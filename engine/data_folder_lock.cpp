/*
 * Takes an exclusive flock on a file in the data folder and reports the outcome through a
 * move-only object. Acquire tries once and ends as Held with the descriptor kept open, InUse with
 * the process id read from the file, or the default Unavailable with a problem text. Only a held
 * lock keeps its descriptor, and the destructor closes it.
 */
#include "engine/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <utility>

namespace engine {

namespace {

// The process id written in the lock file, or 0.
pid_t ReadHolder(int fd) {
  // One byte less than the buffer is read, so the zero fill still terminates the text for strtol.
  char buf[32] = {};
  const ssize_t n = pread(fd, buf, sizeof buf - 1, 0);
  if (n <= 0) return 0;
  char* end = nullptr;
  const long pid = std::strtol(buf, &end, 10);
  // "4321\n" and "4321" give 4321; "43x", a negative number or text without digits gives 0.
  return pid > 0 && (*end == '\n' || *end == '\0') ? static_cast<pid_t>(pid) : 0;
}

}  // namespace

DataFolderLock DataFolderLock::Acquire(const std::filesystem::path& dataDir) {
  DataFolderLock lock;
  std::error_code ec;
  // The error code is not checked, because a folder that could not be made shows up as a failed
  // open below.
  std::filesystem::create_directories(dataDir, ec);
  lock.path_ = dataDir / kFileName;
  bool writable = true;
  lock.fd_ = open(lock.path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (lock.fd_ < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
    // A read-only folder may still hold the lock file of an earlier run.
    writable = false;
    // flock needs no write access, so a read-only descriptor can still take the lock.
    lock.fd_ = open(lock.path_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  }
  if (lock.fd_ < 0) {
    lock.problem_ = "cannot open " + lock.path_.string() + ": " + std::strerror(errno);
    return lock;
  }
  if (flock(lock.fd_, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) {
      lock.state_ = State::InUse;
      lock.holder_ = ReadHolder(lock.fd_);
    } else {
      lock.problem_ = "cannot lock " + lock.path_.string() + ": " + std::strerror(errno);
    }
    close(lock.fd_);
    lock.fd_ = -1;
    return lock;
  }
  lock.state_ = State::Held;
  if (writable) {
    const std::string pid = std::to_string(getpid()) + "\n";
    // Truncating first keeps leftover digits of a longer earlier id from trailing the new one.
    if (ftruncate(lock.fd_, 0) != 0 || pwrite(lock.fd_, pid.data(), pid.size(), 0) < 0) {
      // The lock holds all the same; a second copy just cannot name us.
    }
  }
  return lock;
}

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      state_(other.state_),
      holder_(other.holder_),
      problem_(std::move(other.problem_)),
      path_(std::move(other.path_)) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    state_ = other.state_;
    holder_ = other.holder_;
    problem_ = std::move(other.problem_);
    path_ = std::move(other.path_);
  }
  return *this;
}

DataFolderLock::~DataFolderLock() {
  if (fd_ >= 0) close(fd_);  // closing the last descriptor releases the lock
}

}  // namespace engine
