// Work that finishes in a later frame: a resource load, a scene load. A
// routine can co_await one (it resumes once the operation is done); other
// code polls isDone()/progress() or listens to `completed`.
#pragma once

#include <functional>
#include <memory>

#include "engine/object.h"
#include "engine/routine.h"
#include "engine/signal.h"

namespace engine {

class AsyncOperation : public CustomYieldInstruction {
 public:
  bool isDone() const { return done_; }
  // 0 to 1; scene loads stop at 0.9 until they may activate.
  float progress() const { return progress_; }
  // A scene load waits at 0.9 while this is false.
  bool allowSceneActivation = true;
  int priority = 0;
  // Fired once, when the operation completes.
  Signal<> completed;

  bool keepWaiting() const override { return !done_; }
  // Runs `fn` when the operation completes, or at once when it already has.
  void OnCompleted(std::function<void()> fn);

  // For the module that drives the operation.
  void SetProgress(float p) { progress_ = p; }
  void Complete();

 private:
  bool done_ = false;
  float progress_ = 0;
};

// A load started by Resources::LoadAsync; the asset is there once done
// (nullptr when there was none).
class ResourceRequest : public AsyncOperation {
 public:
  std::shared_ptr<Object> asset;
  template <class T>
  std::shared_ptr<T> Get() const {
    return std::dynamic_pointer_cast<T>(asset);
  }
};

}  // namespace engine
