// A process-wide component: found among the loaded objects or created on
// demand under a root object "Boot" that survives scene loads.
//
//   class AssetBundleManager : public base::ComponentSingleton<AssetBundleManager> {
//     TN_COMPONENT(AssetBundleManager)
//     ...
//   };
//
// A derived class that overrides Awake or OnDestroy calls the base version.
#pragma once

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"

namespace base {

template <class T>
class ComponentSingleton : public engine::Component {
 public:
  // The instance: the held one, else one found in the scene, else a new
  // object named after T under "Boot". None once any T was destroyed.
  static T* Instance();
  // Does nothing; touching the type creates nothing by itself.
  static void Startup() {}
  // Disposes, lets go of the instance and destroys its object.
  void DestroySelf();

  // Holds the first T that wakes; any later one logs a warning and destroys
  // its object. Then marks the parent to survive scene loads and runs Init.
  void Awake() override;
  virtual void Init() {}
  virtual void Dispose() {}
  // Marks the type as quitting.
  void OnDestroy() override;

  // The per-type statics live for the process; tests start each case afresh.
  static void ResetForTests() {
    mInstance.reset();
    applicationIsQuitting = false;
    parent.reset();
  }

 protected:
  ComponentSingleton() = default;

  static inline engine::Ref<T> mInstance;
  // Set once a T component is destroyed; no instance is created after that.
  static inline bool applicationIsQuitting = false;
  // The cached "Boot" object.
  static inline engine::Ref<engine::GameObject> parent;

 private:
  static T* FindInScene();
};

template <class T>
T* ComponentSingleton<T>::Instance() {
  if (T* held = mInstance.get()) return held;
  if (applicationIsQuitting) return nullptr;
  if (T* found = FindInScene()) {
    mInstance = found;
    return found;
  }
  engine::GameObject& object = engine::GameObject::Create(T::kTypeName);
  T* created = object.AddComponent<T>();
  mInstance = created;
  if (!parent) {
    engine::GameObject* boot = engine::GameObject::Find("Boot");
    parent = boot ? boot : &engine::GameObject::Create("Boot");
  }
  engine::DontDestroyOnLoad(*parent);
  object.transform().SetParent(&parent->transform());
  return created;
}

template <class T>
T* ComponentSingleton<T>::FindInScene() {
  // Active objects, roots in scene order, each tree depth first.
  for (engine::GameObject* root : engine::Engine::Current().RootObjects()) {
    std::vector<engine::Transform*> stack{&root->transform()};
    while (!stack.empty()) {
      engine::Transform* t = stack.back();
      stack.pop_back();
      engine::GameObject& go = t->gameObject();
      if (!go.activeInHierarchy()) continue;
      for (const auto& c : go.components())
        if (auto* found = dynamic_cast<T*>(c.get()); found && !found->isDestroying()) return found;
      const auto& kids = t->children();
      for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
    }
  }
  return nullptr;
}

template <class T>
void ComponentSingleton<T>::Awake() {
  T* self = static_cast<T*>(this);
  if (!mInstance) mInstance = self;
  engine::Transform* up = transform().parent();
  if (mInstance.get() != self) {
    const int children = up ? up->childCount() : 0;
    // Appended piece by piece: GCC 12 misreports a chain of + here (-Warray-bounds).
    std::string message = "Destroy unused instances of ";
    message += T::kTypeName;
    message += "   Boot has/have ";
    message += std::to_string(children);
    message += " child(ren)";
    engine::Debug::LogWarning(message);
    engine::Destroy(gameObject());
  }
  if (up) engine::DontDestroyOnLoad(up->gameObject());
  Init();
}

template <class T>
void ComponentSingleton<T>::OnDestroy() {
  applicationIsQuitting = true;
}

template <class T>
void ComponentSingleton<T>::DestroySelf() {
  Dispose();
  mInstance.reset();
  engine::Destroy(gameObject());
}

}  // namespace base
