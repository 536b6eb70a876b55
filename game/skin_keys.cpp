/*
 * Joins a kind or a fixed prefix with a decimal number into a stored key; changing a format would
 * orphan saved values.
 */
#include "game/skin_keys.h"

namespace skin_keys {

std::string Owned(const std::string& item, int32_t type) { return item + "_" + std::to_string(type); }

std::string OwnedIndex(int32_t index) { return "skinIndex" + std::to_string(index); }

std::string UnlockedIndex(int32_t index) { return "skinIndexM" + std::to_string(index); }

}  // namespace skin_keys
