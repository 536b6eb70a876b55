// Components: behaviour attached to a scene object, with the lifecycle the
// frame loop drives (wake, enable, start, update, late and fixed update,
// disable, destroy) and the routines they own.
#pragma once

#include <string>
#include <vector>

#include "engine/object.h"

namespace engine {

class GameObject;
class Transform;
class Archive;
class Routine;
class Coroutine;

// Declares a component's registered type name; put it in the class body.
#define TN_COMPONENT(Type)                            \
 public:                                              \
  static constexpr const char* kTypeName = #Type;     \
  const char* TypeName() const override { return kTypeName; }

class Component : public Object {
 public:
  ~Component() override;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  virtual const char* TypeName() const { return "Component"; }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  // Enabled and its object active in the hierarchy.
  bool isActiveAndEnabled() const;
  bool started() const { return started_; }
  bool awoken() const { return awoken_; }

  // Lifecycle hooks. Awake runs once, when the object is first active;
  // Start runs before the first Update.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationQuit() {}

  // Reads or writes the serialised fields (prefabs, scenes, instantiate).
  virtual void Serialize(Archive& /*archive*/) {}
  // Runs after a whole object tree has been read and its references resolved,
  // before anything wakes.
  virtual void OnAfterDeserialize() {}

  // Shortcuts to the object's components.
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInParent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  // Routines (defined with the routine scheduler). A routine runs at once up
  // to its first wait and then resumes once per frame; it stops when this
  // component's object is destroyed or deactivated.
  Coroutine StartCoroutine(Routine routine);
  void StopCoroutine(const Coroutine& routine);
  void StopAllCoroutines();

 protected:
  Component() = default;

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* gameObject_ = nullptr;  // the owner; a component never outlives it
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not
  bool queuedStart_ = false;
  size_t updateIndex_ = SIZE_MAX;  // place in the engine's update list
};

}  // namespace engine
