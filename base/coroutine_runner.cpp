/*
 * Builds routines that space actions out over frames or seconds, and drains named action queues
 * from Update. Update first empties the immediate queue, then walks the map and takes at most one
 * action from the front of each queue. Queued actions run through Engine::Guard, while the
 * routines call theirs directly.
 */
#include "base/coroutine_runner.h"

#include "engine/web_request.h"

namespace base {

using engine::NextFrame;
using engine::Routine;
using engine::WaitForSeconds;

Routine CoroutineRunner::ActionOneByOne(std::vector<Action> actions) {
  for (Action& action : actions) {
    if (action) action();
    // The wait also follows empty actions and the last one, so three actions take three waits.
    co_await NextFrame{};
  }
}

Routine CoroutineRunner::ActionOneByOneWithDelay(std::vector<Action> actions, float delayTime) {
  for (Action& action : actions) {
    if (action) action();
    co_await WaitForSeconds(delayTime);
  }
}

Routine CoroutineRunner::ActionAfterDelay(Action action, float delayTime) {
  co_await WaitForSeconds(delayTime);
  if (action) action();
}

Routine CoroutineRunner::DelayBetweenActions(Action a, float delayTime, Action b) {
  if (a) a();
  co_await WaitForSeconds(delayTime);
  if (b) b();
}

Routine CoroutineRunner::InfiniteDoOneAction(std::function<bool()> action, float interval) {
  // The wait comes before the first call, and an empty action ends the routine after one wait.
  do {
    co_await WaitForSeconds(interval);
  } while (action && action());
}

Routine CoroutineRunner::EveryFrameDoOneAction(std::function<bool()> action) {
  do {
    co_await NextFrame{};
  } while (action && action());
}

Routine CoroutineRunner::WWWLoader(
    std::string path, std::function<void(const std::shared_ptr<engine::WebRequest>&)> onSucceed) {
  std::shared_ptr<engine::WebRequest> request = engine::WebRequest::Get(std::move(path));
  co_await request->SendWebRequest();
  if (onSucceed) onSucceed(request);
}

void CoroutineRunner::AddActionToQueue(const std::string& taskName, Action action) {
  mQueuedActions[taskName].push_back(std::move(action));
}

void CoroutineRunner::AddActionToImmediate(Action action) {
  AddActionToQueue(IMMEDIATE_TASK, std::move(action));
}

void CoroutineRunner::ClearQueue(const std::string& taskName) {
  if (taskName.empty()) return;
  // Keeps the map entry, so an action may clear the queue that Update's iterator points to.
  if (auto it = mQueuedActions.find(taskName); it != mQueuedActions.end()) it->second.clear();
}

void CoroutineRunner::Update() {
  // An action may queue more actions, add queues or clear them; look every
  // queue up afresh rather than holding on to one.
  auto run = [this](const Action& action) {
    if (action) engine::Engine::Guard("queued action", this, action);
  };
  // Immediate actions queued by an immediate action run in this same loop, so such a chain must
  // come to an end.
  for (;;) {
    auto it = mQueuedActions.find(IMMEDIATE_TASK);
    if (it == mQueuedActions.end() || it->second.empty()) break;
    // Taken out before it runs, so the action may clear or extend its own queue.
    Action action = std::move(it->second.front());
    it->second.pop_front();
    run(action);
  }
  // A named queue holding three actions therefore needs three updates to drain.
  for (auto it = mQueuedActions.begin(); it != mQueuedActions.end(); ++it) {
    if (it->second.empty()) continue;
    mInvokeAction = std::move(it->second.front());
    it->second.pop_front();
    Action action = mInvokeAction;
    run(action);
  }
}

}  // namespace base
