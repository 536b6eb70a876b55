// A resumable HTTP file download: fetches url + localName into rootPath,
// writing to localName + ".download" and renaming into place only once the
// whole file is there. A failed transfer whose answer carried a
// Last-Modified date leaves the temporary file with a 32-byte trailer (the
// date's ticks as 32 decimal digits); the next Start asks the server with
// If-Modified-Since whether the file changed, and on 304 fetches only the
// missing tail with a range request.
//
//   WebRequestDownload d("http://host/bundles/");
//   d.Start(folder, "ui.bundle", 0, onUpdate, onError);
//   ... d.isDone(), d.errorCode
//
// The transfer runs on a worker thread of its own; the progress and error
// callbacks run there, inside the download's lock.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/routine.h"

enum class ErrorCodeEnum : int32_t {
  None = 0,
  Cancel = 1,
  NoResponse = 2,
  DownloadError = 3,
  TimeOut = 4,
  Abort = 5,
  NotFound = 6,
  Forbidden = 7,
  SpaceNotEnough = 8,
  FileMissing = 9,
  UnmatchedLength = 10,
};
const char* ToString(ErrorCodeEnum code);

enum class ContentStateEnum : int32_t { Downloading = 0, Canceling = 1, Completed = 2, Failed = 3 };

// Dates as ticks: 100-nanosecond units since 0001-01-01 (UTC); 0 is the
// "minimum date", meaning none.
using Ticks = int64_t;
Ticks TicksFromUnix(int64_t unixSeconds);
int64_t UnixFromTicks(Ticks ticks);

// The file side of one download.
class ContentDownload {
 public:
  static constexpr int FILE_LAST_MODIFIED_SIZE = 32;
  static constexpr int BUFFER_SIZE = 1024;
  static constexpr const char* TEMP_EXTENSION_NAME = ".download";

  ContentDownload(std::string fileName, bool isNew);
  ~ContentDownload();
  ContentDownload(const ContentDownload&) = delete;
  ContentDownload& operator=(const ContentDownload&) = delete;

  const std::string& fileFullName() const { return fileFullName_; }
  std::string tempFileFullName() const { return fileFullName_ + TEMP_EXTENSION_NAME; }

  // Opens (or makes) the temporary file; an old one with a readable trailer
  // resumes after its bytes. On an error the file is deleted and, with
  // `failedRetry`, made afresh once.
  bool OpenFile(bool isNew, bool failedRetry);
  // Appends the bytes; false with errno set when the write fails.
  bool Write(const uint8_t* data, size_t n);
  // Starts the file over (a full answer to a resumed request).
  void Restart();
  // Closes the stream only.
  void CloseStream();
  // Closes the file: a failed one with a date gets its trailer and stays for
  // the next attempt (without a date it is deleted); a completed one
  // replaces the final file.
  void CloseFile(Ticks lastModified);
  bool ReadLastModified(Ticks& date);
  bool WriteLastModified(Ticks date);

  Ticks lastModified = 0;
  int64_t lastTimeCompletedLength = 0;
  ContentStateEnum state = ContentStateEnum::Downloading;

 private:
  std::string fileFullName_;
  std::FILE* fs_ = nullptr;
};

class WebRequestDownload {
 public:
  static constexpr int TIMEOUT_TIME = 30000;  // milliseconds until the answer's headers
  using UpdateCallback =
      std::function<void(WebRequestDownload&, int64_t bytes, float speedKBs, float progress)>;
  using ErrorCallback = std::function<void(WebRequestDownload&)>;

  explicit WebRequestDownload(std::string url);
  ~WebRequestDownload();  // aborts a running transfer and waits for its thread
  WebRequestDownload(const WebRequestDownload&) = delete;
  WebRequestDownload& operator=(const WebRequestDownload&) = delete;

  // Begins fetching url + localFileName into root (`fullLength` is not used;
  // the server's answer gives the size). Speed limit in KB/s, 0 none.
  void Start(const std::string& root, const std::string& localFileName, int64_t fullLength,
             UpdateCallback notify, ErrorCallback error, int64_t speedLimit = 0);
  // Start, then wait frame by frame until done. The download must outlive it.
  engine::Routine StartYield(std::string root, std::string localFileName, int64_t fullLength,
                             UpdateCallback notify, ErrorCallback error, int64_t speedLimit = 0);
  // A running transfer fails with Abort.
  void Abort();
  // A running transfer fails with Cancel at its next read.
  void Cancel();
  // Blocks until done or `limit` passes (tools and tests); true when done.
  bool WaitUntilDone(std::chrono::milliseconds limit);

  bool isDone() const { return isDone_; }
  ErrorCodeEnum errorCode() const { return errorCode_; }
  const std::string& url() const { return url_; }
  const std::string& rootPath() const { return rootPath_; }
  const std::string& localName() const { return localName_; }
  // rootPath/localName, or "" when either is empty.
  std::string fullName() const;
  int64_t completedSize() const { return completedSize_; }
  int64_t totalSize() const { return totalSize_; }
  float progress() const;

  // Milliseconds to wait for the answer's headers (tests shorten it).
  int responseTimeoutMs = TIMEOUT_TIME;

 private:
  struct Transfer;
  static size_t HeaderCallback(char* data, size_t size, size_t count, void* user);
  static size_t WriteCallback(char* data, size_t size, size_t count, void* user);
  static int ProgressCallback(void* user, int64_t, int64_t, int64_t, int64_t);
  bool OnResponse(Transfer& t);
  bool OnBody(Transfer& t, const uint8_t* data, size_t n);
  void Run(int64_t range);
  // One request; true when it should be followed by the tail's range request.
  bool Perform(Transfer& t);
  void Finish(Ticks lastModified);
  void OnFailed(ErrorCodeEnum code, Ticks lastModified);
  void JoinWorker();
  void MarkDone();

  std::string url_, rootPath_, localName_;
  std::chrono::steady_clock::time_point beginTime_;
  std::atomic<int64_t> completedSize_{0};
  std::atomic<int64_t> totalSize_{0};
  int64_t speedLimit_ = 0;
  std::unique_ptr<ContentDownload> contentFile_;
  std::atomic<ErrorCodeEnum> errorCode_{ErrorCodeEnum::None};
  UpdateCallback onDownloadUpdate_;
  ErrorCallback onDownloadError_;
  std::atomic<bool> isDone_{true};
  std::atomic<bool> abortRequested_{false};
  std::recursive_mutex lock_obj_;
  std::condition_variable_any doneSignal_;
  std::thread worker_;
};

// A routine's wait for a download.
class WaitForWebRequestDownload : public engine::CustomYieldInstruction {
 public:
  explicit WaitForWebRequestDownload(const WebRequestDownload& d) : d_(d) {}
  bool keepWaiting() const override { return !d_.isDone(); }

 private:
  const WebRequestDownload& d_;
};
