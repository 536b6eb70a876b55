/*
 * Finds content files below a root folder by case-insensitive path without extension, decodes them
 * into engine assets and shares each result through a cache. A request is normalised, matched
 * against the index that Refresh builds, then passes through LoadFile, Read and Decode; when the
 * index has no match, the optional external_ functions are asked instead. Sprites and materials
 * call back into the loader for their textures, so one load can add several cache entries. The
 * index, the cache and the pointer-to-path map are used without locking, and background requests
 * are really a queue that CompleteRequests works off in the calling thread. The remaining code
 * reaches the current engine's store and converts asset references to and from JSON paths.
 */
#include "engine/resources.h"

#include <algorithm>
#include <fstream>

#include "engine/asset_serializers.h"
#include "engine/audio_clip.h"
#include "engine/engine.h"
#include "engine/material.h"
#include "engine/mesh.h"
#include "engine/prefab.h"
#include "engine/text_asset.h"
#include "engine/texture.h"

namespace engine {

namespace {

// The order within a list is a priority: FindFile tries the extensions from left to right, so
// icon.png wins over icon.jpg under the same name. Entries must be lower case without a dot, as
// the index stores them. The lists are static because callers receive a reference.
const std::initializer_list<const char*>& Extensions(AssetKind kind) {
  static const std::initializer_list<const char*> prefab{"prefab"}, scene{"scene"}, material{"mat"},
      mesh{"obj"}, image{"png", "jpg", "jpeg"}, audio{"ogg", "wav"},
      text{"txt", "json", "bytes", "csv", "cfg", "asset", "xml"};
  switch (kind) {
    case AssetKind::Prefab:
      return prefab;
    case AssetKind::Scene:
      return scene;
    case AssetKind::Material:
      return material;
    case AssetKind::Mesh:
      return mesh;
    case AssetKind::Texture:
    case AssetKind::Sprite:
      return image;
    case AssetKind::Audio:
      return audio;
    case AssetKind::Text:
      return text;
  }
  // Reached only for a value outside the enumeration.
  return text;
}

// Changes ASCII letters only, whatever the locale. NormalizePath folds case the same way, and the
// two must agree or requested keys would miss indexed ones.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// An empty file counts as success and leaves `out` empty; false means that it could not be opened
// or that the stream went bad while reading.
bool ReadBytes(const std::filesystem::path& file, std::vector<uint8_t>& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), {});
  return !in.bad();
}

// A dot counts only after the last slash: "ui/icon.png" gives "ui/icon", while "ui.v2/icon" stays
// whole because its dot belongs to a folder. Only the last extension goes, so "a.b.png" gives
// "a.b".
std::string WithoutExtension(const std::string& relative) {
  size_t slash = relative.find_last_of('/');
  size_t dot = relative.find_last_of('.');
  return dot != std::string::npos && (slash == std::string::npos || dot > slash) ? relative.substr(0, dot)
                                                                                 : relative;
}

std::string Stem(const std::string& relative) {
  std::string p = WithoutExtension(relative);
  size_t slash = p.find_last_of('/');
  return slash == std::string::npos ? p : p.substr(slash + 1);
}

// The sprite sidecar: {"rect": [...], "pivot": [...], "pixelsPerUnit": n, "border": [...]}.
std::shared_ptr<Sprite> ReadSprite(const std::shared_ptr<Texture2D>& texture, const Json* sidecar,
                                   std::string& error) {
  // Without a sidecar, or for keys it leaves out, the sprite shows the whole texture with its
  // pivot in the centre at 100 pixels per unit. Bad values come back as nullptr with `error` set,
  // but a malformed sidecar throws, so callers must catch: LoadFile and DecodeSprite both do.
  Rect rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
  Vector2 pivot{0.5f, 0.5f};
  float ppu = 100.0f;
  Vector4 border;
  if (sidecar) {
    if (!sidecar->is_object()) throw SerializeError("the .sprite file must hold a JSON object");
    // Unknown keys are refused so that a misspelt one is reported instead of silently leaving its
    // default in place.
    for (auto& [key, value] : sidecar->items())
      if (key != "rect" && key != "pivot" && key != "pixelsPerUnit" && key != "border")
        throw SerializeError("the .sprite file has an unknown key '" + key + "'");
    Json copy = *sidecar;
    Archive ar(copy, true, nullptr, "sprite");
    ar("rect", rect);
    ar("pivot", pivot);
    ar("pixelsPerUnit", ppu);
    ar("border", border);
  }
  // The rectangle is in texture pixels and may touch the far edges but not cross them: on a
  // texture 64 wide, x 32 with width 32 ends at 64 and passes, while width 40 ends at 72 and
  // fails.
  if (rect.x < 0 || rect.y < 0 || rect.width <= 0 || rect.height <= 0 || rect.xMax() > texture->width() ||
      rect.yMax() > texture->height()) {
    error = "the sprite rectangle lies outside the " + std::to_string(texture->width()) + "x" +
            std::to_string(texture->height()) + " texture";
    return nullptr;
  }
  // Written as a negated comparison so that NaN is refused too; `ppu <= 0` would let it through.
  if (!(ppu > 0)) {
    error = "pixelsPerUnit must be positive";
    return nullptr;
  }
  auto sprite = Sprite::Create(texture, rect, pivot, ppu);
  if (sprite) sprite->border = border;
  return sprite;
}

}  // namespace

