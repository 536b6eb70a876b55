#include "engine/bone_physics.h"

#include "engine/component_registry.h"
#include "engine/serialize.h"
#include "engine/transform.h"

namespace engine {

void DynamicBoneCollider::Serialize(Archive& ar) {
  ar("center", center);
  ar("radius", radius);
  ar("height", height);
}

void DynamicBone::Serialize(Archive& ar) {
  ar("root", root);
  ar("radius", radius);
  ar("colliders", colliders);
}

void RegisterBonePhysicsComponents() {
  ComponentRegistry::Register<DynamicBoneCollider>();
  ComponentRegistry::Register<DynamicBone>();
}

}  // namespace engine
