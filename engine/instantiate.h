// Copies of prefabs and of live objects, woken at once (parents first).
//
//   GameObject* level = Instantiate(*Resources::Load<Prefab>("Prefabs/Level/level1"), game);
//   GameObject* copy = Instantiate(original, parent);
//   ItemBasket* b = Instantiate(*basket, row);   // the copy's matching component
//
// The root of a copy is named after the original (the prefab's root object)
// followed by "(Clone)". Inside a copy, references between its own objects
// and components point at the copies; references to objects outside the
// original keep pointing at those objects. On failure (an unknown component
// type, a malformed field) the result is nullptr, one error line names the
// prefab and the problem, and nothing of the copy is left.
#pragma once

#include <memory>
#include <type_traits>

#include "engine/game_object.h"
#include "engine/math.h"

namespace engine {

class Prefab;

// Under `parent` with the prefab's local pose, or keeping the prefab's pose
// as a world pose when `worldPositionStays`.
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr, bool worldPositionStays = false);
// At a world position and rotation.
GameObject* Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);
// The same; a null prefab gives nullptr and one error line.
GameObject* Instantiate(const std::shared_ptr<Prefab>& prefab, Transform* parent = nullptr,
                        bool worldPositionStays = false);
GameObject* Instantiate(const std::shared_ptr<Prefab>& prefab, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);

// A deep copy of a live tree. Without a parent the copy takes the original's
// world position and rotation; under a parent it keeps the original's local
// pose, or its world pose when `worldPositionStays`.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr,
                        bool worldPositionStays = false);
GameObject* Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);

// Copies the component's whole object and returns the copy's component in
// the same place.
Component* InstantiateComponent(const Component& original, Transform* parent, bool worldPositionStays);
template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(const T& component, Transform* parent = nullptr,
                                                        bool worldPositionStays = false) {
  return dynamic_cast<T*>(InstantiateComponent(component, parent, worldPositionStays));
}

}  // namespace engine
