// Cloth swing: hanging clothes sway a little when they land or are moved,
// then settle.
//
// DynamicBone swings its `root` (its own object when unset) about that
// transform's pivot, the hanging point: a damped spring on a small tilt about
// the parent's x and z axes. What excites it is the hanging point's motion:
// each frame the change of its velocity (in the parent's space) kicks the tilt
// so that the cloth lags behind, as if hanging; a vertical stop (a landing)
// tips it about x by `landingSway` of that. A jump longer than
// `teleportDistance` in one frame is a placement, not a motion: no kick. Left
// alone it dies down to 1 % within `settleTime` and stops once under 0.05°,
// giving the root back its own rotation exactly. It runs in LateUpdate on game
// time, after tweens, and composes with them: whatever else sets the root's
// rotation is the rest pose the swing tilts.
//
// DynamicBoneCollider: the colliders in `colliders` are what the cloth
// brushes as it sways; the largest enabled collider radius, read in degrees
// (at most 45), is how far it may tilt. Dresses set 25 and trousers 20 once
// they hang; a template's small radius keeps the cloth nearly still while it
// drops in. The swing stops dead at that limit. Without colliders the limit is
// `maxAngle`. The bone's own `radius` is kept for prefabs; the swing does not
// use it.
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

// Fields: "root", "radius", "colliders" (the tuning below is not serialised).
class DynamicBone : public Component {
  TN_COMPONENT(DynamicBone)
 public:
  Ref<Transform> root;
  float radius = 0;
  std::vector<Ref<DynamicBoneCollider>> colliders;

  float frequency = 2.0f;          // Hz, of the free swing
  float settleTime = 1.0f;         // seconds until a swing is down to 1 %
  float inertia = 6.0f;            // degrees/s of swing per unit/s change of the hanging point's velocity
  float landingSway = 0.5f;        // share of a vertical velocity change that tips the cloth about x
  float teleportDistance = 10.0f;  // a longer jump in one frame moves the cloth without a kick
  float maxAngle = 10.0f;          // degrees, the limit without colliders

  // Adds angular velocity (degrees/s about the parent's x and z; y is ignored).
  void Kick(Vector3 angularVelocity);
  // The tilt now, in degrees about the parent's x and z (y is 0).
  Vector3 swing() const { return angle_; }
  bool isSwinging() const { return moving_; }
  // How far it may tilt now, in degrees.
  float limitAngle() const;

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  void Serialize(Archive& ar) override;

 private:
  Transform* Target();
  void Advance(float dt);
  void Write(Transform& t);
  void GiveBack(Transform& t);

  Vector3 angle_, velocity_;  // degrees and degrees/s, x and z used
  bool moving_ = false;
  bool tracking_ = false;
  Vector3 lastPosition_, lastVelocity_;
  Ref<Transform> tracked_;
  bool wrote_ = false;
  Quaternion written_, base_;  // the rotation set last frame and the rest pose under it
};

void RegisterBonePhysicsComponents();

}  // namespace engine
