// The table of contents of the bundle store ("ResourcesManifest.cfg"):
// which bundles exist, under which file names, which assets and scenes each
// holds, what each depends on, how large each is and which are fetched at
// launch. Build() makes the lookup indexes (spread over about 30 frames);
// from then on asset paths, scene names and dependencies resolve through it.
//
// The file is JSON (see manifest_json.cpp): one object of the serialised
// fields, preceded by a UTF-8 byte-order mark. A manifest that does not parse
// or holds a value of the wrong type, or a fileName that would leave the
// bundle folder, is refused as a whole with a log line.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "content/bundle/ordered_map.h"
#include "content/bundle/variant_groups.h"
#include "engine/routine.h"

struct AssetBundleInfo {
  std::string assetBundleName;  // lower case; base.variant for variant bundles
  std::string fileName;         // relative to the game's bundle folder; may have sub-folders
  std::vector<std::string> assets;
  std::vector<std::string> scenes;
  std::optional<std::vector<std::string>> dependencies;  // by name or file name
  uint32_t crc = 0;
  int64_t size = 0;  // the file's length; a download must match it
  bool isPreload = false;
  int32_t hashCode = 0;  // run time only: the open bundle's identity, 0 when not open

  // "\n{name}\nsize: {size}\ncrc : {CRC in upper-case hex}\nPreload: True|False"
  std::string ToString() const;
};
using AssetBundleInfoPtr = std::shared_ptr<AssetBundleInfo>;
using AssetBundleInfoList = std::vector<AssetBundleInfoPtr>;

struct SceneInfo {
  std::string sceneLevelName;  // the name the scene is loaded by
  std::string scenePath;       // key into the scene index
  std::optional<std::vector<std::string>> extraDependencies;

  // Appends each of `deps` not yet listed, in order.
  void SetExtraDependencies(const std::vector<std::string>& deps);
};
using SceneInfoPtr = std::shared_ptr<SceneInfo>;

// What GetAllAssetBundleInfo answers: the bundles holding an asset and the
// stored path it is held under; bundles is nullptr for a miss.
struct AssetLookup {
  const AssetBundleInfoList* bundles = nullptr;
  std::string storedPath;
  explicit operator bool() const { return bundles != nullptr; }
};

class ResourcesManifest : public std::enable_shared_from_this<ResourcesManifest> {
 public:
  static constexpr const char* kFileName = "ResourcesManifest.cfg";

  // Serialised fields.
  std::string version;
  std::string assetBundleLocateBasePath;
  bool isGreedyMode = false;
  bool isUsingLRU = false;
  ProjectVariantGroups variantGroups;
  std::vector<std::string> assetBundlesWithVariant;
  AssetBundleInfoList assetBundleInfos;
  std::vector<SceneInfoPtr> sceneInfos;

  ResourcesManifest() = default;
  // A copy with its own bundle and scene records (indexes and memo copied too).
  std::shared_ptr<ResourcesManifest> Clone() const;

  // The process-wide manifest (an empty one is made on first read).
  static std::shared_ptr<ResourcesManifest> Instance();
  static void SetInstance(std::shared_ptr<ResourcesManifest> manifest);

  // Reads the JSON file at `filePath` into Instance (after Reset) when the
  // file exists and is a valid manifest; a missing or refused file leaves the
  // instance as it was. Answers Instance in every case.
  static std::shared_ptr<ResourcesManifest> Load(const std::string& filePath);
  // Overlays the JSON text onto this record: keys present replace fields,
  // absent keys leave them. A refused text (logged, `error` set) changes nothing.
  bool Overlay(std::string_view text, std::string* error = nullptr);
  // The JSON form with its byte-order mark, no indentation.
  std::string ToJson() const;
  bool SaveJson(const std::string& filePath) const;
  bool Save() const { return true; }
  // Local time now as yyyyMMddHHmmss (the clock read once).
  static std::string GetResVersion();
  static std::string GetResVersion(std::time_t now);
  // Clears bundles, scenes and the asset and scene indexes (the memo and the
  // variant data stay).
  void Reset();

  // Builds the indexes, one bundle at a time, pausing a frame after every
  // ceil(count / 30)-th bundle (starting with the first). A manifest held by
  // a shared_ptr is kept alive by the routine.
  engine::Routine Build();
  // The same in one go (tools).
  void BuildNow();

  // Queries.
  AssetBundleInfoPtr GetAssetBundleInfo(const std::string& assetbundleName) const;
  uint32_t GetAssetBundleCRC(
      const std::string& assetbundleName,
      const std::function<AssetBundleInfoPtr(const std::string&)>& getAssetBundleInfo = {}) const;
  const std::vector<std::string>* GetAllDependencies(const std::string& assetBundleName) const;
  AssetBundleInfoList GetAllDependencyInfos(const std::string& assetBundleName) const;
  AssetBundleInfoList GetAllDependencyInfos(const AssetBundleInfo& info) const;
  AssetBundleInfoList GetAllPreloadAssetBundleInfos() const;
  AssetLookup GetAllAssetBundleInfo(const std::string& asset);
  SceneInfoPtr GetSceneInfoBySceneName(const std::string& sceneName) const;
  // The scene's bundle, with the scene's extra dependencies added to the
  // bundle's own list for the rest of the process.
  AssetBundleInfoPtr FindAssetBundleByScene(const SceneInfoPtr& sceneInfo) const;
  AssetBundleInfoPtr FindAssetBundleByScene(const std::string& sceneName) const;
  // False for a bundle of a variant that is not enabled.
  bool CheckValid(const AssetBundleInfo& info) const;
  AssetBundleInfoPtr RemapAssetBundleInfo(const AssetBundleInfoPtr& info) const;
  std::string RemapVariantName(const std::string& assetBundleName) const;
  std::string RemapEnableVariantAssetPath(const std::string& asset);
  bool IsActiveVariant(const std::string& variantName) const {
    return variantGroups.IsEnabledVariant(variantName);
  }

  // Built indexes (read-only views).
  const OrderedMap<size_t>& AssetVariantDict() const { return assetVariantDict_; }
  const OrderedMap<AssetBundleInfoList>& AssetDict() const { return assetDict_; }
  size_t greedyMemoSize() const { return greedyDict_.size(); }

  // The process-wide instance back to none (tests).
  static void ResetForTests();

 private:
  void BeginBuild();
  void IndexBundle(const AssetBundleInfoPtr& info);

  OrderedMap<size_t> assetVariantDict_;  // asset path -> index in variantGroups.data
  OrderedMap<AssetBundleInfoList> assetDict_;
  std::unordered_map<std::string, AssetBundleInfoPtr> sceneDict_;
  // requested path -> the stored path it matched, or nullopt for a known miss
  std::unordered_map<std::string, std::optional<std::string>> greedyDict_;
};

// False (logged with the name) for a manifest fileName that would leave the
// bundle folder: absolute, a URL, or with a ".." step. An empty name passes
// (such bundles are skipped where files are made).
bool IsSafeBundleFileName(const std::string& fileName);
