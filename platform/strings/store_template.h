// The store table: one row, the remove-ads purchase. Built into the code on
// first use; nothing in the game reads it (there are no purchases).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

struct StoreTemplate {
  // The remove-ads product identifier of the store.
  static inline std::string noAdsProductId = "com.lumora.tidynest.noads";

  std::string key;
  std::string Icon;  // sprite name
  std::string IapId;
  int32_t GetCoin = 0;

  template <class... Parts>
  static const StoreTemplate* Tem(const Parts&... parts) {
    std::string key;
    bool first = true;
    ((key += first ? "" : ":", key += std::string_view(parts), first = false), ...);
    auto it = Dic().find(key);
    return it == Dic().end() ? nullptr : &it->second;
  }
  static const std::map<std::string, StoreTemplate, std::less<>>& Dic();
};
