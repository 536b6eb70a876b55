// The revenue members of a show-success callback's JSON param.
#pragma once

#include <optional>
#include <string>

struct AdRevenue {
  double eCPM = 0;
  std::string adnName;
  std::string ritId;
};

// None, with what was wrong in `error`, when param is not a JSON object
// holding the number "eCPM" and the strings "adnName" and "ritId".
std::optional<AdRevenue> ParseAdRevenue(const std::string& param, std::string& error);
