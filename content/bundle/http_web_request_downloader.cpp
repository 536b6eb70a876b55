/*
 * Downloads one file over HTTP on a worker thread, into a temporary file that is renamed to
 * savePath only after its length and checksum have passed. Start, on the caller's thread, settles
 * what is already on disk and picks the resume offset; Run then performs the transfer with
 * libcurl, whose callbacks hand the headers to OnHeaders and the data to OnBody. The status atomic
 * is the stop signal: once it is no longer Progressing, OnBody refuses further data and Run leaves
 * without a verdict. The worker holds a shared_ptr to its downloader, so the object outlives the
 * transfer.
 */
#include "content/bundle/http_web_request_downloader.h"

#include <curl/curl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "content/crc32.h"
#include "engine/log.h"

namespace fs = std::filesystem;

namespace {

// A stalled server is given up on after this long without a byte.
constexpr long kStalledSeconds = 30;
constexpr long kConnectSeconds = 30;

// Upper case without leading zeros, so 0x0A prints as "A"; eight digits at most fit the buffer
// easily.
std::string Hex(uint32_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "%X", v);
  return text;
}

}  // namespace

// State of one attempt. It lives on Run's stack and is passed to the curl callbacks as their user
// pointer, so only the worker touches it. A value of -1 means the header was not seen.
struct HttpWebRequestDownloader::Transfer {
  HttpWebRequestDownloader* self = nullptr;
  std::FILE* file = nullptr;
  int64_t from = 0;
  long status = 0;
  int64_t contentLength = -1;
  int64_t rangeStart = -1;
  bool headersDone = false;
  bool readBody = true;
  std::string refusal;  // why the answer was not taken
  CRC32 crc;            // of the bytes written from offset 0 (valid when from == 0)
};

// The worker's own reference can be the last one, in which case this runs on the worker thread. A
// thread cannot join itself, and destroying a std::thread that is still joinable terminates the
// program, hence the detach.
HttpWebRequestDownloader::~HttpWebRequestDownloader() {
  if (worker_.joinable()) {
    if (worker_.get_id() == std::this_thread::get_id())
      worker_.detach();
    else
      worker_.join();
  }
}

