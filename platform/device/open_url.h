// Opening a web page in the system browser. Only http and https addresses
// are opened, and the address reaches the browser launcher (xdg-open) as one
// argument of its own: no shell ever sees it.
#pragma once

#include <functional>
#include <string>

namespace device {

// Whether `url` is an http or https address that may be handed on: the
// scheme, "://", a host, and no blanks or control characters.
bool IsWebAddress(const std::string& url);

// Opens `url` in the system browser; false (logged) when it is refused or
// the launcher cannot start. Headless runs log the address instead.
bool OpenURL(const std::string& url);

// Replaces the launcher (tests); an empty function restores xdg-open.
void SetUrlLauncher(std::function<bool(const std::string& url)> launcher);

}  // namespace device
