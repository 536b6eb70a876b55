// The list of colliders that raycasts test, and the cast loop itself; only
// for the physics code.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>
#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

#include "engine/collider.h"
#include "engine/game_object.h"
#include "engine/physics.h"

namespace engine {

// The colliders taking part in queries, in the order they were enabled
// (removal moves the last one into the gap). A query first checks every
// cache against its transform and shape fields (the entries hold pointers to
// all the loop reads), then tests the world boxes, kept side by side, several
// at a time, and only then the shapes whose box the ray meets.
class PhysicsScene {
 public:
  struct Entry {
    Collider* collider;
    const GameObject* object;
    const Transform* transform;
    const Vector3* shapeA;
    const Vector3* shapeB;
    ColliderCache cache;
  };
  static std::vector<Entry>& List() { return World().entries; }
  static void Add(Collider* c) {
    if (c->sceneIndex_ != SIZE_MAX) return;
    Entry e{c, &c->gameObject(), &c->transform(), nullptr, nullptr, {}};
    c->ShapeFields(e.shapeA, e.shapeB);
    c->sceneIndex_ = List().size();
    List().push_back(e);
  }
  static void Remove(Collider* c) {
    Scene& w = World();
    auto& l = w.entries;
    size_t i = c->sceneIndex_;
    if (i == SIZE_MAX || i >= l.size() || l[i].collider != c) return;
    l[i] = l.back();
    l[i].collider->sceneIndex_ = i;
    l.pop_back();
    c->sceneIndex_ = SIZE_MAX;
    if (i < l.size() && i < w.x0.size() && l[i].cache.valid) w.SetBox(i, l[i].cache);
  }

  // Entry k's cache, brought up to date.
  [[gnu::always_inline]] static const ColliderCache& Refresh(size_t k) {
    Scene& w = World();
    Entry& e = w.entries[k];
    const Matrix4x4& m = e.transform->localToWorldMatrix();
    if (Stale(e.cache, m, *e.shapeA, *e.shapeB)) [[unlikely]]
      RebuildEntry(k, m);
    return e.cache;
  }
  [[gnu::noinline]] static void RebuildEntry(size_t k, const Matrix4x4& m) {
    Scene& w = World();
    Entry& e = w.entries[k];
    e.collider->RebuildCache(e.cache, m, *e.shapeA, *e.shapeB);
    if (k < w.x0.size()) w.SetBox(k, e.cache);
  }

  // Whether `cache` was built for another pose or other shape fields; the
  // comparisons are bitwise, so the smallest edit counts.
  static bool Stale(const ColliderCache& cache, const Matrix4x4& m, const Vector3& a, const Vector3& b) {
    return !cache.valid || Differs<sizeof cache.pose>(&m.m[0][0], cache.pose) ||
           Differs<sizeof(Vector3)>(&a, &cache.shapeA) || Differs<sizeof(Vector3)>(&b, &cache.shapeB);
  }

  // Calls onHit(collider, distance, normal) for every collider the ray hits
  // before `cutoff`; onHit returns the new cutoff.
  template <class OnHit>
  static void Cast(const Ray& ray, float cutoff, uint32_t layerMask, OnHit&& onHit) {
    Scene& w = World();
    const size_t n = w.entries.size();
    const size_t padded = (n + kLanes - 1) / kLanes * kLanes;
    w.Resize(padded);
    w.candidates.clear();
    // First the caches (a box that cannot be hit is kept inside out) and the layers.
    for (size_t k = 0; k < n; ++k) {
      Refresh(k);
      w.layerOk[k] = (layerMask >> (w.entries[k].object->layer() & 31)) & 1u;
    }
    // Then where the ray enters each box, several boxes at a time and
    // without branches. Axes the ray runs along get a huge finite inverse
    // instead of infinity, so that no NaN comes up.
    auto inverse = [](float d) { return 1.0f / (std::fabs(d) < 1e-30f ? std::copysign(1e-30f, d) : d); };
    const float ox = ray.origin.x, oy = ray.origin.y, oz = ray.origin.z;
    const float ix = inverse(ray.direction.x), iy = inverse(ray.direction.y), iz = inverse(ray.direction.z);
    const float limit = cutoff;
#if defined(__SSE2__)
    const __m128 o4x = _mm_set1_ps(ox), o4y = _mm_set1_ps(oy), o4z = _mm_set1_ps(oz);
    const __m128 i4x = _mm_set1_ps(ix), i4y = _mm_set1_ps(iy), i4z = _mm_set1_ps(iz);
    const __m128 zero = _mm_setzero_ps(), lim = _mm_set1_ps(limit);
    for (size_t k = 0; k < padded; k += kLanes) {
      __m128 ax = _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(&w.x0[k]), o4x), i4x);
      __m128 bx = _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(&w.x1[k]), o4x), i4x);
      __m128 ay = _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(&w.y0[k]), o4y), i4y);
      __m128 by = _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(&w.y1[k]), o4y), i4y);
      __m128 az = _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(&w.z0[k]), o4z), i4z);
      __m128 bz = _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(&w.z1[k]), o4z), i4z);
      __m128 t0 = _mm_max_ps(_mm_max_ps(_mm_min_ps(ax, bx), _mm_min_ps(ay, by)),
                             _mm_max_ps(_mm_min_ps(az, bz), zero));
      __m128 t1 =
          _mm_min_ps(_mm_min_ps(_mm_max_ps(ax, bx), _mm_max_ps(ay, by)), _mm_min_ps(_mm_max_ps(az, bz), lim));
      int inside = _mm_movemask_ps(_mm_cmple_ps(t0, t1));
      if (inside == 0) [[likely]]
        continue;
      _mm_storeu_ps(&w.enter[k], t0);
      for (size_t j = 0; j < kLanes; ++j)
        if ((inside >> j & 1) && k + j < n && w.layerOk[k + j]) w.candidates.push_back(k + j);
    }
