// Content loaded by path. Every file below the content root is found by its
// path relative to that root, without extension, in any letter case:
// "Prefabs/Level/level1" finds prefabs/level/level1.prefab. The root is
// indexed once; Refresh() picks up files written later.
//
// What each asset type loads from:
//   Prefab      .prefab (JSON, see engine/prefab.h)
//   SceneAsset  .scene  (JSON, see engine/prefab.h)
//   Material    .mat    (JSON, see engine/material.h)
//   Mesh        .obj    (Wavefront, see engine/mesh.h)
//   Texture2D   .png .jpg .jpeg (also for Texture)
//   Sprite      .png .jpg .jpeg, with an optional sidecar of the same name
//               ending in .sprite: {"rect": [x, y, w, h], "pivot": [0.5, 0.5],
//               "pixelsPerUnit": 100, "border": [l, b, r, t]}; without one the
//               sprite is the whole texture
//   AudioClip   .ogg .wav
//   TextAsset   .txt .json .bytes .csv .cfg .asset .xml
// When one path has several files of a type, the first extension listed wins.
// Loaded assets are shared: loading the same path as the same type again
// gives the same object until UnloadUnusedAssets() lets go of the ones that
// nobody else holds. A path with no file of the type gives nullptr without a
// log line (callers probe); a file that cannot be read gives nullptr and one
// error line naming the file and the problem.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/async_operation.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/serialize.h"

namespace engine {

class Prefab;
class SceneAsset;
class Material;
class Mesh;
class Texture;
class Texture2D;
class Sprite;
class AudioClip;
class TextAsset;

// Parses JSON text (a UTF-8 byte-order mark is skipped); nullopt with
// `error` ("line 3: syntax error ...") when malformed.
std::optional<Json> ParseJsonText(std::string_view text, std::string& error);

enum class AssetKind { Prefab, Scene, Material, Mesh, Texture, Sprite, Audio, Text };
const char* AssetKindName(AssetKind kind);

template <class T>
struct AssetKindOf;
template <>
struct AssetKindOf<Prefab> {
  static constexpr AssetKind value = AssetKind::Prefab;
};
template <>
struct AssetKindOf<SceneAsset> {
  static constexpr AssetKind value = AssetKind::Scene;
};
template <>
struct AssetKindOf<Material> {
  static constexpr AssetKind value = AssetKind::Material;
};
template <>
struct AssetKindOf<Mesh> {
  static constexpr AssetKind value = AssetKind::Mesh;
};
template <>
struct AssetKindOf<Texture> {
  static constexpr AssetKind value = AssetKind::Texture;
};
template <>
struct AssetKindOf<Texture2D> {
  static constexpr AssetKind value = AssetKind::Texture;
};
template <>
struct AssetKindOf<Sprite> {
  static constexpr AssetKind value = AssetKind::Sprite;
};
template <>
struct AssetKindOf<AudioClip> {
  static constexpr AssetKind value = AssetKind::Audio;
};
template <>
struct AssetKindOf<TextAsset> {
  static constexpr AssetKind value = AssetKind::Text;
};

template <class T, class = void>
struct IsAssetType : std::false_type {};
template <class T>
struct IsAssetType<T, std::void_t<decltype(AssetKindOf<T>::value)>> : std::true_type {};

// The engine module behind Resources.
class ResourceStore {
 public:
  explicit ResourceStore(std::filesystem::path root);
  ~ResourceStore();

  const std::filesystem::path& root() const { return root_; }
  // Indexes the content root again (files added or removed since).
  void Refresh();

  // The asset of `kind` at `path`, shared; nullptr when there is none or it
  // cannot be read (then logged).
  std::shared_ptr<Object> Load(std::string_view path, AssetKind kind);
  // Every asset of `kind` in `folder` and its subfolders, by path.
  std::vector<std::shared_ptr<Object>> LoadAll(std::string_view folder, AssetKind kind);
  // The file that holds `path` as `kind`, if any.
  std::optional<std::filesystem::path> Find(std::string_view path, AssetKind kind) const;
  // A text file at `path` with one of `extensions` (lower case, no dot).
  std::shared_ptr<TextAsset> LoadText(std::string_view path, std::initializer_list<const char*> extensions);
  // The content path an asset was loaded from ("Materials/red"), "" for
  // objects this store did not load.
  std::string PathOf(const Object* asset) const;

  // Files that are not below the content root (downloadable bundles), asked
  // when the root has no file for a path. `load` answers the asset of `kind`
  // under `key` (a lower-case path without extension) in a file with one of
  // `extensions`, or nullptr; `find` the file that would hold it. Both are
  // optional; an empty ExternalFiles detaches the source.
  struct ExternalFiles {
    std::function<std::shared_ptr<Object>(const std::string& key, AssetKind kind,
                                          const std::vector<std::string>& extensions)>
        load;
    std::function<std::optional<std::filesystem::path>(const std::string& key,
                                                       const std::vector<std::string>& extensions)>
        find;
  };
  void SetExternalFiles(ExternalFiles files) { external_ = std::move(files); }
  // The file extensions (lower case, no dot) that hold `kind`, in the order tried.
  static std::vector<std::string> ExtensionsOf(AssetKind kind);

