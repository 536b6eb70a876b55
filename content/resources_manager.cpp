/*
 * Finds content by path, asking the stores in a fixed order and giving null or a rejected promise
 * when none has it. The three loads lower-case the path, then combine the engine's resource store
 * with the calls installed in bundleStore. Bundles come first in LoadObject but last in
 * TryLoadObject, while LoadObjectPromise runs LoadObject and then hands a miss to the bundle
 * store's promise. The bundle prefix they share is built on first need and kept.
 */
#include "content/resources_manager.h"

#include <algorithm>
#include <cctype>

#include "engine/log.h"
#include "engine/run_state.h"

namespace {

std::string Lower(std::string s) {
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which
  // bytes of non-ASCII text can be.
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
  // The search resumes after the inserted text, so one pass never rescans its own output; `from`
  // must not be empty, or the loop would not end.
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
}

std::shared_ptr<engine::Object> FromResources(const std::string& asset, engine::AssetKind kind) {
  engine::ResourceStore* store = engine::Resources::Store();
  return store ? store->Load(asset, kind) : nullptr;
}

}  // namespace

bool ResourcesManager::BundlesEnabled() {
  std::shared_ptr<SettingAsset> settings = SettingReader::Record();
  return settings && settings->isLoadFromAssetBundle;
}

std::shared_ptr<engine::Object> ResourcesManager::LoadObject(std::string asset, engine::AssetKind kind,
                                                             bool logError) {
  asset = Lower(std::move(asset));
  if (BundlesEnabled() && bundleStore.ready() && bundleStore.LoadAsset) {
    // A path that already contains the base is passed unchanged, so full bundle paths work too; an
    // empty base also matches and adds nothing.
    const std::string& base = BASE_PATH();
    const std::string bundlePath = asset.find(base) != std::string::npos ? asset : base + asset;
    if (auto found = bundleStore.LoadAsset(bundlePath, kind, logError)) return found;
  }
  if (auto found = FromResources(asset, kind)) return found;
  return LoadInEditor<engine::Object>(asset);
}

std::shared_ptr<engine::Object> ResourcesManager::TryLoadObject(std::string asset, engine::AssetKind kind) {
  asset = Lower(std::move(asset));
  if (auto found = FromResources(asset, kind)) return found;
  if (!BundlesEnabled()) return LoadInEditor<engine::Object>(asset);
  if (!bundleStore.ready() || !bundleStore.TryLoadAsset) return nullptr;
  return bundleStore.TryLoadAsset(BASE_PATH() + asset, kind);
}

Promise<std::shared_ptr<engine::Object>> ResourcesManager::LoadObjectPromise(std::string asset,
                                                                             engine::AssetKind kind,
                                                                             RetryHandler onClickRetry,
                                                                             int retryCount) {
  asset = Lower(std::move(asset));
  using Result = std::shared_ptr<engine::Object>;
  // Checked before any store is asked, since an empty path would otherwise become the bare base
  // path.
  if (asset.empty()) return Promise<Result>::Rejected("asset path is NullOrEmpty");
  // Error logging is off because a miss here is not final.
  if (Result found = LoadObject(asset, kind, false)) return Promise<Result>::Resolved(std::move(found));
  if (!bundleStore.LoadAssetPromise)
    return Promise<Result>::Rejected("ResourcesManager: no bundle manager to load \"" + asset + "\" from");
  // Neither the setting nor ready() is consulted here, so the request goes out even while the
  // store is not ready.
  return bundleStore.LoadAssetPromise(BASE_PATH() + asset, kind, std::move(onClickRetry), retryCount);
}

std::string ResourcesManager::NormalizeBasePath(const std::string& raw) {
  std::string path = Lower(raw);
  // Backslashes go first so that mixed separators also collapse. One pass turns four slashes into
  // two, hence the loop: "Assets\Game////Res" ends as "assets/game/res/".
  ReplaceAll(path, "\\", "/");
  while (path.find("//") != std::string::npos) ReplaceAll(path, "//", "/");
  if (path.rfind("assets", 0) != 0) engine::Debug::LogError("根路径设置错误，资源不能加载！：" + path);
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

const std::string& ResourcesManager::BASE_PATH() {
  if (s_basePath.empty() && bundleStore.manifestBasePath) {
    const std::string raw = bundleStore.manifestBasePath();
    // An empty manifest path is not cached, so a later call asks again.
    if (!raw.empty()) s_basePath = NormalizeBasePath(raw);
  }
  return s_basePath;
}

void ResourcesManager::ResetForTests() {
  s_basePath.clear();
  bundleStore = {};
}

TN_RUN_STATE("ResourcesManager", [] { ResourcesManager::ResetForTests(); });
