/*
 * Scrolls a content rectangle inside a view by moving its anchored position, in answer to drags,
 * the wheel and normalized positions. UpdateBounds measures both in the view's local space and
 * caches the result, which CalculateOffset reads to tell how far the content must go back to cover
 * the view, so the bounds must be refreshed first. Input handlers move the content directly, and
 * LateUpdate then adds spring and inertia and reports changes. The velocity links the two: it is
 * measured during a drag and spent after it.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/camera.h"
#include "engine/serialize.h"
#include "engine/time.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"

namespace engine {
namespace {
float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// Turns the distance pulled past an edge into a smaller visible one that approaches the view size
// without reaching it. With a view of 100, a pull of 100 gives (1 - 1 / 1.55) * 100, about 35. The
// sign follows the pull.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize *
         (overStretching < 0 ? -1.0f : 1.0f);
}

// A critically damped spring towards `target`.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2 / smoothTime;
  float x = omega * dt;
  // Approximates exp(-x) without calling exp.
  float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float out = target + (change + temp) * e;
  // The step would pass the target or has reached it, so it ends exactly there with no speed left,
  // which prevents oscillation.
  if ((target - current > 0) == (out > target)) {
    out = target;
    velocity = dt > 0 ? (out - target) / dt : 0;
  }
  return out;
}
}  // namespace

// Falls back to the object's own rectangle; null if its transform is not a RectTransform.
RectTransform* ScrollRect::viewRect() const {
  if (RectTransform* v = viewport.get()) return v;
  return dynamic_cast<RectTransform*>(&transform());
}

void ScrollRect::UpdateBounds() const {
  RectTransform* view = viewRect();
  RectTransform* c = content.get();
  if (!view) return;
  Rect vr = view->rect();
  viewBounds_ = {vr.min(), vr.max()};
  if (!c) {
    contentBounds_ = {};
    return;
  }
  Vector3 corners[4];
  // All four corners are converted, since a rotated content's extent in the view may come from any
  // of them.
  c->GetWorldCorners(corners);
  Vector2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
  for (Vector3& w : corners) {
    Vector3 p = view->InverseTransformPoint(w);
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  // Content smaller than the view counts as the view's size, grown around
  // the content's pivot.
  Vector2 pivot = c->pivot();
  for (int axis = 0; axis < 2; ++axis) {
    // In a view 100 high, content 60 high with pivot y 1 has an excess of 40, all of it added
    // below, so its top edge stays put. Afterwards the content is at least as large as the view.
    float excess = At(viewBounds_.size(), axis) - (At(hi, axis) - At(lo, axis));
    if (excess > 0) {
      float p = At(pivot, axis);
      At(lo, axis) -= excess * p;
      At(hi, axis) += excess * (1 - p);
    }
  }
  contentBounds_ = {lo, hi};
}

// Returns the correction needed if the content moved by delta, zero on an axis that is disabled or
// in range. With the view at 0 to 100 and content at 0 to 300, a delta of 20 opens a gap on the
// left and gives -20. Deviations up to 0.001 are taken as rounding.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset;
  if (movementType == MovementType::Unrestricted) return offset;
  Vector2 lo = contentBounds_.min, hi = contentBounds_.max;
  if (horizontal) {
    float minOffset = viewBounds_.min.x - (lo.x + delta.x);
    float maxOffset = viewBounds_.max.x - (hi.x + delta.x);
    if (minOffset < -0.001f)
      offset.x = minOffset;
    else if (maxOffset > 0.001f)
      offset.x = maxOffset;
  }
  if (vertical) {
    float minOffset = viewBounds_.min.y - (lo.y + delta.y);
    float maxOffset = viewBounds_.max.y - (hi.y + delta.y);
    if (maxOffset > 0.001f)
      offset.y = maxOffset;
    else if (minOffset < -0.001f)
      offset.y = minOffset;
  }
  return offset;
}

// Keeps disabled axes where they are, whatever the caller passes, and refreshes the bounds after a
// move so that later reads match.
void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
  RectTransform* c = content.get();
  if (!c) return;
  Vector2 now = c->anchoredPosition();
  if (!horizontal) position.x = now.x;
  if (!vertical) position.y = now.y;
  if (position.x != now.x || position.y != now.y) {
    c->SetAnchoredPosition(position);
    UpdateBounds();
  }
}

float ScrollRect::NormalizedOnAxis(int axis) const {
  UpdateBounds();
  float content = At(contentBounds_.size(), axis), view = At(viewBounds_.size(), axis);
  // Nothing is hidden, so the division below would be by zero or meaningless; the answer is one
  // end or the other.
  if (content <= view || Mathf::Approximately(content, view))
    return At(viewBounds_.min, axis) > At(contentBounds_.min, axis) ? 1.0f : 0.0f;
  // With the view at 0 to 100 and content at -50 to 250, this is 50 / 200 = 0.25. Content pulled
  // past an edge gives values outside 0 to 1.
  return (At(viewBounds_.min, axis) - At(contentBounds_.min, axis)) / (content - view);
}

float ScrollRect::horizontalNormalizedPosition() const { return NormalizedOnAxis(0); }
float ScrollRect::verticalNormalizedPosition() const { return NormalizedOnAxis(1); }
Vector2 ScrollRect::normalizedPosition() const { return {NormalizedOnAxis(0), NormalizedOnAxis(1)}; }

void ScrollRect::SetNormalizedPosition(Vector2 value) {
  SetNormalizedPositionOnAxis(value.x, 0);
  SetNormalizedPositionOnAxis(value.y, 1);
}

void ScrollRect::SetNormalizedPositionOnAxis(float value, int axis) {
  RectTransform* c = content.get();
  if (!c) return;
  // Pending layout could still change the content's size, and the target is computed from it.
  LayoutRebuilder::RebuildDirty();
  UpdateBounds();
  float hidden = At(contentBounds_.size(), axis) - At(viewBounds_.size(), axis);
  // The inverse of NormalizedOnAxis: 0.25 with 200 hidden puts the content's start 50 before the
  // view's.
  float targetMin = At(viewBounds_.min, axis) - value * hidden;
  float move = targetMin - At(contentBounds_.min, axis);
  if (std::fabs(move) <= 0.01f) return;
  Vector2 apos = c->anchoredPosition();
  At(apos, axis) += move;
  c->SetAnchoredPosition(apos);
  // Otherwise leftover inertia would carry the content away from the position just set.
  At(velocity_, axis) = 0;
  UpdateBounds();
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
  if (e.button != InputButton::Left) return;
  // Pressing stops content that is still coasting.
  velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (e.button != InputButton::Left || !isActiveAndEnabled() || !content) return;
  UpdateBounds();
  pointerStartLocalCursor_ = {};
  if (RectTransform* view = viewRect())
    RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, e.position, e.pressEventCamera.get(),
                                                             pointerStartLocalCursor_);
  // OnDrag works from this position and the cursor's start, both fixed for the whole drag.
  contentStartPosition_ = content->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_ || e.button != InputButton::Left || !isActiveAndEnabled() || !content) return;
  RectTransform* view = viewRect();
  Vector2 cursor;
  if (!view || !RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, e.position,
                                                                         e.pressEventCamera.get(), cursor))
    return;
  UpdateBounds();
  // Measured from the start of the drag rather than the last event, so corrections at an edge do
  // not add up and the content stays under the cursor when it returns.
  Vector2 position = contentStartPosition_ + (cursor - pointerStartLocalCursor_);
  Vector2 offset = CalculateOffset(position - content->anchoredPosition());
  position += offset;
  // The offset has put the content exactly on the edge; this lets it past again by the damped
  // distance.
  if (movementType == MovementType::Elastic) {
    if (offset.x != 0) position.x -= RubberDelta(offset.x, viewBounds_.size().x);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, viewBounds_.size().y);
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
  if (e.button != InputButton::Left) return;
  // The velocity is kept, and LateUpdate coasts on it.
  dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
  if (!isActiveAndEnabled() || !content) return;
  LayoutRebuilder::RebuildDirty();
  UpdateBounds();
  // Scrolling down moves the content up.
  Vector2 delta{e.scrollDelta.x, -e.scrollDelta.y};
  // With one axis enabled, the stronger wheel direction drives it, so a sideways wheel scrolls a
  // vertical list.
  if (vertical && !horizontal) {
    if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  }
  if (horizontal && !vertical) {
    if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
    delta.y = 0;
  }
  // Stays set until the end of LateUpdate, where it makes the spring three times slower.
  scrolling_ = true;
  Vector2 position = content->anchoredPosition() + delta * scrollSensitivity;
  // Elastic content may overshoot here, and LateUpdate pulls it back.
  if (movementType == MovementType::Clamped)
    position += CalculateOffset(position - content->anchoredPosition());
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnDisable() {
  dragging_ = false;
  scrolling_ = false;
  velocity_ = {};
}

void ScrollRect::UpdatePrevData() {
  prevPosition_ = content ? content->anchoredPosition() : Vector2{};
  prevViewBounds_ = viewBounds_;
  prevContentBounds_ = contentBounds_;
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content.get();
  if (!c) return;
  LayoutRebuilder::RebuildDirty();
  UpdateBounds();
  // Unscaled, so scrolling does not depend on the game's time scale.
  float dt = Time::unscaledDeltaTime();
  Vector2 offset = CalculateOffset({});
  if (dt > 0) {
    if (!dragging_ && (offset.sqrMagnitude() > 0 || velocity_.sqrMagnitude() > 0)) {
      Vector2 position = c->anchoredPosition();
      for (int axis = 0; axis < 2; ++axis) {
        // Past an edge the spring takes over from inertia, starting with the current velocity. Its
        // target is the edge, reached by adding the offset.
        if (movementType == MovementType::Elastic && At(offset, axis) != 0) {
          float speed = At(velocity_, axis);
          float smoothTime = scrolling_ ? elasticity * 3 : elasticity;
          float from = At(c->anchoredPosition(), axis);
          At(position, axis) = SmoothDamp(from, from + At(offset, axis), speed, smoothTime, dt);
          if (std::fabs(speed) < 1) speed = 0;
          At(velocity_, axis) = speed;
        } else if (inertia) {
          // Raising the rate to dt makes the decay independent of the frame rate: a rate of 0.25
          // leaves half the speed after half a second, whatever the number of frames.
          At(velocity_, axis) *= std::pow(decelerationRate, dt);
          if (std::fabs(At(velocity_, axis)) < 1) At(velocity_, axis) = 0;
          At(position, axis) += At(velocity_, axis) * dt;
        } else {
          At(velocity_, axis) = 0;
        }
      }
      if (movementType == MovementType::Clamped)
        position += CalculateOffset(position - c->anchoredPosition());
      SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia) {
      // Taken from the content's real movement since the last snapshot and blended in, by a fifth
      // at dt 0.02, so one jerky frame does not decide the speed on release.
      Vector2 fresh = (c->anchoredPosition() - prevPosition_) / dt;
      velocity_ = Vector2::Lerp(velocity_, fresh, dt * 10);
    }
  }
  // Also true when the view or content changed size without moving.
  if (!(viewBounds_ == prevViewBounds_) || !(contentBounds_ == prevContentBounds_) ||
      !(c->anchoredPosition() == prevPosition_)) {
    onValueChanged.Invoke(normalizedPosition());
    // Taken after the listeners have run, so a position they set through SetNormalizedPosition is
    // included and does not raise the event again next frame.
    UpdatePrevData();
  }
  scrolling_ = false;
}

// Stores the settings only; velocity, drag state and bounds are left out.
void ScrollRect::Serialize(Archive& ar) {
  ar("content", content);
  ar("viewport", viewport);
  ar("horizontal", horizontal);
  ar("vertical", vertical);
  ar("movementType", movementType);
  ar("elasticity", elasticity);
  ar("inertia", inertia);
  ar("decelerationRate", decelerationRate);
  ar("scrollSensitivity", scrollSensitivity);
}

}  // namespace engine
