/*
 * Downloads one file over HTTP on a worker thread, into a temporary file that takes the final name
 * once its size checks out. Start opens the temporary file and launches Run; Perform drives
 * libcurl, whose callbacks feed headers to OnResponse and bytes to OnBody, and then ends in Finish
 * or OnFailed unless a 304 calls for a second request. An interrupted file keeps its server date
 * as a trailer, so a later Start can ask whether the content changed and fetch just the rest.
 * lock_obj_ guards the shared state, and user callbacks run on the worker with it held.
 */
#include "content/bundle/web_request_download.h"

#include <curl/curl.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "engine/log.h"

namespace fs = std::filesystem;
using engine::Debug::Log;
using engine::Debug::LogError;

namespace {

// Seconds from 0001-01-01 to 1970-01-01.
constexpr int64_t kUnixEpochSeconds = 62135596800LL;
// A tick is 100 nanoseconds, so Unix time 0 becomes 62135596800 * 10000000 = 621355968000000000
// ticks.
constexpr int64_t kTicksPerSecond = 10000000LL;

// Day and month names come from fixed tables because HTTP dates are English whatever the locale.
// Ticks for Unix time 0 give "Thu, 01 Jan 1970 00:00:00 GMT".
std::string HttpDate(Ticks ticks) {
  static const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::time_t t = static_cast<std::time_t>(UnixFromTicks(ticks));
  std::tm g{};
  gmtime_r(&t, &g);
  char text[64];
  std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[g.tm_wday % 7], g.tm_mday,
                kMonths[g.tm_mon % 12], g.tm_year + 1900, g.tm_hour, g.tm_min, g.tm_sec);
  return text;
}

// Also reduces the blank line that ends the headers to an empty string, which HeaderCallback
// relies on.
std::string Trim(std::string s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == '\n' || s.back() == ' ')) s.pop_back();
  size_t start = 0;
  while (start < s.size() && s[start] == ' ') ++start;
  return s.substr(start);
}

bool StartsWithNoCase(const std::string& s, const char* prefix) {
  const size_t n = std::strlen(prefix);
  return s.size() >= n && strncasecmp(s.c_str(), prefix, n) == 0;
}

}  // namespace

const char* ToString(ErrorCodeEnum code) {
  switch (code) {
    case ErrorCodeEnum::None:
      return "None";
    case ErrorCodeEnum::Cancel:
      return "Cancel";
    case ErrorCodeEnum::NoResponse:
      return "NoResponse";
    case ErrorCodeEnum::DownloadError:
      return "DownloadError";
    case ErrorCodeEnum::TimeOut:
      return "TimeOut";
    case ErrorCodeEnum::Abort:
      return "Abort";
    case ErrorCodeEnum::NotFound:
      return "NotFound";
    case ErrorCodeEnum::Forbidden:
      return "Forbidden";
    case ErrorCodeEnum::SpaceNotEnough:
      return "SpaceNotEnough";
    case ErrorCodeEnum::FileMissing:
      return "FileMissing";
    case ErrorCodeEnum::UnmatchedLength:
      return "UnmatchedLength";
  }
  return "Unknown";
}

Ticks TicksFromUnix(int64_t unixSeconds) { return (unixSeconds + kUnixEpochSeconds) * kTicksPerSecond; }
int64_t UnixFromTicks(Ticks ticks) { return ticks / kTicksPerSecond - kUnixEpochSeconds; }

// ---- ContentDownload ----

ContentDownload::ContentDownload(std::string fileName, bool isNew) : fileFullName_(std::move(fileName)) {
  OpenFile(isNew, true);
}

ContentDownload::~ContentDownload() {
  if (fs_) std::fclose(fs_);
}

