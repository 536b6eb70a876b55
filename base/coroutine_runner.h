// A component that hosts routines, and named queues of actions of which it
// runs one per queue each frame.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/engine.h"
#include "engine/routine.h"

namespace engine {
class WebRequest;
}

namespace base {

class CoroutineRunner : public engine::Component {
  TN_COMPONENT(CoroutineRunner)
 public:
  using Action = std::function<void()>;
  // The queue that is drained completely every frame.
  static constexpr const char* IMMEDIATE_TASK = "immediate";

  // Routines to start on any component.
  // Runs each action in order, waiting one frame after each.
  static engine::Routine ActionOneByOne(std::vector<Action> actions);
  // Runs each action in order, waiting `delayTime` seconds after each.
  static engine::Routine ActionOneByOneWithDelay(std::vector<Action> actions, float delayTime);
  // Waits `delayTime` seconds, then runs `action`.
  static engine::Routine ActionAfterDelay(Action action, float delayTime);
  // Waits `delayTime` seconds, then runs `action(para)`.
  template <class P>
  static engine::Routine ActionAfterDelay(std::function<void(std::type_identity_t<P>)> action,
                                          float delayTime, P para) {
    co_await engine::WaitForSeconds(delayTime);
    if (action) action(std::move(para));
  }
  // Runs `a`, waits `delayTime` seconds, runs `b`.
  static engine::Routine DelayBetweenActions(Action a, float delayTime, Action b);
  // Waits `interval` seconds and runs `action`, again while it returns true.
  static engine::Routine InfiniteDoOneAction(std::function<bool()> action, float interval);
  // Waits one frame and runs `action`, again while it returns true.
  static engine::Routine EveryFrameDoOneAction(std::function<bool()> action);
  // Fetches `path` and calls `onSucceed` with the finished request, also
  // when the fetch failed.
  static engine::Routine WWWLoader(std::string path,
                                   std::function<void(const std::shared_ptr<engine::WebRequest>&)> onSucceed);

  // Queues `action` under `taskName` (created when absent).
  void AddActionToQueue(const std::string& taskName, Action action);
  void AddActionToImmediate(Action action);
  // Drops the waiting actions of a known, non-empty task name.
  void ClearQueue(const std::string& taskName);

  // Runs the whole "immediate" queue, then one action from the front of
  // every queue (in name order).
  void Update() override;

 private:
  std::map<std::string, std::deque<Action>> mQueuedActions;
  Action mInvokeAction;  // the last action taken from a queue
};

}  // namespace base
