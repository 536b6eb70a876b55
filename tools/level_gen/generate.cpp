#include "tools/level_gen/generate.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <sstream>

#include "core/item_looks.h"
#include "core/item_type.h"
#include "engine/prefab.h"
#include "tools/level_gen/ad_scene_builder.h"
#include "tools/level_gen/dressing_builder.h"
#include "tools/level_gen/level_builder.h"
#include "tools/level_gen/models.h"
#include "tools/level_gen/report.h"

namespace level_gen {

namespace fs = std::filesystem;
using engine::Json;

namespace {

std::optional<Json> ReadJson(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  Json j = Json::parse(text.str(), nullptr, false);
  if (j.is_discarded()) return std::nullopt;
  return j;
}

Footprints ReadFootprints(const fs::path& assets, std::ostream& err) {
  Footprints out;
  std::optional<Json> table = ReadJson(assets / "config/itemstemplatedata.json");
  if (!table || !table->is_array()) {
    err << "level_gen: no item table under " << assets.string() << "\n";
    return out;
  }
  for (const Json& row : *table)
    if (ItemType kind; TryParseItemType(row.value("key", std::string()), kind))
      out[kind] = {row.value("Length", 1), row.value("Width", 1), row.value("Height", 1)};
  return out;
}

// A table as one record per line, keeping the columns in `columns` order.
std::string TableText(const std::vector<Json>& rows, const std::vector<std::string>& columns) {
  std::string out = "[\n";
  for (size_t i = 0; i < rows.size(); ++i) {
    out += "  {";
    bool first = true;
    for (const std::string& c : columns) {
      if (!rows[i].contains(c)) continue;
      out += (first ? "" : ", ") + Json(c).dump() + ": " + rows[i][c].dump();
      first = false;
    }
    out += i + 1 < rows.size() ? "},\n" : "}\n";
  }
  return out + "]\n";
}

bool IsLevelRow(const Json& row) {
  const std::string key = row.value("key", std::string());
  return key.rfind("level", 0) == 0;
}

// The rows of the table at `from` other than the level rows, then `levelRows`.
std::vector<Json> WithLevelRows(const fs::path& from, const std::vector<Json>& levelRows) {
  std::vector<Json> rows;
  if (std::optional<Json> old = ReadJson(from); old && old->is_array())
    for (const Json& row : *old)
      if (!IsLevelRow(row)) rows.push_back(row);
  rows.insert(rows.end(), levelRows.begin(), levelRows.end());
  return rows;
}

// The file under `root` whose relative path matches `rel` in any letter case.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Every file under `root` by its relative path in lower case; read once
// per root and run (the generator only adds files the lookups do not ask for).
const std::map<std::string, fs::path>& FilesUnder(const fs::path& root) {
  static std::map<fs::path, std::map<std::string, fs::path>> cache;
  auto [it, added] = cache.try_emplace(root);
  if (!added) return it->second;
  std::error_code ec;
  for (auto f = fs::recursive_directory_iterator(root, ec); !ec && f != fs::recursive_directory_iterator();
       ++f)
    if (f->is_regular_file(ec))
      it->second.emplace(Lower(fs::relative(f->path(), root, ec).generic_string()), f->path());
  return it->second;
}

// The file under `root` whose relative path matches `rel` in any letter case.
std::optional<fs::path> FindNoCase(const fs::path& root, const std::string& rel) {
  const auto& files = FilesUnder(root);
  auto it = files.find(Lower(rel));
  if (it == files.end()) return std::nullopt;
  return it->second;
}

// The world width of a sprite picture at scale 1: its pixel width over its
// pixels per unit (100 unless its sidecar says otherwise); 0 when absent.
float SpriteWidth(const fs::path& root, const std::string& path) {
  std::optional<fs::path> png = FindNoCase(root, path + ".png");
  if (!png) return 0;
  std::ifstream in(*png, std::ios::binary);
  unsigned char head[24] = {};
  in.read(reinterpret_cast<char*>(head), sizeof head);
  if (!in) return 0;
  const float w = static_cast<float>((head[16] << 24) | (head[17] << 16) | (head[18] << 8) | head[19]);
  float ppu = 100;
  fs::path sidecar = *png;
  sidecar.replace_extension(".sprite");
  if (std::optional<Json> s = ReadJson(sidecar); s && s->contains("pixelsPerUnit"))
    ppu = (*s)["pixelsPerUnit"].get<float>();
  return ppu > 0 ? w / ppu : 0;
}

// The size of an OBJ model's vertices' bounds; zero when it cannot be read.
engine::Vector3 ObjSize(const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  bool any = false;
  engine::Vector3 lo, hi;
  while (std::getline(in, line)) {
    if (line.rfind("v ", 0) != 0) continue;
    std::istringstream v(line.substr(2));
    engine::Vector3 p;
    v >> p.x >> p.y >> p.z;
    lo = any ? engine::Vector3::Min(lo, p) : p;
    hi = any ? engine::Vector3::Max(hi, p) : p;
    any = true;
  }
  return any ? hi - lo : engine::Vector3();
}

// Basket tokens dressed like the items they stand for: the kind's item
// prefab gives its model, materials and look table; the look table gives
// what basket object n changes; the basket row's copy of the model (fitted
// to the unit cube by the item generator) is the token's mesh.
class ItemLooks {
 public:
  explicit ItemLooks(fs::path root) : root_(std::move(root)) {}

