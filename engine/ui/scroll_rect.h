// A scrolling view: content dragged, flung and scrolled inside a viewport.
//
// Positions are the content's anchored position; bounds are measured in the
// viewport's local space. Content smaller than the viewport counts as the
// viewport's size. Movement after a drag (inertia, the elastic spring back)
// runs in the late update on unscaled time.
#pragma once

#include "engine/event_data.h"
#include "engine/signal.h"

namespace engine {

class RectTransform;

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
  TN_COMPONENT(ScrollRect)
 public:
  enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

  Ref<RectTransform> content;
  // The visible area; this object's own rectangle when unset.
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  // Spring-back time of elastic movement, seconds.
  float elasticity = 0.1f;
  bool inertia = true;
  // Fraction of the speed kept after one second.
  float decelerationRate = 0.135f;
  float scrollSensitivity = 1;
  // Hears the normalised position whenever the content or the bounds move.
  Signal<Vector2> onValueChanged;

  Vector2 velocity() const { return velocity_; }
  void SetVelocity(Vector2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = {}; }
  bool isDragging() const { return dragging_; }

  // 0 shows the left (bottom) end of the content, 1 the right (top) end.
  Vector2 normalizedPosition() const;
  void SetNormalizedPosition(Vector2 value);
  float horizontalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float value) { SetNormalizedPositionOnAxis(value, 0); }
  float verticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float value) { SetNormalizedPositionOnAxis(value, 1); }

  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;
  void OnScroll(PointerEventData& eventData) override;
  void OnDisable() override;
  void LateUpdate() override;
  void Serialize(Archive& archive) override;

 private:
  struct Box {
    Vector2 min, max;
    Vector2 size() const { return max - min; }
    bool operator==(const Box& o) const { return min == o.min && max == o.max; }
  };
  RectTransform* viewRect() const;
  void UpdateBounds() const;
  Vector2 CalculateOffset(Vector2 delta) const;
  void SetContentAnchoredPosition(Vector2 position);
  void SetNormalizedPositionOnAxis(float value, int axis);
  float NormalizedOnAxis(int axis) const;
  void UpdatePrevData();

  mutable Box viewBounds_, contentBounds_;
  Box prevViewBounds_, prevContentBounds_;
  Vector2 prevPosition_;
  Vector2 velocity_;
  Vector2 pointerStartLocalCursor_;
  Vector2 contentStartPosition_;
  bool dragging_ = false;
  bool scrolling_ = false;
};

}  // namespace engine
