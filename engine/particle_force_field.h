// ParticleSystemForceField: a point that pulls the particles of every
// playing particle system towards it. Each step a particle within `range`
// of the field (world units, scaled with the field's transform; 0 or less:
// everywhere) gains, in its system's simulation space,
//   gravity * (field position - particle position) - drag * velocity
// per second: a spring towards the field, so the pull is the same whatever
// the units of the space the particles live in (a UI canvas or a room), and
// `drag` settles the particles on the field instead of letting them swing
// through it.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class ParticleSystemForceField : public Component {
  TN_COMPONENT(ParticleSystemForceField)
 public:
  float gravity = 1.0f;
  float range = 0.0f;
  float drag = 0.0f;

  // The field reaches a point of the world.
  bool Reaches(Vector3 worldPoint) const;
  // Enabled fields on active objects, in the order they were enabled.
  static const std::vector<ParticleSystemForceField*>& All();

  void OnEnable() override;
  void OnDisable() override;
  void Serialize(Archive& ar) override;
};

}  // namespace engine
