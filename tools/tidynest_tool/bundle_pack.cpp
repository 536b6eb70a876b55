/*
 * Packs a content folder into one zip per bundle and a JSON manifest that lists them. A first pass
 * over the tree assigns each file to a bundle by its path and records its content key; a second
 * looks up the strings of the JSON files among those keys to find which bundles need which others;
 * a third writes the zips and fills the manifest. The second pass needs the complete key map, so
 * the passes cannot be merged. When a ship folder is given, the launch bundle and the settings are
 * copied there last, from the finished output.
 */
#include "tools/tidynest_tool/bundle_pack.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <vector>

#include "content/archive/zip_archive.h"
#include "content/bundle/resources_manifest.h"
#include "content/crc32.h"
#include "engine/resources.h"

namespace fs = std::filesystem;

namespace {

// Used both as the prefix of every zip entry and as the manifest's base path, so the two always
// agree.
constexpr const char* kBasePath = "assets/";
constexpr const char* kExtension = ".bundle";
// Shipped with the app itself, never downloaded.
constexpr const char* kStreamingAssets = "streamingassets";

// The lambda takes unsigned char because std::tolower is undefined for negative char values, which
// UTF-8 bytes can be.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// A dot counts only after the last slash: "ui/icon.png" gives "ui/icon", while "v1.2/readme" stays
// whole.
std::string WithoutExtension(const std::string& p) {
  const size_t slash = p.find_last_of('/');
  const size_t dot = p.find_last_of('.');
  return dot != std::string::npos && (slash == std::string::npos || dot > slash) ? p.substr(0, dot) : p;
}

// Replaces whatever `out` held; an empty file succeeds with no bytes.
bool ReadBytes(const fs::path& file, std::vector<uint8_t>& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), {});
  return !in.bad();
}

bool IsJsonFile(const std::string& relative) {
  for (const char* ext : {".prefab", ".scene", ".mat"})
    if (relative.ends_with(ext)) return true;
  return false;
}

// Every string in a JSON value.
void Strings(const engine::Json& j, std::vector<std::string>& out) {
  if (j.is_string()) {
    out.push_back(j.get<std::string>());
  } else if (j.is_array() || j.is_object()) {
    // Iterating an object yields its values, so member names are not collected.
    for (const auto& v : j) Strings(v, out);
  }
}

// What one bundle will contain. `deps` is a set, so a bundle named by many files is listed once,
// and the bundle's own name is never put in.
struct Pack {
  std::vector<std::string> files;  // relative, original case
  std::set<std::string> deps;
  bool scene = false;
};

// The settings record's GameName in lower case ("" when unreadable).
std::string GameFolderOf(const fs::path& assets) {
  std::vector<uint8_t> bytes;
  if (!ReadBytes(assets / "settingasset.asset", bytes)) return "";
  std::string error;
  std::optional<engine::Json> json = engine::ParseJsonText(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
  if (!json || !json->is_object() || !json->contains("GameName") || !(*json)["GameName"].is_string())
    return "";
  return Lower((*json)["GameName"].get<std::string>());
}

// Runs after the bundles are written, since it copies the launch bundle out of the output folder.
// Returns the exit code, 0 or 1.
int WriteShipped(const BundlePackOptions& o, std::ostream& out, std::ostream& err) {
  const std::string game = GameFolderOf(o.assets);
  // The name becomes a folder in the path below, so it is checked before any path is built from
  // it.
  if (game.empty() || !IsContainedName(game)) {
    err << "bundle: " << o.assets << "/settingasset.asset has no usable GameName\n";
    return 1;
  }
  const fs::path ship(o.ship);
  const fs::path streaming = ship / "StreamingAssets";
  const fs::path bundles = streaming / "AssetBundle" / game;
  std::error_code ec;
  fs::create_directories(bundles, ec);
  if (ec) {
    err << "bundle: cannot make " << bundles << ": " << ec.message() << "\n";
    return 1;
  }
  // Appended piece by piece: GCC 12 misreports a + here (-Warray-bounds).
  std::string launch = kLaunchBundle;
  launch += kExtension;
  fs::copy_file(fs::path(o.assets) / "settingasset.asset", ship / "settingasset.asset",
                fs::copy_options::overwrite_existing, ec);
  // The second copy runs only if the first succeeded, so `ec` still holds the first error for the
  // shared check below.
  if (!ec)
    fs::copy_file(fs::path(o.out) / launch, bundles / launch, fs::copy_options::overwrite_existing, ec);
  if (ec) {
    err << "bundle: cannot fill " << ship << ": " << ec.message() << "\n";
    return 1;
  }
  std::ofstream json(streaming / "settingasset.json", std::ios::binary | std::ios::trunc);
  json << "{\n  \"isLoadFromAssetBundle\": true\n}\n";
  // Flushing here brings a failed write to light while it can still be reported.
  if (!json.flush()) {
    err << "bundle: cannot write " << (streaming / "settingasset.json") << "\n";
    return 1;
  }
  out << ship.string() << ": ships " << launch << "; the rest comes from the content server\n";
  return 0;
}

}  // namespace

