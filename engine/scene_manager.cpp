#include "engine/scene_manager.h"
namespace engine {
SceneManager::SceneManager() = default;
SceneManager::~SceneManager() = default;
void SceneManager::ProcessPendingLoad() {}
}  // namespace engine
