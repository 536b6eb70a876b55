// A bundle download over HTTP on a worker thread of its own: the body goes
// to savePath + ".download", which resumes from its stored bytes (asking
// for the range from one byte before its end) and is renamed to savePath
// only once its length (and, when the manifest has one, its CRC-32) matches
// the manifest. A cut transfer keeps its partial file for the next Start.
#pragma once

#include <atomic>
#include <chrono>
#include <thread>

#include "content/bundle/base_downloader.h"

class HttpWebRequestDownloader : public BaseDownloader {
 public:
  static constexpr uint32_t ReadBufferSize = 4168;
  static constexpr const char* kTempExtension = ".download";

  HttpWebRequestDownloader() = default;
  ~HttpWebRequestDownloader() override;

  // Any transfer running.
  static bool Working() { return workers_ > 0; }
  // Waits until no transfer runs (tests, shutdown); true when none does.
  static bool WaitForWorkers(std::chrono::milliseconds limit);

  void Complete() override;
  void Pause() override { SetStatus(RequestStatus::Wait); }
  void UnPause() override { Retry(); }
  void Retry() override;

 protected:
  void Start() override;

 private:
  struct Transfer;
  void Run(int64_t from);
  // Worker-thread steps of one transfer; false stops it.
  bool OnHeaders(Transfer& t);
  bool OnBody(Transfer& t, const uint8_t* data, size_t n);
  void JoinWorker();

  std::atomic<int64_t> size_{0};  // the expected length; the worker may learn it
  std::thread worker_;
  static inline std::atomic<int> workers_{0};
};