std::optional<Json> ParseJsonText(std::string_view text, std::string& error) {
  // Skips a UTF-8 byte order mark, which some editors put at the start of a file.
  if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
      static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF)
    text.remove_prefix(3);
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const Json::parse_error& e) {
    // Where: count lines up to the failing byte; what: the parser's own words
    // without its "[json.exception...] parse error at ...: " preamble.
    size_t at = std::min<size_t>(e.byte > 0 ? e.byte - 1 : 0, text.size());
    size_t line = 1 + static_cast<size_t>(
                          std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
    std::string what = e.what();
    if (size_t colon = what.find(": "); colon != std::string::npos) what = what.substr(colon + 2);
    error = "line " + std::to_string(line) + ": " + what;
    return std::nullopt;
  }
}

const char* AssetKindName(AssetKind kind) {
  switch (kind) {
    case AssetKind::Prefab:
      return "Prefab";
    case AssetKind::Scene:
      return "SceneAsset";
    case AssetKind::Material:
      return "Material";
    case AssetKind::Mesh:
      return "Mesh";
    case AssetKind::Texture:
      return "Texture2D";
    case AssetKind::Sprite:
      return "Sprite";
    case AssetKind::Audio:
      return "AudioClip";
    case AssetKind::Text:
      return "TextAsset";
  }
  return "asset";
}

// ---------------------------------------------------------------- ResourceStore

ResourceStore::ResourceStore(std::filesystem::path root) : root_(std::move(root)) {
  // A bad root only warns, and the index then stays empty. An empty root is allowed without a
  // warning and leaves every lookup to the external_ functions.
  if (!root_.empty() && !std::filesystem::is_directory(root_))
    Debug::LogWarning("Resources: the content root " + root_.string() + " is not a folder");
  Refresh();
}

ResourceStore::~ResourceStore() = default;

// Rebuilds the index from disk but leaves cache_ alone, so an asset that is already cached is not
// read again even if its file changed. File pointers obtained from FindFile are invalid after this
// call.
void ResourceStore::Refresh() {
  index_.clear();
  if (root_.empty()) return;
  std::error_code ec;
  auto options = std::filesystem::directory_options::skip_permission_denied;
  for (std::filesystem::recursive_directory_iterator it(root_, options, ec), end; !ec && it != end;
       it.increment(ec)) {
    // An error on one entry skips just that entry, whereas a failed step to the next one ends the
    // walk and keeps what was indexed so far.
    if (!it->is_regular_file(ec)) continue;
    // The generic form uses forward slashes on every platform, which the keys and the slash
    // searches rely on.
    std::string relative = std::filesystem::relative(it->path(), root_, ec).generic_string();
    if (ec || relative.empty()) continue;
    std::string noExt = WithoutExtension(relative);
    std::string ext = relative.size() > noExt.size() ? Lower(relative.substr(noExt.size() + 1)) : "";
    // For "UI/Icon.PNG" the key is "ui/icon", the extension "png", and `relative` keeps the
    // original spelling, which is needed to open the file where names are case-sensitive. Files
    // that differ only in extension share one key.
    index_[Lower(noExt)].push_back({std::move(ext), std::move(relative)});
  }
  // The same name in several letter cases: keep a fixed choice.
  for (auto& [key, files] : index_)
    std::sort(files.begin(), files.end(),
              [](const File& a, const File& b) { return a.relative < b.relative; });
}

