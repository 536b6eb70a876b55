/*
 * Runs web transfers on one curl thread and hands each result back to the main thread.
 * SendWebRequest copies the request into a WebTransfer, lists it in InFlight and queues it for the
 * worker, whose Run loop adds it to curl and posts the finished outcome to the main thread. There
 * Deliver stores the outcome in the request through Finish and then completes the operation. Abort
 * and engine shutdown use Cancel instead, which finishes the request at once. Deliver and Cancel
 * both move the request pointer out of the transfer, so whichever comes first wins and the other
 * does nothing.
 */
#include "engine/web_request.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <mutex>
#include <thread>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/main_thread.h"

namespace engine {

struct detail::WebOutcome {
  WebRequestResult result = WebRequestResult::ConnectionError;
  long code = 0;
  std::string error;
  std::vector<uint8_t> data;
  std::vector<std::pair<std::string, std::string>> headers;
};

namespace {
constexpr const char* kAborted = "Request aborted";

// Sizes are compared first because std::equal reads as many characters from b as a has. The casts
// matter: std::tolower is undefined for a negative char.
bool SameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::string Trim(std::string s) {
  auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
  while (!s.empty() && blank(s.back())) s.pop_back();
  size_t start = 0;
  while (start < s.size() && blank(s[start])) ++start;
  return s.substr(start);
}
}  // namespace

namespace detail {

// One transfer, shared by the request (main thread) and the worker.
struct WebTransfer {
  // Fixed before the worker sees the transfer.
  std::string url, method;
  std::vector<uint8_t> body;
  std::vector<std::string> headerLines;
  long timeout = 0, redirectLimit = 32;
  // Written by the worker, read anywhere.
  std::atomic<bool> aborted{false};
  std::atomic<uint64_t> received{0}, expected{0};
  // Main thread only: kept alive until the outcome is delivered.
  std::shared_ptr<WebRequest> request;
  // The request holds the transfer through transfer_ and the transfer holds the request, a cycle
  // that keeps a dropped request alive. Deliver or Cancel breaks it by moving both pointers out; a
  // path that skipped this would leak them.
  std::shared_ptr<WebRequestAsyncOperation> operation;
  const Engine* owner = nullptr;

  void Deliver(detail::WebOutcome outcome);
  // Ends the transfer without an outcome from the worker; `notify` runs the
  // completion listeners.
  void Cancel(bool notify);
};

}  // namespace detail

namespace {
using detail::WebTransfer;

// Transfers sent and not yet delivered; main thread only.
std::vector<std::shared_ptr<WebTransfer>>& InFlight() {
  static std::vector<std::shared_ptr<WebTransfer>> list;
  return list;
}

void Forget(const WebTransfer* t) {
  auto& list = InFlight();
  list.erase(std::remove_if(list.begin(), list.end(), [t](const auto& p) { return p.get() == t; }),
             list.end());
}

// The one curl-multi thread that runs every transfer.
class WebWorker {
 public:
  static WebWorker& Instance() {
    static WebWorker worker;
    return worker;
  }
  // The wakeup ends the poll in Run, which could otherwise leave a new transfer waiting for up to
  // a second.
  void Start(std::shared_ptr<WebTransfer> t) {
    {
      std::lock_guard lock(mutex_);
      pending_.push_back(std::move(t));
    }
    curl_multi_wakeup(multi_);
  }
  void Wake() { curl_multi_wakeup(multi_); }

 private:
  // Curl holds raw pointers to this object and its error buffer, so each one lives in a unique_ptr
  // and keeps its address when active_ grows or shrinks.
  struct Active {
    std::shared_ptr<WebTransfer> transfer;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::vector<uint8_t> data;
    std::string statusLine;
    std::vector<std::pair<std::string, std::string>> responseHeaders;
    char errorText[CURL_ERROR_SIZE] = {};
  };

  WebWorker() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_multi_init();
    thread_ = std::thread([this] { Run(); });
  }
  ~WebWorker() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    curl_multi_wakeup(multi_);
    thread_.join();
    curl_multi_cleanup(multi_);
    curl_global_cleanup();
  }

