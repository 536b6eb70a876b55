/*
 * Keeps the bundle records in memory and answers which bundle holds an asset or scene. Lookups by
 * bundle name walk the record list directly, while asset and scene lookups need the indexes, so
 * BuildNow or a finished Build must come after a change of records. An asset request goes through
 * the variant remap, then the exact index and, in greedy mode, a substring scan. The remap and the
 * asset lookup share one memo of earlier matches and misses.
 */
#include "content/bundle/resources_manifest.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/log.h"
#include "engine/run_state.h"

namespace {

std::shared_ptr<ResourcesManifest>& InstanceSlot() {
  static std::shared_ptr<ResourcesManifest> instance;
  return instance;
}

bool Has(const std::vector<std::string>& list, const std::string& s) {
  return std::find(list.begin(), list.end(), s) != list.end();
}

// A substring test in either direction: "UI/Home" and "Assets/UI/Home.prefab" are related
// whichever of them is the key.
bool Related(const std::string& key, const std::string& path) {
  return key.find(path) != std::string::npos || path.find(key) != std::string::npos;
}

std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    const size_t at = s.find(sep, start);
    out.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return out;
    start = at + 1;
  }
}

void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
  // An empty search text would match at each position and the loop would never end.
  if (from.empty()) return;
  // The search resumes after the inserted text, because the replacement can contain the searched
  // text, as "hd/icon.png" holds "icon.png".
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) {
    s.replace(at, from.size(), to);
  }
}

}  // namespace

std::string AssetBundleInfo::ToString() const {
  char crcText[16];
  std::snprintf(crcText, sizeof crcText, "%X", crc);
  return "\n" + assetBundleName + "\nsize: " + std::to_string(size) + "\ncrc : " + crcText +
         "\nPreload: " + (isPreload ? "True" : "False");
}

void SceneInfo::SetExtraDependencies(const std::vector<std::string>& deps) {
  if (!extraDependencies) extraDependencies.emplace();
  for (const std::string& d : deps) {
    if (!Has(*extraDependencies, d)) extraDependencies->push_back(d);
  }
}

std::shared_ptr<ResourcesManifest> ResourcesManifest::Clone() const {
  // The copy first shares the source's records; the loops below swap in new ones, and mapped
  // remembers which new record stands for which old one so that the indexes can follow.
  auto copy = std::make_shared<ResourcesManifest>(*this);
  std::unordered_map<const AssetBundleInfo*, AssetBundleInfoPtr> mapped;
  for (AssetBundleInfoPtr& info : copy->assetBundleInfos) {
    auto fresh = std::make_shared<AssetBundleInfo>(*info);
    mapped[info.get()] = fresh;
    info = fresh;
  }
  for (SceneInfoPtr& scene : copy->sceneInfos) scene = std::make_shared<SceneInfo>(*scene);
  auto remap = [&](AssetBundleInfoPtr& p) {
    auto it = mapped.find(p.get());
    if (it != mapped.end()) p = it->second;
  };
  copy->assetDict_.clear();
  // OrderedMap is walked read-only, so its lists are filled again by key, which also keeps the
  // insertion order that greedy lookup depends on.
  for (const auto& [path, list] : assetDict_) {
    AssetBundleInfoList& out = copy->assetDict_[path];
    out = list;
    for (AssetBundleInfoPtr& p : out) remap(p);
  }
  for (auto& [path, info] : copy->sceneDict_) remap(info);
  return copy;
}

std::shared_ptr<ResourcesManifest> ResourcesManifest::Instance() {
  if (!InstanceSlot()) InstanceSlot() = std::make_shared<ResourcesManifest>();
  return InstanceSlot();
}

void ResourcesManifest::SetInstance(std::shared_ptr<ResourcesManifest> manifest) {
  InstanceSlot() = std::move(manifest);
}

void ResourcesManifest::ResetForTests() { InstanceSlot().reset(); }

std::string ResourcesManifest::GetResVersion() { return GetResVersion(std::time(nullptr)); }

