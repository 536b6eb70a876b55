// An open bundle: a zip archive of asset files under their lower-cased
// content paths ("assets/ui/bar_xing.png"). Opening reads the archive's
// central directory; loading an asset reads and decodes its entry once and
// keeps the asset until the bundle is unloaded, so loading it again is a
// table lookup. Loaded assets are shared: a holder keeps its asset alive
// after the bundle lets go of it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/archive/zip_archive.h"
#include "engine/object.h"
#include "engine/resources.h"

class AssetBundle : public engine::Object {
 public:
  ~AssetBundle() override;

  // nullptr (logged) when the file is missing or not a readable archive.
  static std::shared_ptr<AssetBundle> LoadFromFile(const std::string& path);
  // nullptr (logged) when the bytes are not an archive or, with `crc` not 0,
  // their CRC-32 differs from it.
  static std::shared_ptr<AssetBundle> LoadFromMemory(std::vector<uint8_t> bytes, uint32_t crc);

  // Whether an entry is stored under `name` (with or without its extension).
  bool Contains(const std::string& name) const;
  // The asset of `kind` stored under `name`, which may leave out the file's
  // extension; nullptr when there is none or it does not decode (logged).
  std::shared_ptr<engine::Object> LoadAsset(const std::string& name, engine::AssetKind kind);
  // Every entry name, in directory order.
  std::vector<std::string> GetAllAssetNames() const;
  // Closes the archive and lets go of the assets loaded from it (holders
  // keep theirs). With `unloadAllAssets` they also lose their content path
  // (Resources::PathOf); without it they keep it.
  void Unload(bool unloadAllAssets);
  // False once unloaded.
  bool alive() const { return static_cast<bool>(zip_); }
  // The identity the open-bundle tables key on.
  int32_t hash() const { return hash_; }
  size_t loadedCount() const { return loaded_.size(); }

 private:
  AssetBundle() = default;
  // The entry holding `name` as `kind`: the name itself, else the name with
  // one of the kind's extensions; "" when none.
  std::string EntryFor(const std::string& name, engine::AssetKind kind) const;
  std::shared_ptr<engine::Object> Decode(const std::string& entry, engine::AssetKind kind);
  void Forget();

  std::unique_ptr<ZipArchive> zip_;
  std::map<std::pair<std::string, int>, std::shared_ptr<engine::Object>> loaded_;
  int32_t hash_ = 0;
};
