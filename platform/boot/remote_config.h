// The remote configuration fetched at every start: the request the boot posts
// to the configuration server, the reply it reads, and the feature switches
// and level countdowns it stores (or the defaults when there is no usable
// answer, so the game always starts, offline included).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace remote_config {

// Stored settings written at every start: the four switches (their keys are
// with the ads and analytics settings) and the level countdowns (kLevelTime,
// game/stored_keys.h).
// String, absent "": the configuration server's base address.
inline constexpr const char* kConfigUrlKey = "configUrl";

// What a start without a usable answer stores.
inline constexpr int32_t kDefaultSwitch = 1;
inline constexpr int32_t kDefaultLevelSeconds = 100;
inline constexpr int32_t kLevelCount = 120;

// The request.
inline constexpr const char* kPath = "/demand/getConfig";
inline constexpr const char* kContentType = "application/json";
inline constexpr const char* kGameName = "Lumora";
inline constexpr const char* kVersion = "1.1.7";
inline constexpr int kTimeoutSeconds = 10;
// A larger reply is refused unread.
inline constexpr size_t kMaxReplyBytes = 1 << 20;

// "leveTime" + n.
std::string LevelTimeKey(int32_t level);

// The compact request body, every key present and in this order:
// {"gamePackage":…,"gameName":"Lumora","version":"1.1.7","countdownTimePerLevel":null}
std::string RequestBody(const std::string& gamePackage);

// The endpoint for a base address: base (without trailing "/") + kPath.
// Empty, with the reason in `error`, when there is no base address or it is
// not an http:// or https:// address.
std::string EndpointUrl(const std::string& base, std::string& error);

// What a readable reply holds.
struct Reply {
  std::map<int32_t, int32_t> levelSeconds;  // displayed level -> countdown seconds
  int32_t isOpenLog = 0;
  int32_t isOpenInterstitial = 0;
  int32_t isOpenRewardedVideo = 0;
  int32_t isOpenBanner = 0;
  std::string text;  // the reply object, compact, for the log
};

// Reads a reply: a JSON object whose "data" object holds the four switches
// as integers and "countdownTimePerLevel", a string holding a JSON object of
// displayed level (1..120, in decimal) -> positive whole seconds. Anything
// else gives nullopt and says what was wrong in `error`; nothing is partly
// accepted.
std::optional<Reply> ParseReply(std::string_view text, std::string& error);

// Stores the reply's countdowns (the levels it maps, no others) and its four
// switches.
void Store(const Reply& reply);
// Stores 1 under each switch and 100 under every level's countdown.
void StoreDefaults();

}  // namespace remote_config