// Picks up the temporary file of an earlier attempt or creates a new one. An old file is resumed
// only if it is longer than its trailer and the date can be read: 1032 bytes give 1000 kept bytes
// and a 32-digit date. Otherwise both fields stay 0 and the old content is cut to nothing.
bool ContentDownload::OpenFile(bool isNew, bool failedRetry) {
  state = ContentStateEnum::Downloading;
  const std::string temp = tempFileFullName();
  std::error_code ec;
  fs::create_directories(fs::path(temp).parent_path(), ec);
  if (fs_) {
    std::fclose(fs_);
    fs_ = nullptr;
  }
  lastTimeCompletedLength = 0;
  lastModified = 0;
  if (isNew || !fs::exists(temp, ec)) {
    Log("WebRequestDownload - OpenFile - create new file\n" + temp);
    fs_ = std::fopen(temp.c_str(), "wb");
  } else {
    Log("WebRequestDownload - OpenFile - read old file\n" + temp);
    fs_ = std::fopen(temp.c_str(), "r+b");
    if (fs_) {
      const int64_t length = static_cast<int64_t>(fs::file_size(temp, ec));
      Ticks date = 0;
      if (length > FILE_LAST_MODIFIED_SIZE && ReadLastModified(date)) {
        lastModified = date;
        lastTimeCompletedLength = length - FILE_LAST_MODIFIED_SIZE;
      }
      // The trailer (or an unusable old file) goes; new bytes follow the kept ones.
      if (::ftruncate(fileno(fs_), static_cast<off_t>(lastTimeCompletedLength)) != 0 ||
          std::fseek(fs_, static_cast<long>(lastTimeCompletedLength), SEEK_SET) != 0) {
        std::fclose(fs_);
        fs_ = nullptr;
      }
    }
  }
  if (fs_) return true;
  LogError("WebRequestDownload - OpenFile:" + std::string(std::strerror(errno)) + "\n" + temp);
  // Drops the temporary file and tries once more from scratch; the second call passes failedRetry
  // as false, which ends the recursion.
  fs::remove(temp, ec);
  return failedRetry && OpenFile(true, false);
}

bool ContentDownload::Write(const uint8_t* data, size_t n) {
  if (!fs_) {
    errno = EBADF;
    return false;
  }
  // Flushing each chunk makes a full disk show up here, while errno still tells the cause, and
  // leaves nothing buffered when Restart truncates the file.
  return std::fwrite(data, 1, n, fs_) == n && std::fflush(fs_) == 0;
}

void ContentDownload::Restart() {
  if (!fs_) return;
  // Without the seek, the next write would land at the old offset and leave a gap of zeros before
  // it.
  if (::ftruncate(fileno(fs_), 0) == 0) std::fseek(fs_, 0, SEEK_SET);
  lastTimeCompletedLength = 0;
}

bool ContentDownload::ReadLastModified(Ticks& date) {
  char digits[FILE_LAST_MODIFIED_SIZE];
  // Moves the stream to its end; the later fseek in OpenFile puts it back, and C also requires
  // such a seek between reading and writing on one stream.
  if (!fs_ || std::fseek(fs_, -FILE_LAST_MODIFIED_SIZE, SEEK_END) != 0 ||
      std::fread(digits, 1, sizeof digits, fs_) != sizeof digits) {
    LogError("WebRequestDownload - ReadLastModified: can not read the trailer of " + tempFileFullName());
    return false;
  }
  // 32 digits; the value must fit a 64-bit tick count.
  Ticks value = 0;
  for (int i = 0; i < FILE_LAST_MODIFIED_SIZE; ++i) {
    const char c = digits[i];
    // Tests before multiplying, so value can't overflow: at 922337203685477580 a digit 7 still
    // fits and gives INT64_MAX, while 8 is refused.
    if (c < '0' || c > '9' || value > (INT64_MAX - (c - '0')) / 10) {
      LogError("WebRequestDownload - ReadLastModified: not a date in " + tempFileFullName());
      return false;
    }
    value = value * 10 + (c - '0');
  }
  if (value <= 0) return false;
  date = value;
  return true;
}

bool ContentDownload::WriteLastModified(Ticks date) {
  char digits[FILE_LAST_MODIFIED_SIZE + 1];
  // Zero padding gives a fixed width, which lets the trailer be found from the end of the file;
  // the terminator is not written.
  std::snprintf(digits, sizeof digits, "%032" PRId64, date);
  return Write(reinterpret_cast<const uint8_t*>(digits), FILE_LAST_MODIFIED_SIZE);
}

