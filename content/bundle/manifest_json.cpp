// The JSON form of "ResourcesManifest.cfg": one object whose keys are the
// serialised field names, written without indentation after a UTF-8
// byte-order mark (read with or without it). Reading overlays the object
// onto the record; every value is type-checked and a fileName must stay
// inside the bundle folder, or the whole text is refused.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "content/bundle/resources_manifest.h"
#include "content/json_limits.h"
#include "engine/log.h"

namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// Overlay strips these three bytes and ToJson puts them in front, so text written here reads back.
constexpr std::string_view kBom = "\xEF\xBB\xBF";

// Thrown from deep inside the readers and caught in Overlay, which turns it into a false result
// and a message; the readers therefore need no error returns.
struct Refused : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The pointer reaches into obj and lives only as long as it does; nullptr means an absent key,
// which the readers take as "leave the field alone".
const Json* Field(const Json& obj, const char* key) {
  auto it = obj.find(key);
  return it == obj.end() ? nullptr : &*it;
}

[[noreturn]] void Wrong(const std::string& where, const char* key, const char* what) {
  throw Refused(where + "." + key + " is not " + what);
}

// The type of out picks the overload. A missing key leaves out untouched, while an explicit null
// is a wrong type here and refuses the text.
void Read(const Json& obj, const std::string& where, const char* key, std::string& out) {
  if (const Json* v = Field(obj, key)) {
    if (!v->is_string()) Wrong(where, key, "a string");
    out = v->get<std::string>();
  }
}

void Read(const Json& obj, const std::string& where, const char* key, bool& out) {
  if (const Json* v = Field(obj, key)) {
    if (!v->is_boolean()) Wrong(where, key, "true or false");
    out = v->get<bool>();
  }
}

// A whole number in [0, max].
bool WholeUpTo(const Json& v, uint64_t max, uint64_t& out) {
  // The parser stores a number with a fraction or exponent as floating point, so 3.0 is refused as
  // well as 3.5.
  if (!v.is_number_integer()) return false;
  if (v.is_number_unsigned()) {
    out = v.get<uint64_t>();
  } else {
    const int64_t i = v.get<int64_t>();
    // The sign must be tested before the cast, as -1 would otherwise become 18446744073709551615.
    if (i < 0) return false;
    out = static_cast<uint64_t>(i);
  }
  return out <= max;
}

void Read(const Json& obj, const std::string& where, const char* key, uint32_t& out) {
  if (const Json* v = Field(obj, key)) {
    uint64_t n = 0;
    // 4294967295 passes and 4294967296 is refused, so the cast below can not drop bits.
    if (!WholeUpTo(*v, std::numeric_limits<uint32_t>::max(), n))
      Wrong(where, key, "an unsigned 32-bit number");
    out = static_cast<uint32_t>(n);
  }
}

void Read(const Json& obj, const std::string& where, const char* key, int64_t& out) {
  if (const Json* v = Field(obj, key)) {
    uint64_t n = 0;
    if (!WholeUpTo(*v, std::numeric_limits<int64_t>::max(), n))
      Wrong(where, key, "a length (a whole number, 0 or more)");
    out = static_cast<int64_t>(n);
  }
}

void Read(const Json& obj, const std::string& where, const char* key, std::vector<std::string>& out) {
  if (const Json* v = Field(obj, key)) {
    if (!v->is_array()) Wrong(where, key, "an array of strings");
    // Collected on the side and moved in at the end: the result replaces the old list rather than
    // adding to it, and a wrong element leaves out as it was.
    std::vector<std::string> list;
    for (const Json& e : *v) {
      if (!e.is_string()) Wrong(where, key, "an array of strings");
      list.push_back(e.get<std::string>());
    }
    out = std::move(list);
  }
}

// An optional list: null reads as no list.
void Read(const Json& obj, const std::string& where, const char* key,
          std::optional<std::vector<std::string>>& out) {
  if (const Json* v = Field(obj, key)) {
    if (v->is_null()) {
      out.reset();
      return;
    }
    std::vector<std::string> list;
    Read(obj, where, key, list);
    out = std::move(list);
  }
}

// Reads an array of objects through readOne, which gets each element and its path for messages.
// The new list replaces the old one whole; elements are not merged with earlier records, so a
// field an element leaves out takes its default.
template <class T, class Fn>
void ReadObjects(const Json& obj, const std::string& where, const char* key, std::vector<T>& out,
                 Fn readOne) {
  if (const Json* v = Field(obj, key)) {
    if (!v->is_array()) Wrong(where, key, "an array of objects");
    std::vector<T> list;
    for (size_t i = 0; i < v->size(); ++i) {
      const Json& e = (*v)[i];
      // The third bundle gives "manifest.assetBundleInfos[2]", and nested lists extend the path,
      // as in "manifest.variantGroups.data[0].variants[1]".
      const std::string at = where + "." + key + "[" + std::to_string(i) + "]";
      if (!e.is_object()) throw Refused(at + " is not an object");
      list.push_back(readOne(e, at));
    }
    out = std::move(list);
  }
}

