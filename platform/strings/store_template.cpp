/*
 * Holds the table behind Tem; its row copies noAdsProductId on the first Dic() call, so later
 * changes don't reach IapId.
 */
#include "platform/strings/store_template.h"

const std::map<std::string, StoreTemplate, std::less<>>& StoreTemplate::Dic() {
  static const std::map<std::string, StoreTemplate, std::less<>> rows = [] {
    std::map<std::string, StoreTemplate, std::less<>> built;
    built.emplace("NoAds", StoreTemplate{"NoAds", "Store_ads", noAdsProductId, 0});
    return built;
  }();
  return rows;
}