// Polls every millisecond and returns false if work is still going on when the limit is reached.
bool HttpWebRequestDownloader::WaitForWorkers(std::chrono::milliseconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (Working() && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return !Working();
}

void HttpWebRequestDownloader::JoinWorker() {
  if (worker_.joinable() && worker_.get_id() != std::this_thread::get_id()) worker_.join();
}

void HttpWebRequestDownloader::Start() {
  if (status() != RequestStatus::Wait) return;
  JoinWorker();  // a paused transfer stops at its next read
  engine::Debug::Log("Start download " + info.url);
  SetStatus(RequestStatus::Progressing);
  size_ = info.assetBundleInfo ? info.assetBundleInfo->size : 0;
  const std::string& path = info.savePath;
  const std::string temp = path + kTempExtension;
  // The error_code overloads report failure instead of throwing, so a missing file simply reads as
  // "not a regular file".
  std::error_code ec;
  const int64_t size = size_;
  if (fs::is_regular_file(path, ec)) {
    const auto length = static_cast<int64_t>(fs::file_size(path, ec));
    // A file of the expected length finishes the request here, without a worker.
    if (size > 0 && length == size) {
      downloadedBytes_ = length;
      SetStatus(RequestStatus::Success);
      return;
    }
    fs::remove(path, ec);  // not the file the manifest describes
  }
  fs::create_directories(fs::path(temp).parent_path(), ec);
  int64_t from = 0;
  if (fs::is_regular_file(temp, ec)) {
    const auto length = static_cast<int64_t>(fs::file_size(temp, ec));
    // Resume by fetching the last stored byte again; a file already longer
    // than the bundle cannot be part of it and starts over.
    if (length > 1 && (size <= 0 || length <= size)) from = length - 1;
  }
  // Cuts off the byte to be fetched again. This fails when there is no partial file yet, and an
  // empty one is then made, because Run opens it with "r+b", which does not create files.
  fs::resize_file(temp, static_cast<uintmax_t>(from), ec);
  if (ec) {
    std::FILE* made = std::fopen(temp.c_str(), "wb");
    if (made) std::fclose(made);
  }
  // Starts at the resume offset so that the final count can be compared with the full size.
  downloadedBytes_ = from;
  // Raised before the thread exists, so a worker about to start is already counted.
  ++workers_;
  auto keep = std::static_pointer_cast<HttpWebRequestDownloader>(shared_from_this());
  worker_ = std::thread([keep, from] {
    keep->Run(from);
    --workers_;
  });
}

void HttpWebRequestDownloader::Retry() {
  // Start returns at once for any status but Wait, so this has to come first. Whatever the last
  // attempt left in the temporary file is resumed.
  SetStatus(RequestStatus::Wait);
  Start();
}

void HttpWebRequestDownloader::Complete() {
  // Stores the size learned from the transfer before the callbacks run, so they can already read
  // it.
  if (info.assetBundleInfo && info.assetBundleInfo->size == 0) info.assetBundleInfo->size = size_;
  BaseDownloader::Complete();
}

namespace {

// A header line from curl is not null-terminated, so the length is checked before comparing.
bool StartsWithNoCase(const char* line, size_t n, const char* prefix) {
  const size_t p = std::strlen(prefix);
  return n >= p && strncasecmp(line, prefix, p) == 0;
}

}  // namespace

void HttpWebRequestDownloader::Run(int64_t from) {
  const std::string temp = info.savePath + kTempExtension;
  Transfer t;
  t.self = this;
  t.from = from;
  // "r+b" keeps the stored bytes, where "wb" would empty the file.
  t.file = std::fopen(temp.c_str(), "r+b");
  if (!t.file || std::fseek(t.file, static_cast<long>(from), SEEK_SET) != 0) {
    if (t.file) std::fclose(t.file);
    Fail("Can not write " + temp + ": " + std::strerror(errno));
    return;
  }
  if (from > 0) {
    // The stored bytes count towards the checksum as well.
    std::vector<uint8_t> head(64 * 1024);
    std::fseek(t.file, 0, SEEK_SET);
    for (int64_t left = from; left > 0;) {
      const size_t n =
          std::fread(head.data(), 1, static_cast<size_t>(std::min<int64_t>(left, head.size())), t.file);
      if (n == 0) break;
      t.crc.Accumulate(std::span(head.data(), n));
      left -= static_cast<int64_t>(n);
    }
    // Returns to the write position; C also requires a reposition between reading and writing the
    // same stream.
    std::fseek(t.file, static_cast<long>(from), SEEK_SET);
  }

  CURL* curl = curl_easy_init();
  curl_slist* headers = nullptr;
  if (from > 0) headers = curl_slist_append(headers, ("Range: bytes=" + std::to_string(from) + "-").c_str());
  curl_easy_setopt(curl, CURLOPT_URL, info.url.c_str());
  // HTTP/1.0 has no chunked bodies, so the length comes from Content-Length or from the end of the
  // connection.
  curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_0);
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  // Keeps libcurl from using signals for timeouts, which does not work well with several threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  // Makes answers of 400 and above fail, so an error page is not stored as bundle data.
  curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, kStalledSeconds);
  curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, static_cast<long>(ReadBufferSize));
  curl_easy_setopt(
      curl, CURLOPT_HEADERFUNCTION, +[](char* data, size_t size, size_t count, void* user) -> size_t {
        auto* t = static_cast<Transfer*>(user);
        const size_t n = size * count;
        // A status line opens a new answer, so values from an earlier one, such as an interim 100,
        // are dropped.
        if (StartsWithNoCase(data, n, "HTTP/")) {
          const char* space = static_cast<const char*>(std::memchr(data, ' ', n));
          t->status = space ? std::atol(space + 1) : 0;
          t->contentLength = -1;
          t->rangeStart = -1;
        } else if (StartsWithNoCase(data, n, "Content-Length:")) {
          // 15 is the length of "Content-Length:"; the copy into a string supplies the terminator
          // atoll needs.
          t->contentLength = std::atoll(std::string(data + 15, n - 15).c_str());
        } else if (StartsWithNoCase(data, n, "Content-Range:")) {
          long long a = -1;
          // " bytes 999-1999/2000" gives 999.
          if (std::sscanf(std::string(data + 14, n - 14).c_str(), " bytes %lld-", &a) == 1) t->rangeStart = a;
        } else if ((n == 2 || n == 1) && t->status >= 200) {
          t->headersDone = true;
          if (!t->self->OnHeaders(*t)) return 0;
        }
        return n;
      });
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &t);
  curl_easy_setopt(
      curl, CURLOPT_WRITEFUNCTION, +[](char* data, size_t size, size_t count, void* user) -> size_t {
        auto* t = static_cast<Transfer*>(user);
        return t->self->OnBody(*t, reinterpret_cast<const uint8_t*>(data), size * count) ? size * count : 0;
      });
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
  char message[CURL_ERROR_SIZE] = {0};
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
  const CURLcode code = curl_easy_perform(curl);
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  // Flushed separately, because buffered data may fail to reach the disk only now.
  const bool flushed = std::fflush(t.file) == 0;
  std::fclose(t.file);

  if (status() != RequestStatus::Progressing) return;  // cancelled or paused: the partial file stays
  // A body of unknown length sets an unknown size.
  if (size_ == 0 && t.contentLength < 0 && code == CURLE_OK) size_ = downloadedBytes_.load();
  const int64_t size = size_;
  const int64_t got = downloadedBytes_;
  std::error_code ec;
  if (size > 0 && got > size) fs::remove(temp, ec);  // longer than the bundle: nothing to resume
  // Tested before curl's code, which would say no more than that a callback stopped the transfer.
  if (!t.refusal.empty()) {
    Fail(t.refusal);
    return;
  }
  if (code != CURLE_OK && code != CURLE_WRITE_ERROR) {
    Fail(message[0] ? message : curl_easy_strerror(code));
    return;
  }
  if (!flushed) {
    Fail("Can not write " + temp + ": " + std::strerror(errno));
    return;
  }
  // A resume from 999 that receives 1001 bytes gives 2000. A file that is too short stays on disk
  // for the next attempt to continue.
  if (got != size) {
    Fail("HttpWebRequestDownloader length " + std::to_string(got) + " mismatch to " + std::to_string(size));
    return;
  }
  const uint32_t expected = info.assetBundleInfo ? info.assetBundleInfo->crc : 0;
  // An expected value of 0 skips the check. On a mismatch the file is removed, since resuming it
  // would carry the wrong bytes along.
  if (expected != 0 && t.crc.crc() != expected) {
    fs::remove(temp, ec);
    Fail("HttpWebRequestDownloader crc " + Hex(t.crc.crc()) + " mismatch to " + Hex(expected));
    return;
  }
  fs::rename(temp, info.savePath, ec);
  if (ec) {
    Fail("Can not rename " + temp + ": " + ec.message());
    return;
  }
  RequestStatus progressing = RequestStatus::Progressing;
  // Succeeds only if the status is still Progressing, so a cancel that arrived during the checks
  // is not overwritten.
  status_.compare_exchange_strong(progressing, RequestStatus::Success);
}

