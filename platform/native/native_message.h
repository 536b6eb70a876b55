// Reading the texts that come from the native layer: inbound callback
// messages ("tag#$#value#$#action"), the notification form of action 56
// ("handler,argument") and the Android banner-size answer ("(w,h)").
// Pure functions: nothing here touches game state.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/native/native_types.h"

struct NativeMessage {
  int tag = 0;
  std::string value;
  int action = 0;
};

// Pieces of `text` between every `separator` (empty pieces kept).
std::vector<std::string_view> SplitNativeFields(std::string_view text, std::string_view separator);

// A decimal integer as the native layer writes it: optional blanks around,
// an optional sign, digits, within 32 bits.
std::optional<int> ParseNativeInt(std::string_view text);
// A decimal number (also with a fraction or an exponent); nothing for text
// that is not one or for a non-finite value.
std::optional<float> ParseNativeFloat(std::string_view text);

enum class NativeMessageFault { None, FieldCount, Tag, Action };
// The three fields of an inbound message; nothing (with the fault) when
// there are not exactly three or the tag or action is not a decimal integer.
std::optional<NativeMessage> ParseNativeMessage(std::string_view param, NativeMessageFault* fault = nullptr);

// Action 56's value: the handler name before the first comma and the
// argument after it; nothing without a comma.
struct NativeNotification {
  std::string handler;
  std::string argument;
};
std::optional<NativeNotification> ParseNativeNotification(std::string_view value);

// The Android banner-size answer: "(" width "," height ")". No comma, or a
// comma first, gives 0 x 0; a part that cannot be read counts as 0.
BannerSize ParseBannerSize(std::string_view answer);
