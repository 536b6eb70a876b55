// The one way game code loads content: by a path relative to the content
// root ("UI/bar_xing", "Prefabs/ScreenFade"), lower-cased before any store is
// asked. Loads come from the engine's resource store, or, when the settings
// record's isLoadFromAssetBundle is on and the bundle store is ready, from
// downloadable bundles first.
//
// The bundle store plugs in through ResourcesManager::bundleStore; until a
// bundle manager installs its calls there, the store reports "not ready" and
// every load is a plain resource-store load.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/promise.h"
#include "content/setting_asset.h"
#include "engine/object.h"
#include "engine/resources.h"

// What the downloadable bundle store offers the loading facade. Every call
// may be empty; empty calls answer "not ready" / nothing.
struct BundleStoreCalls {
  using RetryContinuation = std::function<void(bool retry)>;
  using RetryHandler = std::function<void(RetryContinuation)>;
  using ObjectPtr = std::shared_ptr<engine::Object>;

  std::function<bool()> isReady;
  // The asset at a bundle path (BASE_PATH + asset), or nullptr.
  std::function<ObjectPtr(const std::string& bundlePath, engine::AssetKind kind, bool logError)> LoadAsset;
  // What is already available locally; otherwise starts downloading the
  // asset's bundles in the background and gives nullptr.
  std::function<ObjectPtr(const std::string& bundlePath, engine::AssetKind kind)> TryLoadAsset;
  std::function<Promise<ObjectPtr>(const std::string& bundlePath, engine::AssetKind kind,
                                   RetryHandler onClickRetry, int retryCount)>
      LoadAssetPromise;
  // The bundle manifest's assetBundleLocateBasePath (before normalising).
  std::function<std::string()> manifestBasePath;

  bool ready() const { return isReady && isReady(); }
};

class ResourcesManager {
 public:
  using RetryHandler = BundleStoreCalls::RetryHandler;

  // The bundle store's calls (installed by the bundle manager).
  static inline BundleStoreCalls bundleStore;

  // The asset at `asset`, or nullptr. Bundles first when enabled and ready.
  template <class T>
  static std::shared_ptr<T> Load(std::string asset, bool logError = true) {
    return std::dynamic_pointer_cast<T>(
        LoadObject(std::move(asset), engine::AssetKindOf<T>::value, logError));
  }
  // The resource store first; then, when enabled and ready, what the bundle
  // store has locally (which may start a background download).
  template <class T>
  static std::shared_ptr<T> TryLoad(std::string asset) {
    return std::dynamic_pointer_cast<T>(TryLoadObject(std::move(asset), engine::AssetKindOf<T>::value));
  }
  // Resolves with the asset from Load, else with the bundle store's promise.
  // Rejects "asset path is NullOrEmpty" for an empty path, and while no bundle
  // store is installed for a path the resource store does not have.
  template <class T>
  static Promise<std::shared_ptr<T>> LoadPromise(std::string asset, RetryHandler onClickRetry = {},
                                                 int retryCount = 0) {
    Promise<std::shared_ptr<T>> out;
    LoadObjectPromise(std::move(asset), engine::AssetKindOf<T>::value, std::move(onClickRetry), retryCount)
        .Then(
            [out](const std::shared_ptr<engine::Object>& o) { out.Resolve(std::dynamic_pointer_cast<T>(o)); },
            [out](const std::string& error) { out.Reject(error); });
    return out;
  }
  // LoadPromise for every path; resolves once all resolve (in path order).
  template <class T>
  static Promise<std::vector<std::shared_ptr<T>>> LoadAllPromise(const std::vector<std::string>& paths) {
    std::vector<Promise<std::shared_ptr<T>>> each;
    each.reserve(paths.size());
    for (const std::string& p : paths) each.push_back(LoadPromise<T>(p, {}, 0));
    return Promise<std::shared_ptr<T>>::All(each);
  }
  // The authoring-time asset database; the running game has none.
  template <class T>
  static std::shared_ptr<T> LoadInEditor(const std::string& /*asset*/) {
    return nullptr;
  }

  // The bundle-store prefix ("assets/..../"), from the bundle manifest; ""
  // while there is no manifest base path. Cached once non-empty.
  static const std::string& BASE_PATH();
  // Lower case, '/' separators without doubles, one trailing '/'; a path that
  // does not begin with "assets" is logged as wrong (and still used).
  static std::string NormalizeBasePath(const std::string& raw);

  // Forgets the cached base path and the installed bundle calls (tests).
  static void ResetForTests();

  // The type-erased loads behind the templates.
  static std::shared_ptr<engine::Object> LoadObject(std::string asset, engine::AssetKind kind, bool logError);
  static std::shared_ptr<engine::Object> TryLoadObject(std::string asset, engine::AssetKind kind);
  static Promise<std::shared_ptr<engine::Object>> LoadObjectPromise(std::string asset, engine::AssetKind kind,
                                                                    RetryHandler onClickRetry,
                                                                    int retryCount);

 private:
  static bool BundlesEnabled();
  static inline std::string s_basePath;
};
