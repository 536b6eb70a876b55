#include "engine/routine.h"
namespace engine {
RoutineScheduler::RoutineScheduler() = default;
RoutineScheduler::~RoutineScheduler() = default;
void RoutineScheduler::ResumeFrame() {}
void RoutineScheduler::StopOwnedBy(const Component&) {}
}  // namespace engine
namespace engine {
void RegisterRoutineComponents() {}
}  // namespace engine
