// The transform of UI objects: a rectangle placed relative to the parent's
// rectangle by anchors (fractions of the parent rectangle), a pivot (a
// fraction of its own rectangle), an anchored position (pivot relative to the
// anchor reference point) and a size delta (size beyond the anchor span).
//
// The anchored values are the truth; the local position follows from them
// and is recomputed whenever they or the parent rectangle change. Setting the
// local or world position directly moves the anchored position to match.
#pragma once

#include "engine/transform.h"

namespace engine {

class RectTransform : public Transform {
  TN_COMPONENT(RectTransform)
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

  RectTransform();

  Vector2 anchorMin() const { return anchorMin_; }
  void SetAnchorMin(Vector2 v);
  Vector2 anchorMax() const { return anchorMax_; }
  void SetAnchorMax(Vector2 v);
  Vector2 pivot() const { return pivot_; }
  // Keeps the anchored position, so the rectangle moves around the new pivot.
  void SetPivot(Vector2 v);
  Vector2 anchoredPosition() const { return anchoredPosition_; }
  void SetAnchoredPosition(Vector2 v);
  Vector3 anchoredPosition3D() const;
  void SetAnchoredPosition3D(Vector3 v);
  Vector2 sizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vector2 v);
  // Lower-left and upper-right corners relative to the anchors.
  Vector2 offsetMin() const;
  void SetOffsetMin(Vector2 v);
  Vector2 offsetMax() const;
  void SetOffsetMax(Vector2 v);
  // Every placement value at once, with one recomputation (for drivers such
  // as canvases and layout groups).
  void SetPlacement(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 anchoredPosition,
                    Vector2 sizeDelta);

  // The rectangle in local space; the pivot is at the origin.
  Rect rect() const { return rect_; }
  // The parent's rectangle in the parent's space; empty at the origin when
  // the parent is not a RectTransform.
  Rect parentRect() const;
  // Corners in the order bottom-left, top-left, top-right, bottom-right.
  void GetLocalCorners(Vector3 (&corners)[4]) const;
  void GetWorldCorners(Vector3 (&corners)[4]) const;

  // Sets the size along one axis, keeping the anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Anchors to one parent edge, `inset` from it, `size` long along that axis.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

  void Serialize(Archive& archive) override;

 protected:
  void OnTransformChanged() override;
  void OnChildrenChanged() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Recomputes the rectangle and the local position from the anchored values
  // and the parent rectangle; children follow when the rectangle changed.
  void Recalculate();
  Vector2 AnchorReference(const Rect& parent) const;
  void MarkLayoutDirty();

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 anchoredPosition_;
  Vector2 sizeDelta_{100, 100};
  Rect rect_{-50, -50, 100, 100};
  // What Recalculate last wrote, to tell our own writes from outside ones.
  Vector3 appliedLocal_;
  Transform* lastParent_ = nullptr;  // not owned
  bool applying_ = false;
};

}  // namespace engine
