// Scene objects: a name, an active flag, a layer, a transform and components.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/component.h"
#include "engine/layer.h"
#include "engine/transform.h"

namespace engine {

class GameObject final : public Object {
 public:
  // Creates an object in the running engine's scene, active, at the origin,
  // under `parent` when given (keeping its local pose).
  static GameObject& Create(std::string name = "GameObject", Transform* parent = nullptr);
  // The same with a transform of type T (RectTransform for UI objects).
  template <class T>
  static GameObject& CreateWith(std::string name, Transform* parent = nullptr);
  // The same with a transform made elsewhere (prefabs pick its type by name).
  static GameObject& CreateWithTransform(std::string name, std::unique_ptr<Transform> transform,
                                         Transform* parent = nullptr);

  // The first active object with this name, or with this path of names from a root ("a/b").
  static GameObject* Find(std::string_view nameOrPath);

  ~GameObject() override;

  Transform& transform() const { return *transform_; }
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool value);
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string t) { tag_ = std::move(t); }
  bool CompareTag(std::string_view t) const { return tag_ == t; }
  bool surviveSceneLoad() const { return dontDestroyOnLoad_; }

  // Adds a component; it wakes at once when the object is active.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c), true);
    return raw;
  }
  // Adds a component built elsewhere (prefab loading); wake is optional so a
  // whole tree can be read before anything wakes.
  Component* Attach(std::unique_ptr<Component> component, bool wake);

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // Nearest T on this object or an ancestor.
  template <class T>
  T* GetComponentInParent() const {
    for (Transform* t = transform_; t; t = t->parent())
      if (T* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
  }
  // First T on this object or a descendant (depth first); inactive ones only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* c = GetComponent<T>()) return c;
    for (Transform* child : transform_->children())
      if (T* c = child->gameObject().GetComponentInChildren<T>(includeInactive)) return c;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Engine;
  friend class Transform;
  friend class Component;
  GameObject(std::string name, std::unique_ptr<Transform> transform);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (Transform* child : transform_->children())
      child->gameObject().CollectInChildren(out, includeInactive);
  }
  // Recomputes activeInHierarchy below this object and runs enable/disable.
  void RefreshActive(bool parentActive);

  std::vector<std::unique_ptr<Component>> components_;  // [0] is the transform
  Transform* transform_ = nullptr;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool dontDestroyOnLoad_ = false;
  int layer_ = 0;
  std::string tag_ = "Untagged";
  size_t storeIndex_ = SIZE_MAX;  // place in the engine's object store
};

template <class T>
GameObject& GameObject::CreateWith(std::string name, Transform* parent) {
  static_assert(std::is_base_of_v<Transform, T>);
  return CreateWithTransform(std::move(name), std::make_unique<T>(), parent);
}

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInParent() const {
  return gameObject_->GetComponentInParent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace engine
