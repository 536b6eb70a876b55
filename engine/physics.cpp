/*
 * Answers ray queries against colliders. Every query scales the ray to unit length, makes sure the
 * cached world data matches the current pose and shape, and only then runs the exact shape test,
 * which reads whatever the last rebuild left behind. Scene-wide queries hand PhysicsScene::Cast a
 * callback whose return value is the new cutoff, and that value decides between nearest hit and
 * all hits. A listed collider uses the cache in its scene entry, an unlisted one its own.
 */
#include "engine/physics.h"

#include <algorithm>
#include <cstring>

#include "engine/camera.h"
#include "engine/component_registry.h"
#include "engine/game_object.h"
#include "engine/physics_raycaster.h"
#include "engine/physics_scene.h"
#include "engine/serialize.h"

namespace engine {

namespace {
// The ray must already have unit direction, or the point and the distance would disagree.
RaycastHit MakeHit(const Ray& ray, Collider* c, float distance, Vector3 normal) {
  RaycastHit h;
  h.collider = c;
  h.point = ray.GetPoint(distance);
  h.normal = normal;
  h.distance = distance;
  return h;
}

// Unit direction, or false for a ray without one.
bool Normalised(const Ray& in, Ray& out) {
  out.origin = in.origin;
  float m = in.direction.magnitude();
  // The negated comparison also rejects a NaN length, and the finite check rejects one that
  // overflowed. The origin has been copied by then, so only the return value tells whether `out`
  // is usable.
  if (!(m > 1e-12f) || !std::isfinite(m)) return false;
  out.direction = in.direction / m;
  return true;
}
}  // namespace

// ---------------------------------------------------------------- Collider

Transform* RaycastHit::transform() const {
  Collider* c = collider.get();
  return c ? &c->transform() : nullptr;
}

void Collider::OnEnable() {
  own_.valid = false;
  PhysicsScene::Add(this);
}

void Collider::OnDisable() {
  // The shape's derived members are shared by both caches. Without this reset, a collider moved
  // while enabled and then put back to its old pose would match own_ again, although those members
  // were last built for another pose.
  own_.valid = false;
  PhysicsScene::Remove(this);
}

void Collider::Serialize(Archive& ar) { ar("isTrigger", isTrigger); }

// Stores the pose and shape fields as the key that Stale compares later, then lets the shape
// compute its world box and its own derived members.
void Collider::RebuildCache(ColliderCache& cache, const Matrix4x4& localToWorld, const Vector3& a,
                            const Vector3& b) const {
  std::memcpy(cache.pose, &localToWorld.m[0][0], sizeof cache.pose);
  cache.shapeA = a;
  cache.shapeB = b;
  cache.valid = true;
  Rebuild(localToWorld, cache.worldMin, cache.worldMax, cache.degenerate);
}

const ColliderCache& Collider::Current() const {
  // SIZE_MAX marks a collider that is not in the scene list. A listed one must refresh through the
  // scene, which also updates the box copy used by the cast loop.
  if (sceneIndex_ != SIZE_MAX) return PhysicsScene::Refresh(sceneIndex_);
  const Vector3 *a, *b;
  ShapeFields(a, b);
  const Matrix4x4& m = transform().localToWorldMatrix();
  if (PhysicsScene::Stale(own_, m, *a, *b)) RebuildCache(own_, m, *a, *b);
  return own_;
}

// Works for a degenerate collider too, because a box writes its world limits before it looks at
// the determinant.
Bounds Collider::bounds() const {
  const ColliderCache& c = Current();
  Bounds b;
  b.center = (c.worldMin + c.worldMax) * 0.5f;
  b.extents = (c.worldMax - c.worldMin) * 0.5f;
  return b;
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
  Ray r;
  if (!Normalised(ray, r)) return false;
  const ColliderCache& cache = Current();
  float distance;
  Vector3 normal;
  // The degenerate test comes first because the inverse is not rebuilt for such a pose. On any
  // failure `hit` keeps its old contents.
  if (cache.degenerate || !IntersectCached(r, maxDistance, distance, normal)) return false;
  hit = MakeHit(r, const_cast<Collider*>(this), distance, normal);
  return true;
}

// ---------------------------------------------------------------- BoxCollider

void BoxCollider::Serialize(Archive& ar) {
  Collider::Serialize(ar);
  ar("center", center);
  ar("size", size);
}

void BoxCollider::Rebuild(const Matrix4x4& m, Vector3& worldMin, Vector3& worldMax, bool& degenerate) const {
  // Taking absolute values keeps lo_ at or below hi_ even when a size is negative.
  Vector3 h{std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f, std::fabs(size.z) * 0.5f};
  lo_ = center - h;
  hi_ = center + h;

  // World box: the transformed centre plus the absolute matrix times the half size.
  const float(*a)[4] = m.m;
  Vector3 wc = m.MultiplyPoint3x4(center);
  Vector3 we;
  for (int k = 0; k < 3; ++k)
    we[k] = std::fabs(a[k][0]) * h.x + std::fabs(a[k][1]) * h.y + std::fabs(a[k][2]) * h.z;
  // A cube of size 2 turned 45 degrees about z has half sizes of 1 and an absolute first row of
  // about (0.707, 0.707, 0), so its world half width is about 1.414.
  worldMin = wc - we;
  worldMax = wc + we;

  // Inverse of the 3x3 part by cofactors.
  double c00 = double(a[1][1]) * a[2][2] - double(a[1][2]) * a[2][1];
  double c01 = double(a[1][2]) * a[2][0] - double(a[1][0]) * a[2][2];
  double c02 = double(a[1][0]) * a[2][1] - double(a[1][1]) * a[2][0];
  double det = a[0][0] * c00 + a[0][1] * c01 + a[0][2] * c02;
  // A zero scale on one axis gives a determinant of 0 and ends here, as does NaN through the
  // negated comparison. A uniform scale of 1e-7 still passes, with about 1e-21.
  degenerate = !(std::fabs(det) > 1e-24) || !std::isfinite(det);
  if (degenerate) return;
  double id = 1.0 / det;
  inv_[0][0] = float(c00 * id);
  inv_[1][0] = float(c01 * id);
  inv_[2][0] = float(c02 * id);
  inv_[0][1] = float((double(a[0][2]) * a[2][1] - double(a[0][1]) * a[2][2]) * id);
  inv_[1][1] = float((double(a[0][0]) * a[2][2] - double(a[0][2]) * a[2][0]) * id);
  inv_[2][1] = float((double(a[0][1]) * a[2][0] - double(a[0][0]) * a[2][1]) * id);
  inv_[0][2] = float((double(a[0][1]) * a[1][2] - double(a[0][2]) * a[1][1]) * id);
  inv_[1][2] = float((double(a[0][2]) * a[1][0] - double(a[0][0]) * a[1][2]) * id);
  inv_[2][2] = float((double(a[0][0]) * a[1][1] - double(a[0][1]) * a[1][0]) * id);
  Vector3 t{a[0][3], a[1][3], a[2][3]};
  // The inverse translation is the negated translation taken through the inverse. With scale 2 and
  // offset 6, inv_ is 0.5 and invT_ is -3, so world 8 maps to local 1.
  for (int r = 0; r < 3; ++r) invT_[r] = -(inv_[r][0] * t.x + inv_[r][1] * t.y + inv_[r][2] * t.z);
}

// Slab test: tNear is the latest entry over the three axes, tFar the earliest exit. From x = -5
// along +x, a box from -1 to 1 gives 4 and 6, so the hit is at 4 with normal -x. It needs a
// current, non-degenerate cache.
bool BoxCollider::IntersectCached(const Ray& ray, float maxDistance, float& distance, Vector3& normal) const {
  // In box space the ray keeps its parameter, so distances stay world distances.
  float o[3], d[3];
  for (int r = 0; r < 3; ++r) {
    o[r] = inv_[r][0] * ray.origin.x + inv_[r][1] * ray.origin.y + inv_[r][2] * ray.origin.z + invT_[r];
    d[r] = inv_[r][0] * ray.direction.x + inv_[r][1] * ray.direction.y + inv_[r][2] * ray.direction.z;
  }
  const float lo[3] = {lo_.x, lo_.y, lo_.z}, hi[3] = {hi_.x, hi_.y, hi_.z};
  float tNear = -Physics::Infinity, tFar = Physics::Infinity;
  int axis = -1;
  float sign = 0;
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to this pair of faces never crosses them, so it misses if it starts outside
    // them, and otherwise the axis sets no limit.
    if (std::fabs(d[i]) < 1e-12f) {
      if (o[i] < lo[i] || o[i] > hi[i]) return false;
      continue;
    }
    float inv = 1.0f / d[i];
    float a = (lo[i] - o[i]) * inv, b = (hi[i] - o[i]) * inv;
    float s = -1.0f;  // entering through the low face
    if (a > b) {
      std::swap(a, b);
      s = 1.0f;
    }
    // The axis entered last owns the face that is hit. On a tie the lower axis keeps it.
    if (a > tNear) {
      tNear = a;
      axis = i;
      sign = s;
    }
    tFar = std::min(tFar, b);
    if (tNear > tFar) return false;
  }
  // Starting inside (or past) the box is no hit.
  if (axis < 0 || tNear < 0 || tNear > maxDistance) return false;
  distance = tNear;
  // Face normals go to world space by the inverse transpose: a row of the inverse.
  normal = Vector3{inv_[axis][0], inv_[axis][1], inv_[axis][2]}.normalized() * sign;
  return true;
}

