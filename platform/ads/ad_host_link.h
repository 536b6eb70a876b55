// The desktop host wired to the ad-callback component: its callbacks go by
// name to the scene object kAdCallbackObject (main thread), and its reward
// from its own thread through AdCallbackObj::ReceiveFromHostThread.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/host/desktop_host.h"

// The object of the playing scenes that carries AdCallbackObj.
inline constexpr const char* kAdCallbackObject = "AdCallback";

std::shared_ptr<DesktopHost> MakeDesktopHost(AdsMode mode, const std::filesystem::path& dataDir);
