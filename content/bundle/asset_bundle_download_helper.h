// Routines that make bundles available: from the open-bundle table, from the
// working copy (restored from the shipped copy when missing), or by a
// download from the content server with up to two retries. Each ends after
// calling one of its completion callbacks (see the notes on each).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/bundle/asset_bundle.h"
#include "content/bundle/resources_manifest.h"
#include "engine/routine.h"

namespace engine {
class Component;
}

class AssetBundleDownloadHelper {
 public:
  using BundlePtr = std::shared_ptr<AssetBundle>;
  using OnBundle = std::function<void(BundlePtr)>;
  using OnBundles = std::function<void(std::vector<BundlePtr>)>;
  using OnInfoProgress = std::function<void(const AssetBundleInfoPtr&, float)>;
  using OnProgress = std::function<void(float)>;
  using OnError = std::function<void(const std::string&)>;

  // One bundle, fetched from `pathOrUrl` when it is not there locally.
  static engine::Routine PreloadAssetBundleCoroutine(AssetBundleInfoPtr info, std::string pathOrUrl,
                                                     OnBundle onSucceed, OnInfoProgress progressAction,
                                                     OnError onError, int retry);
  // A list, one bundle after another; a bundle of a disabled variant gives a
  // none entry. `onFinished` is not called after an error.
  static engine::Routine PreloadGivenAssetBundlesCoroutine(AssetBundleInfoList assetbundles,
                                                           OnProgress loadProgressAction,
                                                           OnBundles onFinished, OnError reject,
                                                           bool isPreload);
  // A bundle after its dependencies.
  static engine::Routine PreloadAssetBundleWithDependenciesCoroutine(AssetBundleInfoPtr info,
                                                                     OnBundle onFinished, OnError reject,
                                                                     OnProgress progress);
  static engine::Routine PreloadGivenAssetBundlesWithDependencies(std::vector<std::string> names,
                                                                  OnBundles onFinish, OnError onError);
  static void StartPreloadGivenAssetBundlesWithDependencies(std::vector<std::string> names,
                                                            OnBundles onFinish, OnError onError,
                                                            bool isPreload);
  // The scene's bundle and its dependencies; `onFinish` runs whatever the
  // outcome, but not for a scene without a bundle.
  static engine::Routine PreloadSceneAssetBundles(std::string sceneName, OnProgress loadProgressAction,
                                                  std::function<void()> onFinish,
                                                  std::vector<std::string> extraDependencies);

  static constexpr int kRetries = 2;
};