  std::optional<TokenLook> operator()(ItemType kind, int n) {
    const Item* item = ItemOf(kind);
    if (!item) return std::nullopt;
    LookSource from;
    from.n = std::to_string(n);
    const ItemLook look = ChooseLook(item->table, kind, from);
    TokenLook out;
    std::string mesh = look.mesh.empty() ? item->mesh : Lower(look.mesh);
    out.materials = item->materials;
    if (look.materials.size() > 1) {
      out.materials.clear();
      for (const std::string& m : look.materials) out.materials.push_back(Lower(m));
    } else if (look.materials.size() == 1 && !out.materials.empty()) {
      out.materials[0] = Lower(look.materials[0]);
    }
    // The look's own model when the row has a copy of it, else the kind's.
    out.mesh = BasketMesh(mesh);
    if (!FindNoCase(root_, out.mesh + ".obj")) out.mesh = BasketMesh(item->mesh);
    if (!FindNoCase(root_, out.mesh + ".obj")) return std::nullopt;
    out.size = item->size;
    return out;
  }

 private:
  struct Item {
    LookTable table;
    std::string mesh;
    std::vector<std::string> materials;
    engine::Vector3 size;
  };

  static std::string BasketMesh(const std::string& mesh) {
    std::string name = mesh.rfind("models/items/", 0) == 0 ? mesh.substr(13) : mesh;
    for (char& c : name)
      if (c == '/' || c == ' ') c = '_';
    return "models/items/basket/" + name;
  }

  const Item* ItemOf(ItemType kind) {
    auto it = items_.find(kind);
    if (it != items_.end()) return it->second ? &*it->second : nullptr;
    std::optional<Item>& slot = items_[kind];
    std::optional<fs::path> file =
        FindNoCase(root_, std::string("prefabs/items/") + ToString(kind) + ".prefab");
    std::optional<Json> prefab = file ? ReadJson(*file) : std::nullopt;
    if (!prefab) return nullptr;
    Item item;
    const std::string cls = (*prefab)["components"][0].value("type", std::string());
    item.table = cls == "DressItem"      ? LookTable::Dress
                 : cls == "ShoesItem"    ? LookTable::Shoes
                 : cls == "TrousersItem" ? LookTable::Trousers
                 : cls == "ShoesBox"     ? LookTable::ShoesBox
                                         : LookTable::Sundries;
    // The first drawn part of the prefab.
    std::function<bool(const Json&)> find = [&](const Json& o) {
      for (const Json& c : o.value("components", Json::array())) {
        if (c.value("type", "") == "MeshFilter") item.mesh = Lower(c["fields"].value("mesh", ""));
        if (c.value("type", "") == "MeshRenderer")
          for (const Json& m : c["fields"].value("materials", Json::array()))
            item.materials.push_back(Lower(m));
      }
      if (!item.mesh.empty()) return true;
      for (const Json& child : o.value("children", Json::array()))
        if (find(child)) return true;
      return false;
    };
    if (!find(*prefab) || item.materials.empty()) return nullptr;
    engine::Vector3 size = ObjSize(root_ / (item.mesh + ".obj"));
    if (size.x <= 0) return nullptr;
    // Hanging clothes turn their broad side to the basket camera.
    if (item.table == LookTable::Dress || item.table == LookTable::Trousers)
      if (size.z > size.x) std::swap(size.x, size.z);
    item.size = size;
    slot = item;
    return &*slot;
  }

