// The tables the generator reads and writes: the items table (read: kinds,
// footprints, skin counts), the skin table (written from it) and the store
// offers (written from the levels' basket rows).
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/item_type.h"

namespace item_gen {

struct KindRow {
  ItemType kind = ItemType::Dress;
  std::string key, remark, itemPath, redPath;
  int length = 1, width = 1, height = 1, skins = 0;
};

struct SkinRow {
  std::string key;  // "{Kind}_{n}"
  ItemType kind = ItemType::Dress;
  int skin = 1;   // n
  int index = 1;  // game-wide number
  std::string description, iconPath, path;
};

// The rows of assets/config/itemstemplatedata.json in kind order; nullopt
// with `error` when the file is unreadable, a kind has no row or a row
// names no kind.
std::optional<std::vector<KindRow>> ReadItemsTable(const std::filesystem::path& file, std::string& error);

// One look per skin of every kind, numbered through in table order.
std::vector<SkinRow> SkinRows(const std::vector<KindRow>& kinds);
std::string SkinTableText(const std::vector<SkinRow>& skins);

// The basket kinds of each level prefab "level{N}.prefab" in `levelDir`, by N.
std::map<int, std::vector<ItemType>> ReadLevelBaskets(const std::filesystem::path& levelDir,
                                                      std::string& error);

// Offer rows "level{L}_{slot}" for L = 1..`levelCount`: up to three skins
// that the level after L (which the bought skin dresses) has baskets for,
// never one the level before already offered when there is another choice.
std::string OffersTableText(const std::map<int, std::vector<ItemType>>& baskets,
                            const std::vector<KindRow>& kinds, int levelCount);

}  // namespace item_gen
