// Web requests: HTTP(S) GET and POST, and file:// reads, done by libcurl on a
// worker thread. Results land on the main thread at the start of a frame
// (queued main-thread work), so game code only ever sees a request change
// between frames:
//
//   auto request = WebRequest::Post(url, json, "application/json");
//   co_await request->SendWebRequest();
//   if (request->result() != WebRequestResult::Success) Debug::Log(request->error());
//
// A request stays alive until its transfer has been delivered, so a sender
// may drop it and still get its `completed` listeners called. When the engine
// shuts down, the transfers it started are aborted and deliver nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/async_operation.h"

namespace engine {

class Engine;
class WebRequest;

enum class WebRequestResult { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

// What SendWebRequest returns: done when the request is; `completed` fires
// in the frame in which the result arrives.
class WebRequestAsyncOperation : public AsyncOperation {
 public:
  explicit WebRequestAsyncOperation(std::shared_ptr<WebRequest> request) : request_(std::move(request)) {}
  const std::shared_ptr<WebRequest>& webRequest() const { return request_; }

 private:
  std::shared_ptr<WebRequest> request_;
};

namespace detail {
struct WebTransfer;
struct WebOutcome;
}  // namespace detail

class WebRequest : public std::enable_shared_from_this<WebRequest> {
 public:
  static std::shared_ptr<WebRequest> Get(std::string url);
  static std::shared_ptr<WebRequest> Post(std::string url, std::string body,
                                          std::string contentType = "application/x-www-form-urlencoded");
  static std::shared_ptr<WebRequest> Post(std::string url, std::vector<uint8_t> body,
                                          std::string contentType);
  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  // Before sending. A header set twice keeps the last value; a "Content-Type"
  // set here wins over the one given to Post.
  void SetRequestHeader(const std::string& name, const std::string& value);
  // Seconds for the whole transfer; 0 waits as long as it takes.
  int timeout = 0;
  // Redirects followed before giving up.
  int redirectLimit = 32;

  // Starts the transfer (once; a second call returns the same operation).
  std::shared_ptr<WebRequestAsyncOperation> SendWebRequest();
  // Stops the transfer: done at once with a connection error "Request aborted".
  void Abort();

  const std::string& url() const { return url_; }
  const std::string& method() const { return method_; }
  bool isDone() const { return result_ != WebRequestResult::InProgress; }
  WebRequestResult result() const { return result_; }
  // The HTTP status (0 when there was no HTTP answer, as for file://).
  long responseCode() const { return responseCode_; }
  // Empty on success; curl's description, or "HTTP/1.1 404 Not Found" for an
  // answer of 400 or more.
  const std::string& error() const { return error_; }
  // The body received (complete once done).
  const std::vector<uint8_t>& data() const { return data_; }
  std::string text() const { return std::string(data_.begin(), data_.end()); }
  // Bytes received so far; live while the transfer runs.
  uint64_t downloadedBytes() const;
  // 0 to 1 while the size is known, 0 before that, 1 once done.
  float downloadProgress() const;
  // A header of the answer, by case-insensitive name; "" when absent.
  std::string GetResponseHeader(const std::string& name) const;
  const std::vector<std::pair<std::string, std::string>>& responseHeaders() const { return responseHeaders_; }

 private:
  friend struct detail::WebTransfer;
  WebRequest(std::string url, std::string method);
  void Finish(detail::WebOutcome outcome);

  std::string url_, method_;
  std::vector<uint8_t> body_;
  std::vector<std::pair<std::string, std::string>> requestHeaders_;
  std::shared_ptr<detail::WebTransfer> transfer_;
  std::weak_ptr<WebRequestAsyncOperation> operation_;
  WebRequestResult result_ = WebRequestResult::InProgress;
  long responseCode_ = 0;
  std::string error_;
  std::vector<uint8_t> data_;
  std::vector<std::pair<std::string, std::string>> responseHeaders_;
  bool sent_ = false;
};

// Aborts every transfer `engine` started; none of them delivers anything.
// The engine calls this as it shuts down.
void AbortWebRequests(const Engine& engine);

}  // namespace engine
