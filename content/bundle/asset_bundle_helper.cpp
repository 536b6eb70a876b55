/*
 * Opens bundle files and in-memory bundles, keeps them open in a table by name, and closes them on
 * request. A load looks in the tables first, then makes sure a working copy is on disk, checks it
 * against the manifest entry, opens it and caches the result. The name table owns the open
 * bundles; the hash table holds weak pointers and is only a shortcut, reached through the hashCode
 * kept in the manifest entry. Disposing therefore has to clear both tables and that hashCode
 * together.
 */
#include "content/bundle/asset_bundle_helper.h"

#include "content/bundle/bundle_logger.h"
#include "content/bundle/bundle_utils.h"
#include "content/crc32.h"
#include "content/file_helper.h"
#include "engine/run_state.h"

// File access goes through FileHelper, which each platform provides.
namespace {

void Delete(const std::string& file) { FileHelper::DeleteFile(file, ""); }

}  // namespace

std::shared_ptr<AssetBundle> AssetBundleHelper::LoadAssetBundle(AssetBundleInfo& info,
                                                                const std::string& assetName) {
  if (info.assetBundleName.empty() || !manifest) return nullptr;
  if (auto open = GetCachedAssetBundle(info, assetName)) return open;
  const std::string working = bundle::Utils::GetFileFullName(info.fileName);
  if (working.empty()) return nullptr;
  // The shipped copy is used only when the working copy is missing, so an existing working file is
  // not overwritten here.
  if (!FileHelper::Exists(working)) {
    const std::string shipped = bundle::Utils::GetInitialFileFullName(info.fileName);
    if (!shipped.empty() && FileHelper::Exists(shipped))
      FileHelper::SyncCopyStreamingAssetsToFile(shipped, working);
  }
  // Tested again because there may have been no shipped copy, or the copying may have failed.
  if (!FileHelper::Exists(working)) return nullptr;
  return CreateFromFile(info, working);
}

std::shared_ptr<AssetBundle> AssetBundleHelper::GetCachedAssetBundle(AssetBundleInfo& info,
                                                                     const std::string& assetName) {
  // Zero means no hash is known yet, and the lookup goes by name.
  if (info.hashCode != 0) {
    auto it = cachedAssetBundleHashDic.find(info.hashCode);
    if (it != cachedAssetBundleHashDic.end()) {
      // The weak pointer may have expired, or the bundle may have been unloaded while someone
      // still holds it. Either way the entry is stale, so it is dropped and the name table
      // decides.
      if (auto live = it->second.lock(); live && live->alive()) return live;
      cachedAssetBundleHashDic.erase(it);
    }
  }
  if (auto it = cachedAssetBundleDic.find(info.assetBundleName); it != cachedAssetBundleDic.end()) {
    const std::shared_ptr<AssetBundle>& open = it->second;
    // A hit by name records the hash, so the next lookup for this entry takes the shortcut above.
    cachedAssetBundleHashDic[open->hash()] = open;
    info.hashCode = open->hash();
    return open;
  }
  if (assetName.empty()) return nullptr;
  // The map is sorted by name, so when several open bundles hold the asset, the one whose name
  // sorts first is returned.
  for (const auto& [name, open] : cachedAssetBundleDic)
    if (open->Contains(assetName)) return open;
  return nullptr;
}

bool AssetBundleHelper::CheckFile(const AssetBundleInfo& info, const std::string& file) {
  if (!FileHelper::Exists(file)) return false;
  const int64_t length = FileHelper::GetFileSize(file);
  if (info.size <= 0) {
    if (length > 0) Logger::LogError("Download size larger than should be! : " + info.assetBundleName);
  } else if (length != info.size) {
    Logger::LogError((length > info.size ? "Download size larger than should be! : "
                                         : "Download size smaller than should be! : ") +
                     info.assetBundleName + " (" + std::to_string(length) + " bytes, the manifest says " +
                     std::to_string(info.size) + "); deleted " + file);
    Delete(file);
    return false;
  }
  if (info.crc == 0) return true;
  // Computing the CRC needs the file's contents, so a file that passed is remembered by length and
  // modification time. One verified at (2048, 100) is accepted without another computation until
  // either number changes.
  const auto stamp = std::make_pair(length, FileHelper::GetFileStamp(file));
  if (auto it = verified_.find(file); it != verified_.end() && it->second == stamp) return true;
  const uint32_t actual = crc32_utils::ComputeCRC32(file);
  if (actual != info.crc) {
    Logger::LogError("AssetBundle checksum mismatch: " + info.assetBundleName + " " + info.ToString() +
                     "\nfile crc: " + std::to_string(actual) + "; deleted " + file);
    Delete(file);
    verified_.erase(file);
    return false;
  }
  verified_[file] = stamp;
  return true;
}

