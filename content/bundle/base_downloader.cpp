/*
 * Runs bundle transfers through static lists that no lock guards, so they belong to the thread
 * that calls UpdateAll. DownloadAsync puts a new transfer into prepared_ and cache_, and UpdateAll
 * moves it to progressing_, starts it, polls its status and runs its callbacks. A finished
 * transfer leaves progressing_ but stays in cache_, where its bytes still count towards the total,
 * until the queue falls idle or its url is requested again. Worker threads reach only a transfer's
 * own atomics and its error text, which has a mutex.
 */
#include "content/bundle/base_downloader.h"

#include <chrono>

#include "content/bundle/http_web_request_downloader.h"
#include "content/setting_asset.h"
#include "engine/log.h"
#include "engine/run_state.h"

namespace {

double Now() {
  using namespace std::chrono;
  static const steady_clock::time_point start = steady_clock::now();
  return duration<double>(steady_clock::now() - start).count();
}

// False while no settings record is cached, in which case DownloadAsync makes an HTTP transfer.
bool UseEngineRequest() {
  std::shared_ptr<SettingAsset> settings = SettingReader::Cached();
  return settings && settings->ResLoadFrom == WebResLoadFrom::LocalStreamingAssets &&
         BaseDownloader::engineRequestFactory;
}

}  // namespace

DownloaderPtr BaseDownloader::DownloadAsync(RequestInfo info, Callback completed) {
  DownloaderPtr d;
  auto cached = cache_.find(info.url);
  // A finished transfer is not joined: its callbacks have run, and a retry
  // after a failure needs a transfer of its own.
  if (cached != cache_.end() && cached->second->isDone()) {
    cache_.erase(cached);
    cached = cache_.end();
  }
  if (cached != cache_.end()) {
    engine::Debug::LogWarning("HttpWebRequestDownloader url " + info.url + " already exist.");
    // The joined transfer keeps the info of the first request, so its savePath decides where the
    // file goes.
    d = cached->second;
  } else {
    d = UseEngineRequest() ? engineRequestFactory() : std::make_shared<HttpWebRequestDownloader>();
    d->info = std::move(info);
    prepared_.push_back(d);
    // The key comes from d->info because `info` was moved from above.
    cache_[d->info.url] = d;
  }
  if (completed) {
    // Callbacks nest so that they run in the order they were added: after a third request the
    // chain is ((1, 2), 3).
    if (d->completed) {
      d->completed = [first = std::move(d->completed), next = std::move(completed)](BaseDownloader& self) {
        first(self);
        next(self);
      };
    } else {
      d->completed = std::move(completed);
    }
  }
  return d;
}

DownloaderPtr BaseDownloader::DownloadAsync(const std::string& url, const std::string& savePath,
                                            Callback completed, AssetBundleInfoPtr abi) {
  return DownloadAsync(RequestInfo{std::move(abi), savePath, url}, std::move(completed));
}

void BaseDownloader::UpdateAll() {
  // With six queued and none running, four start and two stay. A Start that succeeds at once is
  // finished by the loop below in this same call.
  while (!prepared_.empty() && progressing_.size() < MaxDownloads) {
    DownloaderPtr next = prepared_.front();
    prepared_.erase(prepared_.begin());
    progressing_.push_back(next);
    next->Start();
  }
  if (progressing_.empty()) {
    if (!cache_.empty()) {
      cache_.clear();
      // The total is summed over cache_, so the baseline returns to 0 together with it.
      lastTotalDownloadedBytes_ = 0;
      lastSampleTime_ = Now();
    }
    return;
  }
  for (size_t i = 0; i < progressing_.size();) {
    // This copy keeps the transfer alive after the erase below, while its callback runs.
    DownloaderPtr d = progressing_[i];
    if (d->updated) {
      d->UpdateProgress();
      d->updated(*d);
    }
    if (!d->isDone()) {
      ++i;
      continue;
    }
    if (d->status() == RequestStatus::Failed) {
      engine::Debug::LogError("Unable to download " + d->info.url + " with error " + d->error());
    } else {
      engine::Debug::Log("Success to download " + d->info.url);
    }
    // Removed before Complete, so a callback sees the slot free; `i` stays, as the next transfer
    // has moved into it.
    progressing_.erase(progressing_.begin() + static_cast<std::ptrdiff_t>(i));
    d->Complete();
  }
  if (Now() - lastSampleTime_ >= 1.0) {
    const int64_t total = TotalDownloadedBytes();
    // 5000 bytes at the last sample and 8000 now give 3000.
    totalBandwidth_ = total - lastTotalDownloadedBytes_;
    lastTotalDownloadedBytes_ = total;
    lastSampleTime_ = Now();
  }
}

void BaseDownloader::ClearAllDownloads() {
  for (const DownloaderPtr& d : progressing_) d->Cancel();
  prepared_.clear();
  progressing_.clear();
  cache_.clear();
}

void BaseDownloader::ResetForTests() {
  ClearAllDownloads();
  totalBandwidth_ = 0;
  lastSampleTime_ = Now();
  lastTotalDownloadedBytes_ = 0;
}

int64_t BaseDownloader::TotalDownloadedBytes() {
  int64_t total = 0;
  for (const auto& [url, d] : cache_) total += d->downloadedBytes();
  return total;
}

std::string BaseDownloader::error() const {
  std::lock_guard lock(errorMutex_);
  return error_;
}

float BaseDownloader::progress() const {
  // 100 bytes of 400 give 0.25; with no bundle info or an unknown size the result stays 0.
  const int64_t size = info.assetBundleInfo ? info.assetBundleInfo->size : 0;
  return size > 0 ? static_cast<float>(downloadedBytes_) / static_cast<float>(size) : 0.0f;
}

void BaseDownloader::Fail(std::string error) {
  {
    std::lock_guard lock(errorMutex_);
    error_ = std::move(error);
  }
  status_ = RequestStatus::Failed;
}

void BaseDownloader::Cancel() { Fail("User Cancel."); }

void BaseDownloader::Complete() {
  if (completed) {
    // Moved out first, so a callback may set a new `completed` and a second Complete does not
    // repeat the old one.
    Callback call = std::move(completed);
    completed = nullptr;
    call(*this);
  }
}

TN_RUN_STATE("BaseDownloader", [] { BaseDownloader::ResetForTests(); });
