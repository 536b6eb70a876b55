// The transfer behind a web request, shared by the request (main thread)
// and the transport that carries it out: libcurl on a worker thread on the
// desktop (web_request_curl.cpp), the browser's fetch in a page. Private to
// the engine.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/web_request.h"

namespace engine {

namespace detail {

struct WebOutcome {
  WebRequestResult result = WebRequestResult::ConnectionError;
  long code = 0;
  std::string error;
  std::vector<uint8_t> data;
  std::vector<std::pair<std::string, std::string>> headers;
};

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
  std::shared_ptr<WebRequestAsyncOperation> operation;
  const Engine* owner = nullptr;

  void Deliver(detail::WebOutcome outcome);
  // Ends the transfer without an outcome from the worker; `notify` runs the
  // completion listeners.
  void Cancel(bool notify);
};

// The transport: starts a transfer (its outcome is delivered on the main
// thread through Deliver), and wakes it to notice an abort.
void StartTransfer(std::shared_ptr<WebTransfer> transfer);
void WakeTransfers();

}  // namespace detail
}  // namespace engine
