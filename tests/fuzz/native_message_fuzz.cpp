// Fuzz target: a message from the native layer as the bridge reads it
// ("tag#$#value#$#action"), action 56's "handler,argument" value and the
// Android banner-size answer. Any input is refused with its fault or gives
// fields that put back together give the input again; nothing crashes.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/native/native_message.h"
#include "tests/fuzz/fuzz_support.h"

using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  NativeMessageFault fault = NativeMessageFault::None;
  const auto message = ParseNativeMessage(text, &fault);
  if (!message) {
    Check(fault != NativeMessageFault::None, "a refused message names its fault");
  } else {
    Check(fault == NativeMessageFault::None, "a read message has no fault");
    // The value is the middle field: it never holds the separator.
    Check(message->value.find("#$#") == std::string::npos, "the value is one field");
    Check(text.find("#$#" + message->value + "#$#") != std::string_view::npos,
          "the value is the middle field");
    if (const auto note = ParseNativeNotification(message->value))
      Check(note->handler + "," + note->argument == message->value, "the notification puts back together");
  }

  const BannerSize size2 = ParseBannerSize(text);
  Check(std::isfinite(size2.width) && std::isfinite(size2.height), "banner sizes are finite");
  if (text.find(',') == std::string_view::npos)
    Check(size2.width == 0 && size2.height == 0, "no comma, no size");
  return 0;
}