#else
    for (size_t k = 0; k < n; ++k) {
      float ax = (w.x0[k] - ox) * ix, bx = (w.x1[k] - ox) * ix;
      float ay = (w.y0[k] - oy) * iy, by = (w.y1[k] - oy) * iy;
      float az = (w.z0[k] - oz) * iz, bz = (w.z1[k] - oz) * iz;
      float t0 = std::max(std::max(std::min(ax, bx), std::min(ay, by)), std::max(std::min(az, bz), 0.0f));
      float t1 = std::min(std::min(std::max(ax, bx), std::max(ay, by)), std::min(std::max(az, bz), limit));
      if (t0 <= t1 && w.layerOk[k]) {
        w.enter[k] = t0;
        w.candidates.push_back(k);
      }
    }
#endif
    // Then the exact test for the boxes the ray meets.
    for (size_t k : w.candidates) {
      if (w.enter[k] > cutoff) continue;
      Collider* c = w.entries[k].collider;
      float distance;
      Vector3 normal;
      if (c->IntersectCached(ray, cutoff, distance, normal)) cutoff = onHit(c, distance, normal);
    }
  }

 private:
  static constexpr size_t kLanes = 4;

  template <size_t N>
  static bool Differs(const void* a, const void* b) {
    static_assert(N % 4 == 0);
    uint64_t diff = 0;
    const char *x = static_cast<const char*>(a), *y = static_cast<const char*>(b);
    size_t i = 0;
    for (; i + 8 <= N; i += 8) {
      uint64_t u, v;
      std::memcpy(&u, x + i, 8);
      std::memcpy(&v, y + i, 8);
      diff |= u ^ v;
    }
    if constexpr (N % 8 != 0) {
      uint32_t u, v;
      std::memcpy(&u, x + i, 4);
      std::memcpy(&v, y + i, 4);
      diff |= u ^ v;
    }
    return diff != 0;
  }

  // The entries and, side by side for the cast loop, their world boxes.
  struct Scene {
    std::vector<Entry> entries;
    std::vector<float> x0, y0, z0, x1, y1, z1;
    std::vector<float> enter;        // where the ray enters the box (candidates only)
    std::vector<size_t> candidates;  // entries whose box the ray meets
    std::vector<unsigned char> layerOk;
    void Resize(size_t padded) {
      if (x0.size() == padded) return;
      // Padding lanes and new entries hold inside-out boxes until their first rebuild.
      for (auto* v : {&x0, &y0, &z0}) v->assign(padded, Physics::Infinity);
      for (auto* v : {&x1, &y1, &z1}) v->assign(padded, -Physics::Infinity);
      enter.assign(padded, -1.0f);
      candidates.reserve(padded);
      layerOk.assign(padded, 0);
      for (size_t k = 0; k < entries.size(); ++k)
        if (entries[k].cache.valid) SetBox(k, entries[k].cache);
    }
    void SetBox(size_t k, const ColliderCache& c) {
      bool hittable = !c.degenerate;
      x0[k] = hittable ? c.worldMin.x : Physics::Infinity;
      y0[k] = hittable ? c.worldMin.y : Physics::Infinity;
      z0[k] = hittable ? c.worldMin.z : Physics::Infinity;
      x1[k] = hittable ? c.worldMax.x : -Physics::Infinity;
      y1[k] = hittable ? c.worldMax.y : -Physics::Infinity;
      z1[k] = hittable ? c.worldMax.z : -Physics::Infinity;
    }
  };
  static Scene& World() {
    static Scene scene;
    return scene;
  }
};

}  // namespace engine
