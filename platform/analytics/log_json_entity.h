// One analytics record as the host receives it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct LogJsonEntity {
  int32_t eventCode = 0;
  std::optional<std::string> currentBundle = "";
  int32_t currentGameLevel = 0;
  double currentGameLevelCompleteness = 0;
  int32_t currentGameLevelTimeConsuming = 0;
  int32_t currentGameLevelSkip = 0;
  std::optional<std::string> adFormat;
  std::optional<std::string> engineAdPlacementId;
  std::optional<std::string> engineAdPlacementName;
  double adPrice = 0;
  std::optional<std::string> adNetworkId;
  std::optional<std::string> adNetworkName = "";
  std::optional<std::string> adNetworkPlacementId;
  std::optional<std::string> maxSdkName = "AppLovinMAX";
  std::optional<std::string> gameVersionCode = "";
  std::optional<std::string> gameName = "Lumora_GooglePlay";
  double virtualCurrency = 0;
  std::optional<std::string> virtualPropsCode;

  // The compact wire form. The host's serialiser writes the members exposed
  // as properties first (eventCode ... virtualPropsCode) and the plain
  // fields after them, so the key order differs from the member order.
  std::string ToJson() const;
  void AppendJson(std::string& out) const;
};
