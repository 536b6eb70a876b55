/*
 * Keeps the main-thread half of a web request: it collects settings, hands a WebTransfer to the
 * transport and copies the outcome back into the request. The request, its operation and the
 * transfer share ownership while work is in flight, and a list of in-flight transfers lets a
 * closing engine find the ones it started. A transfer ends through Deliver or Cancel, and
 * whichever runs first empties its request pointer, so the later one does nothing. Both call
 * Finish before completing the operation, so listeners already see the final result.
 */
#include "engine/web_request.h"

#include <algorithm>
#include <atomic>
#include <cctype>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/main_thread.h"
#include "engine/web_transfer.h"

namespace engine {

namespace {
constexpr const char* kAborted = "Request aborted";

bool SameName(const std::string& a, const std::string& b) {
  // The casts matter: std::tolower is undefined for negative char values other than EOF.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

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

detail::WebOutcome AbortedOutcome() {
  detail::WebOutcome out;
  out.result = WebRequestResult::ConnectionError;
  out.error = kAborted;
  return out;
}
}  // namespace

void detail::WebTransfer::Deliver(detail::WebOutcome outcome) {
  // Moving both pointers out breaks the ownership cycle between request and transfer, and leaves
  // nothing for a late second delivery to act on.
  std::shared_ptr<WebRequest> r = std::move(request);
  std::shared_ptr<WebRequestAsyncOperation> op = std::move(operation);
  if (!r) return;
  Forget(this);
  r->Finish(std::move(outcome));
  if (op) op->Complete();
}

void detail::WebTransfer::Cancel(bool notify) {
  // Set before the wake-up, so a worker that wakes finds the flag already raised.
  aborted.store(true);
  detail::WakeTransfers();
  std::shared_ptr<WebRequest> r = std::move(request);
  std::shared_ptr<WebRequestAsyncOperation> op = std::move(operation);
  if (!r) return;
  Forget(this);
  r->Finish(AbortedOutcome());
  if (!op) return;
  // With notify false the operation still becomes done, but its listeners are dropped first so
  // none of them run.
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
  // Each header is later joined into one "name: value" line, so a line break, or a colon in the
  // name, would change how that line splits.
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
  // A transfer in flight holds its operation, so this lookup fails only before the first send or
  // after the transfer has ended and callers let go.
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
  // Negative settings count as 0.
  t->timeout = std::max(timeout, 0);
  t->redirectLimit = std::max(redirectLimit, 0);
  for (auto& [name, value] : requestHeaders_) t->headerLines.push_back(name + ": " + value);
  t->headerLines.push_back("Expect:");  // no 100-continue round trip for large bodies
  t->request = shared_from_this();
  t->operation = op;
  t->owner = owner;
  transfer_ = t;
  // Listed before the worker starts, so AbortWebRequests can already find it.
  InFlight().push_back(t);
  detail::StartTransfer(std::move(t));
  return op;
}

void WebRequest::Abort() {
  if (isDone()) return;
  if (transfer_) {
    // Cancel gives up the transfer's reference to this request, which may be the last one; this
    // copy keeps both alive until Cancel returns.
    auto keep = shared_from_this();
    transfer_->Cancel(true);
    return;
  }
  // Aborted before sending: marking it sent makes a later SendWebRequest return a completed
  // operation instead of starting a transfer.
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

float WebRequest::downloadProgress() const {
  if (isDone()) return 1.0f;
  if (!transfer_) return 0.0f;
  uint64_t expected = transfer_->expected.load();
  if (expected == 0) return 0.0f;
  // Capped, so 150 bytes received against 100 expected still reads as 1.
  return std::min(1.0f, static_cast<float>(transfer_->received.load()) / static_cast<float>(expected));
}

std::string WebRequest::GetResponseHeader(const std::string& name) const {
  // Searched from the back, so the last of several headers with the same name wins.
  for (auto it = responseHeaders_.rbegin(); it != responseHeaders_.rend(); ++it)
    if (SameName(it->first, name)) return it->second;
  return "";
}

void AbortWebRequests(const Engine& engine) {
  // Collected first, because Cancel erases from the in-flight list and would invalidate a loop
  // over it.
  std::vector<std::shared_ptr<WebTransfer>> mine;
  for (auto& t : InFlight())
    if (t->owner == &engine) mine.push_back(t);
  for (auto& t : mine) t->Cancel(false);
}

}  // namespace engine
