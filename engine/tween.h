#pragma once
namespace engine {
class TweenManager {
 public:
  TweenManager();
  ~TweenManager();
  // Advances every running tween (frame step 6).
  void Advance(float deltaTime, float unscaledDeltaTime);
};
}  // namespace engine
