/*
 * Keeps the last requested state and its start point, clamped to 0 to 1, for code that queries the
 * animator later.
 */
#include "engine/animator.h"

#include "engine/math.h"
#include "engine/serialize.h"

namespace engine {

void Animator::Play(const std::string& stateName, int /*layer*/, float normalizedTime) {
  state_ = stateName;
  normalizedTime_ = Mathf::Clamp01(normalizedTime);
  ++playCount_;
}

// Leaves playCount_ alone, so counts taken earlier still compare.
void Animator::Rebind() {
  triggers_.clear();
  bools_.clear();
  floats_.clear();
  ints_.clear();
  state_.clear();
  normalizedTime_ = 0;
}

void Animator::Serialize(Archive& ar) {
  ar("runtimeControllerPath", runtimeControllerPath);
  ar("speed", speed);
}

}  // namespace engine
