// A blocking fetch of a URL's body (http, https or file), for helpers that
// wait for their answer on the calling thread.
#pragma once

#include <optional>
#include <string>

namespace device {

// The body, or nothing (logged) on failure or after `timeoutSeconds`.
std::optional<std::string> FetchUrl(const std::string& url, double timeoutSeconds);

}  // namespace device
