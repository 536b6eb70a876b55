// Fuzz target: the configuration server's reply as the boot reads it. Any
// input is either refused with a reason or gives levels 1..120 with positive
// countdowns and a compact text that reads back as the same reply.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/boot/remote_config.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  const auto reply = remote_config::ParseReply(fuzz::Text(data, size), error);
  if (!reply) {
    fuzz::Check(!error.empty(), "a refused reply says why");
    return 0;
  }
  for (const auto& [level, seconds] : reply->levelSeconds)
    fuzz::Check(level >= 1 && level <= remote_config::kLevelCount && seconds > 0, "countdowns in range");
  std::string again;
  const auto reread = remote_config::ParseReply(reply->text, again);
  fuzz::Check(reread && reread->levelSeconds == reply->levelSeconds &&
                  reread->isOpenLog == reply->isOpenLog && reread->isOpenBanner == reply->isOpenBanner &&
                  reread->text == reply->text,
              "the logged text reads back as the same reply");
  return 0;
}
