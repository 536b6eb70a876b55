/*
 * Reads the items table and the level prefabs as JSON and builds the text of two further tables
 * from them. The rows from ReadItemsTable go to SkinRows, whose result SkinTableText prints; the
 * same rows, together with the basket kinds from ReadLevelBaskets, feed OffersTableText. Offers
 * look up a kind's row by its enum number, so the rows must stay complete and in kind order. The
 * readers report failure through `error`, while the text functions only work on what they are
 * passed.
 */
#include "tools/item_gen/tables.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "engine/serialize.h"
#include "tools/item_gen/catalogue.h"

namespace item_gen {

namespace fs = std::filesystem;
using engine::Json;

namespace {

std::optional<Json> ReadJson(const fs::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file.string() + ": cannot be read";
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  Json json = Json::parse(text.str(), nullptr, false);
  if (json.is_discarded()) {
    error = file.string() + ": not JSON";
    return std::nullopt;
  }
  return json;
}

std::string Quote(const std::string& s) { return Json(s).dump(); }

// Walks the prefab tree depth first, a node's own components before its children, so kinds come
// out in node order. Repeats are kept here; a basket whose type is missing or out of range is left
// out.
void CollectBaskets(const Json& object, std::vector<ItemType>& out) {
  if (auto it = object.find("components"); it != object.end() && it->is_array())
    for (const Json& c : *it)
      if (c.value("type", "") == "ItemBasket") {
        const Json& fields = c.contains("fields") ? c["fields"] : Json::object();
        const int type = fields.value("type", -1);
        if (type >= 0 && type < kItemTypeCount) out.push_back(static_cast<ItemType>(type));
      }
  if (auto it = object.find("children"); it != object.end() && it->is_array())
    for (const Json& child : *it) CollectBaskets(child, out);
}

}  // namespace

std::optional<std::vector<KindRow>> ReadItemsTable(const fs::path& file, std::string& error) {
  std::optional<Json> json = ReadJson(file, error);
  if (!json) return std::nullopt;
  if (!json->is_array()) {
    error = file.string() + ": not an array of rows";
    return std::nullopt;
  }
  // One slot per kind makes the file's row order irrelevant and lets a missing kind show up as an
  // empty slot; if a kind appears twice, the later row wins.
  std::vector<std::optional<KindRow>> byKind(kItemTypeCount);
  for (const Json& row : *json) {
    KindRow r;
    r.key = row.value("key", "");
    if (!TryParseItemType(r.key, r.kind)) {
      error = file.string() + ": the row \"" + r.key + "\" names no item kind";
      return std::nullopt;
    }
    r.remark = row.value("remark", "");
    r.itemPath = row.value("ItemPath", "");
    r.redPath = row.value("RedPath", "");
    r.length = row.value("Length", 1);
    r.width = row.value("Width", 1);
    r.height = row.value("Height", 1);
    r.skins = row.value("Skin", 0);
    byKind[static_cast<size_t>(r.kind)] = r;
  }
  std::vector<KindRow> rows;
  for (int k = 0; k < kItemTypeCount; ++k) {
    if (!byKind[static_cast<size_t>(k)]) {
      error = file.string() + ": no row for " + ToString(static_cast<ItemType>(k));
      return std::nullopt;
    }
    rows.push_back(*byKind[static_cast<size_t>(k)]);
  }
  return rows;
}

std::vector<SkinRow> SkinRows(const std::vector<KindRow>& kinds) {
  std::vector<SkinRow> skins;
  for (const KindRow& k : kinds)
    for (int n = 1; n <= k.skins; ++n) {
      SkinRow s;
      s.kind = k.kind;
      s.skin = n;
      // Counts on across kinds: with 2, 0 and 3 skins the indexes are 1, 2, then 3, 4, 5. Giving
      // an early kind another skin therefore shifts the index, and the theme looked up by it, for
      // the skins of later kinds, while their keys stay.
      s.index = static_cast<int>(skins.size()) + 1;
      s.key = k.key + "_" + std::to_string(n);
      s.description = std::string(ThemeOf(s.index).name) + " " + NounOf(k.remark);
      s.iconPath = "UI/Skin/icon_" + s.key;
      s.path = "Prefabs/Items/Skin/" + s.key + "/*";
      skins.push_back(std::move(s));
    }
  return skins;
}

std::string SkinTableText(const std::vector<SkinRow>& skins) {
  std::string text = "[\n";
  for (size_t i = 0; i < skins.size(); ++i) {
    const SkinRow& s = skins[i];
    text += "  {\"key\": " + Quote(s.key) + ", \"index\": " + std::to_string(s.index) +
            ", \"description\": " + Quote(s.description) + ", \"iconPath\": " + Quote(s.iconPath) +
            ", \"path\": " + Quote(s.path) + "}" + (i + 1 < skins.size() ? "," : "") + "\n";
  }
  return text + "]\n";
}

std::map<int, std::vector<ItemType>> ReadLevelBaskets(const fs::path& levelDir, std::string& error) {
  std::map<int, std::vector<ItemType>> levels;
  const std::regex name("level([0-9]+)\\.prefab");
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(levelDir, ec)) {
    std::smatch match;
    const std::string file = entry.path().filename().string();
    // The whole name has to match, so "level12.prefab" gives 12 and "level12_old.prefab" is passed
    // over.
    if (!std::regex_match(file, match, name)) continue;
    std::optional<Json> json = ReadJson(entry.path(), error);
    // One unreadable prefab discards the levels gathered so far; `error` tells this apart from a
    // folder without levels.
    if (!json) return {};
    std::vector<ItemType> baskets;
    CollectBaskets(*json, baskets);
    levels[std::stoi(match[1].str())] = std::move(baskets);
  }
  if (ec) error = levelDir.string() + ": " + ec.message();
  return levels;
}