  fs::path root_;
  std::map<ItemType, std::optional<Item>> items_;
};

}  // namespace

bool WriteFiles(const fs::path& root, const Files& files, std::ostream& err) {
  for (const auto& [rel, text] : files) {
    const fs::path file = root / rel;
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << text;
    if (!out) {
      err << file.string() << ": cannot be written\n";
      return false;
    }
  }
  return true;
}

// The ad-recording scenes, their tables, their shoe box (the game's, as a
// ShoesBox) and the panel materials they fade.
static bool AddAdScenes(const fs::path& root, const SpriteSizes& sizes, const TokenLooks& looks, Files& out,
                        std::ostream& err) {
  const std::optional<Json> item = ReadJson(root / "prefabs/items/xiehe.prefab");
  const std::optional<Json> items = ReadJson(root / "config/itemstemplatedata.json");
  if (!item || !items || !items->is_array()) {
    err << "level_gen: the ad scenes need prefabs/items/xiehe.prefab and the items table\n";
    return false;
  }
  std::vector<Json> wardrobeRows, itemRows;
  for (const LevelDesc& l : AdSceneLevels()) {
    BuiltAdScene built = BuildAdScene(l.number, l, sizes, looks);
    out["scenes/AdScene" + std::to_string(l.number) + ".scene"] = engine::FormatTreeJson(built.scene);
    wardrobeRows.insert(wardrobeRows.end(), built.wardrobeRows.begin(), built.wardrobeRows.end());
  }
  for (const Json& row : *items)
    if (row.value("key", std::string()) == "xiehe") itemRows.push_back(row);
  out["prefabs/adtest/xiehe.prefab"] = engine::FormatTreeJson(AdShoeBox(*item));
  out["config/adwardrobedata.json"] =
      TableText(wardrobeRows, {"key", "Index", "Length", "Width", "Height", "IgnoreWidth", "IgnoreHeight",
                               "NeedRv", "CashHeight", "Task", "TaskTime", "LockHeight"});
  out["config/aditemdata.json"] = TableText(
      itemRows, {"key", "remark", "ItemPath", "RedPath", "Length", "Width", "Height", "Weight", "Skin"});
  // The scenes' front panels: glass for the first scene's shelves, painted
  // wood for the second's, each with its faded copy.
  out["orvikbg_v1/materials/zeb310_wujian.mat"] = R"({"shader": "Opaque", "color": [0.80, 0.88, 0.92, 1]})"
                                                  "\n";
  out["orvikbg_v1/materials/zeb310_wujian_transparent.mat"] =
      R"({"shader": "Transparent", "color": [0.80, 0.88, 0.92, 1]})"
      "\n";
  out["orvikbg_v1/materials/zeb310_shoebox1.mat"] = R"({"shader": "Opaque", "color": [0.93, 0.84, 0.74, 1]})"
                                                    "\n";
  out["orvikbg_v1/materials/zeb310_shoebox_transparent.mat"] =
      R"({"shader": "Transparent", "color": [0.93, 0.84, 0.74, 1]})"
      "\n";
  return true;
}

bool Generate(const fs::path& root, const fs::path& sprites, Files& out, std::ostream& err,
              std::ostream* report) {
  const Footprints footprints = ReadFootprints(root, err);
  const std::vector<LevelDesc> levels = AllLevels();
  const std::vector<LevelDesc> princessLevels = PrincessLevels();
  bool ok = true;
  for (const std::vector<LevelDesc>* set : {&levels, &princessLevels})
    for (const LevelDesc& l : *set)
      for (const std::string& problem : CheckLevel(l, footprints)) {
        err << (l.princess ? "princess " : "") << problem << "\n";
        ok = false;
      }
  if (!ok) return false;
  AddModels(out);

  SpriteSizes sizes;
  sizes.frame = SpriteWidth(sprites, "ui/icon_tubiao_2");
  sizes.sign = SpriteWidth(sprites, "ui/yijia2");
  sizes.icon = SpriteWidth(sprites, "ui/icon/icon_dress");

  ItemLooks itemLooks(root);
  const TokenLooks looks = [&itemLooks](ItemType kind, int n) { return itemLooks(kind, n); };
  std::vector<Json> wardrobeRows, basketRows;
  int written = 0;
  for (const LevelDesc& l : levels) {
    // A level is written once every kind it uses has its item and ghost.
    std::vector<std::string> missing;
    for (const BasketDesc& b : l.baskets) {
      const std::string kind = ToString(b.kind);
      if (!FindNoCase(root, "prefabs/items/" + kind + ".prefab") ||
          !FindNoCase(root, "prefabs/items/red/" + kind + "Red.prefab"))
        missing.push_back(kind);
    }
    if (!missing.empty()) {
      err << "level_gen: level" << l.number << " left out: no item prefab for";
      for (const std::string& k : missing) err << " " << k;
      err << "\n";
      continue;
    }
    ++written;
    BuiltLevel built = BuildLevel(l, sizes, looks);
    out["prefabs/level/level" + std::to_string(l.number) + ".prefab"] = engine::FormatTreeJson(built.prefab);
    wardrobeRows.insert(wardrobeRows.end(), built.wardrobeRows.begin(), built.wardrobeRows.end());
    if (report) PrintReport(*report, l, built);
  }
  {
    const DressingDesc dressing = DressingLevel();
    BuiltDressing built = BuildDressing(dressing, sizes, looks);
    out["prefabs/level/level" + std::to_string(dressing.number) + ".prefab"] =
        engine::FormatTreeJson(built.prefab);
    ++written;
    if (report) *report << "level" << dressing.number << ": dressing, " << dressing.forms << " forms\n";
  }
  // The princess layouts, with their own wardrobe table.
  std::vector<Json> princessRows;
  for (const LevelDesc& l : princessLevels) {
    BuiltLevel built = BuildLevel(l, sizes, looks);
    out["prefabs/princesslevel/level" + std::to_string(l.number) + ".prefab"] =
        engine::FormatTreeJson(built.prefab);
    princessRows.insert(princessRows.end(), built.wardrobeRows.begin(), built.wardrobeRows.end());
    if (report) {
      *report << "princess ";
      PrintReport(*report, l, built);
    }
  }
  if (!AddAdScenes(root, sizes, looks, out, err)) return false;
  // A few later levels put a basket task of TaskTime seconds on one basket.
  auto taskTime = [](int n) { return (n == 8 || n == 16 || n == 20 || n == 26) ? 20 : 0; };
  for (int n = 1; n <= 30; ++n)
    basketRows.push_back(Json{{"key", "level" + std::to_string(n)}, {"TaskTime", taskTime(n)}});

  const std::vector<std::string> wardrobeColumns = {
      "key",          "Index",  "Length",     "Width", "Height",   "IgnoreWidth",
      "IgnoreHeight", "NeedRv", "CashHeight", "Task",  "TaskTime", "LockHeight"};
  // The authoring table (read by the content preparation) and the game's one
  // hold the same rows.
  const std::string wardrobeTable =
      TableText(WithLevelRows(root / "config/wardrobetemplatedata.json", wardrobeRows), wardrobeColumns);
  out["config/wardrobetemplatedata.json"] = wardrobeTable;
  out["config/wardrobetemplatenewdata.json"] = wardrobeTable;
  out["config/princesswardrobetemplatedata.json"] = TableText(princessRows, wardrobeColumns);
  out["config/baskettemplatedata.json"] =
      TableText(WithLevelRows(root / "config/baskettemplatedata.json", basketRows), {"key", "TaskTime"});
  if (report) *report << "level_gen: " << written << " levels\n";
  return true;
}

}  // namespace level_gen