std::shared_ptr<AssetBundle> AssetBundleHelper::CreateFromFile(AssetBundleInfo& info,
                                                               const std::string& file) {
  if (!FileHelper::Exists(file) || !CheckFile(info, file)) return nullptr;
  std::shared_ptr<AssetBundle> bundle = AssetBundle::LoadFromFile(file);
  // A file can pass the checks and still not open, for instance when the manifest has no checksum.
  // With it deleted, the next LoadAssetBundle can restore the shipped copy.
  if (!bundle) {
    Logger::LogError("AssetBundle " + info.assetBundleName + " is not a readable archive; deleted " + file);
    Delete(file);
    verified_.erase(file);
    return nullptr;
  }
  // DisposeAssetBundle finds the table entry by the bundle's own name, so that name must equal the
  // key used for caching.
  bundle->SetName(info.assetBundleName);
  CacheAssetBundle(bundle, info.assetBundleName);
  return bundle;
}

std::shared_ptr<AssetBundle> AssetBundleHelper::CreateFromMemory(AssetBundleInfo& info,
                                                                 std::vector<uint8_t> bytes) {
  // A bundle that is already open wins, and the bytes passed in are dropped.
  if (auto open = GetCachedAssetBundle(info, "")) return open;
  std::shared_ptr<AssetBundle> bundle = AssetBundle::LoadFromMemory(std::move(bytes), info.crc);
  if (!bundle) return nullptr;
  bundle->SetName(info.assetBundleName);
  CacheAssetBundle(bundle, info.assetBundleName);
  return bundle;
}

// The checksum argument is ignored: the one in the manifest entry is used. A name the manifest
// does not list gives nullptr.
std::shared_ptr<AssetBundle> AssetBundleHelper::CreateFromMemory(const std::string& assetBundleName,
                                                                 std::vector<uint8_t> bytes,
                                                                 uint32_t /*crc*/) {
  AssetBundleInfoPtr info = manifest ? manifest->GetAssetBundleInfo(assetBundleName) : nullptr;
  if (!info) return nullptr;
  return CreateFromMemory(*info, std::move(bytes));
}

void AssetBundleHelper::CacheAssetBundle(const std::shared_ptr<AssetBundle>& ab,
                                         const std::string& assetBundleName) {
  if (ab && ab->alive()) cachedAssetBundleDic[assetBundleName] = ab;
}

void AssetBundleHelper::DisposeAssetBundle(AssetBundleInfo& info, bool unloadAllAssets) {
  auto it = cachedAssetBundleDic.find(info.assetBundleName);
  if (it == cachedAssetBundleDic.end()) return;
  // This copy keeps the bundle alive once the table's owning pointer is erased, as hash() and
  // Unload() are still to be called on it.
  std::shared_ptr<AssetBundle> open = it->second;
  cachedAssetBundleDic.erase(it);
  cachedAssetBundleHashDic.erase(open->hash());
  info.hashCode = 0;
  open->Unload(unloadAllAssets);
}

void AssetBundleHelper::DisposeAssetBundle(const std::shared_ptr<AssetBundle>& bundle, bool unloadAllAssets) {
  if (!bundle) return;
  const std::string name = bundle->name();
  cachedAssetBundleDic.erase(name);
  cachedAssetBundleHashDic.erase(bundle->hash());
  // Only the bundle is known here, so its manifest entry is looked up by name to clear the hash
  // that pointed to it.
  if (manifest)
    if (AssetBundleInfoPtr info = manifest->GetAssetBundleInfo(name)) info->hashCode = 0;
  bundle->Unload(unloadAllAssets);
}

void AssetBundleHelper::ResetForTests() {
  // Bundles are unloaded while the table still owns them; clearing it first would lose the
  // pointers needed for that.
  for (auto& [name, open] : cachedAssetBundleDic) open->Unload(true);
  cachedAssetBundleDic.clear();
  cachedAssetBundleHashDic.clear();
  verified_.clear();
  manifest.reset();
}

TN_RUN_STATE("AssetBundleHelper", [] { AssetBundleHelper::ResetForTests(); });