// ---------------------------------------------------------------- queries

namespace Physics {

bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask) {
  Ray r;
  // Written as a negation so that a NaN distance is refused along with negative ones.
  if (!Normalised(ray, r) || !(maxDistance >= 0)) return false;
  Collider* best = nullptr;
  float bestDistance = 0;
  Vector3 bestNormal;
  PhysicsScene::Cast(r, maxDistance, layerMask, [&](Collider* c, float t, Vector3 n) {
    best = c;
    bestDistance = t;
    bestNormal = n;
    // Returning the hit distance shrinks the cutoff, so each accepted hit is no farther than the
    // one before and the last is the nearest. After a hit at 4, a box entered at 6 is skipped.
    return t;
  });
  if (!best) return false;
  hit = MakeHit(r, best, bestDistance, bestNormal);
  return true;
}

bool Raycast(const Ray& ray, float maxDistance, uint32_t layerMask) {
  RaycastHit hit;
  return Raycast(ray, hit, maxDistance, layerMask);
}

bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, uint32_t layerMask) {
  Ray r;
  r.origin = origin;
  r.direction = direction;
  return Raycast(r, hit, maxDistance, layerMask);
}

int RaycastAll(const Ray& ray, std::vector<RaycastHit>& results, float maxDistance, uint32_t layerMask) {
  // Cleared before the checks, so a refused ray leaves an empty list, not old hits.
  results.clear();
  Ray r;
  if (!Normalised(ray, r) || !(maxDistance >= 0)) return 0;
  PhysicsScene::Cast(r, maxDistance, layerMask, [&](Collider* c, float t, Vector3 n) {
    results.push_back(MakeHit(r, c, t, n));
    // The cutoff stays where it was, so a near hit does not hide those behind it.
    return maxDistance;
  });
  // Cast reports hits in list order, not by distance. The stable sort keeps that order for equal
  // distances.
  std::stable_sort(results.begin(), results.end(),
                   [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return static_cast<int>(results.size());
}

std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask) {
  std::vector<RaycastHit> out;
  RaycastAll(ray, out, maxDistance, layerMask);
  return out;
}

size_t colliderCount() { return PhysicsScene::List().size(); }

}  // namespace Physics

void RegisterPhysicsComponents() {
  ComponentRegistry::Register<BoxCollider>();
  ComponentRegistry::Register<Camera>();
  ComponentRegistry::Register<PhysicsRaycaster>();
}

}  // namespace engine