// Turns a caller's path into the form of an index key: backslashes become slashes, repeated,
// leading and trailing slashes go, leading "./" goes and ASCII letters become lower case.
// "\UI//Icon/" gives "ui/icon". An extension is kept, and ".." is not resolved.
std::string ResourceStore::NormalizePath(std::string_view path) {
  std::string out;
  out.reserve(path.size());
  for (char c : path) {
    if (c == '\\') c = '/';
    if (c == '/' && (out.empty() || out.back() == '/')) continue;
    out.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
  }
  while (out.rfind("./", 0) == 0) out.erase(0, 2);
  while (!out.empty() && out.back() == '/') out.pop_back();
  return out;
}

// Expects a normalised key. The whole key is tried first as a name without extension, so a file
// "icon.v2.png" is found as "icon.v2" before ".v2" could be taken for an extension. The result
// points into index_ and lasts until the next Refresh.
const ResourceStore::File* ResourceStore::FindFile(std::string_view key,
                                                   std::initializer_list<const char*> extensions) const {
  auto it = index_.find(std::string(key));
  if (it != index_.end())
    for (const char* ext : extensions)
      for (const File& f : it->second)
        if (f.ext == ext) return &f;
  // A path given with its extension ("ui/icon.png") still finds the file.
  size_t slash = key.find_last_of('/');
  size_t dot = key.find_last_of('.');
  // A dot in a folder name does not start an extension.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return nullptr;
  std::string_view ext = key.substr(dot + 1);
  // An extension spelled out in the path must be one the caller accepts, and then only a file with
  // exactly that extension matches: asking for "icon.jpg" does not fall back to icon.png.
  for (const char* e : extensions)
    if (ext == e) {
      auto bare = index_.find(std::string(key.substr(0, dot)));
      if (bare == index_.end()) return nullptr;
      for (const File& f : bare->second)
        if (f.ext == ext) return &f;
    }
  return nullptr;
}

const ResourceStore::File* ResourceStore::FindFile(std::string_view key, AssetKind kind) const {
  return FindFile(key, Extensions(kind));
}

// Locates without loading. Indexed files take precedence over external ones.
std::optional<std::filesystem::path> ResourceStore::Find(std::string_view path, AssetKind kind) const {
  const std::string key = NormalizePath(path);
  if (const File* f = FindFile(key, kind)) return root_ / f->relative;
  return external_.find ? external_.find(key, ExtensionsOf(kind)) : std::nullopt;
}

// A file in the index hides an external one even when it fails to load: the result is then
// nullptr, and the external loader is not tried. What the external loader returns is not entered
// in cache_ or paths_ here.
std::shared_ptr<Object> ResourceStore::Load(std::string_view path, AssetKind kind) {
  std::string key = NormalizePath(path);
  if (const File* f = FindFile(key, kind)) return LoadFile(*f, kind, key);
  return external_.load ? external_.load(key, kind, ExtensionsOf(kind)) : nullptr;
}

std::shared_ptr<TextAsset> ResourceStore::LoadText(std::string_view path,
                                                   std::initializer_list<const char*> extensions) {
  std::string key = NormalizePath(path);
  // The static cast holds because Decode makes a TextAsset for the Text kind and the cache key
  // includes the kind. The external loader gives no such guarantee, hence the dynamic cast below.
  if (const File* f = FindFile(key, extensions))
    return std::static_pointer_cast<TextAsset>(LoadFile(*f, AssetKind::Text, key));
  if (!external_.load) return nullptr;
  return std::dynamic_pointer_cast<TextAsset>(
      external_.load(key, AssetKind::Text, std::vector<std::string>(extensions.begin(), extensions.end())));
}

std::shared_ptr<Object> ResourceStore::LoadFile(const File& file, AssetKind kind, const std::string& key) {
  // The kind is part of the key because one image file can be cached both as a texture and as a
  // sprite.
  std::string cacheKey = std::to_string(static_cast<int>(kind)) + ":" + file.relative;
  if (auto it = cache_.find(cacheKey); it != cache_.end()) return it->second.asset;
  std::string error;
  std::shared_ptr<Object> asset;
  // Decoders may throw, for example on a malformed sprite sidecar; this turns the exception into
  // the same logged failure as a returned error.
  try {
    asset = Read(file, kind, key, error);
  } catch (const std::exception& e) {
    asset = nullptr;
    error = e.what();
  }
  // Failures are not cached, so each later request reads the file and logs again. An empty `error`
  // means there is nothing to add, as when a sprite's texture has already been reported.
  if (!asset) {
    if (!error.empty()) Debug::LogError("Resources: " + file.relative + ": " + error);
    return nullptr;
  }
  std::string assetPath = WithoutExtension(file.relative);
  asset->SetName(Stem(file.relative));
  // Keyed by raw address, which stays valid because the cache entry below owns the asset. The two
  // entries must be added and removed together.
  paths_[asset.get()] = assetPath;
  cache_[cacheKey] = {asset, assetPath};
  return asset;
}

