// Extensions on UI objects: corner visibility and the button effect.
#include "base/extensions.h"
#include "base/up_click_listener.h"
#include "engine/application.h"
#include "engine/camera.h"
#include "engine/tween.h"
#include "engine/ui/rect_transform.h"

namespace base {

void UpClickListener::OnPointerDown(engine::PointerEventData& /*eventData*/) {
  if (!doScale) return;
  engine::DOScale(transform(), kPressedScale, kDuration).SetEase(engine::Ease::InBack).SetId(kTweenId);
}

void UpClickListener::OnPointerUp(engine::PointerEventData& /*eventData*/) {
  release_ = engine::DOScale(transform(), 1.0f, kDuration).SetEase(engine::Ease::OutBack).SetId(kTweenId);
  engine::DOVirtual::DelayedCall(kDuration, [self = engine::Ref<UpClickListener>(this)] {
    UpClickListener* listener = self.get();
    if (!listener) return;
    // The spring back lasts exactly as long as the wait: it is over now, even
    // if the tween step has not reached it yet this frame.
    if (listener->release_.IsActive()) listener->release_.Complete();
    if (!engine::DOTween::IsTweening(kTweenId) && listener->onClick) listener->onClick();
  }).SetTarget(*this);  // dies with the button
}

namespace Extensions {

void OnUpClick(engine::GameObject& object, std::function<void()> onClick, bool doScale) {
  UpClickListener* listener = GetOrAddComponent<UpClickListener>(object);
  listener->onClick = std::move(onClick);
  listener->doScale = doScale;
}

int CountCornersVisibleFrom(const engine::RectTransform& rectTransform, const engine::Camera& camera) {
  const engine::Rect screen(0, 0, static_cast<float>(engine::Screen::width()),
                            static_cast<float>(engine::Screen::height()));
  engine::Vector3 corners[4];
  rectTransform.GetWorldCorners(corners);
  int visible = 0;
  for (const engine::Vector3& corner : corners) {
    const engine::Vector3 p = camera.WorldToScreenPoint(corner);
    if (screen.Contains({p.x, p.y})) ++visible;
  }
  return visible;
}

bool IsFullyVisibleFrom(const engine::RectTransform& rectTransform, const engine::Camera& camera) {
  return CountCornersVisibleFrom(rectTransform, camera) == 4;
}

bool IsVisibleFrom(const engine::RectTransform& rectTransform, const engine::Camera& camera) {
  return CountCornersVisibleFrom(rectTransform, camera) > 0;
}

}  // namespace Extensions
}  // namespace base
