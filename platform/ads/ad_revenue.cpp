/*
 * Turns a callback's JSON param into an AdRevenue, stopping at the first member that is missing or
 * of the wrong type.
 */
#include "platform/ads/ad_revenue.h"

#include <nlohmann/json.hpp>

std::optional<AdRevenue> ParseAdRevenue(const std::string& param, std::string& error) {
  // With exceptions turned off, malformed text gives a discarded value, which the next test
  // catches.
  const nlohmann::json j = nlohmann::json::parse(param, nullptr, false);
  if (j.is_discarded()) {
    error = "param is not JSON: " + param;
    return std::nullopt;
  }
  if (!j.is_object()) {
    error = "param is not a JSON object: " + param;
    return std::nullopt;
  }
  AdRevenue r;
  const auto ecpm = j.find("eCPM");
  // Integers pass as numbers too: 12 is read as 12.0, while "12" in quotes is refused.
  if (ecpm == j.end() || !ecpm->is_number()) {
    error = "\"eCPM\" is missing or not a number";
    return std::nullopt;
  }
  r.eCPM = ecpm->get<double>();
  for (auto [name, out] : {std::pair{"adnName", &r.adnName}, std::pair{"ritId", &r.ritId}}) {
    const auto it = j.find(name);
    if (it == j.end() || !it->is_string()) {
      error = std::string("\"") + name + "\" is missing or not a string";
      return std::nullopt;
    }
    *out = it->get<std::string>();
  }
  return r;
}
