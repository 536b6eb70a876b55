#include "engine/tween.h"
namespace engine {
TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;
void TweenManager::Advance(float, float) {}
}  // namespace engine
