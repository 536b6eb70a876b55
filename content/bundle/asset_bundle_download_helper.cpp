/*
 * Makes bundles available as coroutines layered on one another. PreloadAssetBundleCoroutine gets a
 * single bundle, locally or by download; PreloadGivenAssetBundlesCoroutine runs it over a list,
 * and the dependency and scene routines build such lists from the manifest. Bundles are fetched
 * one at a time, and outcomes travel through callbacks rather than return values. Routines that
 * wait for an inner one collect its results in shared_ptr state captured by the callbacks, then
 * inspect that state after the co_await.
 */
#include "content/bundle/asset_bundle_download_helper.h"

#include <map>

#include "content/bundle/asset_bundle_delegates.h"
#include "content/bundle/asset_bundle_helper.h"
#include "content/bundle/asset_bundle_manager.h"
#include "content/bundle/base_downloader.h"
#include "content/bundle/bundle_utils.h"
#include "engine/application.h"

namespace {

// Without a manager a default-constructed manifest stands in. Callers hold the shared_ptr across
// their suspensions, so the manifest they started with stays alive until they end.
std::shared_ptr<ResourcesManifest> Manifest() {
  AssetBundleManager* m = AssetBundleManager::Instance();
  return m ? m->resourcesManifest() : std::make_shared<ResourcesManifest>();
}

std::string UrlOf(const AssetBundleInfo& info) { return bundle::Utils::RemoteBaseUrl() + info.fileName; }

}  // namespace

// Tries the local copies first and downloads only when none opens. The retry count is what remains
// after this attempt: starting with kRetries = 2 gives at most three attempts.
engine::Routine AssetBundleDownloadHelper::PreloadAssetBundleCoroutine(AssetBundleInfoPtr info,
                                                                       std::string pathOrUrl,
                                                                       OnBundle onSucceed,
                                                                       OnInfoProgress progressAction,
                                                                       OnError onError, int retry) {
  if (engine::Application::internetReachability() == engine::NetworkReachability::NotReachable) {
    if (onError) onError("NetworkReachability.NotReachable : " + info->ToString());
    co_return;
  }
  if (BundlePtr open = AssetBundleHelper::GetFromCacheOrFromFile(*info)) {
    if (progressAction) progressAction(info, 1.0f);
    if (onSucceed) onSucceed(open);
    co_return;
  }
  // An empty path marks a file name that would leave the bundle folder. This is refused before any
  // transfer starts, and is not retried.
  const std::string savePath = bundle::Utils::GetFileFullName(info->fileName);
  if (savePath.empty()) {
    if (onError) onError("The bundle file name " + info->fileName + " leaves the bundle folder");
    co_return;
  }
  DownloaderPtr d = BaseDownloader::DownloadAsync(pathOrUrl, savePath, {}, info);
  if (progressAction)
    d->updated = [info, progressAction](BaseDownloader& dl) { progressAction(info, dl.progress()); };
  co_await d;
  co_await engine::NextFrame{};
  std::string error;
  BundlePtr opened;
  if (d->status() == RequestStatus::Failed) {
    error = d->error();
  } else {
    // A file that arrived whole but does not match the manifest was deleted
    // when it was checked; it is fetched again like a failed transfer.
    opened = AssetBundleHelper::GetFromCacheOrFromFile(*info);
    if (!opened) error = "The downloaded bundle does not open: " + info->ToString();
  }
  if (!error.empty()) {
    if (retry > 0) {
      // The retry takes over all callbacks and repeats the whole routine, including the local
      // lookup. This level then returns without calling any, so the caller hears one outcome, not
      // one per attempt.
      co_await PreloadAssetBundleCoroutine(info, pathOrUrl, onSucceed, progressAction, onError, retry - 1);
    } else if (onError) {
      onError(error);
    }
    co_return;
  }
  if (progressAction) progressAction(info, 1.0f);
  if (onSucceed) onSucceed(opened);
}

engine::Routine AssetBundleDownloadHelper::PreloadGivenAssetBundlesCoroutine(AssetBundleInfoList bundles,
                                                                             OnProgress loadProgressAction,
                                                                             OnBundles onFinished,
                                                                             OnError reject, bool isPreload) {
  // Progress per bundle, keyed by its info. A retried bundle overwrites its own fraction instead
  // of adding a second one.
  auto fractions = std::make_shared<std::map<const AssetBundleInfo*, float>>();
  auto results = std::make_shared<std::vector<BundlePtr>>();
  auto error = std::make_shared<std::string>();
  const std::shared_ptr<ResourcesManifest> manifest = Manifest();
  const float count = static_cast<float>(bundles.size());
  for (const AssetBundleInfoPtr& info : bundles) {
    if (!info) continue;
    const bool cachedLocally = !AssetBundleDelegates::IsAssetBundleShouldBeCached ||
                               AssetBundleDelegates::IsAssetBundleShouldBeCached(info->assetBundleName);
    if (!manifest->CheckValid(*info)) {
      // The empty slot keeps the result count level with the list, which the dependency routine
      // compares afterwards.
      results->push_back(nullptr);
      continue;
    }
    // Callbacks and addresses are named before the co_await: temporaries in
    // a co_await expression are not safe with GCC 12.
    OnBundle succeed = [results, isPreload, cachedLocally](BundlePtr b) {
      if (!b || !b->alive()) return;
      // Preloading only needs the file in place, so a locally cached bundle is disposed of at once
      // and does not appear in the results.
      if (isPreload && cachedLocally) {
        AssetBundleHelper::DisposeAssetBundle(b, false);
        return;
      }
      results->push_back(std::move(b));
    };
    OnInfoProgress progress = [fractions, loadProgressAction, count](const AssetBundleInfoPtr& i, float f) {
      (*fractions)[i.get()] = f;
      if (!loadProgressAction) return;
      // Overall progress is the mean over the full list: with four bundles, two at 1.0 and one at
      // 0.5, it reports 2.5 / 4 = 0.625.
      float sum = 0;
      for (const auto& [k, v] : *fractions) sum += v;
      loadProgressAction(count > 0 ? sum / count : 1.0f);
    };
    OnError fail = [error](const std::string& e) { *error = e; };
    const std::string url = UrlOf(*info);
    co_await PreloadAssetBundleCoroutine(info, url, succeed, progress, fail, kRetries);
    // The inner routine has ended by now, so a filled error string means its last attempt failed.
    // The first such failure ends the list, and later bundles are not tried.
    if (!error->empty()) {
      if (reject) reject(*error);
      co_return;
    }
  }
  if (onFinished) onFinished(*results);
}