std::shared_ptr<Object> ResourceStore::Read(const File& file, AssetKind kind, const std::string& key,
                                            std::string& error) {
  std::filesystem::path full = root_ / file.relative;
  if (kind == AssetKind::Sprite) {
    // The texture is shared with Load<Texture2D> of the same path; a broken
    // image has been reported there already.
    auto texture = std::dynamic_pointer_cast<Texture2D>(LoadFile(file, AssetKind::Texture, key));
    if (!texture) return nullptr;
    std::optional<Json> sidecar;
    // A missing sidecar is no error, since ReadSprite has defaults; one that is found but
    // unreadable or malformed fails the whole sprite.
    if (const File* side = FindFile(key, {"sprite"})) {
      std::vector<uint8_t> sideBytes;
      if (!ReadBytes(root_ / side->relative, sideBytes)) {
        error = side->relative + " cannot be read";
        return nullptr;
      }
      std::string sideError;
      sidecar = ParseJsonText(
          std::string_view(reinterpret_cast<const char*>(sideBytes.data()), sideBytes.size()), sideError);
      if (!sidecar) {
        error = side->relative + ": " + sideError;
        return nullptr;
      }
    }
    return ReadSprite(texture, sidecar ? &*sidecar : nullptr, error);
  }
  std::vector<uint8_t> bytes;
  if (!ReadBytes(full, bytes)) {
    error = "cannot be read";
    return nullptr;
  }
  return Decode(file.relative, kind, std::move(bytes), error);
}

// Works from bytes alone and does not open `file`, whose name supplies the asset path, the audio
// format and the text of messages. Nothing is cached here; LoadFile does that for files under the
// root.
std::shared_ptr<Object> ResourceStore::Decode(const std::string& file, AssetKind kind,
                                              std::vector<uint8_t> bytes, std::string& error) {
  const std::string assetPath = WithoutExtension(file);
  const size_t dot = file.find_last_of('.');
  const std::string ext = dot == std::string::npos ? "" : Lower(file.substr(dot + 1));
  // A view into `bytes`, so it must not be used once a case has moved them away, as the audio and
  // text cases do.
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  switch (kind) {
    case AssetKind::Prefab:
      return Prefab::Parse(text, assetPath, error);
    case AssetKind::Scene:
      return SceneAsset::Parse(text, assetPath, error);
    case AssetKind::Material: {
      std::optional<Json> json = ParseJsonText(text, error);
      if (!json) return nullptr;
      auto m = Material::FromJson(*json, [&](const std::string& path) -> std::shared_ptr<Texture> {
        auto t = std::dynamic_pointer_cast<Texture>(Load(path, AssetKind::Texture));
        // Warns only when no file exists. A texture that was found but could not be decoded has
        // already been logged by LoadFile.
        if (!t && !Find(path, AssetKind::Texture))
          Debug::LogWarning("Resources: " + file + ": no texture at '" + path + "'");
        return t;
      });
      m->SetAssetPath(assetPath);
      return m;
    }
    case AssetKind::Mesh: {
      auto mesh = Mesh::ParseObj(text, error);
      if (mesh) mesh->SetAssetPath(assetPath);
      return mesh;
    }
    case AssetKind::Texture: {
      auto t = std::make_shared<Texture2D>();
      if (!t->LoadImage(bytes)) {
        error = "not a usable PNG or JPEG image";
        return nullptr;
      }
      return t;
    }
    // Read handles sprites before it gets here, because they need a decoded texture and perhaps a
    // sidecar rather than a single block of bytes.
    case AssetKind::Sprite:
      error = "a sprite is made from its texture (DecodeSprite)";
      return nullptr;
    case AssetKind::Audio: {
      auto clip = AudioClip::FromBytes(std::move(bytes), ext == "ogg", error);
      if (clip) clip->SetAssetPath(assetPath);
      return clip;
    }
    case AssetKind::Text:
      return std::make_shared<TextAsset>(std::move(bytes), assetPath);
  }
  return nullptr;
}