VariantInfo ReadVariant(const Json& j, const std::string& at) {
  VariantInfo v;
  Read(j, at, "variantName", v.variantName);
  Read(j, at, "isEnable", v.isEnable);
  Read(j, at, "assets", v.assets);
  Read(j, at, "assetBundleNames", v.assetBundleNames);
  return v;
}

VariantGroup ReadGroup(const Json& j, const std::string& at) {
  VariantGroup g;
  Read(j, at, "groupName", g.groupName);
  ReadObjects(j, at, "variants", g.variants, ReadVariant);
  Read(j, at, "defaultAssets", g.defaultAssets);
  return g;
}

// Makes a new record for each element and never edits an old one; Overlay relies on this because
// its working copy shares the old records. hashCode is not read and stays 0.
AssetBundleInfoPtr ReadBundle(const Json& j, const std::string& at) {
  auto b = std::make_shared<AssetBundleInfo>();
  Read(j, at, "assetBundleName", b->assetBundleName);
  Read(j, at, "fileName", b->fileName);
  // Runs even when the key is absent, as the empty default passes. Throwing here refuses the whole
  // manifest, not just this bundle.
  if (!IsSafeBundleFileName(b->fileName))
    throw Refused(at + ".fileName \"" + b->fileName + "\" leaves its folder");
  Read(j, at, "assets", b->assets);
  Read(j, at, "scenes", b->scenes);
  Read(j, at, "dependencies", b->dependencies);
  Read(j, at, "crc", b->crc);
  Read(j, at, "size", b->size);
  Read(j, at, "isPreload", b->isPreload);
  return b;
}

SceneInfoPtr ReadScene(const Json& j, const std::string& at) {
  auto s = std::make_shared<SceneInfo>();
  Read(j, at, "sceneLevelName", s->sceneLevelName);
  Read(j, at, "scenePath", s->scenePath);
  Read(j, at, "extraDependencies", s->extraDependencies);
  return s;
}

void ReadManifest(const Json& j, ResourcesManifest& m) {
  const std::string at = "manifest";
  if (!j.is_object()) throw Refused("the text is not a JSON object");
  Read(j, at, "version", m.version);
  Read(j, at, "assetBundleLocateBasePath", m.assetBundleLocateBasePath);
  Read(j, at, "isGreedyMode", m.isGreedyMode);
  Read(j, at, "isUsingLRU", m.isUsingLRU);
  // The groups sit one level down, as {"variantGroups": {"data": [...]}}; without "data" the
  // present groups stay.
  if (const Json* groups = Field(j, "variantGroups")) {
    if (!groups->is_object()) Wrong(at, "variantGroups", "an object");
    ReadObjects(*groups, at + ".variantGroups", "data", m.variantGroups.data, ReadGroup);
  }
  Read(j, at, "assetBundlesWithVariant", m.assetBundlesWithVariant);
  ReadObjects(j, at, "assetBundleInfos", m.assetBundleInfos, ReadBundle);
  ReadObjects(j, at, "sceneInfos", m.sceneInfos, ReadScene);
}

// Starts from an explicit array so that an empty list is written as [] and not as null, which the
// plain string-list reader would refuse.
OrderedJson Strings(const std::vector<std::string>& list) {
  OrderedJson a = OrderedJson::array();
  for (const std::string& s : list) a.push_back(s);
  return a;
}

}  // namespace

bool IsSafeBundleFileName(const std::string& fileName) {
  std::string normal = fileName;
  // Backslashes become slashes first, so that "..\x" meets the same tests as "../x".
  std::replace(normal.begin(), normal.end(), '\\', '/');
  bool safe = !normal.starts_with('/') && normal.find("://") == std::string::npos &&
              !(normal.size() > 1 && normal[1] == ':');
  std::stringstream parts(normal);
  // Only a whole step equal to ".." fails: "a/../b" is refused even though it would end inside,
  // while "a..b/c" passes.
  for (std::string part; safe && std::getline(parts, part, '/');) safe = part != "..";
  if (!safe) engine::Debug::LogError("Bundle file name leaves its folder, refused: \"" + fileName + "\"");
  return safe;
}

