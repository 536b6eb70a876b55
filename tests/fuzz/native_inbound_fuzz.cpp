// Fuzz target: texts from the native layer. Every line of the input is one
// inbound message handed to the bridge's dispatcher, with listeners on the
// events it raises and a remembered callback; the same line also goes
// through the readers the dispatcher is built on, which must keep their
// promises (three fields exactly, 32-bit numbers, finite banner sizes).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/player_prefs.h"
#include "platform/native/native_message.h"
#include "platform/native/vt_native_android.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

void CheckReaders(std::string_view line) {
  NativeMessageFault fault = NativeMessageFault::None;
  if (const auto m = ParseNativeMessage(line, &fault)) {
    fuzz::Check(fault == NativeMessageFault::None, "a read message has no fault");
    fuzz::Check(m->value.find(VTNative::kMessageSeparator) == std::string::npos, "the value is one field");
    fuzz::Check(ParseNativeInt(std::to_string(m->tag)) == m->tag, "the tag reads back");
  } else {
    fuzz::Check(fault != NativeMessageFault::None, "a refused message names its fault");
  }
  if (const auto n = ParseNativeInt(line))
    fuzz::Check(ParseNativeInt(std::to_string(*n)) == *n, "ints read back");
  if (const auto f = ParseNativeFloat(line)) fuzz::Check(std::isfinite(*f), "floats are finite");
  if (const auto note = ParseNativeNotification(line))
    fuzz::Check(note->handler.find(',') == std::string::npos &&
                    note->handler.size() + 1 + note->argument.size() == line.size(),
                "the notification splits at the first comma");
  const BannerSize size = ParseBannerSize(line);
  fuzz::Check(std::isfinite(size.width) && std::isfinite(size.height), "banner sizes are finite");
}

struct Listeners {
  size_t raised = 0;
  void Attach(VTNative& bridge) {
    auto count = [this](auto&&...) { ++raised; };
    bridge.OnAdsClick.Add(count);
    bridge.OnRewardedVideoReward.Add(count);
    bridge.OnRewardedVideoStart.Add(count);
    bridge.OnRewardedVideoClose.Add(count);
    bridge.OnInterstitialStart.Add(count);
    bridge.OnInterstitialClose.Add(count);
    bridge.OnBannerShow.Add(count);
    bridge.OnBannerLoaded.Add(count);
    bridge.OnUserConfirmQuit.Add(count);
  }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static engine::Engine engine;  // in-memory settings, a temporary data folder
  VTNative_Android bridge;
  Listeners listeners;
  listeners.Attach(bridge);
  size_t answered = 0;
  bridge.ShowMessageBoxYesNo("title|message", 7, [&](int, const std::string&) { ++answered; });
  bridge.ShowRewardedVideo("fuzzReward", true);

  const std::string_view text = fuzz::Text(data, size);
  size_t from = 0;
  while (from <= text.size()) {
    const size_t end = std::min(text.find('\n', from), text.size());
    const std::string_view line = text.substr(from, end - from);
    CheckReaders(line);
    bridge.Native_Callback(std::string(line));
    from = end + 1;
  }
  bridge.ClearAllRewardItemUnlocked();
  return 0;
}
