/*
 * Serves assets out of an open zip archive. LoadAsset resolves a name to an entry with EntryFor,
 * looks in the loaded_ table, and only on a miss has Decode read and decode the bytes through the
 * global ResourceStore. New assets are named, registered with the store under their path and kept
 * in loaded_. Unload and the destructor undo this through Forget, which needs loaded_ still
 * filled.
 */
#include "content/bundle/asset_bundle.h"

#include <atomic>

#include "content/crc32.h"
#include "engine/log.h"
#include "engine/texture.h"

namespace {

// Source of bundle identities. It starts at 1, so an opened bundle differs from the default hash_
// of 0; being atomic, it gives bundles opened on different threads different numbers.
std::atomic<int32_t> s_nextHash{1};

// The dot must come after the last slash, so a dot in a folder name is not taken for an extension:
// "ui/bar.png" gives "ui/bar", while "v1.2/bar" stays whole.
std::string WithoutExtension(const std::string& name) {
  const size_t slash = name.find_last_of('/');
  const size_t dot = name.find_last_of('.');
  return dot != std::string::npos && (slash == std::string::npos || dot > slash) ? name.substr(0, dot) : name;
}

std::string StemOf(const std::string& name) {
  const std::string bare = WithoutExtension(name);
  const size_t slash = bare.find_last_of('/');
  return slash == std::string::npos ? bare : bare.substr(slash + 1);
}

}  // namespace

// Assets still in loaded_ lose their content path here. After Unload(false) the table is empty, so
// those assets keep theirs.
AssetBundle::~AssetBundle() { Forget(); }

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::string& path) {
  std::unique_ptr<ZipArchive> zip = ZipArchive::Open(path);
  if (!zip) return nullptr;
  std::shared_ptr<AssetBundle> bundle(new AssetBundle());
  bundle->zip_ = std::move(zip);
  bundle->hash_ = s_nextHash++;
  return bundle;
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromMemory(std::vector<uint8_t> bytes, uint32_t crc) {
  // A crc of 0 means no expected value, and the check is skipped. It has to run before the bytes
  // are moved into the archive.
  if (crc != 0) {
    const uint32_t actual = crc32_utils::ComputeCRC32(std::span<const uint8_t>(bytes));
    if (actual != crc) {
      engine::Debug::LogError("AssetBundle: the bytes' CRC-32 " + std::to_string(actual) +
                              " differs from the expected " + std::to_string(crc));
      return nullptr;
    }
  }
  std::unique_ptr<ZipArchive> zip = ZipArchive::OpenMemory(std::move(bytes));
  if (!zip) return nullptr;
  std::shared_ptr<AssetBundle> bundle(new AssetBundle());
  bundle->zip_ = std::move(zip);
  bundle->hash_ = s_nextHash++;
  return bundle;
}

std::string AssetBundle::EntryFor(const std::string& name, engine::AssetKind kind) const {
  if (!zip_) return {};
  // An exact name wins over added extensions, but a folder entry does not count as an asset.
  if (const ZipArchive::Entry* e = zip_->Find(name); e && !e->folder) return name;
  for (const std::string& ext : engine::ResourceStore::ExtensionsOf(kind))
    if (zip_->Contains(name + "." + ext)) return name + "." + ext;
  return {};
}

bool AssetBundle::Contains(const std::string& name) const {
  if (!zip_) return false;
  if (zip_->Contains(name)) return true;
  for (engine::AssetKind kind :
       {engine::AssetKind::Prefab, engine::AssetKind::Scene, engine::AssetKind::Material,
        engine::AssetKind::Mesh, engine::AssetKind::Texture, engine::AssetKind::Audio,
        engine::AssetKind::Text})
    if (!EntryFor(name, kind).empty()) return true;
  return false;
}

std::shared_ptr<engine::Object> AssetBundle::LoadAsset(const std::string& name, engine::AssetKind kind) {
  const std::string entry = EntryFor(name, kind);
  if (entry.empty()) return nullptr;
  // The key holds the resolved entry, so "ui/bar" and "ui/bar.png" share one asset. The kind is
  // part of it because one image can be loaded both as a texture and as a sprite.
  const auto key = std::make_pair(entry, static_cast<int>(kind));
  if (auto it = loaded_.find(key); it != loaded_.end()) return it->second;
  // Failures are not remembered, so a later call tries to decode again.
  std::shared_ptr<engine::Object> asset = Decode(entry, kind);
  if (!asset) return nullptr;
  asset->SetName(StemOf(entry));
  if (engine::ResourceStore* store = engine::Resources::Store())
    store->RememberPath(asset.get(), WithoutExtension(entry));
  loaded_[key] = asset;
  return asset;
}

std::shared_ptr<engine::Object> AssetBundle::Decode(const std::string& entry, engine::AssetKind kind) {
  engine::ResourceStore* store = engine::Resources::Store();
  if (!store) return nullptr;
  std::string error;
  std::shared_ptr<engine::Object> asset;
  try {
    if (kind == engine::AssetKind::Sprite) {
      // The sprite's texture goes through LoadAsset, not Decode, so it lands in loaded_ under its
      // own kind and is shared with direct texture loads.
      auto texture =
          std::dynamic_pointer_cast<engine::Texture2D>(LoadAsset(entry, engine::AssetKind::Texture));
      if (!texture) return nullptr;  // reported by the texture load
      std::optional<std::vector<uint8_t>> sidecar;
      const std::string sideName = WithoutExtension(entry) + ".sprite";
      // The sidecar is optional: for "ui/bar.png" it is "ui/bar.sprite". A missing one passes null
      // to DecodeSprite, but one that is present and unreadable fails the sprite.
      if (zip_->Contains(sideName) && !(sidecar = zip_->Read(sideName))) return nullptr;
      asset = engine::ResourceStore::DecodeSprite(texture, sidecar ? &*sidecar : nullptr, error);
    } else {
      std::optional<std::vector<uint8_t>> bytes = zip_->Read(entry);
      if (!bytes) return nullptr;  // logged by the archive
      asset = store->Decode(entry, kind, std::move(*bytes), error);
    }
  } catch (const std::exception& e) {
    asset = nullptr;
    error = e.what();
  }
  if (!asset)
    engine::Debug::LogError("AssetBundle " + zip_->label() + ": " + entry + ": " +
                            (error.empty() ? "cannot be read" : error));
  return asset;
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
  std::vector<std::string> names;
  if (zip_)
    for (const ZipArchive::Entry& e : zip_->entries())
      if (!e.folder) names.push_back(e.name);
  return names;
}

void AssetBundle::Forget() {
  engine::ResourceStore* store = engine::Resources::Store();
  if (store)
    for (const auto& [key, asset] : loaded_) store->ForgetPath(asset.get());
}

void AssetBundle::Unload(bool unloadAllAssets) {
  zip_.reset();
  // Forget walks loaded_, so it must come before the clear.
  if (unloadAllAssets) Forget();
  loaded_.clear();
}
