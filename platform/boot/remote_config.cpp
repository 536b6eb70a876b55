/*
 * Builds the configuration request and turns the server's answer into a Reply, without touching
 * the settings store. EndpointUrl and RequestBody produce the two halves of the request;
 * ParseReply checks the answer from the outside in: size, JSON, the "data" object, the countdown
 * table, then the switches. Failures come back as a nullopt, a false or an empty string, with the
 * reason in `error`, and the first failure ends the reading.
 */
#include "platform/boot/remote_config.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "content/json_limits.h"

namespace remote_config {

namespace {

using Json = nlohmann::json;

// The parser keeps non-negative integers as unsigned, so those are compared as uint64_t first;
// read as int64_t, a value above its range would come out wrong. A number written with a fraction,
// such as 1.0, is a float to the parser and is refused.
bool FitsInt32(const Json& value) {
  if (value.is_number_unsigned())
    return value.get<uint64_t>() <= uint64_t(std::numeric_limits<int32_t>::max());
  if (value.is_number_integer()) {
    const int64_t v = value.get<int64_t>();
    return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
  }
  return false;
}

// A displayed level number written in plain decimal: "1" .. "120".
std::optional<int32_t> LevelNumber(const std::string& key) {
  // Three digits at most keep n below 1000, so the sum cannot overflow. Refusing a leading zero
  // rules out "0" and gives a level one spelling: "7" and "07" cannot both fill the same entry.
  if (key.empty() || key.size() > 3 || key[0] == '0') return std::nullopt;
  int32_t n = 0;
  for (char c : key) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  // "121" runs 1, 12, 121 and is refused here; "120" passes.
  if (n > kLevelCount) return std::nullopt;
  return n;
}

bool ReadSwitch(const Json& data, const char* name, int32_t& out, std::string& error) {
  const auto it = data.find(name);
  if (it == data.end()) {
    error = std::string("\"data\" has no \"") + name + "\"";
    return false;
  }
  if (!FitsInt32(*it)) {
    error = std::string("\"data\".\"") + name + "\" is not a whole number: " + it->dump().substr(0, 40);
    return false;
  }
  out = it->get<int32_t>();
  return true;
}

// Fills `out` while it checks, so a bad entry late in the table leaves the earlier ones behind.
// The caller has to discard `out` on false, as ParseReply does.
bool ReadCountdowns(const Json& data, std::map<int32_t, int32_t>& out, std::string& error) {
  const auto it = data.find("countdownTimePerLevel");
  if (it == data.end()) {
    error = "\"data\" has no \"countdownTimePerLevel\"";
    return false;
  }
  if (!it->is_string()) {
    error = "\"data\".\"countdownTimePerLevel\" is not a string";
    return false;
  }
  // Depth-limited: the table and the reply are logged and dumped, which
  // recurses once per nesting level.
  std::string parseError;
  // The table is JSON text inside a JSON string, so it needs a second parse of its own.
  const std::optional<Json> table = json_limits::ParseText(it->get_ref<const std::string&>(), parseError);
  if (!table || !table->is_object()) {
    error = "\"data\".\"countdownTimePerLevel\" does not hold a JSON object";
    return false;
  }
  for (const auto& [key, value] : table->items()) {
    const std::optional<int32_t> level = LevelNumber(key);
    if (!level) {
      error = "the countdown table names \"" + key.substr(0, 40) + "\", not a level from 1 to " +
              std::to_string(kLevelCount);
      return false;
    }
    // FitsInt32 has to come first: get<int64_t>() throws on a value that is not a number, such as
    // a string or null.
    if (!FitsInt32(value) || value.get<int64_t>() <= 0) {
      error = "the countdown of level " + key +
              " is not a positive whole number of seconds: " + value.dump().substr(0, 40);
      return false;
    }
    out[*level] = value.get<int32_t>();
  }
  return true;
}

}  // namespace

// A Json object would sort its keys by name, hence the joined pieces. Json(...).dump() still does
// the quoting and escaping, and the replace handler puts a substitute character for invalid UTF-8
// in the package name where the default would throw.
std::string RequestBody(const std::string& gamePackage) {
  // Built by hand: the keys keep their order.
  return "{\"gamePackage\":" + Json(gamePackage).dump(-1, ' ', false, Json::error_handler_t::replace) +
         ",\"gameName\":" + Json(kGameName).dump() + ",\"version\":" + Json(kVersion).dump() +
         ",\"countdownTimePerLevel\":null}";
}

std::string EndpointUrl(const std::string& base, std::string& error) {
  if (base.empty()) {
    error = "no configuration server (give --config-url or store \"";
    error.append(kConfigUrlKey).append("\")");
    return "";
  }
  // The comparison is case-sensitive, so a scheme in capitals is refused.
  if (!base.starts_with("http://") && !base.starts_with("https://")) {
    error = "the configuration server address is not an http:// or https:// address: " + base.substr(0, 200);
    return "";
  }
  // kPath brings its own leading slash; a base ending in "//" loses both of its own first.
  std::string url = base;
  while (url.ends_with('/')) url.pop_back();
  return url + kPath;
}

std::optional<Reply> ParseReply(std::string_view text, std::string& error) {
  // Checked before parsing, so an oversized text costs no parse. The limit is 1,048,576 bytes, and
  // a reply of exactly that size still passes.
  if (text.size() > kMaxReplyBytes) {
    error = "the reply is larger than " + std::to_string(kMaxReplyBytes) + " bytes";
    return std::nullopt;
  }
  std::string parseError;
  const std::optional<Json> parsed = json_limits::ParseText(text, parseError);
  if (!parsed) {
    error = "the reply is not JSON (" + parseError + ")";
    return std::nullopt;
  }
  const Json& reply = *parsed;
  if (!reply.is_object()) {
    error = "the reply is not a JSON object";
    return std::nullopt;
  }
  const auto data = reply.find("data");
  if (data == reply.end() || !data->is_object()) {
    error = data == reply.end() ? "the reply has no \"data\"" : "the reply's \"data\" is not an object";
    return std::nullopt;
  }
  // The Reply is local until the last check has passed, which keeps half-read values from the
  // caller. The || chain stops at the first failing reader, so `error` describes that one.
  Reply out;
  if (!ReadCountdowns(*data, out.levelSeconds, error) ||
      !ReadSwitch(*data, "isOpenLog", out.isOpenLog, error) ||
      !ReadSwitch(*data, "isOpenInterstitial", out.isOpenInterstitial, error) ||
      !ReadSwitch(*data, "isOpenRewardedVideo", out.isOpenRewardedVideo, error) ||
      !ReadSwitch(*data, "isOpenBanner", out.isOpenBanner, error))
    return std::nullopt;
  out.text = reply.dump(-1, ' ', false, Json::error_handler_t::replace);
  return out;
}

}  // namespace remote_config
