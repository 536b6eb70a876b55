/*
 * Turns the anchored values into a rectangle around the pivot and a local position, and keeps both
 * in step with the parent. Setters store their values and then call Recalculate, which reads the
 * parent's rectangle, writes the local position and recurses into child rectangles when its own
 * has changed. Outside changes arrive through OnTransformChanged, which works backwards from the
 * local position to the anchored one. Both directions share applying_, appliedLocal_ and
 * lastParent_, so that a write made here is not taken for an outside move.
 */
#include "engine/ui/rect_transform.h"

#include "engine/game_object.h"
#include "engine/serialize.h"
#include "engine/ui/layout.h"

namespace engine {
namespace {
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
bool Same(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool SameRect(const Rect& a, const Rect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

RectTransform::RectTransform() = default;

// With the empty rectangle the anchors add nothing: the size is sizeDelta_ alone and the anchor
// reference is the origin.
Rect RectTransform::parentRect() const {
  if (auto* p = dynamic_cast<const RectTransform*>(parent())) return p->rect_;
  return Rect();
}

// The pivot picks the point between the anchors. For a parent starting at x -100 and 200 wide,
// anchors 0.25 and 0.75 and pivot 0 give -100 + 200 * 0.25 = -50.
Vector2 RectTransform::AnchorReference(const Rect& pr) const {
  return {pr.x + pr.width * LerpUnclamped(anchorMin_.x, anchorMax_.x, pivot_.x),
          pr.y + pr.height * LerpUnclamped(anchorMin_.y, anchorMax_.y, pivot_.y)};
}

void RectTransform::Recalculate() {
  Rect pr = parentRect();
  Vector2 size{pr.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
               pr.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
  Rect next(-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y);
  bool rectChanged = !SameRect(next, rect_);
  // Stored before the recursion below, because the children read it through parentRect.
  rect_ = next;
  Vector2 ref = AnchorReference(pr);
  Vector3 local{ref.x + anchoredPosition_.x, ref.y + anchoredPosition_.y, localPosition().z};
  appliedLocal_ = local;
  lastParent_ = parent();
  if (!Same(local, localPosition())) {
    // Makes OnTransformChanged return at once if the write below triggers it.
    applying_ = true;
    SetLocalPosition(local);
    applying_ = false;
  }
  // Children depend on this rectangle but not on where it sits, so a pure move ends here.
  if (!rectChanged) return;
  for (Transform* child : children())
    if (auto* rt = dynamic_cast<RectTransform*>(child)) rt->Recalculate();
  MarkLayoutDirty();
}

void RectTransform::OnTransformChanged() {
  if (applying_) return;
  Vector3 local = localPosition();
  bool moved = !Same(local, appliedLocal_);
  if (parent() != lastParent_) {
    // Reparented: a kept local pose keeps the anchored values; a kept world
    // pose (the local position changed) moves the anchored position instead.
    if (moved) {
      Vector2 ref = AnchorReference(parentRect());
      anchoredPosition_ = {local.x - ref.x, local.y - ref.y};
    }
    Recalculate();
    return;
  }
  // The position is as last written, so a change of rotation or scale leaves the anchored values
  // alone.
  if (!moved) return;
  Vector2 ref = AnchorReference(parentRect());
  anchoredPosition_ = {local.x - ref.x, local.y - ref.y};
  appliedLocal_ = local;
}

void RectTransform::MarkLayoutDirty() {
  // Before waking (a prefab being read) there is no layout to mark yet; the
  // wake marks it.
  if (awoken()) LayoutRebuilder::MarkLayoutForRebuild(*this);
}

void RectTransform::OnChildrenChanged() { MarkLayoutDirty(); }
void RectTransform::OnEnable() { MarkLayoutDirty(); }
void RectTransform::OnDisable() { MarkLayoutDirty(); }

void RectTransform::SetAnchorMin(Vector2 v) {
  anchorMin_ = v;
  Recalculate();
}
void RectTransform::SetAnchorMax(Vector2 v) {
  anchorMax_ = v;
  Recalculate();
}
void RectTransform::SetPivot(Vector2 v) {
  pivot_ = v;
  Recalculate();
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
  anchoredPosition_ = v;
  Recalculate();
}
Vector3 RectTransform::anchoredPosition3D() const {
  return {anchoredPosition_.x, anchoredPosition_.y, localPosition().z};
}
void RectTransform::SetAnchoredPosition3D(Vector3 v) {
  anchoredPosition_ = {v.x, v.y};
  Vector3 local = localPosition();
  // Without applying_, OnTransformChanged would see the new z as a move and overwrite the anchored
  // position just stored with one derived from the old x and y.
  if (local.z != v.z) {
    // Keep the xy we are about to compute; only z comes from here.
    applying_ = true;
    SetLocalPosition({local.x, local.y, v.z});
    applying_ = false;
  }
  Recalculate();
}
void RectTransform::SetSizeDelta(Vector2 v) {
  sizeDelta_ = v;
  Recalculate();
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot_); }
Vector2 RectTransform::offsetMax() const {
  return anchoredPosition_ + Vector2::Scale(sizeDelta_, Vector2::one() - pivot_);
}
// Moves one corner and leaves the opposite one in place. With pivot 0.5, size 100 and position 0,
// going from -50 to -40 gives size 90 and position 5, so the far corner stays at 5 + 45 = 50.
void RectTransform::SetOffsetMin(Vector2 v) {
  Vector2 offset = v - offsetMin();
  sizeDelta_ -= offset;
  anchoredPosition_ += Vector2::Scale(offset, Vector2::one() - pivot_);
  Recalculate();
}
void RectTransform::SetOffsetMax(Vector2 v) {
  Vector2 offset = v - offsetMax();
  sizeDelta_ += offset;
  anchoredPosition_ += Vector2::Scale(offset, pivot_);
  Recalculate();
}

void RectTransform::SetPlacement(Vector2 amin, Vector2 amax, Vector2 pivot, Vector2 apos, Vector2 size) {
  anchorMin_ = amin;
  anchorMax_ = amax;
  pivot_ = pivot;
  anchoredPosition_ = apos;
  sizeDelta_ = size;
  Recalculate();
}

void RectTransform::GetLocalCorners(Vector3 (&corners)[4]) const {
  float x0 = rect_.xMin(), y0 = rect_.yMin(), x1 = rect_.xMax(), y1 = rect_.yMax();
  corners[0] = {x0, y0, 0};
  corners[1] = {x0, y1, 0};
  corners[2] = {x1, y1, 0};
  corners[3] = {x1, y0, 0};
}

void RectTransform::GetWorldCorners(Vector3 (&corners)[4]) const {
  GetLocalCorners(corners);
  const Matrix4x4& m = localToWorldMatrix();
  for (Vector3& c : corners) c = m.MultiplyPoint3x4(c);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  int a = static_cast<int>(axis);
  Vector2 parentSize = parentRect().size();
  // The anchor span already supplies part of the size: in a parent 200 wide with anchors 0 and 1,
  // a size of 150 needs a delta of -50.
  At(sizeDelta_, a) = size - At(parentSize, a) * (At(anchorMax_, a) - At(anchorMin_, a));
  Recalculate();
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  int a = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
  bool fromEnd = edge == Edge::Top || edge == Edge::Right;
  float anchor = fromEnd ? 1.0f : 0.0f;
  At(anchorMin_, a) = anchor;
  At(anchorMax_, a) = anchor;
  At(sizeDelta_, a) = size;
  float p = At(pivot_, a);
  // The position is that of the pivot, not of the edge. At the top with inset 10, size 30 and
  // pivot 0.5 it is -10 - 15 = -25, so the rectangle spans -40 to -10 below the parent's top.
  At(anchoredPosition_, a) = fromEnd ? -inset - size * (1 - p) : inset + size * p;
  Recalculate();
}

void RectTransform::Serialize(Archive& ar) {
  Transform::Serialize(ar);
  ar("anchorMin", anchorMin_);
  ar("anchorMax", anchorMax_);
  ar("pivot", pivot_);
  ar("anchoredPosition", anchoredPosition_);
  ar("sizeDelta", sizeDelta_);
  // The rectangle is not stored, so it is derived again once all five values are in.
  if (ar.reading()) Recalculate();
}

}  // namespace engine
