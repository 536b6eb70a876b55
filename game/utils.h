// The game's small helpers: instantiate by path, show and hide objects and
// canvas groups, find objects by name, the screen correction factor, signed
// angles, layers, and loads by relative content path.
#pragma once

#include <memory>
#include <string>

#include "content/resources_manager.h"
#include "engine/math.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Transform;
}  // namespace engine

class Utils {
 public:
  // The reference screen.
  static constexpr int preSetScreenWidth = 1080;
  static constexpr int preSetScreenHeight = 2160;
  // Shared waits, in seconds.
  static constexpr float QuarterSeconds = 0.25f;
  static constexpr float HalfSeconds = 0.5f;
  static constexpr float OneSecond = 1.0f;
  static constexpr float TwoSeconds = 2.0f;
  static constexpr float ThreeSeconds = 3.0f;
  static constexpr float FiveSeconds = 5.0f;
  static constexpr float TenSeconds = 10.0f;

  // The prefab at `path`, instantiated and added under `parent` (or at the
  // root); nullptr, logged, when there is no such prefab.
  static engine::GameObject* InstantiateDump(const std::string& path, engine::Transform* parent);
  // Parents `child` under `parent` (or under nothing) keeping its local scale,
  // with local rotation identity and local position zero; with
  // layerFollowParent it takes the parent's layer first.
  static engine::GameObject* AddChild(engine::Transform* parent, engine::GameObject* child,
                                      bool layerFollowParent);
  // Sets the object's own active flag when it exists and differs.
  static void ActiveObj(engine::GameObject* go, bool active);
  // Shown: alpha 1, interactable, blocking raycasts; hidden: alpha 0, neither.
  static void ControlCanvasGroup(engine::CanvasGroup* group, bool show);
  // Without a parent, the first object of that name in the scene. Otherwise
  // a descendant: the direct children first, in sibling order; then, child by
  // child, the same search below that child. nullptr when none has the name.
  static engine::GameObject* FindObjectByName(engine::Transform* parent, const std::string& name);
  // (screen height / 2160) / (screen width / 1080).
  static float GetCorrectValue();
  // The angle from v1 to v2 in degrees, signed by the axis n.
  static float AngleSigned(engine::Vector3 v1, engine::Vector3 v2, engine::Vector3 n);
  // An Euler angle in 0..360 as -180..180.
  static float AngleSigned(float angle);
  // The layer of `obj`, and with followParent of all its descendants too.
  static void SetLayer(engine::GameObject* obj, int layer, bool followParent);

  template <class T>
  static std::shared_ptr<T> LoadAssetByRelativePath(const std::string& path) {
    return ResourcesManager::Load<T>(path, true);
  }
  template <class T>
  static std::shared_ptr<T> TryLoadAssetByRelativePath(const std::string& path) {
    return ResourcesManager::TryLoad<T>(path);
  }
  template <class T>
  static Promise<std::shared_ptr<T>> LoadAssetByRelatuvePathPromise(const std::string& path) {
    return ResourcesManager::LoadPromise<T>(path, {}, 0);
  }
};
