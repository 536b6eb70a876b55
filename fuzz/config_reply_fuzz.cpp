// Fuzz target: the configuration server's reply as the boot reads it. Any
// input is either refused with a reason or gives levels 1..120 with positive
// countdowns; nothing crashes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/boot/remote_config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  const auto reply =
      remote_config::ParseReply(std::string_view(reinterpret_cast<const char*>(data), size), error);
  if (!reply) {
    if (error.empty()) std::abort();
    return 0;
  }
  for (const auto& [level, seconds] : reply->levelSeconds)
    if (level < 1 || level > remote_config::kLevelCount || seconds <= 0) std::abort();
  return 0;
}
