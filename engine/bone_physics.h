// Cloth swing set-up: a chain of bones that trails its root's movement
// (DynamicBone) and the spheres or capsules that keep the bones out
// (DynamicBoneCollider). Only their settings are kept so far; nothing is
// simulated yet.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"

namespace engine {

class Transform;

// A sphere (height 0) or a capsule along the object's local y axis.
// Fields: "center", "radius", "height".
class DynamicBoneCollider : public Component {
  TN_COMPONENT(DynamicBoneCollider)
 public:
  Vector3 center;  // in the object's local space
  float radius = 0.5f;
  float height = 0;

  void Serialize(Archive& ar) override;
};

// The bones below `root` swing; each bone is a sphere of `radius` pushed out
// of `colliders`. Fields: "root", "radius", "colliders".
class DynamicBone : public Component {
  TN_COMPONENT(DynamicBone)
 public:
  Ref<Transform> root;
  float radius = 0;
  std::vector<Ref<DynamicBoneCollider>> colliders;

  void Serialize(Archive& ar) override;
};

void RegisterBonePhysicsComponents();

}  // namespace engine
