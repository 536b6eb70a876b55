// The scripted part of an ad-recording scene: a while after the scene
// starts, a burst of sparkles, then the listed objects disappear one after
// another, each after its own delay.
#pragma once

#include <array>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace engine {
class GameObject;
class ParticleSystem;
}  // namespace engine

class AdTest : public engine::Component {
  TN_COMPONENT(AdTest)
 public:
  static constexpr int kHidden = 9;

  engine::Ref<engine::ParticleSystem> particle;
  std::vector<engine::Ref<engine::GameObject>> hideObjs;  // at least kHidden
  float startHideDelay = 10;
  // hideDelay1 .. hideDelay9: the wait before hiding hideObjs[0] .. [8].
  std::array<float, kHidden> hideDelay{1, 1, 1, 1, 1, 1, 1, 1, 1};

  void Start() override;
  void Serialize(engine::Archive& ar) override;

 private:
  engine::Routine HideInTurn();
};
