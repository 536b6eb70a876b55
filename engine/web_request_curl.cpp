/*
 * Carries out web transfers with libcurl on one worker thread that is started on first use.
 * Callers queue a transfer under a mutex and wake the thread, which turns it into an easy handle,
 * drives all handles through one multi handle and gathers body and headers in callbacks. A
 * finished transfer is packed into an outcome and posted to the main thread, where Deliver runs.
 * Apart from the queue and the stop flag, the threads communicate through the transfer's atomics;
 * handles and the active list belong to the worker.
 */
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <thread>

#include "engine/main_thread.h"
#include "engine/web_transfer.h"

namespace engine {
namespace {
using detail::WebTransfer;

std::string Trim(std::string s) {
  auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
  while (!s.empty() && blank(s.back())) s.pop_back();
  size_t start = 0;
  while (start < s.size() && blank(s[start])) ++start;
  return s.substr(start);
}

// The one curl-multi thread that runs every transfer.
class WebWorker {
 public:
  static WebWorker& Instance() {
    static WebWorker worker;
    return worker;
  }
  void Start(std::shared_ptr<WebTransfer> t) {
    {
      std::lock_guard lock(mutex_);
      pending_.push_back(std::move(t));
    }
    // Called after the lock is released. A wake-up sent while the worker is not polling is kept by
    // curl and ends its next poll at once, so it is not lost.
    curl_multi_wakeup(multi_);
  }
  void Wake() { curl_multi_wakeup(multi_); }

 private:
  // State of one running transfer. curl holds raw pointers to this struct and its error buffer, so
  // it lives behind a unique_ptr and keeps its address when the active list grows.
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
    // Started last, since Run uses the multi handle straight away.
    thread_ = std::thread([this] { Run(); });
  }
  ~WebWorker() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    curl_multi_wakeup(multi_);
    // The worker must have released its easy handles before the multi handle is cleaned up.
    thread_.join();
    curl_multi_cleanup(multi_);
    curl_global_cleanup();
  }

  static size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* a = static_cast<Active*>(user);
    size_t n = size * count;
    a->data.insert(a->data.end(), data, data + n);
    // Stores the running total rather than this chunk's size, so readers on other threads need no
    // access to the buffer.
    a->transfer->received.store(a->data.size());
    return n;
  }
  static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* a = static_cast<Active*>(user);
    size_t n = size * count;
    std::string line = Trim(std::string(data, n));
    if (line.rfind("HTTP/", 0) == 0) {
      // A new answer (after a redirect or a 100 Continue) replaces the last.
      a->statusLine = line;
      a->responseHeaders.clear();
    } else if (auto colon = line.find(':'); colon != std::string::npos) {
      // Split at the first colon only: "Host: a:80" becomes "Host" and "a:80".
      a->responseHeaders.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
    }
    return n;
  }
  static int OnProgress(void* user, curl_off_t total, curl_off_t, curl_off_t, curl_off_t) {
    auto* a = static_cast<Active*>(user);
    // The total is 0 while curl does not know the size; skipping it keeps the last known value.
    if (total > 0) a->transfer->expected.store(static_cast<uint64_t>(total));
    // A nonzero return makes curl end the transfer with an error.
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
    // Keeps curl from using signals for timeouts, which is unsuitable in a process with several
    // threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // Narrower than the list above: a file URL may be requested directly, but a redirect cannot
    // lead to one.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // With a limit of 0 redirects are not followed, and the 3xx answer itself becomes the outcome,
    // which Complete reports as Success.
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
      // The explicit size lets the body contain zero bytes. curl does not copy the body, so it has
      // to outlive the handle; the Active entry's transfer pointer ensures that.
      curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t_.body.size()));
      curl_easy_setopt(e, CURLOPT_POSTFIELDS,
                       t_.body.empty() ? "" : reinterpret_cast<const char*>(t_.body.data()));
    }
    for (const std::string& line : t_.headerLines) a->headers = curl_slist_append(a->headers, line.c_str());
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, a->headers);
    curl_multi_add_handle(multi_, e);
    active_.push_back(std::move(a));
  }

  // Detaches the handle before destroying it, and frees the header list only after the handle that
  // refers to it. The null handle then marks the entry for removal in Run.
  void Release(Active& a) {
    curl_multi_remove_handle(multi_, a.easy);
    curl_easy_cleanup(a.easy);
    curl_slist_free_all(a.headers);
    a.easy = nullptr;
  }

  void Complete(Active& a, CURLcode rc) {
    detail::WebOutcome out;
    curl_easy_getinfo(a.easy, CURLINFO_RESPONSE_CODE, &out.code);
    // curl reports CURLE_OK for an HTTP error answer such as 404, so the status decides here; body
    // and headers are still passed on.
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
    // An aborted request was already finished by Cancel. An abort arriving after this check is
    // harmless too, since Deliver then finds no request.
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
      // Drops aborted entries before curl does more work on them; they leave the list in the erase
      // further down.
      for (auto& a : active_)
        if (a->transfer->aborted.load()) Release(*a);
      int running = 0;
      curl_multi_perform(multi_, &running);
      int left = 0;
      while (CURLMsg* m = curl_multi_info_read(multi_, &left)) {
        if (m->msg != CURLMSG_DONE) continue;
        Active* a = nullptr;
        curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, &a);
        // Copied out first, because the message does not survive the handle's removal in Complete.
        CURLcode rc = m->data.result;
        if (a && a->easy) Complete(*a, rc);
      }
      active_.erase(std::remove_if(active_.begin(), active_.end(), [](const auto& a) { return !a->easy; }),
                    active_.end());
      // Sleeps until there is socket activity, a curl timeout or a wake-up, and for at most 1000
      // ms.
      curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
    // On shutdown, unfinished transfers are released without delivering an outcome.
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

}  // namespace

void detail::StartTransfer(std::shared_ptr<WebTransfer> transfer) { WebWorker::Instance().Start(std::move(transfer)); }
void detail::WakeTransfers() { WebWorker::Instance().Wake(); }

}  // namespace engine
