#pragma once
namespace engine {
class Component;

// A wait object a routine can co_await; it resumes once keepWaiting() turns
// false (checked once per frame, in the routine step).
class CustomYieldInstruction {
 public:
  virtual ~CustomYieldInstruction() = default;
  virtual bool keepWaiting() const = 0;
};

class RoutineScheduler {
 public:
  RoutineScheduler();
  ~RoutineScheduler();
  // Resumes every routine whose wait is over (frame step 5).
  void ResumeFrame();
  // Ends every routine started by `owner` (deactivated or destroyed).
  void StopOwnedBy(const Component& owner);
};
}  // namespace engine
