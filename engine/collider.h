// Colliders: the shapes rays hit. A collider takes part in raycasts while it
// is enabled and its object is active in the hierarchy.
#pragma once

#include <cstddef>
#include <limits>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class Collider;
class Transform;
class PhysicsScene;

struct RaycastHit {
  Ref<Collider> collider;
  Vector3 point;       // world position of the hit
  Vector3 normal;      // world normal of the face hit, unit length, pointing out of the shape
  float distance = 0;  // from the ray origin
  // The collider's transform, or nullptr once it is gone.
  Transform* transform() const;
};

// What a collider's world data was built from, and its world box.
struct ColliderCache {
  float pose[12] = {};  // the first three rows of the local-to-world matrix
  Vector3 shapeA, shapeB;
  Vector3 worldMin, worldMax;
  bool valid = false;
  bool degenerate = false;  // zero scale: never hit
};

class Collider : public Component {
  TN_COMPONENT(Collider)
 public:
  // Kept for content; triggers are hit by raycasts like any other collider.
  bool isTrigger = false;

  // World-space box around the shape.
  Bounds bounds() const;
  // Casts against this collider only (whether or not it is enabled). A ray
  // that starts inside the shape does not hit it.
  bool Raycast(const Ray& ray, RaycastHit& hit,
               float maxDistance = std::numeric_limits<float>::infinity()) const;

  // Subclasses that override these must call them.
  void OnEnable() override;
  void OnDisable() override;
  void Serialize(Archive& archive) override;

 protected:
  // The one or two local-space vectors that define the shape (fields of the
  // subclass); the cache is rebuilt whenever one of them changes.
  virtual void ShapeFields(const Vector3*& a, const Vector3*& b) const = 0;
  // Rebuilds the subclass's ray-test data for the pose `localToWorld` and
  // reports the world box; a shape that cannot be hit sets `degenerate`.
  virtual void Rebuild(const Matrix4x4& localToWorld, Vector3& worldMin, Vector3& worldMax,
                       bool& degenerate) const = 0;
  // Ray test against the data of the last Rebuild; `ray.direction` is unit length.
  virtual bool IntersectCached(const Ray& ray, float maxDistance, float& distance, Vector3& normal) const = 0;

 private:
  friend class PhysicsScene;
  // Rebuilds `cache` for this pose and these shape fields.
  void RebuildCache(ColliderCache& cache, const Matrix4x4& localToWorld, const Vector3& a,
                    const Vector3& b) const;
  // The up-to-date cache: the physics scene's entry while registered, else our own.
  const ColliderCache& Current() const;

  mutable ColliderCache own_;
  size_t sceneIndex_ = SIZE_MAX;  // place in the physics scene's list while registered
};

// A box of `size` around `center`, both in the object's local space, so the
// box turns and scales with its transform.
class BoxCollider : public Collider {
  TN_COMPONENT(BoxCollider)
 public:
  Vector3 center;
  Vector3 size = Vector3::one();

  void Serialize(Archive& archive) override;

 protected:
  void ShapeFields(const Vector3*& a, const Vector3*& b) const override {
    a = &center;
    b = &size;
  }
  void Rebuild(const Matrix4x4& localToWorld, Vector3& worldMin, Vector3& worldMax,
               bool& degenerate) const override;
  bool IntersectCached(const Ray& ray, float maxDistance, float& distance, Vector3& normal) const override;

 private:
  // World to box space (3x3 part and translation), for the slab test.
  mutable float inv_[3][3] = {};
  mutable Vector3 invT_;
  mutable Vector3 lo_, hi_;  // the box in its local space
};

}  // namespace engine
