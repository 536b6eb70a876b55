// Settings for a whole branch of UI: transparency, whether its controls take
// input and whether its graphics can be hit by pointer raycasts.
#pragma once

#include "engine/component.h"
#include "engine/ui/graphic.h"

namespace engine {

class CanvasGroup : public Component, public ICanvasRaycastFilter {
  TN_COMPONENT(CanvasGroup)
 public:
  // Multiplies into the alpha of every graphic below; clamped to [0, 1].
  float alpha() const { return alpha_; }
  void SetAlpha(float a);
  // False makes the selectables below not interactable.
  bool interactable = true;
  // False makes the graphics below not raycast targets.
  bool blocksRaycasts = true;
  // Groups above this one have no effect below it.
  bool ignoreParentGroups = false;

  bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const override;
  void OnEnable() override;
  void OnDisable() override;
  void Serialize(Archive& archive) override;

  // The product of the alphas of the active, enabled groups at and above `t`.
  static float GetGroupAlpha(const Transform& t);
  // Whether the active, enabled groups at and above `t` allow interaction.
  static bool AllowsInteraction(const Transform& t);

 private:
  float alpha_ = 1;
};

}  // namespace engine
