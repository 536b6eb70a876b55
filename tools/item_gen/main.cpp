// item_gen: makes the looks of every item kind (models, materials, item,
// ghost and skin prefabs) and the skin table from the items table, or, with
// --offers, the store offers from the levels' basket rows.
//
//   item_gen [--assets DIR] [--out DIR]      DIR defaults to the source assets/
//   item_gen --offers [--assets DIR] [--out DIR]
//
// The generated folders under --out are emptied first, so that nothing
// stale survives. Output is deterministic.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "tools/item_gen/content.h"
#include "tools/item_gen/tables.h"

namespace fs = std::filesystem;
using namespace item_gen;

namespace {

constexpr int kLevelCount = 30;

bool WriteFiles(const fs::path& root, const Files& files) {
  for (const auto& [relative, text] : files) {
    const fs::path file = root / relative;
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary);
    out << text;
    if (!out) {
      std::cerr << file.string() << ": cannot be written\n";
      return false;
    }
  }
  return true;
}

int Usage() {
  std::cerr << "usage: item_gen [--offers] [--assets DIR] [--out DIR]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path assets = TN_DEFAULT_ASSETS;
  fs::path out;
  bool offers = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--offers") {
      offers = true;
    } else if ((arg == "--assets" || arg == "--out") && i + 1 < argc) {
      (arg == "--assets" ? assets : out) = argv[++i];
    } else {
      return Usage();
    }
  }
  if (out.empty()) out = assets;

  std::string error;
  const auto kinds = ReadItemsTable(assets / "config/itemstemplatedata.json", error);
  if (!kinds) {
    std::cerr << error << "\n";
    return 1;
  }
  const std::vector<SkinRow> skins = SkinRows(*kinds);

  if (offers) {
    const auto baskets = ReadLevelBaskets(assets / "prefabs/level", error);
    if (!error.empty()) {
      std::cerr << error << "\n";
      return 1;
    }
    Files files{{"config/itemsstoretemplatedata.json", OffersTableText(baskets, *kinds, kLevelCount)}};
    return WriteFiles(out, files) ? 0 : 1;
  }

  for (const std::string& folder : GeneratedFolders()) {
    std::error_code ec;
    fs::remove_all(out / folder, ec);
  }
  Files files;
  AddModelsAndMaterials(*kinds, skins, files);
  files["config/skinitemtemplatedata.json"] = SkinTableText(skins);
  if (!WriteFiles(out, files)) return 1;
  Files prefabs;
  if (!AddPrefabs(*kinds, skins, out, prefabs, error)) {
    std::cerr << error << "\n";
    return 1;
  }
  if (!WriteFiles(out, prefabs)) return 1;
  std::cout << "item_gen: " << files.size() + prefabs.size() << " files in " << out.string() << "\n";
  return 0;
}
