/*
 * Drives the launch as one coroutine, Run, watched from outside by Update. Run passes through the
 * network check, the manager's readiness, the preloads and the first scene's bundles, and reports
 * progress along the way. Failures from Run and the time limit in Update meet in GiveUp, which
 * records the reason, asks Update to stop the routines and shows the prompt. A positive answer
 * leads to StartOver, which resets the state and starts Run again.
 */
#include "content/bundle/game_launch.h"

#include <memory>
#include <set>

#include "content/bundle/asset_bundle_delegates.h"
#include "content/bundle/asset_bundle_download_helper.h"
#include "content/bundle/asset_bundle_manager.h"
#include "content/bundle/bundle_logger.h"
#include "content/bundle/bundle_utils.h"
#include "content/bundle/scene_loading.h"
#include "engine/component_registry.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/run_state.h"
#include "engine/scene_manager.h"
#include "engine/serialize.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

TN_RUN_STATE("GameLaunch", [] {
  GameLaunch::onGiveUp = {};
  GameLaunch::firstSceneOverride.clear();
});

void RegisterBundleComponents() {
  engine::ComponentRegistry::Register<AssetBundleManager>();
  engine::ComponentRegistry::Register<GameLaunch>();
  AssetBundleManager::InstallFacade();
}

void GameLaunch::Serialize(engine::Archive& ar) {
  ar("firstSceneName", firstSceneName);
  ar("preloadRatio", preloadRatio);
  ar("bar", bar);
  ar("retryPanel", retryPanel);
  ar("retryText", retryText);
  ar("retryButton", retryButton);
}

void GameLaunch::Awake() {
  if (retryPanel) retryPanel->SetActive(false);
  if (retryButton)
    retryButton->onClick.AddListener([this] {
      if (retryPanel) retryPanel->SetActive(false);
      // The answer is taken out before it is called, so a second click does nothing and a prompt
      // opened by the call keeps its own answer.
      if (auto answer = std::exchange(pendingAnswer_, {})) answer(true);
    });
  // The network check prompts through this delegate before any failure is recorded, hence the
  // fallback to the last logged error. The lambda holds `this`, so OnDestroy has to clear it.
  AssetBundleDelegates::OnClickRetry = [this](std::function<void(bool)> answer) {
    Prompt(failure_.empty() ? Logger::lastError() : failure_, std::move(answer));
  };
}

void GameLaunch::OnDestroy() { AssetBundleDelegates::OnClickRetry = {}; }

void GameLaunch::Start() {
  if (!firstSceneOverride.empty()) firstSceneName = firstSceneOverride;
  StartCoroutine(Run());
}

void GameLaunch::Update() {
  // The routines stop here, outside them: a routine that gave up must not
  // destroy itself while it runs.
  if (std::exchange(stopPending_, false)) StopAllCoroutines();
  // Covers a Run that waits without ever failing; running_ turns false once the scene load has
  // begun, which ends the limit.
  if (running_ && !failed_ && std::chrono::steady_clock::now() > deadline_)
    GiveUp("the content did not arrive within " + std::to_string(static_cast<int>(kGiveUpSeconds)) + " s (" +
           (Logger::lastError().empty() ? std::string("no answer") : Logger::lastError()) + ")");
}

void GameLaunch::Report(float p) {
  progress_ = p;
  if (bar) bar->SetFillAmount(p);
  if (OnUpdateProgress) OnUpdateProgress(p);
}

void GameLaunch::Prompt(const std::string& reason, std::function<void(bool)> answer) {
  if (onGiveUp) {
    // Without a prompt nobody will answer, so `answer` is dropped. Setting failed_ here also keeps
    // Update from reporting a timeout after a prompt that came from the network check.
    failed_ = true;
    failure_ = reason;
    onGiveUp(reason);
    return;
  }
  pendingAnswer_ = std::move(answer);
  if (retryText) retryText->SetText("The game content could not be loaded.\n" + reason);
  if (retryPanel) retryPanel->SetActive(true);
}

