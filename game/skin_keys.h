// The stored keys of skin ownership. Each skin has two names: its kind and
// number within the kind ("Dress_2", the skin table's key) and its game-wide
// index (the table's `index` column).
#pragma once

#include <cstdint>
#include <string>

#include "platform/analytics/analytics_keys.h"

namespace skin_keys {

// "<kind>_<n>": 1 once that skin of that kind is owned; absent reads 0.
std::string Owned(const std::string& item, int32_t type);
// "skinIndex<index>": 1 once the skin is owned (bought or unlocked); absent reads 0.
std::string OwnedIndex(int32_t index);
// "skinIndexM<index>": 1 once the skin was unlocked in the collection
// panel, so that the store hands it over for free; absent reads 0.
std::string UnlockedIndex(int32_t index);
inline constexpr int32_t kOwnedDefault = 0;

// The collection slot (0-based) whose video is pending.
inline constexpr StoredIntKey kChangeRvIndex{"changeRvIndex", 0};

}  // namespace skin_keys
