// The bundle download queue: at most MaxDownloads transfers at once, the
// rest waiting in arrival order, pumped once per frame (UpdateAll) on the
// main thread. A downloader is also a wait condition: a routine that awaits
// one resumes once it has succeeded or failed.
//
//   auto d = BaseDownloader::DownloadAsync({info, savePath, url}, [](BaseDownloader& d) { ... });
//   co_await d;   // in a routine
//
// Requests for the same url share one unfinished transfer until the queue next falls
// idle. Status and byte counts are written by worker threads and read on
// the main thread; both are atomics. Callbacks run on the main thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "content/bundle/resources_manifest.h"
#include "engine/routine.h"

enum class RequestStatus : int32_t { Wait = 0, Progressing = 1, Success = 2, Failed = 3 };

struct RequestInfo {
  AssetBundleInfoPtr assetBundleInfo;  // its size is the length a download must have (0: take the server's)
  std::string savePath;
  std::string url;
};

class BaseDownloader : public engine::CustomYieldInstruction,
                       public std::enable_shared_from_this<BaseDownloader> {
 public:
  using Callback = std::function<void(BaseDownloader&)>;
  static constexpr uint32_t MaxDownloads = 4;

  ~BaseDownloader() override = default;

  // Queues a download of info.url (or joins the one queued for it) and
  // chains `completed` onto it.
  static std::shared_ptr<BaseDownloader> DownloadAsync(RequestInfo info, Callback completed = {});
  static std::shared_ptr<BaseDownloader> DownloadAsync(const std::string& url, const std::string& savePath,
                                                       Callback completed, AssetBundleInfoPtr abi);
  // The per-frame pump: starts queued downloads while fewer than four run,
  // reports progress, finishes the done ones (logging each outcome) and
  // samples the bandwidth once a second.
  static void UpdateAll();
  // Cancels every running download and empties the queue.
  static void ClearAllDownloads();

  static const std::vector<std::shared_ptr<BaseDownloader>>& Prepared() { return prepared_; }
  static const std::vector<std::shared_ptr<BaseDownloader>>& Progressing() { return progressing_; }
  static size_t CacheSize() { return cache_.size(); }
  // Bytes received during the last sampled second.
  static int64_t TotalBandwidth() { return totalBandwidth_; }
  static int64_t TotalDownloadedBytes();

  // Called every frame while the transfer is in flight.
  Callback updated;
  // Called once when the transfer ends, then cleared.
  Callback completed;
  RequestInfo info;

  RequestStatus status() const { return status_; }
  bool isDone() const {
    const RequestStatus s = status_;
    return s == RequestStatus::Success || s == RequestStatus::Failed;
  }
  bool keepWaiting() const override { return !isDone(); }
  // Only meaningful once Failed.
  std::string error() const;
  int64_t downloadedBytes() const { return downloadedBytes_; }
  float progress() const;

  virtual void Cancel();
  virtual void Complete();
  virtual void UpdateProgress() {}
  virtual void Pause() {}
  virtual void UnPause() {}
  virtual void Retry() {}

  // Builds the engine-request kind (installed by the bundle manager); when
  // none is installed every download is an HTTP one.
  static inline std::function<std::shared_ptr<BaseDownloader>()> engineRequestFactory;
  // The queue back to empty (tests).
  static void ResetForTests();

 protected:
  BaseDownloader() = default;
  virtual void Start() {}
  // Sets the error text, then the status (so a reader that sees Failed sees the text).
  void Fail(std::string error);
  void SetStatus(RequestStatus s) { status_ = s; }

  std::atomic<RequestStatus> status_{RequestStatus::Wait};
  std::atomic<int64_t> downloadedBytes_{0};

 private:
  mutable std::mutex errorMutex_;
  std::string error_;

  static inline std::vector<std::shared_ptr<BaseDownloader>> prepared_;
  static inline std::vector<std::shared_ptr<BaseDownloader>> progressing_;
  static inline std::unordered_map<std::string, std::shared_ptr<BaseDownloader>> cache_;
  static inline int64_t totalBandwidth_ = 0;
  static inline double lastSampleTime_ = 0;
  static inline int64_t lastTotalDownloadedBytes_ = 0;
};

using DownloaderPtr = std::shared_ptr<BaseDownloader>;