std::string OffersTableText(const std::map<int, std::vector<ItemType>>& baskets,
                            const std::vector<KindRow>& kinds, int levelCount) {
  auto skinCount = [&](ItemType kind) { return kinds[static_cast<size_t>(kind)].skins; };
  auto kindsOf = [&](int level) {
    std::vector<ItemType> out;
    // Kinds without skins have nothing to offer, and dropping them keeps the remainder by
    // skinCount below from dividing by zero.
    if (auto it = baskets.find(level); it != baskets.end())
      for (ItemType k : it->second)
        if (skinCount(k) > 0 && std::find(out.begin(), out.end(), k) == out.end()) out.push_back(k);
    return out;
  };
  std::string text = "[\n";
  bool first = true;
  std::set<ItemType> lastOffered;
  for (int level = 1; level <= levelCount; ++level) {
    // The bought skin dresses the next level's baskets (after the last one
    // the loop goes back to level 3); this level's own kinds fill up.
    const int next = level < levelCount ? level + 1 : std::min(3, levelCount);
    std::vector<ItemType> fresh, again;
    for (int from : {next, level})
      for (ItemType k : kindsOf(from)) {
        // Kinds of the next level come first, and a kind found in both is taken once. If the next
        // level has A and B, this one C and A, and A was offered last time, the slots become B, C,
        // A.
        if (std::find(fresh.begin(), fresh.end(), k) != fresh.end() ||
            std::find(again.begin(), again.end(), k) != again.end())
          continue;
        (lastOffered.count(k) ? again : fresh).push_back(k);
      }
    fresh.insert(fresh.end(), again.begin(), again.end());
    std::set<ItemType> offered;
    for (int slot = 1; slot <= 3 && slot <= static_cast<int>(fresh.size()); ++slot) {
      const ItemType kind = fresh[static_cast<size_t>(slot - 1)];
      // Steps through a kind's skins level by level and starts over: with 3 skins, levels 1 to 4
      // give 1, 2, 3, 1.
      const int skin = (level - 1) % skinCount(kind) + 1;
      const bool rv = slot == 2;
      // Level 4, slot 2 costs 100 + 80 + 30 = 210.
      const int price = 100 + 20 * level + 30 * (slot - 1);
      const std::string name = ToString(kind);
      text += std::string(first ? "" : ",\n") + "  {\"key\": \"level" + std::to_string(level) + "_" +
              std::to_string(slot) + "\", \"item\": " + Quote(name) + ", \"type\": " + std::to_string(skin) +
              ", \"replace\": " + Quote(name) + ", \"rv\": " + (rv ? "true" : "false") +
              ", \"price\": " + std::to_string(price) + "}";
      first = false;
      offered.insert(kind);
    }
    // Replaced, not added to, so a kind moves to the back of the queue for one level only.
    lastOffered = offered;
  }
  return text + (first ? "" : "\n") + "]\n";
}

}  // namespace item_gen