std::string ResourcesManifest::GetResVersion(std::time_t now) {
  std::tm t{};
  localtime_r(&now, &t);
  char text[32];
  std::snprintf(text, sizeof text, "%d%02d%02d%02d%02d%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                t.tm_hour, t.tm_min, t.tm_sec);
  return text;
}

void ResourcesManifest::Reset() {
  assetBundleInfos.clear();
  sceneInfos.clear();
  assetDict_.clear();
  sceneDict_.clear();
}

void ResourcesManifest::BeginBuild() {
  assetDict_.clear();
  sceneDict_.clear();
  // With no groups the old variant index stays, which does not show because the path remap returns
  // early on empty groups.
  if (variantGroups.IsNotEmpty()) assetVariantDict_ = variantGroups.ToAssetVariantDictionary();
}

void ResourcesManifest::IndexBundle(const AssetBundleInfoPtr& info) {
  if (!info) return;
  // An asset held by several bundles lists them in manifest order, whereas a scene keeps the first
  // bundle that names it.
  for (const std::string& asset : info->assets) assetDict_[asset].push_back(info);
  for (const std::string& scene : info->scenes) sceneDict_.try_emplace(scene, info);
}

engine::Routine ResourcesManifest::Build() {
  // Lives in the coroutine frame so that the manifest outlasts the pauses; it is empty when no
  // shared_ptr owns the manifest, and the caller must then keep it alive.
  const std::shared_ptr<ResourcesManifest> keep = weak_from_this().lock();
  BeginBuild();
  // The list is copied so that a change to it during the build cannot move the walk.
  const AssetBundleInfoList bundles = assetBundleInfos;
  if (bundles.empty()) co_return;
  // Rounding up keeps the pauses to 30 at most: 100 bundles give step 4 and 25 pauses, 10 give
  // step 1 and 10 pauses. The early return above is needed, as a step of 0 would divide by zero
  // below.
  const size_t step = static_cast<size_t>(std::ceil(static_cast<float>(bundles.size()) / 30.0f));
  for (size_t i = 0; i < bundles.size(); ++i) {
    IndexBundle(bundles[i]);
    if (i % step == 0) co_await engine::NextFrame{};
  }
}

void ResourcesManifest::BuildNow() {
  BeginBuild();
  for (const AssetBundleInfoPtr& info : assetBundleInfos) IndexBundle(info);
}

AssetBundleInfoPtr ResourcesManifest::GetAssetBundleInfo(const std::string& assetbundleName) const {
  for (const AssetBundleInfoPtr& info : assetBundleInfos) {
    if (info && (info->assetBundleName == assetbundleName || info->fileName == assetbundleName)) return info;
  }
  return nullptr;
}

uint32_t ResourcesManifest::GetAssetBundleCRC(
    const std::string& assetbundleName,
    const std::function<AssetBundleInfoPtr(const std::string&)>& getAssetBundleInfo) const {
  // A record found here decides even if its crc is 0; the callback is asked only for bundles
  // unknown here. 0 also stands for not found.
  if (AssetBundleInfoPtr info = GetAssetBundleInfo(assetbundleName)) return info->crc;
  if (getAssetBundleInfo) {
    if (AssetBundleInfoPtr other = getAssetBundleInfo(assetbundleName)) return other->crc;
  }
  return 0;
}

const std::vector<std::string>* ResourcesManifest::GetAllDependencies(
    const std::string& assetBundleName) const {
  AssetBundleInfoPtr info = GetAssetBundleInfo(assetBundleName);
  // Points into the shared record, so it holds only while that record and its list stay in place;
  // nullptr covers both an unknown bundle and one without a list.
  return info && info->dependencies ? &*info->dependencies : nullptr;
}

AssetBundleInfoList ResourcesManifest::GetAllDependencyInfos(const std::string& assetBundleName) const {
  AssetBundleInfoPtr info = GetAssetBundleInfo(assetBundleName);
  return info ? GetAllDependencyInfos(*info) : AssetBundleInfoList{};
}

AssetBundleInfoList ResourcesManifest::GetAllDependencyInfos(const AssetBundleInfo& info) const {
  AssetBundleInfoList out;
  if (!info.dependencies) return out;
  // Direct dependencies only; a name with no record is left out without a message.
  for (const std::string& name : *info.dependencies) {
    if (AssetBundleInfoPtr dep = GetAssetBundleInfo(name)) out.push_back(dep);
  }
  return out;
}

AssetBundleInfoList ResourcesManifest::GetAllPreloadAssetBundleInfos() const {
  AssetBundleInfoList out;
  for (const AssetBundleInfoPtr& info : assetBundleInfos) {
    if (info && info->isPreload) out.push_back(info);
  }
  return out;
}

AssetLookup ResourcesManifest::GetAllAssetBundleInfo(const std::string& requested) {
  if (assetDict_.empty()) {
    engine::Debug::LogError("ResourceManifest AssetTable is null, can not load:" + requested);
    return {};
  }
  const std::string asset = RemapEnableVariantAssetPath(requested);
  if (const AssetBundleInfoList* list = assetDict_.Find(asset)) return {list, asset};
  if (isGreedyMode) {
    auto memo = greedyDict_.find(asset);
    if (memo != greedyDict_.end()) {
      if (!memo->second) return {};
      if (const AssetBundleInfoList* list = assetDict_.Find(*memo->second)) return {list, *memo->second};
    }
    // The first related key in insertion order wins, so the order of bundles in the manifest
    // decides between several matches. The returned pointer reaches into assetDict_ and does not
    // outlive the next rebuild.
    for (const auto& [key, list] : assetDict_) {
      if (Related(key, asset)) {
        greedyDict_[asset] = key;
        return {&list, key};
      }
    }
  }
  greedyDict_[asset] = std::nullopt;
  return {};
}

SceneInfoPtr ResourcesManifest::GetSceneInfoBySceneName(const std::string& sceneName) const {
  for (const SceneInfoPtr& scene : sceneInfos) {
    if (scene && scene->sceneLevelName == sceneName) return scene;
  }
  return nullptr;
}

AssetBundleInfoPtr ResourcesManifest::FindAssetBundleByScene(const SceneInfoPtr& sceneInfo) const {
  if (!sceneInfo) return nullptr;
  auto it = sceneDict_.find(sceneInfo->scenePath);
  if (it == sceneDict_.end()) return nullptr;
  const AssetBundleInfoPtr& info = it->second;
  // The method is const but edits the shared record, so other holders of this bundle see the added
  // names. Names already present are skipped, so repeated calls add nothing new.
  if (!info->dependencies) info->dependencies.emplace();
  if (sceneInfo->extraDependencies) {
    for (const std::string& d : *sceneInfo->extraDependencies) {
      if (!Has(*info->dependencies, d)) info->dependencies->push_back(d);
    }
  }
  return info;
}

AssetBundleInfoPtr ResourcesManifest::FindAssetBundleByScene(const std::string& sceneName) const {
  return FindAssetBundleByScene(GetSceneInfoBySceneName(sceneName));
}

bool ResourcesManifest::CheckValid(const AssetBundleInfo& info) const {
  // Only file names listed as variant bundles are put to the group check; others pass at once.
  return !Has(assetBundlesWithVariant, info.fileName) || variantGroups.CheckAssetBundleEnabled(info);
}

std::string ResourcesManifest::RemapVariantName(const std::string& assetBundleName) const {
  if (variantGroups.IsEmpty()) return assetBundleName;
  const std::vector<std::string> parts = Split(assetBundleName, '.');
  if (parts.size() < 2 || IsActiveVariant(parts[1])) return assetBundleName;
  // With "hd" active and "ui.hd" listed, "ui.sd" becomes "ui.hd". Only the first two dot-separated
  // parts are compared; without a match the name comes back unchanged.
  for (const std::string& entry : assetBundlesWithVariant) {
    const std::vector<std::string> p = Split(entry, '.');
    if (p.size() >= 2 && p[0] == parts[0] && IsActiveVariant(p[1])) return entry;
  }
  return assetBundleName;
}

AssetBundleInfoPtr ResourcesManifest::RemapAssetBundleInfo(const AssetBundleInfoPtr& info) const {
  if (!info) return nullptr;
  const std::string name = RemapVariantName(info->assetBundleName);
  return name == info->assetBundleName ? info : GetAssetBundleInfo(name);
}

std::string ResourcesManifest::RemapEnableVariantAssetPath(const std::string& asset) {
  if (variantGroups.IsEmpty()) return asset;
  std::string path = asset;
  const size_t* group = assetVariantDict_.Find(path);
  if (!group && isGreedyMode) {
    auto memo = greedyDict_.find(path);
    if (memo != greedyDict_.end()) {
      if (!memo->second) return asset;
      group = assetVariantDict_.Find(*memo->second);
      // GetAllAssetBundleInfo writes to the same memo, so the remembered key may be an asset
      // outside the variant index.
      if (!group) return asset;
      path = *memo->second;
    } else {
      for (const auto& [key, index] : assetVariantDict_) {
        if (Related(key, path)) {
          greedyDict_[path] = key;
          path = key;
          group = &index;
          break;
        }
      }
    }
  }
  // The index dates from the last build and the groups are public, so the position is checked
  // again before use.
  if (!group || *group >= variantGroups.data.size()) return path;
  const VariantInfo* enabled = variantGroups.data[*group].GetEnabledVariant();
  if (!enabled || enabled->variantName.empty() || path.find(enabled->variantName) != std::string::npos) {
    return path;
  }
  const size_t slash = path.rfind('/');
  const std::string segment = slash == std::string::npos ? path : path.substr(slash + 1);
  // With variant "hd", "UI/icon.png" becomes "UI/hd/icon.png". The new path is used only if the
  // variant index knows it; otherwise the path found so far stays.
  std::string remapped = path;
  ReplaceAll(remapped, segment, enabled->variantName + "/" + segment);
  return assetVariantDict_.Contains(remapped) ? remapped : path;
}

TN_RUN_STATE("ResourcesManifest", [] { ResourcesManifest::ResetForTests(); });