bool ResourcesManifest::Overlay(std::string_view text, std::string* error) {
  if (text.starts_with(kBom)) text.remove_prefix(kBom.size());
  // The readers work on this copy, so a refusal halfway leaves the record as it was.
  ResourcesManifest next(*this);
  try {
    std::string parseError;
    std::optional<Json> j = json_limits::ParseText(text, parseError);
    if (!j) throw Refused(parseError);
    ReadManifest(*j, next);
  } catch (const Refused& e) {
    engine::Debug::LogError(std::string("ResourcesManifest refused: ") + e.what());
    if (error) *error = e.what();
    return false;
  }
  // Only the serialised fields move over. The indexes are not touched and still hold the old
  // bundle records until the next build.
  version = std::move(next.version);
  assetBundleLocateBasePath = std::move(next.assetBundleLocateBasePath);
  isGreedyMode = next.isGreedyMode;
  isUsingLRU = next.isUsingLRU;
  variantGroups = std::move(next.variantGroups);
  assetBundlesWithVariant = std::move(next.assetBundlesWithVariant);
  assetBundleInfos = std::move(next.assetBundleInfos);
  sceneInfos = std::move(next.sceneInfos);
  return true;
}

std::string ResourcesManifest::ToJson() const {
  OrderedJson j;
  j["version"] = version;
  j["assetBundleLocateBasePath"] = assetBundleLocateBasePath;
  j["isGreedyMode"] = isGreedyMode;
  j["isUsingLRU"] = isUsingLRU;
  OrderedJson groups = OrderedJson::array();
  for (const VariantGroup& g : variantGroups.data) {
    OrderedJson variants = OrderedJson::array();
    for (const VariantInfo& v : g.variants) {
      variants.push_back({{"variantName", v.variantName},
                          {"isEnable", v.isEnable},
                          {"assets", Strings(v.assets)},
                          {"assetBundleNames", Strings(v.assetBundleNames)}});
    }
    groups.push_back(
        {{"groupName", g.groupName}, {"variants", variants}, {"defaultAssets", Strings(g.defaultAssets)}});
  }
  j["variantGroups"] = {{"data", groups}};
  j["assetBundlesWithVariant"] = Strings(assetBundlesWithVariant);
  OrderedJson bundles = OrderedJson::array();
  for (const AssetBundleInfoPtr& b : assetBundleInfos) {
    // A null entry has no fields to write and is dropped. For the rest, missing dependencies are
    // written as [], so they read back as an empty list instead of none.
    if (!b) continue;
    bundles.push_back({{"assetBundleName", b->assetBundleName},
                       {"fileName", b->fileName},
                       {"assets", Strings(b->assets)},
                       {"scenes", Strings(b->scenes)},
                       {"dependencies", Strings(b->dependencies.value_or(std::vector<std::string>{}))},
                       {"crc", b->crc},
                       {"size", b->size},
                       {"isPreload", b->isPreload}});
  }
  j["assetBundleInfos"] = bundles;
  OrderedJson scenes = OrderedJson::array();
  for (const SceneInfoPtr& s : sceneInfos) {
    if (!s) continue;
    scenes.push_back(
        {{"sceneLevelName", s->sceneLevelName},
         {"scenePath", s->scenePath},
         {"extraDependencies", Strings(s->extraDependencies.value_or(std::vector<std::string>{}))}});
  }
  j["sceneInfos"] = scenes;
  // Indent -1 gives one compact line, and non-ASCII text is kept as it is. The replace handler
  // swaps invalid UTF-8 for U+FFFD where the default would throw.
  return std::string(kBom) + j.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

bool ResourcesManifest::SaveJson(const std::string& filePath) const {
  std::error_code ec;
  const std::filesystem::path parent = std::filesystem::path(filePath).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  std::ofstream out(filePath, std::ios::binary | std::ios::trunc);
  out << ToJson();
  // Closing first flushes the buffer, so a write that fails only then still shows in the stream
  // state tested next.
  out.close();
  if (!out) engine::Debug::LogError("ResourcesManifest: can not write " + filePath);
  return static_cast<bool>(out);
}

std::shared_ptr<ResourcesManifest> ResourcesManifest::Load(const std::string& filePath) {
  std::shared_ptr<ResourcesManifest> instance = Instance();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(filePath, ec)) return instance;
  std::ifstream in(filePath, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // A rehearsal on a cleared copy: the live instance is emptied only after the text is known to be
  // accepted.
  ResourcesManifest trial(*instance);
  trial.Reset();
  std::string error;
  if (!trial.Overlay(text.str(), &error)) {
    engine::Debug::LogError("ResourcesManifest not loaded from " + filePath);
    return instance;
  }
  // Reset empties bundles and scenes, so those lists end up empty when the file lacks them, while
  // other absent fields keep their old values. The second Overlay starts from the same state as
  // the trial and so accepts too. Build or BuildNow must follow before asset and scene lookups.
  instance->Reset();
  instance->Overlay(text.str());
  return instance;
}
