/*
 * Keeps the process-wide list of enabled force fields, which OnEnable and OnDisable maintain, and
 * tests whether a world point lies within a field's range.
 */
#include "engine/particle_force_field.h"

#include <algorithm>
#include <cmath>

#include "engine/serialize.h"
#include "engine/transform.h"

namespace engine {
namespace {
std::vector<ParticleSystemForceField*>& Fields() {
  static std::vector<ParticleSystemForceField*> list;
  return list;
}
}  // namespace

bool ParticleSystemForceField::Reaches(Vector3 worldPoint) const {
  if (range <= 0) return true;
  Vector3 s = transform().lossyScale();
  // The largest absolute axis scale keeps the reach a sphere under uneven or mirrored scaling:
  // range 2 with scale (1, -3, 1) reaches 6 units.
  float reach = range * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
  return (worldPoint - transform().position()).sqrMagnitude() <= reach * reach;
}

const std::vector<ParticleSystemForceField*>& ParticleSystemForceField::All() { return Fields(); }

void ParticleSystemForceField::OnEnable() { Fields().push_back(this); }

void ParticleSystemForceField::OnDisable() { std::erase(Fields(), this); }

void ParticleSystemForceField::Serialize(Archive& ar) {
  ar("gravity", gravity);
  ar("range", range);
  ar("drag", drag);
}

}  // namespace engine