  // Reads an asset of `kind` (not Sprite) from the bytes of `file`, a content
  // path with its extension, as this store reads its own files; textures a
  // material names load through this store. nullptr with `error`.
  std::shared_ptr<Object> Decode(const std::string& file, AssetKind kind, std::vector<uint8_t> bytes,
                                 std::string& error);
  // A sprite over `texture`, shaped by the text of its .sprite sidecar when
  // there is one. nullptr with `error`.
  static std::shared_ptr<Sprite> DecodeSprite(const std::shared_ptr<Texture2D>& texture,
                                              const std::vector<uint8_t>* sidecar, std::string& error);
  // Lets PathOf answer for an asset read from elsewhere; Forget undoes it.
  void RememberPath(const Object* asset, std::string path) { paths_[asset] = std::move(path); }
  void ForgetPath(const Object* asset) { paths_.erase(asset); }

  std::shared_ptr<ResourceRequest> LoadAsync(std::string_view path, AssetKind kind);
  // Finishes the loads requested so far (end of frame).
  void CompleteRequests();
  // Drops every cached asset that only the cache holds; returns how many.
  int UnloadUnused();

  // Lower case, '/' separators, no leading "./" or '/'.
  static std::string NormalizePath(std::string_view path);

 private:
  struct File {
    std::string ext;       // lower case, without the dot
    std::string relative;  // as on disk, '/' separated, with extension
  };
  struct Cached {
    std::shared_ptr<Object> asset;
    std::string assetPath;
  };
  const File* FindFile(std::string_view key, std::initializer_list<const char*> extensions) const;
  const File* FindFile(std::string_view key, AssetKind kind) const;
  std::shared_ptr<Object> LoadFile(const File& file, AssetKind kind, const std::string& key);
  std::shared_ptr<Object> Read(const File& file, AssetKind kind, const std::string& key, std::string& error);

  std::filesystem::path root_;
  std::map<std::string, std::vector<File>> index_;  // key: lower-case path without extension
  std::map<std::string, Cached> cache_;             // key: kind + ':' + file
  std::unordered_map<const Object*, std::string> paths_;
  struct Pending {
    std::shared_ptr<ResourceRequest> request;
    std::string path;
    AssetKind kind;
  };
  std::vector<Pending> pending_;
  ExternalFiles external_;
};

// The Resources facade on the running engine's store.
class Resources {
 public:
  template <class T>
  static std::shared_ptr<T> Load(std::string_view path) {
    ResourceStore* s = Store();
    return s ? std::dynamic_pointer_cast<T>(s->Load(path, AssetKindOf<T>::value)) : nullptr;
  }
  template <class T>
  static std::vector<std::shared_ptr<T>> LoadAll(std::string_view folder) {
    std::vector<std::shared_ptr<T>> out;
    if (ResourceStore* s = Store())
      for (auto& o : s->LoadAll(folder, AssetKindOf<T>::value))
        if (auto t = std::dynamic_pointer_cast<T>(o)) out.push_back(std::move(t));
    return out;
  }
  // Done at the end of this frame (next frame when requested after it).
  template <class T>
  static std::shared_ptr<ResourceRequest> LoadAsync(std::string_view path) {
    return LoadAsync(path, AssetKindOf<T>::value);
  }
  static std::shared_ptr<ResourceRequest> LoadAsync(std::string_view path, AssetKind kind);
  // Lets go of cached assets that nothing else holds; done at once.
  static std::shared_ptr<AsyncOperation> UnloadUnusedAssets();

  // A table: the JSON array of records in the .json file at `path`; nullopt
  // when there is none (silently) or it is not a JSON array (logged).
  static std::optional<Json> LoadTable(std::string_view path);
  // A settings record: the fields of T (read with T::Serialize) from the
  // .asset JSON file at `path`; fields the file leaves out keep T's defaults.
  // nullopt when there is none (silently) or it is malformed (logged).
  template <class T>
  static std::optional<T> LoadRecord(std::string_view path) {
    std::optional<Json> json = LoadRecordJson(path);
    if (!json) return std::nullopt;
    T value{};
    std::string where = "Resources: " + RecordFileName(path);
    try {
      Archive ar(*json, true, nullptr, where);
      value.Serialize(ar);
    } catch (const std::exception& e) {
      Debug::LogError(e.what());
      return std::nullopt;
    }
    return value;
  }
  // The content path an asset was loaded from, "" when it was not loaded.
  static std::string PathOf(const Object* asset);
  static ResourceStore* Store();

 private:
  static std::optional<Json> LoadRecordJson(std::string_view path);
  static std::string RecordFileName(std::string_view path);
};

}  // namespace engine
