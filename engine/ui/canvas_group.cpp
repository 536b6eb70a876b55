/*
 * Works out the combined alpha and the interactivity that canvas groups give a transform by
 * walking from it up through its parents. Both walks read one shared registry, which OnEnable
 * fills and OnDisable clears; it holds raw pointers, so the two must run in pairs. Raycast vetoes
 * do not use the registry: they read the group's own flag.
 */
#include "engine/ui/canvas_group.h"

#include <unordered_map>
#include <vector>

#include "engine/game_object.h"
#include "engine/serialize.h"

namespace engine {

void CanvasGroup::SetAlpha(float a) { alpha_ = Mathf::Clamp01(a); }

bool CanvasGroup::IsRaycastLocationValid(Vector2, const Camera*) const { return blocksRaycasts; }

// Active, enabled groups by object: controls ask every frame whether their
// groups allow interaction, so the walk up looks objects up here.
namespace {
std::unordered_map<const GameObject*, std::vector<CanvasGroup*>>& Registry() {
  static std::unordered_map<const GameObject*, std::vector<CanvasGroup*>> registry;
  return registry;
}
}  // namespace

void CanvasGroup::OnEnable() { Registry()[&gameObject()].push_back(this); }

void CanvasGroup::OnDisable() {
  auto it = Registry().find(&gameObject());
  if (it == Registry().end()) return;
  std::erase(it->second, this);
  // Dropping the empty entry lets the registry.empty() shortcuts below take effect again once the
  // last group is gone.
  if (it->second.empty()) Registry().erase(it);
}

float CanvasGroup::GetGroupAlpha(const Transform& t) {
  auto& registry = Registry();
  float a = 1;
  if (registry.empty()) return a;
  for (const Transform* p = &t; p; p = p->parent()) {
    auto it = registry.find(&p->gameObject());
    if (it == registry.end()) continue;
    bool stop = false;
    for (CanvasGroup* g : it->second) {
      a *= g->alpha_;
      stop = stop || g->ignoreParentGroups;
    }
    // Checked after the inner loop, so groups sharing the object still count: 0.5 and 0.8 here
    // give 0.4, whatever stands above.
    if (stop) break;
  }
  return a;
}

bool CanvasGroup::AllowsInteraction(const Transform& t) {
  auto& registry = Registry();
  if (registry.empty()) return true;
  for (const Transform* p = &t; p; p = p->parent()) {
    auto it = registry.find(&p->gameObject());
    if (it == registry.end()) continue;
    bool stop = false;
    for (CanvasGroup* g : it->second) {
      if (!g->interactable) return false;
      stop = stop || g->ignoreParentGroups;
    }
    if (stop) break;
  }
  return true;
}

void CanvasGroup::Serialize(Archive& ar) {
  ar("alpha", alpha_);
  ar("interactable", interactable);
  ar("blocksRaycasts", blocksRaycasts);
  ar("ignoreParentGroups", ignoreParentGroups);
  // Reading writes the field directly, past the clamp in SetAlpha.
  if (ar.reading()) alpha_ = Mathf::Clamp01(alpha_);
}

}  // namespace engine
