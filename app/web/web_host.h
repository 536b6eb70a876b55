// The page's host activity: the desktop host's ads (test overlays, or
// instant, or never) and its record files, with every analytics record and
// milestone also appended to the browser's storage, where the page's debug
// links ("?debug") offer them for download.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/host/desktop_host.h"
#include "platform/host/host_activity.h"

inline constexpr const char* kWebAnalyticsKey = "tidynest.analytics.jsonl";
inline constexpr const char* kWebMilestonesKey = "tidynest.milestones.txt";

std::shared_ptr<HostActivity> MakeWebHost(AdsMode mode, const std::filesystem::path& dataDir);