  static size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* a = static_cast<Active*>(user);
    size_t n = size * count;
    a->data.insert(a->data.end(), data, data + n);
    a->transfer->received.store(a->data.size());
    return n;
  }
  // Curl calls this once per header line. "Content-Type: text/html\r\n" is trimmed and split at
  // the first colon into "Content-Type" and "text/html"; the blank line that ends the headers
  // matches neither branch.
  static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* a = static_cast<Active*>(user);
    size_t n = size * count;
    std::string line = Trim(std::string(data, n));
    if (line.rfind("HTTP/", 0) == 0) {
      // A new answer (after a redirect or a 100 Continue) replaces the last.
      a->statusLine = line;
      a->responseHeaders.clear();
    } else if (auto colon = line.find(':'); colon != std::string::npos) {
      a->responseHeaders.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
    }
    return n;
  }
  // A non-zero return makes curl end the transfer, so an abort takes effect even in the middle of
  // curl's work. The total is 0 while the size is unknown, and expected then keeps its value.
  static int OnProgress(void* user, curl_off_t total, curl_off_t, curl_off_t, curl_off_t) {
    auto* a = static_cast<Active*>(user);
    if (total > 0) a->transfer->expected.store(static_cast<uint64_t>(total));
    return a->transfer->aborted.load() ? 1 : 0;
  }

  void Add(std::shared_ptr<WebTransfer> t) {
    auto a = std::make_unique<Active>();
    a->transfer = std::move(t);
    WebTransfer& t_ = *a->transfer;
    CURL* e = a->easy = curl_easy_init();
    curl_easy_setopt(e, CURLOPT_URL, t_.url.c_str());
    curl_easy_setopt(e, CURLOPT_PRIVATE, a.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, a->errorText);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // A redirect may lead to http or https but not to file, so a web answer cannot turn into a
    // read of a local file.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // With a limit of 0 a redirect is not followed: a 302 comes back as the final answer, and
    // Complete reports it as Success with code 302.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, t_.redirectLimit > 0 ? 1L : 0L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, t_.redirectLimit);
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_USERAGENT, "TidyNest");
    curl_easy_setopt(e, CURLOPT_TIMEOUT, t_.timeout);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &WebWorker::OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, a.get());
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &WebWorker::OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, a.get());
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &WebWorker::OnProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, a.get());
    if (t_.method == "POST") {
      curl_easy_setopt(e, CURLOPT_POST, 1L);
      curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t_.body.size()));
      // Curl keeps this pointer and does not copy the body, so the bytes must stay unchanged in
      // the transfer until Release. The explicit size lets a body contain zero bytes.
      curl_easy_setopt(e, CURLOPT_POSTFIELDS,
                       t_.body.empty() ? "" : reinterpret_cast<const char*>(t_.body.data()));
    }
    for (const std::string& line : t_.headerLines) a->headers = curl_slist_append(a->headers, line.c_str());
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, a->headers);
    curl_multi_add_handle(multi_, e);
    active_.push_back(std::move(a));
  }

  // The header list is freed last because the easy handle refers to it until cleanup. A null easy
  // marks the entry for removal at the end of Run's pass.
  void Release(Active& a) {
    curl_multi_remove_handle(multi_, a.easy);
    curl_easy_cleanup(a.easy);
    curl_slist_free_all(a.headers);
    a.easy = nullptr;
  }

  // Sorts the end of a transfer into a result. A 404 has rc CURLE_OK but code 404, so it becomes
  // ProtocolError with the status line as its error; a file read has code 0 and counts as Success.
  // Everything needed from the handle and the buffers is taken before Release.
  void Complete(Active& a, CURLcode rc) {
    detail::WebOutcome out;
    curl_easy_getinfo(a.easy, CURLINFO_RESPONSE_CODE, &out.code);
    if (rc == CURLE_OK && out.code >= 400) {
      out.result = WebRequestResult::ProtocolError;
      out.error = a.statusLine.empty() ? "HTTP " + std::to_string(out.code) : a.statusLine;
    } else if (rc == CURLE_OK) {
      out.result = WebRequestResult::Success;
    } else {
      bool data =
          rc == CURLE_BAD_CONTENT_ENCODING || rc == CURLE_WRITE_ERROR || rc == CURLE_FILESIZE_EXCEEDED;
      out.result = data ? WebRequestResult::DataProcessingError : WebRequestResult::ConnectionError;
      out.error = a.errorText[0] ? std::string(a.errorText) : curl_easy_strerror(rc);
    }
    out.data = std::move(a.data);
    out.headers = std::move(a.responseHeaders);
    Release(a);
    // Cancel has already finished an aborted request. An abort that comes after this check is
    // caught in Deliver, which finds no request.
    if (a.transfer->aborted.load()) return;
    MainThread::Post([t = a.transfer, out = std::move(out)]() mutable { t->Deliver(std::move(out)); });
  }

  void Run() {
    for (;;) {
      std::vector<std::shared_ptr<WebTransfer>> incoming;
      {
        std::lock_guard lock(mutex_);
        if (stop_) break;
        incoming.swap(pending_);
      }
      for (auto& t : incoming) Add(std::move(t));
      for (auto& a : active_)
        if (a->transfer->aborted.load()) Release(*a);
      int running = 0;
      curl_multi_perform(multi_, &running);
      int left = 0;
      while (CURLMsg* m = curl_multi_info_read(multi_, &left)) {
        if (m->msg != CURLMSG_DONE) continue;
        Active* a = nullptr;
        curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, &a);
        // The code is copied first because the message is no longer valid once Complete removes
        // the handle.
        CURLcode rc = m->data.result;
        if (a && a->easy) Complete(*a, rc);
      }
      active_.erase(std::remove_if(active_.begin(), active_.end(), [](const auto& a) { return !a->easy; }),
                    active_.end());
      curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
    for (auto& a : active_)
      if (a->easy) Release(*a);
    active_.clear();
  }

  std::mutex mutex_;
  std::vector<std::shared_ptr<WebTransfer>> pending_;
  bool stop_ = false;
  CURLM* multi_ = nullptr;
  std::vector<std::unique_ptr<Active>> active_;  // worker thread only
  std::thread thread_;
};

