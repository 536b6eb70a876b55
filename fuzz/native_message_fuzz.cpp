// Fuzz target: a message from the native layer as the bridge reads it
// ("tag#$#value#$#action"), action 56's "handler,argument" value and the
// Android banner-size answer. Any input is refused with its fault or gives
// fields that put back together give the input again; nothing crashes.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/native/native_message.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  NativeMessageFault fault = NativeMessageFault::None;
  const auto message = ParseNativeMessage(text, &fault);
  if (!message) {
    Check(fault != NativeMessageFault::None);
  } else {
    Check(fault == NativeMessageFault::None);
    // The value is the middle field: it never holds the separator.
    Check(message->value.find("#$#") == std::string::npos);
    Check(text.find("#$#" + message->value + "#$#") != std::string_view::npos);
    if (const auto note = ParseNativeNotification(message->value))
      Check(note->handler + "," + note->argument == message->value);
  }

  const BannerSize size2 = ParseBannerSize(text);
  Check(std::isfinite(size2.width) && std::isfinite(size2.height));
  if (text.find(',') == std::string_view::npos) Check(size2.width == 0 && size2.height == 0);
  return 0;
}