// Makes a sprite from a texture and sidecar bytes the caller already holds; a null sidecar means
// the defaults. Exceptions are caught here because LoadFile's handler is not around this path.
std::shared_ptr<Sprite> ResourceStore::DecodeSprite(const std::shared_ptr<Texture2D>& texture,
                                                    const std::vector<uint8_t>* sidecar, std::string& error) {
  if (!texture) {
    error = "no texture";
    return nullptr;
  }
  std::optional<Json> json;
  if (sidecar) {
    json = ParseJsonText(std::string_view(reinterpret_cast<const char*>(sidecar->data()), sidecar->size()),
                         error);
    if (!json) return nullptr;
  }
  try {
    return ReadSprite(texture, json ? &*json : nullptr, error);
  } catch (const std::exception& e) {
    error = e.what();
    return nullptr;
  }
}

// Copies the list into strings that the external functions can own.
std::vector<std::string> ResourceStore::ExtensionsOf(AssetKind kind) {
  const auto& list = Extensions(kind);
  return std::vector<std::string>(list.begin(), list.end());
}

std::vector<std::shared_ptr<Object>> ResourceStore::LoadAll(std::string_view folder, AssetKind kind) {
  std::string prefix = NormalizePath(folder);
  // The added slash makes "ui" match "ui/icon" but not "uikit/icon". An empty folder leaves the
  // prefix empty and matches the whole index.
  if (!prefix.empty()) prefix += '/';
  std::vector<std::shared_ptr<Object>> out;
  std::vector<std::pair<const File*, std::string>> found;
  // Keys are sorted, so those sharing a prefix are adjacent and the scan stops at the first that
  // differs. Subfolders are included, and a name stored with several accepted extensions yields
  // one file, chosen by FindFile. External content is not searched.
  for (auto it = index_.lower_bound(prefix); it != index_.end() && it->first.rfind(prefix, 0) == 0; ++it)
    if (const File* f = FindFile(it->first, kind)) found.push_back({f, it->first});
  for (auto& [f, key] : found)
    if (auto a = LoadFile(*f, kind, key)) out.push_back(std::move(a));
  return out;
}

// Knows only assets that LoadFile cached; for others, such as copies made at run time, the result
// is empty.
std::string ResourceStore::PathOf(const Object* asset) const {
  auto it = paths_.find(asset);
  return it == paths_.end() ? std::string() : it->second;
}

// Only queues the request. Nothing is looked up or read until CompleteRequests runs.
std::shared_ptr<ResourceRequest> ResourceStore::LoadAsync(std::string_view path, AssetKind kind) {
  auto request = std::make_shared<ResourceRequest>();
  pending_.push_back({request, std::string(path), kind});
  return request;
}

void ResourceStore::CompleteRequests() {
  std::vector<Pending> batch;
  // The queue is emptied before any loading, so a request made during this loop waits for the next
  // call and cannot disturb the iteration.
  batch.swap(pending_);
  for (auto& p : batch) {
    // The asset is stored before completion is signalled. A failed load completes as well, with a
    // null asset.
    p.request->asset = Load(p.path, p.kind);
    p.request->Complete();
  }
}

int ResourceStore::UnloadUnused() {
  // A use count of 1 means that only the cache still holds the asset. Say a texture is visited
  // first with a count of 2, then its material is dropped: the texture falls to 1 and goes in the
  // next pass. The loop ends after a pass that drops nothing.
  int dropped = 0;
  // Dropping a material can leave its textures unused in turn: repeat until stable.
  for (bool again = true; again;) {
    again = false;
    for (auto it = cache_.begin(); it != cache_.end();) {
      if (it->second.asset.use_count() == 1) {
        // The path goes first, while the asset still exists to give its address. A stale entry
        // could later name a different object allocated at the same place.
        paths_.erase(it->second.asset.get());
        it = cache_.erase(it);
        ++dropped;
        again = true;
      } else {
        ++it;
      }
    }
  }
  return dropped;
}

// ---------------------------------------------------------------- Resources

ResourceStore* Resources::Store() {
  // Null when there is no current engine, so each caller has to check.
  Engine* e = Engine::CurrentOrNull();
  return e ? &e->resources() : nullptr;
}