void ContentDownload::CloseStream() {
  if (fs_) {
    std::fclose(fs_);
    fs_ = nullptr;
  }
}

// The caller sets state first, since it decides what happens to the file: Completed moves it to
// the final name, Failed with a date appends the trailer and keeps it for resuming, and a zero
// date otherwise deletes it.
void ContentDownload::CloseFile(Ticks date) {
  if (state == ContentStateEnum::Failed && date != 0 && fs_) WriteLastModified(date);
  if (fs_) {
    std::fclose(fs_);
    fs_ = nullptr;
  }
  const std::string temp = tempFileFullName();
  std::error_code ec;
  if (!fs::exists(temp, ec)) return;
  if (state == ContentStateEnum::Completed) {
    fs::remove(fileFullName_, ec);
    fs::rename(temp, fileFullName_, ec);
  } else if (date == 0) {
    fs::remove(temp, ec);  // nothing to resume it with
  }
}

// ---- WebRequestDownload ----

struct WebRequestDownload::Transfer {
  // State of one request, living on Run's stack and passed to the libcurl callbacks as their user
  // pointer. A length or range of -1 means the header gave none, and failure holds the reason when
  // a callback stops the transfer.
  int64_t range = 0;
  long status = 0;
  int64_t contentLength = -1;
  int64_t rangeStart = -1, rangeTotal = -1;
  Ticks lastModified = 0;
  bool headersDone = false;
  bool reading = false;
  ErrorCodeEnum failure = ErrorCodeEnum::None;
  std::chrono::steady_clock::time_point sent;
  WebRequestDownload* owner = nullptr;
};

WebRequestDownload::WebRequestDownload(std::string url) : url_(std::move(url)) {}

WebRequestDownload::~WebRequestDownload() {
  // ProgressCallback sees the flag and stops the transfer. The join must follow, because the
  // worker uses this object and destroying a joinable std::thread terminates the program.
  abortRequested_ = true;
  JoinWorker();
}

std::string WebRequestDownload::fullName() const {
  if (rootPath_.empty() || localName_.empty()) return "";
  return (fs::path(rootPath_) / localName_).string();
}

float WebRequestDownload::progress() const {
  const int64_t total = totalSize_;
  if (total <= 0) return 0;
  // completedSize_ counts the bytes received since Start, so the kept ones are added: 1000 kept
  // and 1500 received of 5000 give 0.5.
  const int64_t earlier = contentFile_ ? contentFile_->lastTimeCompletedLength : 0;
  return static_cast<float>(completedSize_ + earlier) / static_cast<float>(total);
}

void WebRequestDownload::JoinWorker() {
  // Handlers run on the worker, and a thread can't join itself.
  if (worker_.joinable() && worker_.get_id() != std::this_thread::get_id()) worker_.join();
}

void WebRequestDownload::MarkDone() {
  isDone_ = true;
  doneSignal_.notify_all();
}

void WebRequestDownload::Start(const std::string& root, const std::string& localFileName,
                               int64_t /*fullLength*/, UpdateCallback notify, ErrorCallback error,
                               int64_t speedLimit) {
  // A desktop build has no screen sleep or background suspension to hold off.
  Abort();
  // Joins before taking the lock: the old worker needs lock_obj_ to finish, so waiting with it
  // held would deadlock.
  JoinWorker();
  std::lock_guard lock(lock_obj_);
  abortRequested_ = false;
  localName_ = localFileName;
  rootPath_ = root;
  speedLimit_ = speedLimit;
  onDownloadUpdate_ = std::move(notify);
  onDownloadError_ = std::move(error);
  isDone_ = false;
  errorCode_ = ErrorCodeEnum::None;
  completedSize_ = 0;
  totalSize_ = 0;
  contentFile_ = std::make_unique<ContentDownload>(fullName(), false);
  worker_ = std::thread([this] { Run(0); });
}