detail::WebOutcome AbortedOutcome() {
  detail::WebOutcome out;
  out.result = WebRequestResult::ConnectionError;
  out.error = kAborted;
  return out;
}
}  // namespace

// Runs on the main thread. The result is stored before the operation completes, so completed
// listeners already see it.
void detail::WebTransfer::Deliver(detail::WebOutcome outcome) {
  std::shared_ptr<WebRequest> r = std::move(request);
  std::shared_ptr<WebRequestAsyncOperation> op = std::move(operation);
  if (!r) return;
  Forget(this);
  r->Finish(std::move(outcome));
  if (op) op->Complete();
}

void detail::WebTransfer::Cancel(bool notify) {
  aborted.store(true);
  WebWorker::Instance().Wake();
  std::shared_ptr<WebRequest> r = std::move(request);
  std::shared_ptr<WebRequestAsyncOperation> op = std::move(operation);
  if (!r) return;
  Forget(this);
  r->Finish(AbortedOutcome());
  if (!op) return;
  // Listeners are removed before Complete so that shutdown runs none of them.
  if (!notify) op->completed.RemoveAllListeners();
  op->Complete();
}

WebRequest::WebRequest(std::string url, std::string method)
    : url_(std::move(url)), method_(std::move(method)) {}
WebRequest::~WebRequest() = default;

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
  return std::shared_ptr<WebRequest>(new WebRequest(std::move(url), "GET"));
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::string body, std::string contentType) {
  return Post(std::move(url), std::vector<uint8_t>(body.begin(), body.end()), std::move(contentType));
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::vector<uint8_t> body,
                                             std::string contentType) {
  std::shared_ptr<WebRequest> r(new WebRequest(std::move(url), "POST"));
  r->body_ = std::move(body);
  if (!contentType.empty()) r->requestHeaders_.emplace_back("Content-Type", std::move(contentType));
  return r;
}

