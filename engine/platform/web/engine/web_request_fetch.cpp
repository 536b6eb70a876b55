// Web requests in the page: the browser's fetch (Emscripten's fetch API),
// whose callbacks arrive on the main thread between frames. file:// reads
// come from the page's own file system. Outcomes go through the main-thread
// queue, as on the desktop, so game code sees a request change at the start
// of a frame.
#include <emscripten/fetch.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/main_thread.h"
#include "engine/web_transfer.h"

namespace engine {
namespace {
using detail::WebOutcome;
using detail::WebTransfer;

// A transfer in the browser's hands; owned by the fetch's user data until
// the fetch ends.
struct Fetching {
  std::shared_ptr<WebTransfer> transfer;
  std::vector<std::string> headerStrings;  // name, value, name, value...
  // Points into headerStrings, so the strings must not change once these are filled.
  std::vector<const char*> headerPointers;
};

// An aborted transfer ends here without a delivery. Otherwise the queued call holds the shared
// pointer, which keeps the transfer alive until it has run; it is mutable so that the outcome can
// be moved out rather than copied.
void Post(std::shared_ptr<WebTransfer> t, WebOutcome out) {
  if (t->aborted.load()) return;
  MainThread::Post([t = std::move(t), out = std::move(out)]() mutable { t->Deliver(std::move(out)); });
}

// Cuts the raw header text into lines and each line at its first colon, so a value may hold colons
// itself. After "\r" the next search starts on "\n" and yields an empty line, which has no colon
// and is skipped, as is the terminator at the end.
std::vector<std::pair<std::string, std::string>> ResponseHeaders(emscripten_fetch_t* f) {
  std::vector<std::pair<std::string, std::string>> headers;
  const size_t length = emscripten_fetch_get_response_headers_length(f);
  if (length == 0) return headers;
  std::string text(length + 1, '\0');
  emscripten_fetch_get_response_headers(f, text.data(), text.size());
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find_first_of("\r\n", at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    if (const size_t colon = line.find(':'); colon != std::string::npos) {
      std::string value = line.substr(colon + 1);
      while (!value.empty() && value.front() == ' ') value.erase(value.begin());
      headers.emplace_back(line.substr(0, colon), value);
    }
    at = end + 1;
  }
  return headers;
}

// Both endings of a fetch come through here. The user data goes back into a unique_ptr, so it is
// freed on return, and a fetch must finish through here just once.
void Finished(emscripten_fetch_t* f, bool transportOk) {
  std::unique_ptr<Fetching> fetching(static_cast<Fetching*>(f->userData));
  WebOutcome out;
  out.code = f->status;
  // Status 0 means that no HTTP answer came. A failure with a status, such as 404, falls to the
  // next branch and reads "HTTP 404 Not Found" when the browser supplies the text.
  if (!transportOk && f->status == 0) {
    out.result = WebRequestResult::ConnectionError;
    out.error = "the browser could not reach " + fetching->transfer->url;
  } else if (f->status >= 400) {
    out.result = WebRequestResult::ProtocolError;
    out.error = "HTTP " + std::to_string(f->status) + (f->statusText[0] ? std::string(" ") + f->statusText : "");
  } else {
    out.result = WebRequestResult::Success;
  }
  // The body is kept for error answers too, so the caller can read what the server said.
  if (f->data && f->numBytes > 0)
    out.data.assign(reinterpret_cast<const uint8_t*>(f->data),
                    reinterpret_cast<const uint8_t*>(f->data) + f->numBytes);
  out.headers = ResponseHeaders(f);
  fetching->transfer->received.store(out.data.size());
  // Closing frees the fetch with its data and headers, so everything needed from it has been
  // copied by now.
  emscripten_fetch_close(f);
  Post(std::move(fetching->transfer), std::move(out));
}

void OnSuccess(emscripten_fetch_t* f) { Finished(f, true); }
void OnError(emscripten_fetch_t* f) { Finished(f, false); }
void OnProgress(emscripten_fetch_t* f) {
  auto* fetching = static_cast<Fetching*>(f->userData);
  // The offset counts the bytes before this piece, so the sum is the total so far. A total of 0
  // means the size is unknown, and `expected` is then left alone.
  fetching->transfer->received.store(f->dataOffset + f->numBytes);
  if (f->totalBytes > 0) fetching->transfer->expected.store(f->totalBytes);
}

void ReadLocalFile(std::shared_ptr<WebTransfer> t) {
  WebOutcome out;
  std::ifstream in(t->url.substr(std::strlen("file://")), std::ios::binary);
  if (!in) {
    out.result = WebRequestResult::ConnectionError;
    out.error = "Couldn't read a file:// file";
  } else {
    out.result = WebRequestResult::Success;
    out.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    t->received.store(out.data.size());
  }
  Post(std::move(t), std::move(out));
}
}  // namespace

void detail::StartTransfer(std::shared_ptr<WebTransfer> t) {
  if (t->url.rfind("file://", 0) == 0) {
    ReadLocalFile(std::move(t));
    return;
  }
  auto fetching = std::make_unique<Fetching>();
  for (const std::string& line : t->headerLines) {
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string value = line.substr(colon + 1);
    while (!value.empty() && value.front() == ' ') value.erase(value.begin());
    if (value.empty()) continue;  // the desktop's "Expect:" has no meaning here
    fetching->headerStrings.push_back(line.substr(0, colon));
    fetching->headerStrings.push_back(value);
  }
  // Pointers are taken only when all strings are in: a growing vector moves its strings, which can
  // leave earlier c_str() results dangling.
  for (const std::string& s : fetching->headerStrings) fetching->headerPointers.push_back(s.c_str());
  // Emscripten reads names and values in turn up to this null.
  fetching->headerPointers.push_back(nullptr);
  // Copied rather than moved, since `t` is still read below.
  fetching->transfer = t;

  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  // The init call zeroed the struct, so stopping one short leaves a terminator even for an
  // overlong method.
  std::strncpy(attr.requestMethod, t->method.c_str(), sizeof attr.requestMethod - 1);
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.onsuccess = &OnSuccess;
  attr.onerror = &OnError;
  attr.onprogress = &OnProgress;
  attr.timeoutMSecs = static_cast<unsigned long>(t->timeout) * 1000u;
  attr.requestHeaders = fetching->headerPointers.data();
  if (t->method == "POST") {
    // Points straight at the transfer's body; the shared pointer in `fetching` keeps it alive
    // while the browser sends it.
    attr.requestData = reinterpret_cast<const char*>(t->body.data());
    attr.requestDataSize = t->body.size();
  }
  // From here on Finished owns the object, so `fetching` must not be used after this line.
  attr.userData = fetching.release();
  emscripten_fetch(&attr, t->url.c_str());
}

// An aborted transfer's outcome is dropped when the browser reports it.
void detail::WakeTransfers() {}

}  // namespace engine