bool HttpWebRequestDownloader::OnHeaders(Transfer& t) {
  // Writing a range with another start at this offset would misplace its bytes. A 206 without a
  // readable Content-Range has -1 here and is refused too.
  if (t.status == 206 && t.rangeStart != t.from) {
    t.refusal =
        "range answer starts at " + std::to_string(t.rangeStart) + ", asked for " + std::to_string(t.from);
    return false;
  }
  if (t.status == 200 && t.from > 0) {
    // The whole file instead of the range: start the partial file over.
    if (::ftruncate(fileno(t.file), 0) != 0 || std::fseek(t.file, 0, SEEK_SET) != 0) {
      t.refusal = "Can not restart " + info.savePath + kTempExtension;
      return false;
    }
    // The checksum and byte count included the stored bytes just discarded, so both start again
    // with the file.
    t.crc.ClearCrc();
    t.from = 0;
    downloadedBytes_ = 0;
  }
  if (t.contentLength == 0) {
    t.readBody = false;  // nothing to read; the length check decides
    return true;
  }
  // The server's length covers only what is still to come: 999 stored plus 1001 announced gives
  // 2000.
  if (size_ == 0 && t.contentLength > 0) size_ = downloadedBytes_ + t.contentLength;
  return true;
}

bool HttpWebRequestDownloader::OnBody(Transfer& t, const uint8_t* data, size_t n) {
  if (status() != RequestStatus::Progressing) return false;  // cancelled: stop at this read
  if (!t.readBody) return true;
  if (std::fwrite(data, 1, n, t.file) != n) {
    t.refusal = "Can not write " + info.savePath + kTempExtension + ": " + std::strerror(errno);
    return false;
  }
  t.crc.Accumulate(std::span(data, n));
  downloadedBytes_ += static_cast<int64_t>(n);
  // Stops an overlong body early instead of reading it to its end; Run then deletes the temporary
  // file. While the size is unknown (0) there is no limit.
  if (size_ > 0 && downloadedBytes_ > size_) {
    t.refusal = "HttpWebRequestDownloader length " + std::to_string(downloadedBytes_.load()) +
                " mismatch to " + std::to_string(size_.load());
    return false;
  }
  return true;
}
