/*
 * Writes a record as one flat JSON object, its keys in a fixed order that is spelled out call by
 * call. ToJson runs AppendJson on a fresh buffer; AppendJson itself keeps what the caller's string
 * already holds, so a record can be placed inside a longer text.
 */
#include "platform/analytics/log_json_entity.h"

#include "platform/analytics/json_text.h"

std::string LogJsonEntity::ToJson() const {
  std::string out;
  // Saves regrowth while the many small pieces are appended. It is no limit: longer values still
  // make the string grow.
  out.reserve(448);
  AppendJson(out);
  return out;
}

void LogJsonEntity::AppendJson(std::string& out) const {
  using namespace json_text;
  out += '{';
  // The one key passed as first, hence without a comma. A key placed ahead of it must take over
  // the flag.
  AppendKey(out, "eventCode", true);
  AppendInt(out, eventCode);
  AppendKey(out, "currentGameLevel", false);
  AppendInt(out, currentGameLevel);
  AppendKey(out, "currentGameLevelCompleteness", false);
  AppendDouble(out, currentGameLevelCompleteness);
  AppendKey(out, "currentGameLevelTimeConsuming", false);
  AppendInt(out, currentGameLevelTimeConsuming);
  AppendKey(out, "currentGameLevelSkip", false);
  AppendInt(out, currentGameLevelSkip);
  AppendKey(out, "adFormat", false);
  AppendNullable(out, adFormat);
  AppendKey(out, "engineAdPlacementId", false);
  AppendNullable(out, engineAdPlacementId);
  AppendKey(out, "engineAdPlacementName", false);
  AppendNullable(out, engineAdPlacementName);
  AppendKey(out, "adPrice", false);
  AppendDouble(out, adPrice);
  AppendKey(out, "adNetworkId", false);
  AppendNullable(out, adNetworkId);
  AppendKey(out, "adNetworkPlacementId", false);
  AppendNullable(out, adNetworkPlacementId);
  AppendKey(out, "virtualCurrency", false);
  AppendDouble(out, virtualCurrency);
  AppendKey(out, "virtualPropsCode", false);
  AppendNullable(out, virtualPropsCode);
  // The plain fields start here, which is why currentBundle, second among the members, comes so
  // late.
  AppendKey(out, "currentBundle", false);
  AppendNullable(out, currentBundle);
  AppendKey(out, "adNetworkName", false);
  AppendNullable(out, adNetworkName);
  AppendKey(out, "maxSdkName", false);
  AppendNullable(out, maxSdkName);
  AppendKey(out, "gameVersionCode", false);
  AppendNullable(out, gameVersionCode);
  AppendKey(out, "gameName", false);
  AppendNullable(out, gameName);
  out += '}';
}
