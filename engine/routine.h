#pragma once
namespace engine {
class Component;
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
