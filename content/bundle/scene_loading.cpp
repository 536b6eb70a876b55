/*
 * Gets a scene's bundles open before asking the engine to load the scene, in two ways. The routine
 * awaits a condition that polls the bundle manager, then starts the engine load itself. The
 * operation object instead hands the preload a finish callback, which starts the load and later
 * raises the object's own completion signal. Both run the preload as a coroutine on the bundle
 * manager and both load through StartEngineLoad.
 */
#include "content/bundle/scene_loading.h"

#include "content/bundle/asset_bundle_download_helper.h"
#include "content/bundle/asset_bundle_manager.h"
#include "content/setting_asset.h"
#include "engine/log.h"
#include "engine/scene_manager.h"

namespace {

std::shared_ptr<engine::AsyncOperation> StartEngineLoad(const std::string& sceneName, LoadSceneMode mode) {
  if (mode == LoadSceneMode::Additive)
    engine::Debug::LogWarning("Scene " + sceneName +
                              ": additive loads are not supported; it replaces the scene");
  return engine::SceneManager::LoadSceneAsync(sceneName);
}

}  // namespace

WaitUntilSceneIsReady::WaitUntilSceneIsReady(std::string name, std::function<void(float)> update,
                                             std::vector<std::string> extra)
    : sceneName(std::move(name)), onUpdate(std::move(update)), extraDependencies(std::move(extra)) {
  AssetBundleManager* m = AssetBundleManager::Instance();
  // Settled once here, so an empty name or a scene ready at this moment does not wait, whatever
  // the manager reports later.
  isJumpped = sceneName.empty() || (m && m->CheckIsSceneReady(sceneName, extraDependencies));
  if (m)
    m->StartCoroutine(
        AssetBundleDownloadHelper::PreloadSceneAssetBundles(sceneName, onUpdate, {}, extraDependencies));
}

bool WaitUntilSceneIsReady::keepWaiting() const {
  if (isJumpped) return false;
  AssetBundleManager* m = AssetBundleManager::Existing();
  // Asks the manager afresh on each poll; with no manager the scene counts as not ready, so the
  // wait goes on.
  return !(m && m->CheckIsSceneReady(sceneName, extraDependencies));
}

namespace bundle {

engine::Routine SceneManager::LoadSceneAsync(std::string sceneName, LoadSceneMode mode,
                                             std::function<void(float)> onProgress,
                                             std::vector<std::string> extraDeps) {
  std::shared_ptr<SettingAsset> settings = SettingReader::Record();
  if (settings && settings->isLoadFromAssetBundle) {
    auto wait = std::make_shared<WaitUntilSceneIsReady>(sceneName, onProgress, extraDeps);
    co_await wait;
  }
  co_await engine::NextFrame{};
  AssetBundleManager* m = AssetBundleManager::Existing();
  if (m && m->updater().Busy()) co_await engine::NextFrame{};
  if (std::shared_ptr<engine::AsyncOperation> op = StartEngineLoad(sceneName, mode)) co_await op;
}

}  // namespace bundle

std::shared_ptr<AsyncSceneLoadOperation> AsyncSceneLoadOperation::Create(
    std::string sceneName, LoadSceneMode mode, std::function<void(float)> progress) {
  std::shared_ptr<AsyncSceneLoadOperation> op(new AsyncSceneLoadOperation());
  op->isJumpped = sceneName.empty();
  // The callbacks hold the operation weakly: it owns ao, whose completion callback would otherwise
  // keep it alive in a cycle. The caller must therefore keep the returned pointer, for if the
  // operation is gone when the preload finishes, the engine load is not started.
  std::weak_ptr<AsyncSceneLoadOperation> weak = op;
  auto onFinish = [weak, sceneName, mode] {
    std::shared_ptr<AsyncSceneLoadOperation> self = weak.lock();
    if (!self) return;
    self->ao = StartEngineLoad(sceneName, mode);
    if (!self->ao) return;
    self->ao->OnCompleted([weak] {
      if (std::shared_ptr<AsyncSceneLoadOperation> me = weak.lock()) me->onComplete_.Invoke(*me);
    });
  };
  if (AssetBundleManager* m = AssetBundleManager::Instance())
    m->StartCoroutine(AssetBundleDownloadHelper::PreloadSceneAssetBundles(sceneName, std::move(progress),
                                                                          std::move(onFinish), {}));
  return op;
}

bool AsyncSceneLoadOperation::isDone() const { return (ao && ao->isDone()) || isJumpped; }
float AsyncSceneLoadOperation::progress() const { return ao ? ao->progress() : 0.0f; }
int AsyncSceneLoadOperation::priority() const { return ao ? ao->priority : 0; }

int AsyncSceneLoadOperation::AddCompleted(Completed handler) {
  // A late handler would miss the signal, so it runs here and gets 0, as nothing was registered
  // that could be removed.
  if (isDone()) {
    handler(*this);
    return 0;
  }
  return onComplete_.AddListener(std::move(handler));
}

void AsyncSceneLoadOperation::RemoveCompleted(int id) { onComplete_.RemoveListener(id); }