void WebRequest::SetRequestHeader(const std::string& name, const std::string& value) {
  if (sent_) {
    Debug::LogError("WebRequest: header '" + name + "' set after the request was sent to " + url_);
    return;
  }
  if (name.empty() || name.find_first_of(":\r\n") != std::string::npos ||
      value.find_first_of("\r\n") != std::string::npos) {
    Debug::LogError("WebRequest: invalid header '" + name + "'");
    return;
  }
  for (auto& [n, v] : requestHeaders_)
    if (SameName(n, name)) {
      v = value;
      return;
    }
  requestHeaders_.emplace_back(name, value);
}

std::shared_ptr<WebRequestAsyncOperation> WebRequest::SendWebRequest() {
  // A running transfer holds its operation, so this weak pointer still finds it even if the sender
  // dropped it.
  if (auto op = operation_.lock()) return op;
  auto op = std::make_shared<WebRequestAsyncOperation>(shared_from_this());
  operation_ = op;
  if (sent_) {
    // Sent before and its operation dropped: report what it has.
    if (isDone()) op->Complete();
    return op;
  }
  sent_ = true;
  const Engine* owner = Engine::CurrentOrNull();
  if (!owner) {
    Finish({WebRequestResult::ConnectionError, 0, "no engine is running", {}, {}});
    op->Complete();
    return op;
  }
  auto t = std::make_shared<WebTransfer>();
  t->url = url_;
  t->method = method_;
  t->body = body_;
  // Negative limits become 0: a timeout of -5 means no time limit, and a redirectLimit of -1
  // follows none, where curl would read -1 as unlimited.
  t->timeout = std::max(timeout, 0);
  t->redirectLimit = std::max(redirectLimit, 0);
  for (auto& [name, value] : requestHeaders_) t->headerLines.push_back(name + ": " + value);
  t->headerLines.push_back("Expect:");  // no 100-continue round trip for large bodies
  t->request = shared_from_this();
  t->operation = op;
  t->owner = owner;
  transfer_ = t;
  InFlight().push_back(t);
  WebWorker::Instance().Start(std::move(t));
  return op;
}

void WebRequest::Abort() {
  if (isDone()) return;
  if (transfer_) {
    // Cancel moves out references that may be the last ones to this request; keep holds it until
    // Cancel has returned.
    auto keep = shared_from_this();
    transfer_->Cancel(true);
    return;
  }
  // Marks an unsent request as sent, so a later SendWebRequest starts nothing and returns a
  // completed operation.
  sent_ = true;
  Finish(AbortedOutcome());
}

void WebRequest::Finish(detail::WebOutcome outcome) {
  if (isDone()) return;
  result_ = outcome.result;
  responseCode_ = outcome.code;
  error_ = std::move(outcome.error);
  data_ = std::move(outcome.data);
  responseHeaders_ = std::move(outcome.headers);
}

uint64_t WebRequest::downloadedBytes() const {
  if (isDone() || !transfer_) return data_.size();
  return transfer_->received.load();
}

// While the transfer runs, 512 of 2048 bytes give 0.25. The ratio is capped at 1 in case more
// arrives than was announced.
float WebRequest::downloadProgress() const {
  if (isDone()) return 1.0f;
  if (!transfer_) return 0.0f;
  uint64_t expected = transfer_->expected.load();
  if (expected == 0) return 0.0f;
  return std::min(1.0f, static_cast<float>(transfer_->received.load()) / static_cast<float>(expected));
}

// Searches from the back, so of a repeated header the last value is returned; responseHeaders()
// has them all.
std::string WebRequest::GetResponseHeader(const std::string& name) const {
  for (auto it = responseHeaders_.rbegin(); it != responseHeaders_.rend(); ++it)
    if (SameName(it->first, name)) return it->second;
  return "";
}

// Collects first because Cancel erases from InFlight, which would invalidate the loop over it.
void AbortWebRequests(const Engine& engine) {
  std::vector<std::shared_ptr<WebTransfer>> mine;
  for (auto& t : InFlight())
    if (t->owner == &engine) mine.push_back(t);
  for (auto& t : mine) t->Cancel(false);
}

}  // namespace engine
