// Layout groups (rows, columns, grids) and the content size fitter.
//
// Groups place their active children that do not ignore layout, anchoring
// each to the group's upper-left corner.
#pragma once

#include <vector>

#include "engine/math.h"
#include "engine/ui/layout.h"
#include "engine/ui/ui_types.h"

namespace engine {

class LayoutGroup : public LayoutDriver, public ILayoutElement, public ILayoutGroup {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  void CalculateLayoutInputHorizontal() override;
  float minWidth() const override { return totalMin_[0]; }
  float preferredWidth() const override { return totalPreferred_[0]; }
  float flexibleWidth() const override { return totalFlexible_[0]; }
  float minHeight() const override { return totalMin_[1]; }
  float preferredHeight() const override { return totalPreferred_[1]; }
  float flexibleHeight() const override { return totalFlexible_[1]; }

  void Serialize(Archive& archive) override;

 protected:
  // The children this group places, in sibling order.
  const std::vector<RectTransform*>& rectChildren() const { return rectChildren_; }
  void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
  float GetTotalMinSize(int axis) const { return totalMin_[axis]; }
  float GetTotalPreferredSize(int axis) const { return totalPreferred_[axis]; }
  float GetTotalFlexibleSize(int axis) const { return totalFlexible_[axis]; }
  // Where content of the given size starts along an axis, after padding and
  // alignment (distance from the left or the top edge).
  float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
  float GetAlignmentOnAxis(int axis) const;
  // Places a child `pos` from the left (axis 0) or top (axis 1) edge.
  static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float scaleFactor = 1);
  static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size, float scaleFactor);
  size_t InputHash() const override;
  // Hash of the subclass's own settings.
  virtual size_t SettingsHash() const = 0;
  // Whether the children's layout sizes along an axis affect the result
  // (otherwise only their count, order and size deltas do).
  virtual bool UsesChildLayoutSizes(int axis) const = 0;

 private:
  void CollectChildren();
  std::vector<RectTransform*> rectChildren_;  // refreshed at each rebuild, used only within it
  float totalMin_[2] = {0, 0};
  float totalPreferred_[2] = {0, 0};
  float totalFlexible_[2] = {0, 0};
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;
  bool childControlWidth = true;
  bool childControlHeight = true;
  bool childScaleWidth = false;
  bool childScaleHeight = false;
  bool reverseArrangement = false;

  void Serialize(Archive& archive) override;

 protected:
  void CalcAlongAxis(int axis, bool isVertical);
  void SetChildrenAlongAxis(int axis, bool isVertical);
  size_t SettingsHash() const override;
  bool UsesChildLayoutSizes(int axis) const override {
    return axis == 0 ? childControlWidth : childControlHeight;
  }

 private:
  void GetChildSizes(const RectTransform& child, int axis, bool controlSize, bool forceExpand, float& min,
                     float& preferred, float& flexible) const;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  TN_COMPONENT(HorizontalLayoutGroup)
 public:
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  TN_COMPONENT(VerticalLayoutGroup)
 public:
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;
};

class GridLayoutGroup : public LayoutGroup {
  TN_COMPONENT(GridLayoutGroup)
 public:
  enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  Vector2 cellSize{100, 100};
  Vector2 spacing;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;  // at least 1

  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;
  void Serialize(Archive& archive) override;

 protected:
  size_t SettingsHash() const override;
  bool UsesChildLayoutSizes(int) const override { return false; }

 private:
  void SetCellsAlongAxis(int axis);
};

// Resizes its own rectangle to the minimum or preferred size of the layout
// elements on its object (a text, a layout group...).
class ContentSizeFitter : public LayoutDriver, public ILayoutSelfController {
  TN_COMPONENT(ContentSizeFitter)
 public:
  enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;
  void Serialize(Archive& archive) override;

 protected:
  size_t InputHash() const override;

 private:
  void FitAlongAxis(int axis);
};

}  // namespace engine
