#pragma once
namespace engine {
class SceneManager {
 public:
  SceneManager();
  ~SceneManager();
  // Performs a scene load requested during this frame (frame step 8).
  void ProcessPendingLoad();
};
}  // namespace engine
