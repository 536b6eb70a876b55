/*
 * Drives a damped spring from the target's own movement. LateUpdate turns the change in velocity
 * into a Kick, Advance steps angle_ and velocity_, and then Write applies the tilt or GiveBack
 * removes it. Both rely on written_ and base_, the last rotation set and the pose beneath it, to
 * tell their own tilt from a rotation set by other code.
 */
#include "engine/bone_physics.h"

#include <algorithm>
#include <cmath>

#include "engine/component_registry.h"
#include "engine/serialize.h"
#include "engine/time.h"
#include "engine/transform.h"

namespace engine {

namespace {
constexpr float kMaxLimit = 45.0f;
constexpr float kRestAngle = 0.05f;  // degrees, of the swing's amplitude
constexpr double kPi = 3.14159265358979323846;

// Exact, without tolerance, so even a tiny change by other code counts as a new rest pose.
bool SameBits(Quaternion a, Quaternion b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }
}  // namespace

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

Transform* DynamicBone::Target() { return root ? root.get() : &transform(); }

// Enabled radii of 25 and 0.5 give 25, and a radius of 60 gives 45.
float DynamicBone::limitAngle() const {
  bool any = false;
  float limit = 0;
  for (const Ref<DynamicBoneCollider>& c : colliders) {
    DynamicBoneCollider* collider = c.get();
    if (!collider || !collider->enabled()) continue;
    any = true;
    limit = std::max(limit, collider->radius);
  }
  return std::clamp(any ? limit : maxAngle, 0.0f, kMaxLimit);
}

void DynamicBone::Kick(Vector3 angularVelocity) {
  velocity_.x += angularVelocity.x;
  velocity_.z += angularVelocity.z;
  moving_ = true;
}

// The next LateUpdate then only records the position, so movement while disabled gives no kick.
void DynamicBone::OnEnable() { tracking_ = false; }

void DynamicBone::OnDisable() {
  if (Transform* t = tracked_.get()) GiveBack(*t);
  angle_ = velocity_ = Vector3::zero();
  moving_ = tracking_ = false;
}

// The exact motion of a damped spring over dt, on each axis.
void DynamicBone::Advance(float dt) {
  double wn = 2 * kPi * std::max(frequency, 0.01f);
  // Decay at ln(100) / settleTime reaches 1 % on time: 1 s gives about 4.6 per second. The cap at
  // 0.9 * wn keeps wd real and above 0; where it applies, settling takes longer than settleTime.
  double sigma = std::min(std::log(100.0) / std::max(settleTime, 0.01f), 0.9 * wn);
  double wd = std::sqrt(wn * wn - sigma * sigma);
  double decay = std::exp(-sigma * dt), c = std::cos(wd * dt), s = std::sin(wd * dt);
  auto step = [&](float& x, float& v) {
    // Both old values are needed for the new v, and x is overwritten first.
    double x0 = x, v0 = v;
    x = static_cast<float>(decay * (x0 * c + (v0 + sigma * x0) / wd * s));
    v = static_cast<float>(decay * (v0 * c - (sigma * v0 + wn * wn * x0) / wd * s));
  };
  step(angle_.x, velocity_.x);
  step(angle_.z, velocity_.z);
  angle_.y = velocity_.y = 0;

  // The colliders stop the tilt dead at their limit.
  float limit = limitAngle();
  float tilt = angle_.magnitude();
  if (tilt > limit) {
    // The tilt is above a limit of at least 0 here, so the division is defined. Only the outward
    // part of the velocity is removed; motion back or sideways goes on.
    Vector3 out = angle_ * (1 / tilt);
    angle_ = out * limit;
    float outward = Vector3::Dot(velocity_, out);
    if (outward > 0) velocity_ = velocity_ - out * outward;
  }
  // Counts speed as well as angle, so passing through the middle is not taken for rest: at 2 Hz, 0
  // degrees and 12.57 degrees/s make an amplitude of about 1.
  float amplitude = std::sqrt(angle_.sqrMagnitude() + velocity_.sqrMagnitude() / static_cast<float>(wn * wn));
  if (amplitude < kRestAngle) {
    angle_ = velocity_ = Vector3::zero();
    moving_ = false;
  }
}

void DynamicBone::Write(Transform& t) {
  Quaternion current = t.localRotation();
  // Unless something else set the rotation since, it is our tilt over the rest pose.
  Quaternion base = wrote_ && SameBits(current, written_) ? base_ : current;
  float tilt = angle_.magnitude();
  t.SetLocalRotation(tilt > 0 ? Quaternion::AngleAxis(tilt, angle_ * (1 / tilt)) * base : base);
  written_ = t.localRotation();
  base_ = base;
  wrote_ = true;
}

void DynamicBone::GiveBack(Transform& t) {
  if (wrote_ && SameBits(t.localRotation(), written_)) t.SetLocalRotation(base_);
  wrote_ = false;
}

void DynamicBone::LateUpdate() {
  Transform* t = Target();
  float dt = Time::deltaTime();
  // A step without time would divide by zero below.
  if (!t || dt <= 0) return;
  if (tracked_.get() != t) {
    if (Transform* old = tracked_.get()) GiveBack(*old);
    tracked_ = Ref<Transform>(t);
    tracking_ = false;
  }

  Vector3 position = t->position();
  if (tracking_) {
    Vector3 moved = position - lastPosition_;
    bool jumped = moved.magnitude() > teleportDistance;
    Vector3 velocity = jumped ? Vector3::zero() : moved * (1 / dt);
    if (!jumped) {
      // Starting from rest at 2 units/s along the parent's x, with inertia 6, kicks z by -12
      // degrees/s.
      Vector3 change = velocity - lastVelocity_;
      if (Transform* parent = t->parent()) change = parent->InverseTransformDirection(change);
      if (change.sqrMagnitude() > 0)
        Kick(Vector3(inertia * (change.z + landingSway * change.y), 0, -inertia * change.x));
    }
    // After a jump this is zero, so the next frame's motion is measured as if from standstill.
    lastVelocity_ = velocity;
  } else {
    lastVelocity_ = Vector3::zero();
    tracking_ = true;
  }
  lastPosition_ = position;

  if (!moving_) {
    GiveBack(*t);
    return;
  }
  Advance(dt);
  if (moving_)
    Write(*t);
  else
    GiveBack(*t);
}

void RegisterBonePhysicsComponents() {
  ComponentRegistry::Register<DynamicBoneCollider>();
  ComponentRegistry::Register<DynamicBone>();
}

}  // namespace engine
