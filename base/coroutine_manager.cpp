/*
 * Forwards work to a CoroutineRunner component on an object that outlives scene loads. The list
 * overloads wrap their actions in a routine and pass it to the routine overload, which starts it.
 * Starting and queueing go through Runner(), so once the component is gone they log an error and
 * drop the work.
 */
#include "base/coroutine_manager.h"

#include "engine/log.h"

namespace base {

CoroutineManager::CoroutineManager() {
  engine::GameObject& host = engine::GameObject::Create("CoroutineRunner");
  engine::DontDestroyOnLoad(host);
  m_Hoster = host.AddComponent<CoroutineRunner>();
}

CoroutineRunner* CoroutineManager::Runner() const {
  CoroutineRunner* runner = m_Hoster.get();
  if (!runner) engine::Debug::LogError("CoroutineManager: the CoroutineRunner has been destroyed");
  return runner;
}

engine::Coroutine CoroutineManager::DoAction(std::vector<Action> actionList) {
  return DoAction(CoroutineRunner::ActionOneByOne(std::move(actionList)));
}

engine::Coroutine CoroutineManager::DoActionWithDelay(std::vector<Action> actionList, float delay) {
  return DoAction(CoroutineRunner::ActionOneByOneWithDelay(std::move(actionList), delay));
}

engine::Coroutine CoroutineManager::DoAction(engine::Routine routine) {
  CoroutineRunner* runner = Runner();
  // Without a runner the routine is never started and the caller gets a default handle.
  return runner ? runner->StartCoroutine(std::move(routine)) : engine::Coroutine{};
}

void CoroutineManager::QueueAction(const std::string& taskName, Action action) {
  if (CoroutineRunner* runner = Runner()) runner->AddActionToQueue(taskName, std::move(action));
}

void CoroutineManager::ImmediateAction(Action action) {
  if (CoroutineRunner* runner = Runner()) runner->AddActionToImmediate(std::move(action));
}

void CoroutineManager::ClearQueue(const std::string& taskName) {
  if (CoroutineRunner* runner = Runner()) runner->ClearQueue(taskName);
}

void CoroutineManager::Dispose() {
  // Reads the reference directly, because a runner that is already gone is no error here.
  if (CoroutineRunner* runner = m_Hoster.get()) engine::Destroy(runner);
}

}  // namespace base
