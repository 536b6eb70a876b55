// The table of open bundles and the opening itself. A bundle file is opened
// only when it is as the manifest describes it: its length equals the
// manifest's size and, when the manifest has a checksum, its CRC-32 matches
// (checked once per file version). A file that does not match is deleted
// (so the next preload fetches it again) and not opened. Open bundles stay
// open until disposed.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "content/bundle/asset_bundle.h"
#include "content/bundle/resources_manifest.h"

class AssetBundleHelper {
 public:
  // The manifest the tables resolve names in (set by the bundle manager).
  static inline std::shared_ptr<ResourcesManifest> manifest;

  // The open bundle, else the one opened from its working copy (restored
  // from the shipped copy when missing); nullptr when neither works.
  static std::shared_ptr<AssetBundle> LoadAssetBundle(AssetBundleInfo& info, const std::string& assetName);
  static std::shared_ptr<AssetBundle> GetFromCacheOrFromFile(AssetBundleInfo& info) {
    return LoadAssetBundle(info, "");
  }
  // The open bundle of `info`; with `assetName`, else the first open bundle
  // holding that asset.
  static std::shared_ptr<AssetBundle> GetCachedAssetBundle(AssetBundleInfo& info,
                                                           const std::string& assetName);
  static std::shared_ptr<AssetBundle> CreateFromFile(AssetBundleInfo& info, const std::string& file);
  static std::shared_ptr<AssetBundle> CreateFromMemory(AssetBundleInfo& info, std::vector<uint8_t> bytes);
  static std::shared_ptr<AssetBundle> CreateFromMemory(const std::string& assetBundleName,
                                                       std::vector<uint8_t> bytes, uint32_t crc);
  static void CacheAssetBundle(const std::shared_ptr<AssetBundle>& ab, const std::string& assetBundleName);
  static void DisposeAssetBundle(AssetBundleInfo& info, bool unloadAllAssets);
  static void DisposeAssetBundle(const std::shared_ptr<AssetBundle>& bundle, bool unloadAllAssets);

  // Whether the file matches the manifest entry (length, then checksum);
  // a file that does not is deleted and logged.
  static bool CheckFile(const AssetBundleInfo& info, const std::string& file);

  static size_t openCount() { return cachedAssetBundleDic.size(); }
  // The open bundle of that name, or nullptr.
  static std::shared_ptr<AssetBundle> OpenBundle(const std::string& name) {
    auto it = cachedAssetBundleDic.find(name);
    return it == cachedAssetBundleDic.end() ? nullptr : it->second;
  }
  // Closes everything and forgets the tables (tests, a launch that starts
  // over, and the end of a run: the open bundles hold engine objects, which
  // must go before the engine does).
  static void ResetForTests();
  static void CloseAll() { ResetForTests(); }

 private:
  static inline std::map<std::string, std::shared_ptr<AssetBundle>> cachedAssetBundleDic;
  static inline std::unordered_map<int32_t, std::weak_ptr<AssetBundle>> cachedAssetBundleHashDic;
  // Files whose checksum was found right: path -> (length, modification time).
  static inline std::map<std::string, std::pair<int64_t, int64_t>> verified_;
};