std::shared_ptr<ResourceRequest> Resources::LoadAsync(std::string_view path, AssetKind kind) {
  ResourceStore* s = Store();
  if (s) return s->LoadAsync(path, kind);
  // With no store there is no queue to finish the request, so it is completed at once to keep a
  // caller from waiting forever.
  auto request = std::make_shared<ResourceRequest>();
  request->Complete();
  return request;
}

std::shared_ptr<AsyncOperation> Resources::UnloadUnusedAssets() {
  // The unloading is done before this returns; the operation handed back is already complete.
  if (ResourceStore* s = Store()) s->UnloadUnused();
  auto op = std::make_shared<AsyncOperation>();
  op->Complete();
  return op;
}

// A missing table gives nullopt without a message here, while malformed JSON or a top level other
// than an array is logged. The file name in messages is rebuilt with ".json", the only extension
// asked for.
std::optional<Json> Resources::LoadTable(std::string_view path) {
  ResourceStore* s = Store();
  if (!s) return std::nullopt;
  auto text = s->LoadText(path, {"json"});
  if (!text) return std::nullopt;
  std::string error;
  std::string body = text->text();
  std::optional<Json> json = ParseJsonText(body, error);
  std::string file = text->assetPath() + ".json";
  if (!json) {
    Debug::LogError("Resources: " + file + ": " + error);
    return std::nullopt;
  }
  if (!json->is_array()) {
    Debug::LogError("Resources: " + file + ": a table must be a JSON array of records");
    return std::nullopt;
  }
  return json;
}

// Works like LoadTable, but for ".asset" files whose top level must be an object.
std::optional<Json> Resources::LoadRecordJson(std::string_view path) {
  ResourceStore* s = Store();
  if (!s) return std::nullopt;
  auto text = s->LoadText(path, {"asset"});
  if (!text) return std::nullopt;
  std::string error;
  std::string body = text->text();
  std::optional<Json> json = ParseJsonText(body, error);
  if (!json) {
    Debug::LogError("Resources: " + text->assetPath() + ".asset: " + error);
    return std::nullopt;
  }
  if (!json->is_object()) {
    Debug::LogError("Resources: " + text->assetPath() + ".asset: a settings record must be a JSON object");
    return std::nullopt;
  }
  return json;
}

// Loads the record as text to learn its stored spelling, and returns the path as given when it
// cannot be loaded.
std::string Resources::RecordFileName(std::string_view path) {
  ResourceStore* s = Store();
  auto text = s ? s->LoadText(path, {"asset"}) : nullptr;
  return text ? text->assetPath() + ".asset" : std::string(path);
}

std::string Resources::PathOf(const Object* asset) {
  ResourceStore* s = Store();
  return s && asset ? s->PathOf(asset) : std::string();
}

}  // namespace engine

namespace engine::detail {

std::shared_ptr<Object> ReadAssetField(Archive& ar, const Json& in, AssetKind kind) {
  // Null and an empty string both mean that no asset is assigned, and neither gives a warning.
  if (in.is_null()) return nullptr;
  if (!in.is_string()) ar.Fail("expected a content path or null");
  const std::string& path = in.get_ref<const std::string&>();
  if (path.empty()) return nullptr;
  ResourceStore* store = Resources::Store();
  std::shared_ptr<Object> asset = store ? store->Load(path, kind) : nullptr;
  // A file that exists but failed to load gets no warning here; only a path that leads nowhere, or
  // the lack of a store, does.
  if (!asset && (!store || !store->Find(path, kind)))
    Debug::LogWarning(ar.where() + ": no " + AssetKindName(kind) + " at '" + path + "'");
  return asset;
}

Json AssetFieldValue(const Object* asset) {
  if (!asset) return nullptr;
  std::string path = Resources::PathOf(asset);
  if (path.empty()) {
    // Instances (a renderer's own material copy) keep the path of their source.
    if (auto* m = dynamic_cast<const Material*>(asset))
      path = m->assetPath();
    else if (auto* mesh = dynamic_cast<const Mesh*>(asset))
      path = mesh->assetPath();
  }
  // An asset without any path is written as null, which ReadAssetField reads back as no asset, so
  // a reference to something built purely in code does not survive saving.
  return path.empty() ? Json() : Json(path);
}

}  // namespace engine::detail