void GameLaunch::GiveUp(const std::string& reason) {
  // The first reason stands; later failures of the same launch are ignored.
  if (failed_) return;
  failed_ = true;
  running_ = false;
  failure_ = reason;
  // GiveUp is often called from inside Run, so the stop is left to Update.
  stopPending_ = true;
  engine::Debug::LogError("GameLaunch: the launch failed: " + reason);
  Prompt(reason, [this](bool retry) {
    if (retry) StartOver();
  });
}

void GameLaunch::StartOver() {
  engine::Debug::Log("GameLaunch: starting over");
  failed_ = false;
  failure_.clear();
  // Stops directly, as this runs from the retry answer and not from a routine. stopPending_ must
  // be cleared as well, or the next Update would stop the new Run.
  StopAllCoroutines();
  stopPending_ = false;
  if (AssetBundleManager* m = AssetBundleManager::Existing()) m->Relaunch();
  StartCoroutine(Run());
}

engine::Routine GameLaunch::Run() {
  running_ = true;
  deadline_ =
      std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                             std::chrono::duration<double>(kGiveUpSeconds));
  Report(0);
  co_await bundle::Utils::CheckNetwork();
  engine::Ref<AssetBundleManager> manager(AssetBundleManager::Instance());
  // Also ends when the manager is destroyed, which empties the Ref, or when its launch finished
  // without becoming ready; the test below tells these apart from success.
  co_await engine::WaitUntil([manager] { return !manager || manager->isReady || manager->launchDone; });
  if (!manager || !manager->isReady) {
    GiveUp(Logger::lastError().empty() ? "the bundle manager did not become ready" : Logger::lastError());
    co_return;
  }

  const AssetBundleInfoList preloads = manager->resourcesManifest()->GetAllPreloadAssetBundleInfos();
  // Shared with the callbacks, which may still fire after this coroutine's frame is gone. Counting
  // names in a set keeps a bundle reported twice from counting twice.
  auto recorded = std::make_shared<std::set<std::string>>();
  auto error = std::make_shared<std::string>();
  for (const AssetBundleInfoPtr& info : preloads) {
    const std::string name = info->assetBundleName;
    StartCoroutine(AssetBundleDownloadHelper::PreloadAssetBundleWithDependenciesCoroutine(
        info,
        [recorded, error, name](std::shared_ptr<AssetBundle> b) {
          if (b)
            recorded->insert(name);
          else if (error->empty())
            *error = "the bundle " + name + " arrived but does not open";
        },
        [error](const std::string& e) {
          if (error->empty()) *error = e;
        },
        {}));
  }
  // With no preloads the loop is skipped, so the division below never sees a zero.
  while (recorded->size() < preloads.size()) {
    if (!error->empty()) {
      GiveUp(*error);
      co_return;
    }
    co_await engine::NextFrame{};
    // With a ratio of 0.6, three of four bundles give 0.6 * 3 / 4 = 0.45.
    Report(preloadRatio * static_cast<float>(recorded->size()) / static_cast<float>(preloads.size()));
  }
  co_await engine::NextFrame{};

  const float ratio = preloadRatio;
  // The scene's own progress fills the rest of the bar: at ratio 0.6, p = 0.5 gives 0.6 + 0.4 *
  // 0.5 = 0.8.
  auto ready = std::make_shared<WaitUntilSceneIsReady>(
      firstSceneName, [this, ratio](float p) { Report(ratio + (1 - ratio) * p); });
  co_await ready;
  Report(1);
  if (manager && manager->updater().Busy()) co_await engine::NextFrame{};
  std::shared_ptr<engine::AsyncOperation> load = engine::SceneManager::LoadSceneAsync(firstSceneName);
  if (!load) {
    GiveUp("there is no scene " + firstSceneName);
    co_return;
  }
  // Cleared before the await, so the time limit does not cut into a scene load already under way.
  running_ = false;
  co_await load;
}