// The top folder names the bundle, but each scene gets its own. "UI/Hud/panel.png" gives "ui",
// "Scenes/Launch.scene" gives "scenes_launch", "Scenes/a/b.scene" gives "scenes_a_b", and a file
// directly in the root gives "main". Other files under scenes share the bundle "scenes".
std::string BundleNameOf(const std::string& relative) {
  const std::string lower = Lower(relative);
  const size_t slash = lower.find('/');
  if (slash == std::string::npos) return "main";
  const std::string top = lower.substr(0, slash);
  if (top == "scenes" && lower.ends_with(".scene")) {
    std::string stem = WithoutExtension(lower.substr(slash + 1));
    std::replace(stem.begin(), stem.end(), '/', '_');
    return "scenes_" + stem;
  }
  return top;
}

int PackBundles(const BundlePackOptions& o, std::ostream& out, std::ostream& err) {
  std::error_code ec;
  if (!fs::is_directory(o.assets, ec)) {
    err << "bundle: the content root " << o.assets << " is not a folder\n";
    return 1;
  }
  fs::create_directories(o.out, ec);
  if (ec) {
    err << "bundle: cannot make " << o.out << ": " << ec.message() << "\n";
    return 1;
  }

  // Which bundle holds each file, and each content key (lower case, no extension).
  std::map<std::string, Pack> packs;
  std::map<std::string, std::string> bundleOfKey;
  // An iteration error also ends the loop; the check of `ec` after it tells that from a normal
  // end.
  for (fs::recursive_directory_iterator it(o.assets, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_symlink()) {
      err << "bundle: skipping the link " << it->path() << "\n";
      if (it->is_directory()) it.disable_recursion_pending();
      continue;
    }
    const std::string relative = fs::relative(it->path(), o.assets, ec).generic_string();
    if (it->is_directory()) {
      // Compares the whole relative path, so only a folder of this name directly under the root is
      // left out.
      if (Lower(relative) == kStreamingAssets) it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file() || !IsContainedName(relative)) continue;
    const std::string name = BundleNameOf(relative);
    Pack& pack = packs[name];
    pack.files.push_back(relative);
    pack.scene = name.rfind("scenes_", 0) == 0;
    // emplace keeps the first entry when files differ only in extension, as "ui/a.png" and
    // "ui/a.mat" do.
    bundleOfKey.emplace(Lower(WithoutExtension(relative)), name);
  }
  if (ec) {
    err << "bundle: cannot read " << o.assets << ": " << ec.message() << "\n";
    return 1;
  }

  // Dependencies: the bundles of the content paths a JSON file names.
  for (auto& [name, pack] : packs) {
    // Directory order is unspecified; sorting keeps the order of the zip entries the same from run
    // to run.
    std::sort(pack.files.begin(), pack.files.end());
    for (const std::string& relative : pack.files) {
      if (!IsJsonFile(relative)) continue;
      std::vector<uint8_t> bytes;
      // An unreadable file is only passed over here; the packing pass reads it again and stops the
      // run if it still fails.
      if (!ReadBytes(fs::path(o.assets) / relative, bytes)) continue;
      std::string error;
      std::optional<engine::Json> json = engine::ParseJsonText(
          std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
      if (!json) continue;
      std::vector<std::string> names;
      Strings(*json, names);
      for (const std::string& s : names) {
        // Most strings are not content paths and simply find nothing. The lookup works only while
        // NormalizePath yields the form of the keys above: lower case, without extension.
        auto found = bundleOfKey.find(engine::ResourceStore::NormalizePath(s));
        if (found != bundleOfKey.end() && found->second != name) pack.deps.insert(found->second);
      }
    }
  }

  ResourcesManifest manifest;
  manifest.version = o.version.empty() ? ResourcesManifest::GetResVersion() : o.version;
  manifest.assetBundleLocateBasePath = kBasePath;
  for (const auto& [name, pack] : packs) {
    auto info = std::make_shared<AssetBundleInfo>();
    info->assetBundleName = name;
    info->fileName = name + kExtension;
    const std::string file = (fs::path(o.out) / info->fileName).string();
    // The zip grows under a temporary name and is renamed only once closed, so a failed run leaves
    // no half-written file under the bundle's final name. The inner scope destroys the writer
    // before the rename.
    const std::string temp = file + ".part";
    {
      std::unique_ptr<ZipWriter> zip = ZipWriter::Create(temp);
      if (!zip) {
        err << "bundle: cannot write " << temp << "\n";
        return 1;
      }
      for (const std::string& relative : pack.files) {
        std::vector<uint8_t> bytes;
        if (!ReadBytes(fs::path(o.assets) / relative, bytes)) {
          err << "bundle: cannot read " << relative << "\n";
          return 1;
        }
        const std::string entry = kBasePath + Lower(relative);
        if (!zip->Add(entry, bytes)) {
          err << "bundle: cannot add " << entry << " to " << temp << "\n";
          return 1;
        }
        // The entry is already lower case, so the extension matches however the file spells it.
        // Scenes go into their own list, not among the assets.
        if (pack.scene && entry.ends_with(".scene")) {
          info->scenes.push_back(entry);
          auto scene = std::make_shared<SceneInfo>();
          // Taken from the original path to keep its case: "Scenes/Launch.scene" gives the name
          // "Launch" but the path "assets/scenes/launch.scene".
          scene->sceneLevelName = fs::path(relative).stem().string();
          scene->scenePath = entry;
          manifest.sceneInfos.push_back(scene);
        } else {
          info->assets.push_back(entry);
        }
      }
      if (!zip->Close()) {
        err << "bundle: cannot finish " << temp << "\n";
        return 1;
      }
    }
    fs::rename(temp, file, ec);
    if (ec) {
      err << "bundle: cannot rename " << temp << ": " << ec.message() << "\n";
      return 1;
    }
    if (!pack.deps.empty()) info->dependencies = std::vector<std::string>(pack.deps.begin(), pack.deps.end());
    // Size and checksum are taken from the finished zip, so they must stay after the close and
    // rename.
    info->size = static_cast<int64_t>(fs::file_size(file, ec));
    info->crc = crc32_utils::ComputeCRC32(file);
    info->isPreload = true;
    manifest.assetBundleInfos.push_back(info);
    out << info->fileName << ": " << pack.files.size() << " files, " << info->size << " bytes"
        << (pack.deps.empty() ? "" : ", needs " + std::to_string(pack.deps.size()) + " other(s)") << "\n";
  }
  // Written after all bundles, so a run that fails on one of them does not write a new manifest.
  const std::string manifestFile = (fs::path(o.out) / ResourcesManifest::kFileName).string();
  if (!manifest.SaveJson(manifestFile)) {
    err << "bundle: cannot write " << manifestFile << "\n";
    return 1;
  }
  out << manifestFile << ": " << manifest.assetBundleInfos.size() << " bundles, version " << manifest.version
      << "\n";
  if (!o.ship.empty()) {
    // Checked before WriteShipped creates or copies anything in the ship folder.
    if (!packs.count(kLaunchBundle)) {
      err << "bundle: the content has no launch scene (scenes/Launch.scene) to ship\n";
      return 1;
    }
    return WriteShipped(o, out, err);
  }
  return 0;
}