engine::Routine WebRequestDownload::StartYield(std::string root, std::string localFileName,
                                               int64_t fullLength, UpdateCallback notify, ErrorCallback error,
                                               int64_t speedLimit) {
  Start(root, localFileName, fullLength, std::move(notify), std::move(error), speedLimit);
  co_await WaitForWebRequestDownload(*this);
}

void WebRequestDownload::Abort() {
  std::lock_guard lock(lock_obj_);
  if (!isDone_ && contentFile_ && contentFile_->state == ContentStateEnum::Downloading)
    abortRequested_ = true;
}

void WebRequestDownload::Cancel() {
  std::lock_guard lock(lock_obj_);
  if (!isDone_ && contentFile_ && contentFile_->state == ContentStateEnum::Downloading) {
    // OnBody acts on this state at the next chunk of the file and fails with Cancel.
    contentFile_->state = ContentStateEnum::Canceling;
  } else {
    MarkDone();
  }
}

bool WebRequestDownload::WaitUntilDone(std::chrono::milliseconds limit) {
  std::unique_lock lock(lock_obj_);
  return doneSignal_.wait_for(lock, limit, [this] { return isDone_.load(); });
}

// Asks first without a range, so one answer tells whether the kept bytes are still good: 200
// brings the whole file anew, while 304 makes Perform return true and leads to the tail. With 1000
// kept bytes the second request sends "Range: bytes=1000-".
void WebRequestDownload::Run(int64_t range) {
  Transfer first;
  first.range = range;
  if (!Perform(first)) return;
  // 304: unchanged since the trailer's date; fetch the missing tail.
  Transfer tail;
  tail.range = contentFile_->lastTimeCompletedLength;
  Perform(tail);
}

size_t WebRequestDownload::HeaderCallback(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const std::string line = Trim(std::string(data, size * count));
  if (StartsWithNoCase(line, "HTTP/")) {
    // A new status line (after a 1xx answer, the real one follows).
    const size_t space = line.find(' ');
    t->status = space == std::string::npos ? 0 : std::atol(line.c_str() + space + 1);
    t->contentLength = -1;
    t->rangeStart = t->rangeTotal = -1;
    t->lastModified = 0;
  } else if (StartsWithNoCase(line, "Content-Length:")) {
    t->contentLength = std::atoll(line.c_str() + 15);
  } else if (StartsWithNoCase(line, "Content-Range:")) {
    long long a = -1, b = -1, total = -1;
    // Two numbers are enough: a total sent as "*" leaves total at -1, and OnResponse then works it
    // out.
    if (std::sscanf(line.c_str() + 14, " bytes %lld-%lld/%lld", &a, &b, &total) >= 2) {
      t->rangeStart = a;
      t->rangeTotal = total;
    }
  } else if (StartsWithNoCase(line, "Last-Modified:")) {
    const std::string value = Trim(line.substr(14));
    const std::time_t when = curl_getdate(value.c_str(), nullptr);
    if (when > 0) t->lastModified = TicksFromUnix(when);
  } else if (line.empty() && t->status >= 200) {
    // Blank lines after a 1xx status don't count. From here on the response timeout no longer
    // applies.
    t->headersDone = true;
    std::lock_guard lock(t->owner->lock_obj_);
    if (!t->owner->OnResponse(*t)) return 0;
  }
  return size * count;
}

