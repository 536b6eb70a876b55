/*
 * Turns the native layer's text answers into typed values. ParseNativeMessage splits with
 * SplitNativeFields and reads its numbers with ParseNativeInt, while ParseBannerSize uses
 * ParseNativeFloat. Malformed input gives an empty optional, or zeros for a banner size, and does
 * not throw for its format.
 */
#include "platform/native/native_message.h"
#include "engine/char_conv.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace {

// A fixed list, so the result does not depend on the locale and negative char values are no
// problem.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

// The pieces are views into `text`, which must outlive them. Empty pieces are kept: "a#$#" gives
// "a" and "", and an empty text gives one empty piece.
std::vector<std::string_view> SplitNativeFields(std::string_view text, std::string_view separator) {
  std::vector<std::string_view> pieces;
  // An empty separator is found at every position without moving on, so the loop below would not
  // end.
  if (separator.empty()) {
    pieces.push_back(text);
    return pieces;
  }
  size_t from = 0;
  for (;;) {
    const size_t at = text.find(separator, from);
    if (at == std::string_view::npos) {
      pieces.push_back(text.substr(from));
      return pieces;
    }
    pieces.push_back(text.substr(from, at - from));
    from = at + separator.size();
  }
}

std::optional<int> ParseNativeInt(std::string_view text) {
  text = Trim(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Refuses a second sign, which the number parser could otherwise take as its own: "--5" would
  // come out as 5.
  if (text.empty() || text.front() == '+' || text.front() == '-') return std::nullopt;
  int64_t magnitude = 0;
  auto [end, ec] = engine::from_chars(text.data(), text.data() + text.size(), magnitude);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  // The 64-bit magnitude has room for 2147483648, so "-2147483648" is accepted while "2147483648"
  // fails the range check.
  const int64_t value = negative ? -magnitude : magnitude;
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<int>(value);
}

std::optional<float> ParseNativeFloat(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '+') return std::nullopt;
  float value = 0;
  auto [end, ec] = engine::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used up, so "12px" is refused, and so are infinity and NaN.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<NativeMessage> ParseNativeMessage(std::string_view param, NativeMessageFault* fault) {
  auto fail = [fault](NativeMessageFault f) {
    if (fault) *fault = f;
    return std::nullopt;
  };
  const auto pieces = SplitNativeFields(param, "#$#");
  // A value that itself contains the separator makes more than three pieces and is refused here.
  if (pieces.size() != 3) return fail(NativeMessageFault::FieldCount);
  const auto tag = ParseNativeInt(pieces[0]);
  if (!tag) return fail(NativeMessageFault::Tag);
  const auto action = ParseNativeInt(pieces[2]);
  if (!action) return fail(NativeMessageFault::Action);
  if (fault) *fault = NativeMessageFault::None;
  // The value is copied, so the message may outlive `param`.
  return NativeMessage{*tag, std::string(pieces[1]), *action};
}

std::optional<NativeNotification> ParseNativeNotification(std::string_view value) {
  const size_t comma = value.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  // Splits at the first comma only: "a,b,c" gives "a" and "b,c".
  return NativeNotification{std::string(value.substr(0, comma)), std::string(value.substr(comma + 1))};
}

BannerSize ParseBannerSize(std::string_view answer) {
  const size_t c = answer.find(',');
  // A comma at the very start is refused too, as c - 1 would wrap round to a huge length.
  if (c == std::string_view::npos || c == 0) return {};
  // The width from the second character up to the comma; the height after
  // the comma without the last character.
  std::string_view width = answer.substr(1, c - 1);
  // For "{320,50}" the comma is at 4, so width is "320", rest is "50}" and height is "50". A part
  // that does not parse becomes 0 and leaves the other as it is.
  std::string_view rest = answer.substr(c + 1);
  std::string_view height = rest.empty() ? rest : rest.substr(0, rest.size() - 1);
  return {ParseNativeFloat(width).value_or(0.0f), ParseNativeFloat(height).value_or(0.0f)};
}
