// Loading scenes that live in bundles once their bundle and its dependencies
// are open: a routine (bundle::SceneManager::LoadSceneAsync), a wait
// condition (WaitUntilSceneIsReady) and an operation object shaped like the
// engine's scene load (AsyncSceneLoadOperation). A scene the manifest does
// not list counts as ready and loads from the content root.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/async_operation.h"
#include "engine/routine.h"
#include "engine/signal.h"

// The engine loads one scene at a time: an additive load is made a single one (logged).
enum class LoadSceneMode { Single = 0, Additive = 1 };

class WaitUntilSceneIsReady : public engine::CustomYieldInstruction {
 public:
  // Starts fetching the scene's bundles on the bundle manager; skipped at
  // once for an empty name or a scene that is ready already.
  WaitUntilSceneIsReady(std::string sceneName, std::function<void(float)> onUpdate,
                        std::vector<std::string> extraDependencies = {});
  bool keepWaiting() const override;

  std::string sceneName;
  std::function<void(float)> onUpdate;
  bool isJumpped = false;
  std::vector<std::string> extraDependencies;
};

namespace bundle {
class SceneManager {
 public:
  // With bundles on, waits for the scene's bundles; then a frame (two when
  // the frame is busy) and the engine's load of the scene.
  static engine::Routine LoadSceneAsync(std::string sceneName, LoadSceneMode mode,
                                        std::function<void(float)> onProgress,
                                        std::vector<std::string> extraDeps);
};
}  // namespace bundle

class AsyncSceneLoadOperation : public engine::CustomYieldInstruction,
                                public std::enable_shared_from_this<AsyncSceneLoadOperation> {
 public:
  using Completed = std::function<void(AsyncSceneLoadOperation&)>;

  // Starts the scene's bundles; the engine's load follows when they are done.
  static std::shared_ptr<AsyncSceneLoadOperation> Create(std::string sceneName, LoadSceneMode mode,
                                                         std::function<void(float)> progress);

  bool isDone() const;
  float progress() const;
  int priority() const;
  bool keepWaiting() const override { return !isDone(); }
  // Runs at once when already done; otherwise when the load completes.
  int AddCompleted(Completed handler);
  void RemoveCompleted(int id);

  std::shared_ptr<engine::AsyncOperation> ao;
  bool isJumpped = false;

 private:
  AsyncSceneLoadOperation() = default;
  engine::Signal<AsyncSceneLoadOperation&> onComplete_;
};
