/*
 * Finishes an operation once: Complete fires the waiting callbacks, and OnCompleted runs later
 * ones at once.
 */
#include "engine/async_operation.h"

namespace engine {

void AsyncOperation::OnCompleted(std::function<void()> fn) {
  if (!fn) return;
  if (done_)
    fn();
  else
    completed.AddListener([fn = std::move(fn)] { fn(); });
}

void AsyncOperation::Complete() {
  if (done_) return;
  // Set before Invoke, so a listener that calls Complete again returns early.
  done_ = true;
  progress_ = 1.0f;
  completed.Invoke();
}

}  // namespace engine
