#include "engine/ui/canvas_group.h"

#include "engine/game_object.h"
#include "engine/serialize.h"

namespace engine {

void CanvasGroup::SetAlpha(float a) { alpha_ = Mathf::Clamp01(a); }

bool CanvasGroup::IsRaycastLocationValid(Vector2, const Camera*) const { return blocksRaycasts; }

float CanvasGroup::GetGroupAlpha(const Transform& t) {
  float a = 1;
  for (const Transform* p = &t; p; p = p->parent()) {
    bool stop = false;
    for (CanvasGroup* g : p->gameObject().GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      a *= g->alpha_;
      stop = stop || g->ignoreParentGroups;
    }
    if (stop) break;
  }
  return a;
}

bool CanvasGroup::AllowsInteraction(const Transform& t) {
  for (const Transform* p = &t; p; p = p->parent()) {
    bool stop = false;
    for (CanvasGroup* g : p->gameObject().GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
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
  if (ar.reading()) alpha_ = Mathf::Clamp01(alpha_);
}

}  // namespace engine
