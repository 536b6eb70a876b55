/*
 * Fetches a whole body into a string while the caller waits. Native builds use libcurl with a time
 * limit; in a web page only file addresses are read, straight from the page's own file system, and
 * the rest fail with a log line.
 */
#include "platform/device/url_fetch.h"

#ifdef __EMSCRIPTEN__
#include <fstream>
#include <sstream>
#else
#include <curl/curl.h>
#endif

#include <memory>

#include "engine/log.h"

namespace device {

#ifdef __EMSCRIPTEN__
// The page cannot wait for the network: only its own files can be read at once.
std::optional<std::string> FetchUrl(const std::string& url, double /*timeoutSeconds*/) {
  constexpr std::string_view kFile = "file://";
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  if (url.rfind(kFile, 0) == 0) {
    std::ifstream in(url.substr(kFile.size()), std::ios::binary);
    if (in) {
      std::ostringstream body;
      body << in.rdbuf();
      return body.str();
    }
  }
  engine::Debug::LogError("Fetch " + url + ": the page cannot wait for this address");
  return std::nullopt;
}
#else
namespace {

// Called by curl for each piece that arrives. Returning anything but the full byte count would
// make curl abort the transfer.
size_t Append(char* data, size_t size, size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

}  // namespace

std::optional<std::string> FetchUrl(const std::string& url, double timeoutSeconds) {
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
  if (!curl) return std::nullopt;
  std::string body;
  curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "http,https,file");
  // Narrower than the line above: a redirect from the network must not lead to a local file.
  curl_easy_setopt(curl.get(), CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl.get(), CURLOPT_FOLLOWLOCATION, 1L);
  // Keeps curl from using signals for its timeouts, which is needed in a program with several
  // threads.
  curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
  // Seconds become whole milliseconds, so 2.5 gives 2500. curl takes 0 as no limit.
  curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutSeconds * 1000));
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, &Append);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &body);
  const CURLcode code = curl_easy_perform(curl.get());
  long status = 0;
  curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
  // curl counts an HTTP error page as a success, so the status is tested too; file addresses leave
  // it at 0.
  if (code != CURLE_OK || status >= 400) {
    engine::Debug::LogError(
        "Fetch " + url + ": " +
        (code != CURLE_OK ? std::string(curl_easy_strerror(code)) : "HTTP " + std::to_string(status)));
    return std::nullopt;
  }
  return body;
}
#endif

}  // namespace device
