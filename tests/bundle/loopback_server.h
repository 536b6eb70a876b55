// A real HTTP server on the loopback interface (cpp-httplib, ephemeral port)
// serving files from memory under "/files/NAME": with or without a
// Last-Modified date (answering If-Modified-Since with 304), byte ranges,
// a fixed status, a delay before answering, or a cut connection after some
// bytes. Every request is recorded.
#pragma once

#include <curl/curl.h>
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <ctime>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace bundle_test {

struct ServedFile {
  std::string bytes;
  std::time_t lastModified = 0;  // 0: no Last-Modified header
  int status = 0;                // non-zero: answer just this status
  int cutAfter = -1;             // bytes of the body to send before dropping the connection
  int delayMs = 0;               // wait before answering
};

struct SeenRequest {
  std::string path, ifModifiedSince, range;
};

inline std::string HttpDateOf(std::time_t t) {
  static const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::tm g{};
  gmtime_r(&t, &g);
  char text[64];
  std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[g.tm_wday], g.tm_mday,
                kMonths[g.tm_mon], g.tm_year + 1900, g.tm_hour, g.tm_min, g.tm_sec);
  return text;
}

class LoopbackServer {
 public:
  LoopbackServer() {
    server_.Get("/files/(.*)",
                [this](const httplib::Request& req, httplib::Response& res) { Serve(req, res); });
    server_.set_keep_alive_max_count(1);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() only reaches a server that is already listening; a loaded
    // machine may take a while to start its thread.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!server_.is_running() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  }
  ~LoopbackServer() { Stop(); }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  void Stop() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) {
      server_.stop();
      thread_.join();
    }
  }
  bool running() const { return port_ > 0; }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/files/"; }
  void Put(const std::string& name, ServedFile file) {
    std::lock_guard lock(mutex_);
    files_[name] = std::move(file);
  }
  // While held, answers wait (after their request is recorded).
  void Hold(bool held) {
    {
      std::lock_guard lock(mutex_);
      held_ = held;
    }
    wake_.notify_all();
  }
  std::vector<SeenRequest> requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  // Bytes of file bodies sent so far.
  size_t bytesSent() const {
    std::lock_guard lock(mutex_);
    return sent_;
  }

 private:
  void Serve(const httplib::Request& req, httplib::Response& res) {
    ServedFile f;
    {
      std::unique_lock lock(mutex_);
      const std::string name = req.matches[1];
      requests_.push_back({name, req.get_header_value("If-Modified-Since"), req.get_header_value("Range")});
      auto it = files_.find(name);
      if (it == files_.end()) {
        res.status = 404;
        return;
      }
      f = it->second;
      wake_.wait(lock, [this] { return !held_ || stopping_; });
      if (f.delayMs > 0)
        wake_.wait_for(lock, std::chrono::milliseconds(f.delayMs), [this] { return stopping_; });
    }
    if (f.status) {
      res.status = f.status;
      return;
    }
    if (f.lastModified) {
      const std::string date = HttpDateOf(f.lastModified);
      const std::string ims = req.get_header_value("If-Modified-Since");
      if (!ims.empty() && curl_getdate(ims.c_str(), nullptr) >= f.lastModified) {
        res.status = 304;
        return;
      }
      res.set_header("Last-Modified", date);
    }
    if (f.bytes.empty()) {
      res.set_content("", "application/octet-stream");
      return;
    }
    auto body = std::make_shared<std::string>(f.bytes);
    const int cut = f.cutAfter;
    auto given = std::make_shared<size_t>(0);
    res.set_content_provider(body->size(), "application/octet-stream",
                             [this, body, cut, given](size_t offset, size_t length, httplib::DataSink& sink) {
                               size_t n = std::min<size_t>(length, 4096);
                               if (cut >= 0) {
                                 if (*given >= static_cast<size_t>(cut)) return false;
                                 n = std::min(n, static_cast<size_t>(cut) - *given);
                               }
                               // Counted before the write: the client may have the
                               // last byte (and the test look) before write returns.
                               {
                                 std::lock_guard lock(mutex_);
                                 sent_ += n;
                               }
                               *given += n;
                               sink.write(body->data() + offset, n);
                               return true;
                             });
  }

  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  bool held_ = false;
  std::map<std::string, ServedFile> files_;
  std::vector<SeenRequest> requests_;
  size_t sent_ = 0;
};

}  // namespace bundle_test