bool WebRequestDownload::OnResponse(Transfer& t) {
  switch (t.status) {
    case 200:
      // A full answer: any bytes kept from an earlier attempt are not part of it.
      if (contentFile_->lastTimeCompletedLength > 0) contentFile_->Restart();
      // A missing length becomes 0, for unknown: progress then stays 0 and Finish skips the length
      // comparison.
      totalSize_ = std::max<int64_t>(t.contentLength, 0);
      t.reading = true;
      return true;
    case 304:
      return true;  // no body; Perform decides
    case 206:
      // Appending from another offset would corrupt the file; a 206 without Content-Range leaves
      // rangeStart at -1 and is refused too.
      if (t.rangeStart != t.range) {
        LogError("WebRequestDownload - \"" + localName_ +
                 "\" download failed!\nMessage:range answer starts at " + std::to_string(t.rangeStart) +
                 ", asked for " + std::to_string(t.range));
        t.failure = ErrorCodeEnum::DownloadError;
        return false;
      }
      // Kept bytes count toward the total: without one in the header, 1000 kept and a
      // Content-Length of 4000 make 5000.
      totalSize_ = t.rangeTotal > 0
                       ? t.rangeTotal
                       : contentFile_->lastTimeCompletedLength + std::max<int64_t>(t.contentLength, 0);
      t.reading = true;
      return true;
    case 404:
      t.failure = ErrorCodeEnum::NotFound;
      return false;
    case 403:
      t.failure = ErrorCodeEnum::Forbidden;
      return false;
    default:
      t.failure = ErrorCodeEnum::NoResponse;
      return false;
  }
}

size_t WebRequestDownload::WriteCallback(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  std::lock_guard lock(t->owner->lock_obj_);
  return t->owner->OnBody(*t, reinterpret_cast<const uint8_t*>(data), size * count) ? size * count : 0;
}

bool WebRequestDownload::OnBody(Transfer& t, const uint8_t* data, size_t n) {
  if (!t.reading) return true;  // the body of an answer that is not the file
  if (contentFile_->state == ContentStateEnum::Canceling) {
    t.failure = ErrorCodeEnum::Cancel;
    return false;
  }
  if (!contentFile_->Write(data, n)) {
    // Saved first, as logging may change errno.
    const int err = errno;
    LogError("WebRequestDownload - \"" + localName_ + "\" download failed!\nMessage:" + std::strerror(err));
    t.failure =
        (err == ENOSPC || err == EDQUOT) ? ErrorCodeEnum::SpaceNotEnough : ErrorCodeEnum::DownloadError;
    return false;
  }
  completedSize_ += static_cast<int64_t>(n);
  const double seconds =
      std::max(1e-3, std::chrono::duration<double>(std::chrono::steady_clock::now() - beginTime_).count());
  // Average KiB per second since the request began: 2097152 bytes in 4 seconds are 512. Above the
  // limit, each chunk costs a 100 ms pause until the average falls.
  const float speed = static_cast<float>(static_cast<double>(completedSize_) / 1024.0 / seconds);
  if (speedLimit_ > 0 && speed > static_cast<float>(speedLimit_)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  if (onDownloadUpdate_) onDownloadUpdate_(*this, static_cast<int64_t>(n), speed, progress());
  return true;
}

// libcurl also calls this while no data arrives, so an abort or a silent server is noticed. The
// timeout covers just the wait for the headers; returning nonzero ends the transfer.
int WebRequestDownload::ProgressCallback(void* user, int64_t, int64_t, int64_t, int64_t) {
  auto* t = static_cast<Transfer*>(user);
  WebRequestDownload& self = *t->owner;
  if (self.abortRequested_) {
    t->failure = ErrorCodeEnum::Abort;
    return 1;
  }
  if (!t->headersDone &&
      std::chrono::steady_clock::now() - t->sent > std::chrono::milliseconds(self.responseTimeoutMs)) {
    t->failure = ErrorCodeEnum::TimeOut;
    return 1;
  }
  return 0;
}

// Runs one request to its end. It returns true only for a 304 to a request without a range, where
// nothing is settled yet; on false, Finish or OnFailed has already marked the download done.
bool WebRequestDownload::Perform(Transfer& t) {
  t.owner = this;
  beginTime_ = t.sent = std::chrono::steady_clock::now();
  CURL* curl = curl_easy_init();
  if (!curl) {
    std::lock_guard lock(lock_obj_);
    OnFailed(ErrorCodeEnum::NoResponse, 0);
    return false;
  }
  const std::string address = url_ + localName_;
  // A compressed body would make Content-Length and range offsets disagree with the bytes on disk.
  curl_slist* headers = curl_slist_append(nullptr, "Accept-Encoding: identity");
  headers = curl_slist_append(headers, "Connection: close");
  {
    std::lock_guard lock(lock_obj_);
    if (t.range == 0 && contentFile_->lastModified != 0) {
      headers =
          curl_slist_append(headers, ("If-Modified-Since: " + HttpDate(contentFile_->lastModified)).c_str());
    }
  }
  if (t.range > 0)
    headers = curl_slist_append(headers, ("Range: bytes=" + std::to_string(t.range) + "-").c_str());
  curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(responseTimeoutMs));
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &WebRequestDownload::HeaderCallback);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &t);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WebRequestDownload::WriteCallback);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
  // Needed for ProgressCallback to be called at all; without it neither Abort nor the response
  // timeout would work.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &WebRequestDownload::ProgressCallback);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
  char message[CURL_ERROR_SIZE] = {0};
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
  const CURLcode code = curl_easy_perform(curl);
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);

  // Taken after the transfer, because the callbacks lock it themselves.
  std::lock_guard lock(lock_obj_);
  const std::string text = message[0] ? message : curl_easy_strerror(code);
  // Checked before code: a stop from a callback reaches this point as a general libcurl error,
  // while failure has the actual reason.
  if (t.failure != ErrorCodeEnum::None) {
    OnFailed(t.failure, t.lastModified);
  } else if (code != CURLE_OK) {
    LogError("WebRequestDownload - \"" + localName_ + "\" download failed!\nMessage:" + text);
    OnFailed(t.headersDone ? ErrorCodeEnum::DownloadError : ErrorCodeEnum::NoResponse, t.lastModified);
  } else if (t.status == 304) {
    if (t.range == 0) return true;
    OnFailed(ErrorCodeEnum::Abort, t.lastModified);
  } else {
    Finish(t.lastModified);
    if (onDownloadUpdate_) onDownloadUpdate_(*this, 0, 0, 1);
  }
  return false;
}

