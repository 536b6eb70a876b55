// Ray queries against the colliders of the running scene.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/collider.h"
#include "engine/layer.h"

namespace engine::Physics {

inline constexpr float Infinity = std::numeric_limits<float>::infinity();
inline constexpr uint32_t AllLayers = 0xFFFFFFFFu;
// Every layer but "Ignore Raycast", the mask queries use when none is given.
inline constexpr uint32_t DefaultRaycastLayers = ~(1u << Layers::IgnoreRaycast);

// The nearest collider along the ray within maxDistance whose object's layer
// is in layerMask. Colliders that are disabled or whose object is inactive in
// the hierarchy are never hit, and neither is a collider the ray starts in.
bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
             uint32_t layerMask = DefaultRaycastLayers);
bool Raycast(const Ray& ray, float maxDistance = Infinity, uint32_t layerMask = DefaultRaycastLayers);
bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Infinity,
             uint32_t layerMask = DefaultRaycastLayers);
// Every hit along the ray, nearest first.
std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Infinity,
                                   uint32_t layerMask = DefaultRaycastLayers);
// The same into a caller's buffer (cleared first); returns the number of hits.
int RaycastAll(const Ray& ray, std::vector<RaycastHit>& results, float maxDistance = Infinity,
               uint32_t layerMask = DefaultRaycastLayers);
// Colliders taking part in queries right now.
size_t colliderCount();

}  // namespace engine::Physics