engine::Routine AssetBundleDownloadHelper::PreloadAssetBundleWithDependenciesCoroutine(
    AssetBundleInfoPtr info, OnBundle onFinished, OnError reject, OnProgress progress) {
  const std::shared_ptr<ResourcesManifest> manifest = Manifest();
  // The remapped info replaces the requested one from here on: dependencies, address and download
  // all follow it.
  AssetBundleInfoPtr target = info ? manifest->RemapAssetBundleInfo(info) : nullptr;
  if (!target) {
    if (reject) reject("No such bundle" + (info ? ": " + info->assetBundleName : std::string()));
    co_return;
  }
  const AssetBundleInfoList deps = manifest->GetAllDependencyInfos(*target);
  if (!deps.empty()) {
    auto results = std::make_shared<std::vector<BundlePtr>>();
    // Tells a finished list from one that stopped on an error, since both can leave results empty.
    auto got = std::make_shared<bool>(false);
    auto error = std::make_shared<std::string>();
    OnBundles collect = [results, got](std::vector<BundlePtr> r) {
      *results = std::move(r);
      *got = true;
    };
    OnError fail = [error](const std::string& e) { *error = e; };
    // isPreload is false so that dependencies stay in the results; disposing of them would make
    // the count below fall short.
    co_await PreloadGivenAssetBundlesCoroutine(deps, progress, collect, fail, false);
    // A dependency whose bundle was no longer alive adds nothing to the results, so three
    // dependencies with two results count as a failure even without an error text.
    if (!*got || results->size() < deps.size()) {
      if (error->empty())
        *error = "Download failed:\nDownloaded: " + std::to_string(*got ? results->size() : 0) +
                 "\nAll: " + std::to_string(deps.size());
      if (reject) reject(*error);
      co_return;
    }
  }
  const std::string url = UrlOf(*target);
  // Only the target goes to onFinished, not its dependencies. The progress callback has covered
  // the dependencies alone.
  co_await PreloadAssetBundleCoroutine(target, url, onFinished, OnInfoProgress(), reject, kRetries);
}

engine::Routine AssetBundleDownloadHelper::PreloadGivenAssetBundlesWithDependencies(
    std::vector<std::string> names, OnBundles onFinish, OnError onError) {
  const std::shared_ptr<ResourcesManifest> manifest = Manifest();
  auto collected = std::make_shared<std::vector<BundlePtr>>();
  const size_t wanted = names.size();
  for (const std::string& name : names) {
    // onFinish fires when the last wanted bundle arrives. If one of three names fails, onError is
    // called for it, the others are still loaded, and the count stops at two, so onFinish stays
    // silent.
    OnBundle collect = [collected, wanted, onFinish](BundlePtr b) {
      collected->push_back(std::move(b));
      if (collected->size() == wanted && onFinish) onFinish(*collected);
    };
    const AssetBundleInfoPtr info = manifest->GetAssetBundleInfo(name);
    co_await PreloadAssetBundleWithDependenciesCoroutine(info, collect, onError, OnProgress());
  }
}

void AssetBundleDownloadHelper::StartPreloadGivenAssetBundlesWithDependencies(std::vector<std::string> names,
                                                                              OnBundles onFinish,
                                                                              OnError onError,
                                                                              bool /*isPreload*/) {
  // The routine runs on the manager; without one nothing starts and neither callback is called.
  if (AssetBundleManager* m = AssetBundleManager::Instance())
    m->StartCoroutine(
        PreloadGivenAssetBundlesWithDependencies(std::move(names), std::move(onFinish), std::move(onError)));
}

engine::Routine AssetBundleDownloadHelper::PreloadSceneAssetBundles(
    std::string sceneName, OnProgress loadProgressAction, std::function<void()> onFinish,
    std::vector<std::string> extraDependencies) {
  const std::shared_ptr<ResourcesManifest> manifest = Manifest();
  SceneInfoPtr scene = manifest->GetSceneInfoBySceneName(sceneName);
  if (scene) scene->SetExtraDependencies(extraDependencies);
  AssetBundleInfoPtr sceneBundle = scene ? manifest->FindAssetBundleByScene(scene) : nullptr;
  if (sceneBundle && !sceneBundle->assetBundleName.empty()) {
    AssetBundleInfoList list = manifest->GetAllDependencyInfos(*sceneBundle);
    // Added last so that the scene's bundle is loaded after everything it depends on.
    list.push_back(sceneBundle);
    // With no reject callback a failure is not reported here; it only ends the list early, and
    // onFinish still follows.
    co_await PreloadGivenAssetBundlesCoroutine(list, loadProgressAction, OnBundles(), OnError(), false);
    if (onFinish) onFinish();
  }
  // Reached with or without a scene bundle, so the routine takes at least one frame.
  co_await engine::NextFrame{};
}