void WebRequestDownload::Finish(Ticks /*lastModified*/) {
  const std::string temp = contentFile_->tempFileFullName();
  contentFile_->CloseStream();
  std::error_code ec;
  const int64_t total = totalSize_;
  const int64_t length = fs::exists(temp, ec) ? static_cast<int64_t>(fs::file_size(temp, ec)) : -1;
  if (length < 0) {
    errorCode_ = ErrorCodeEnum::FileMissing;
  } else if (length == 0 || (total > 0 && length != total)) {
    // Not the whole file: it never gets the real name.
    errorCode_ = ErrorCodeEnum::UnmatchedLength;
    fs::remove(temp, ec);
  } else {
    contentFile_->state = ContentStateEnum::Completed;
    contentFile_->CloseFile(0);  // replaces the final file
    // CloseFile drops rename errors, so a look for the final file is what reveals one.
    if (!fs::exists(contentFile_->fileFullName(), ec)) errorCode_ = ErrorCodeEnum::FileMissing;
  }
  // Means finished, not successful: it is also set after a wrong length, and errorCode_ tells the
  // result.
  contentFile_->state = ContentStateEnum::Completed;
  if (errorCode_ != ErrorCodeEnum::None) {
    LogError(url_ + localName_ + "\n==>ERROR_CODE:" + ToString(errorCode_));
    if (onDownloadError_) onDownloadError_(*this);
  }
  MarkDone();
}

// The state goes first because CloseFile reads it, and MarkDone last so that waiters find
// errorCode_ set. With a server date, even a canceled or aborted download leaves its bytes to
// resume from.
void WebRequestDownload::OnFailed(ErrorCodeEnum code, Ticks lastModified) {
  LogError(std::string("OnFailed: ") + ToString(code));
  contentFile_->state = ContentStateEnum::Failed;
  contentFile_->CloseFile(lastModified);
  errorCode_ = code;
  LogError(url_ + localName_ + "\n==>ERROR_CODE:" + ToString(code));
  if (onDownloadError_) onDownloadError_(*this);
  MarkDone();
}
