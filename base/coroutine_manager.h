// The process-wide entry to the routine runner: starts action lists and
// routines on a persistent "CoroutineRunner" object and queues actions on it.
#pragma once

#include <string>
#include <vector>

#include "base/coroutine_runner.h"
#include "base/singleton.h"

namespace base {

class CoroutineManager : public Singleton<CoroutineManager> {
 public:
  using Action = CoroutineRunner::Action;
  // Documented limit; nothing enforces it.
  static constexpr int MaxRunningCoroutinesCount = 5;

  // Creates the persistent object "CoroutineRunner" that hosts everything.
  CoroutineManager();

  // Runs the actions one per frame.
  engine::Coroutine DoAction(std::vector<Action> actionList);
  // Runs the actions with `delay` seconds after each.
  engine::Coroutine DoActionWithDelay(std::vector<Action> actionList, float delay);
  // Starts any routine on the runner.
  engine::Coroutine DoAction(engine::Routine routine);
  void QueueAction(const std::string& taskName, Action action);
  void ImmediateAction(Action action);
  void ClearQueue(const std::string& taskName);
  // Destroys the runner component.
  void Dispose() override;

  // The runner, or nullptr once it is gone.
  CoroutineRunner* hoster() const { return m_Hoster.get(); }

 private:
  // The runner, logging when it is gone.
  CoroutineRunner* Runner() const;

  engine::Ref<CoroutineRunner> m_Hoster;
};

}  // namespace base
