/*
 * Stateless helpers over engine objects: they instantiate, place, show, find and layer them, and
 * compute screen and angle values. The helpers that act on an object accept null and then do
 * nothing. Name lookup and layering walk the transform tree recursively.
 */
#include "game/utils.h"

#include <cmath>

#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/instantiate.h"
#include "engine/log.h"
#include "engine/prefab.h"
#include "engine/transform.h"
#include "engine/ui/canvas_group.h"

using engine::GameObject;
using engine::Transform;

GameObject* Utils::InstantiateDump(const std::string& path, Transform* parent) {
  std::shared_ptr<engine::Prefab> prefab = ResourcesManager::Load<engine::Prefab>(path, true);
  if (!prefab) {
    engine::Debug::LogError("Utils.InstantiateDump: no prefab at \"" + path + "\"");
    return nullptr;
  }
  GameObject* go = engine::Instantiate(*prefab, parent, false);
  // AddChild resets the root's local position and rotation, so those stored in the prefab do not
  // survive; its layer does.
  return go ? AddChild(parent, go, false) : nullptr;
}

GameObject* Utils::AddChild(Transform* parent, GameObject* child, bool layerFollowParent) {
  if (!child) return nullptr;
  if (layerFollowParent && parent) child->SetLayer(parent->gameObject().layer());
  Transform& t = child->transform();
  t.SetParent(parent, false);
  // Local values are relative to the parent, so they are reset after the parenting.
  t.SetLocalRotation(engine::Quaternion::identity());
  t.SetLocalPosition(engine::Vector3::zero());
  return child;
}

void Utils::ActiveObj(GameObject* go, bool active) {
  if (go && go->activeSelf() != active) go->SetActive(active);
}

void Utils::ControlCanvasGroup(engine::CanvasGroup* group, bool show) {
  if (!group) return;
  group->SetAlpha(show ? 1.0f : 0.0f);
  group->interactable = show;
  group->blocksRaycasts = show;
}

namespace {
GameObject* FindBelow(const Transform& parent, const std::string& name) {
  // A whole pass over the siblings comes before any descent, so a direct child wins over a deeper
  // match below an earlier sibling.
  for (Transform* child : parent.children())
    if (child->gameObject().name() == name) return &child->gameObject();
  for (Transform* child : parent.children())
    if (GameObject* hit = FindBelow(*child, name)) return hit;
  return nullptr;
}
}  // namespace

GameObject* Utils::FindObjectByName(Transform* parent, const std::string& name) {
  if (!parent) return GameObject::Find(name);
  return FindBelow(*parent, name);
}

float Utils::GetCorrectValue() {
  // A 1080 x 2400 screen gives (2400 / 2160) / (1080 / 1080), about 1.11.
  const float height = static_cast<float>(engine::Screen::height());
  const float width = static_cast<float>(engine::Screen::width());
  return (height / preSetScreenHeight) / (width / preSetScreenWidth);
}

float Utils::AngleSigned(engine::Vector3 v1, engine::Vector3 v2, engine::Vector3 n) {
  // The lengths of v1 and v2 cancel inside atan2, but n must have unit length. From x to y about z
  // this is atan2(1, 0), so 90 degrees.
  return std::atan2(engine::Vector3::Dot(n, engine::Vector3::Cross(v1, v2)), engine::Vector3::Dot(v1, v2)) *
         57.29578f;
}

// 270 becomes -90, while 180 itself stays 180.
float Utils::AngleSigned(float angle) { return angle > 180.0f ? angle - 360.0f : angle; }

void Utils::SetLayer(GameObject* obj, int layer, bool followParent) {
  if (!obj) return;
  obj->SetLayer(layer);
  if (!followParent) return;
  for (Transform* child : obj->transform().children()) SetLayer(&child->gameObject(), layer, true);
}
