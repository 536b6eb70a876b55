#include "engine/event_system.h"
namespace engine {
EventSystem::EventSystem() = default;
EventSystem::~EventSystem() = default;
void EventSystem::ProcessInput() {}
}  // namespace engine
namespace engine {
void RegisterPhysicsComponents() {}
}  // namespace engine
