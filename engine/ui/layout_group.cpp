/*
 * Arranges child rectangles in rows, columns and grids, and fits an object's rectangle to its own
 * content. The horizontal calculation collects the children, and the later passes of the rebuild
 * reuse that list, so it has to run first. Calculation stores total sizes per axis; for rows and
 * columns the layout pass compares them with the space available and shares out what is left or
 * missing. Children are pinned to the parent's top left corner, with positions measured right and
 * down from it. The hashes cover the settings and sizes that the results depend on, so that
 * changes made elsewhere lead to a rebuild.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/game_object.h"
#include "engine/serialize.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {
// The axis helpers let one routine serve both directions: axis 0 is x, and other values are y.
float At(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
float At(Vector3 v, int axis) { return axis == 0 ? v.x : v.y; }
void SetAt(Vector2& v, int axis, float value) { (axis == 0 ? v.x : v.y) = value; }
}  // namespace

void RectOffset::Serialize(Archive& ar) {
  ar("left", left);
  ar("right", right);
  ar("top", top);
  ar("bottom", bottom);
}

// ---------------------------------------------------------------- LayoutGroup

void LayoutGroup::CollectChildren() {
  rectChildren_.clear();
  RectTransform* rt = rectTransform();
  if (!rt) return;
  for (Transform* child : rt->children()) {
    auto* r = dynamic_cast<RectTransform*>(child);
    if (!r || !r->gameObject().activeInHierarchy() || LayoutUtility::IgnoresLayout(*r)) continue;
    rectChildren_.push_back(r);
  }
}

void LayoutGroup::CalculateLayoutInputHorizontal() { CollectChildren(); }

// Keeps the totals of one axis; SetChildrenAlongAxis reads them back when it divides the space.
void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
  totalMin_[axis] = totalMin;
  totalPreferred_[axis] = totalPreferred;
  totalFlexible_[axis] = totalFlexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
  return axis == 0 ? AnchorFractionX(childAlignment) : AnchorFractionFromTop(childAlignment);
}

// Where content of the given size starts, measured from the left or top edge. With 200 available,
// content of 100, padding 10 and 20 and an alignment of 0.5, the surplus is 70 and the start is 10
// + 35 = 45. A negative surplus moves the start back, so centred content overflows on both sides.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
  float requiredSpace = requiredSpaceWithoutPadding + (axis == 0 ? padding.horizontal() : padding.vertical());
  RectTransform* rt = rectTransform();
  float available = rt ? At(rt->rect().size(), axis) : 0;
  float surplus = available - requiredSpace;
  return (axis == 0 ? padding.left : padding.top) + surplus * GetAlignmentOnAxis(axis);
}

// Moves the child along one axis and keeps its size. The anchored position is that of the pivot,
// hence the pivot's share of the size. Vertical positions count down while y grows up, hence the
// negation: pos 10, size 40 and pivot 0.5 give x = 30 or y = -30.
void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float scaleFactor) {
  Vector2 apos = child.anchoredPosition();
  float size = At(child.sizeDelta(), axis);
  float p = At(child.pivot(), axis);
  SetAt(apos, axis, axis == 0 ? pos + size * p * scaleFactor : -pos - size * (1 - p) * scaleFactor);
  // Both anchors sit on one point, which makes sizeDelta the child's actual size. The other axis
  // keeps its anchored position.
  child.SetPlacement({0, 1}, {0, 1}, child.pivot(), apos, child.sizeDelta());
}

// As above, but also sets the size on this axis; the position has to be worked out from the new
// size, not the old one.
void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size,
                                    float scaleFactor) {
  Vector2 apos = child.anchoredPosition();
  Vector2 sd = child.sizeDelta();
  SetAt(sd, axis, size);
  float p = At(child.pivot(), axis);
  SetAt(apos, axis, axis == 0 ? pos + size * p * scaleFactor : -pos - size * (1 - p) * scaleFactor);
  child.SetPlacement({0, 1}, {0, 1}, child.pivot(), apos, sd);
}

// Combining is order dependent, so reordering children changes the hash as well. Children's
// positions are left out: moving a child by hand does not by itself trigger a rebuild.
size_t LayoutGroup::InputHash() const {
  size_t h = SettingsHash();
  h = HashCombine(h, padding.left);
  h = HashCombine(h, padding.right);
  h = HashCombine(h, padding.top);
  h = HashCombine(h, padding.bottom);
  h = HashCombine(h, static_cast<int>(childAlignment));
  RectTransform* rt = rectTransform();
  if (!rt) return h;
  // The group's own size decides how much space there is to share, so resizing the parent must
  // count as a change.
  h = HashCombine(h, rt->rect().width);
  h = HashCombine(h, rt->rect().height);
  for (Transform* child : rt->children()) {
    h = HashCombine(h, child->gameObject().id().index);
    h = HashCombine(h, child->gameObject().activeInHierarchy());
    auto* r = dynamic_cast<RectTransform*>(child);
    // Layout elements mark the layout themselves when told to ignore it.
    if (!r || !child->gameObject().activeInHierarchy()) continue;
    h = HashCombine(h, r->sizeDelta().x);
    h = HashCombine(h, r->sizeDelta().y);
    h = HashCombine(h, r->pivot().x);
    h = HashCombine(h, r->pivot().y);
    h = HashCombine(h, r->localScale().x);
    h = HashCombine(h, r->localScale().y);
    for (int axis = 0; axis < 2; ++axis) {
      // Skipped when the group does not use its children's reported sizes on this axis; their
      // sizeDelta is already in the hash.
      if (!UsesChildLayoutSizes(axis)) continue;
      h = HashCombine(h, LayoutUtility::GetMinSize(*r, axis));
      h = HashCombine(h, LayoutUtility::GetPreferredSize(*r, axis));
      h = HashCombine(h, LayoutUtility::GetFlexibleSize(*r, axis));
    }
  }
  return h;
}

void LayoutGroup::Serialize(Archive& ar) {
  ar("padding", padding);
  ar("childAlignment", childAlignment);
}

// ---------------------------------------------------------------- rows and columns

void HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform& child, int axis, bool controlSize,
                                                    bool forceExpand, float& min, float& preferred,
                                                    float& flexible) const {
  // A child whose size is not controlled keeps its sizeDelta, so minimum and preferred coincide
  // and it cannot shrink.
  if (!controlSize) {
    min = At(child.sizeDelta(), axis);
    preferred = min;
    flexible = 0;
  } else {
    min = LayoutUtility::GetMinSize(child, axis);
    preferred = LayoutUtility::GetPreferredSize(child, axis);
    flexible = LayoutUtility::GetFlexibleSize(child, axis);
  }
  // Forced expansion gives a child a share of at least 1, while a larger flexible size keeps its
  // larger share.
  if (forceExpand) flexible = std::max(flexible, 1.0f);
}

// Adds the children up along the group's direction and takes the largest across it. For a row with
// total padding 10 on either axis, spacing 5 and children of 30 and 40, the main axis gives 10 +
// 35 + 45 - 5 = 85; for the same sizes, the cross axis gives 40 + 10 = 50.
void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
  float combinedPadding = axis == 0 ? padding.horizontal() : padding.vertical();
  bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
  bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
  bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
  // True for a row's heights and a column's widths, where children lie side by side instead of
  // following one another.
  bool alongOtherAxis = isVertical != (axis == 1);
  for (RectTransform* child : rectChildren()) {
    float min, preferred, flexible;
    GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
    if (useScale) {
      float s = At(child->localScale(), axis);
      min *= s;
      preferred *= s;
      flexible *= s;
    }
    if (alongOtherAxis) {
      totalMin = std::max(min + combinedPadding, totalMin);
      totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
      totalFlexible = std::max(flexible, totalFlexible);
    } else {
      totalMin += min + spacing;
      totalPreferred += preferred + spacing;
      totalFlexible += flexible;
    }
  }
  // The loop added spacing after each child, including the last. An empty group added none, so
  // nothing is taken back.
  if (!alongOtherAxis && !rectChildren().empty()) {
    totalMin -= spacing;
    totalPreferred -= spacing;
  }
  // SetChildrenAlongAxis divides by preferred minus minimum, which must not be negative.
  totalPreferred = std::max(totalMin, totalPreferred);
  SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

// Needs the totals of the same axis from CalcAlongAxis and the group's final size on that axis.
void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  float size = At(rt->rect().size(), axis);
  bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
  bool useScale = axis == 0 ? childScaleWidth : childScaleHeight;
  bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  float alignment = GetAlignmentOnAxis(axis);
  bool alongOtherAxis = isVertical != (axis == 1);
  // Reversed in a copy, so the collected order stays the same for the next pass.
  std::vector<RectTransform*> children = rectChildren();
  if (reverseArrangement) std::reverse(children.begin(), children.end());

  if (alongOtherAxis) {
    float innerSize = size - (axis == 0 ? padding.horizontal() : padding.vertical());
    for (RectTransform* child : children) {
      float min, preferred, flexible;
      GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
      float scale = useScale ? At(child->localScale(), axis) : 1.0f;
      // Across the direction, a child fills the inner size if flexible and otherwise stops at its
      // preferred size. With inner size 100, minimum 20 and preferred 60 it gets 60, or 100 when
      // flexible; with inner size 10 it still gets 20. The inner max keeps the upper bound from
      // falling below the lower, which std::clamp requires.
      float required = std::clamp(innerSize, min, std::max(min, flexible > 0 ? size : preferred));
      float start = GetStartOffset(axis, required * scale);
      if (controlSize) {
        SetChildAlongAxis(*child, axis, start, required, scale);
      } else {
        // An uncontrolled child keeps its size and is aligned within its cell: 40 in a cell of 100
        // at alignment 0.5 moves in by 30.
        float offsetInCell = (required - At(child->sizeDelta(), axis)) * alignment;
        SetChildAlongAxis(*child, axis, start + offsetInCell, scale);
      }
    }
    return;
  }

  float pos = axis == 0 ? padding.left : padding.top;
  float flexibleMultiplier = 0;
  float surplus = size - GetTotalPreferredSize(axis);
  // Space beyond the preferred total either moves the whole run by the alignment, when no child is
  // flexible, or is shared out by flexible size. A surplus of 60 over a flexible total of 3 gives
  // 20 per unit, so a child with flexible 2 grows by 40. GetStartOffset adds the padding itself,
  // so it is subtracted here.
  if (surplus > 0) {
    if (GetTotalFlexibleSize(axis) == 0)
      pos = GetStartOffset(
          axis, GetTotalPreferredSize(axis) - (axis == 0 ? padding.horizontal() : padding.vertical()));
    else if (GetTotalFlexibleSize(axis) > 0)
      flexibleMultiplier = surplus / GetTotalFlexibleSize(axis);
  }
  // How far children grow from minimum to preferred. Totals of 100 and 200 in a size of 150 give
  // 0.5, putting children halfway; below 100 the clamp holds them at minimum and they overflow.
  // Equal totals are skipped to avoid dividing by zero.
  float minMaxLerp = 0;
  if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis))
    minMaxLerp = Mathf::Clamp01((size - GetTotalMinSize(axis)) /
                                (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)));
  for (RectTransform* child : children) {
    float min, preferred, flexible;
    GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
    float scale = useScale ? At(child->localScale(), axis) : 1.0f;
    float childSize = Mathf::LerpUnclamped(min, preferred, minMaxLerp) + flexible * flexibleMultiplier;
    if (controlSize) {
      SetChildAlongAxis(*child, axis, pos, childSize, scale);
    } else {
      float offsetInCell = (childSize - At(child->sizeDelta(), axis)) * alignment;
      SetChildAlongAxis(*child, axis, pos + offsetInCell, scale);
    }
    // Advances by the scaled size, matching the scaled sizes summed in CalcAlongAxis.
    pos += childSize * scale + spacing;
  }
}

// Starts from 1 where the grid starts from 2 and the fitter from 3, so the kinds hash differently.
// Padding and alignment are added by LayoutGroup::InputHash.
size_t HorizontalOrVerticalLayoutGroup::SettingsHash() const {
  size_t h = HashCombine(size_t{1}, spacing);
  for (bool b : {childForceExpandWidth, childForceExpandHeight, childControlWidth, childControlHeight,
                 childScaleWidth, childScaleHeight, reverseArrangement})
    h = HashCombine(h, b);
  return h;
}

void HorizontalOrVerticalLayoutGroup::Serialize(Archive& ar) {
  LayoutGroup::Serialize(ar);
  ar("spacing", spacing);
  ar("childForceExpandWidth", childForceExpandWidth);
  ar("childForceExpandHeight", childForceExpandHeight);
  ar("childControlWidth", childControlWidth);
  ar("childControlHeight", childControlHeight);
  ar("childScaleWidth", childScaleWidth);
  ar("childScaleHeight", childScaleHeight);
  ar("reverseArrangement", reverseArrangement);
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
  // Collects the children first; CalcAlongAxis would otherwise add up the previous rebuild's list.
  LayoutGroup::CalculateLayoutInputHorizontal();
  CalcAlongAxis(0, false);
}
// Works on the list gathered in the horizontal pass. The false marks a row; the vertical group
// passes true.
void HorizontalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, false); }
void HorizontalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0, false); }
void HorizontalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1, false); }

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  CalcAlongAxis(0, true);
}
void VerticalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, true); }
void VerticalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0, true); }
void VerticalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1, true); }

// ---------------------------------------------------------------- grid

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  int count = static_cast<int>(rectChildren().size());
  // Keeps a count of zero or less from being used as a divisor.
  int fixedCount = std::max(1, constraintCount);
  int minColumns, preferredColumns;
  if (constraint == Constraint::FixedColumnCount) {
    minColumns = preferredColumns = fixedCount;
  } else if (constraint == Constraint::FixedRowCount) {
    // Seven children in 3 rows need ceil(2.333 - 0.001) = 3 columns. The small subtraction keeps a
    // quotient that rounding pushed just above a whole number from adding a column.
    minColumns = preferredColumns = Mathf::CeilToInt(count / static_cast<float>(fixedCount) - 0.001f);
  } else {
    // Without a fixed count the grid can narrow to one column and prefers a roughly square shape:
    // 7 children ask for ceil(2.65) = 3 columns.
    minColumns = 1;
    preferredColumns = Mathf::CeilToInt(std::sqrt(static_cast<float>(count)));
  }
  // The last column has no spacing after it: 3 columns of 100 with spacing 10 take 330 - 10 = 320
  // plus padding. The flexible size of -1 means no opinion.
  SetLayoutInputForAxis(padding.horizontal() + (cellSize.x + spacing.x) * minColumns - spacing.x,
                        padding.horizontal() + (cellSize.x + spacing.x) * preferredColumns - spacing.x, -1,
                        0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
  int count = static_cast<int>(rectChildren().size());
  int fixedCount = std::max(1, constraintCount);
  int minRows;
  if (constraint == Constraint::FixedColumnCount) {
    minRows = Mathf::CeilToInt(count / static_cast<float>(fixedCount) - 0.001f);
  } else if (constraint == Constraint::FixedRowCount) {
    minRows = fixedCount;
  } else {
    // Rows follow from how many columns fit, so this relies on the width set in the horizontal
    // pass. Without padding, a width of 320 with cells of 100 and spacing 10 holds floor(330.001 /
    // 110) = 3 columns, and 7 children need 3 rows. The 0.001 keeps an exact fit from losing a
    // column to rounding.
    RectTransform* rt = rectTransform();
    float width = rt ? rt->rect().width : 0;
    int cellCountX = std::max(
        1, Mathf::FloorToInt((width - padding.horizontal() + spacing.x + 0.001f) / (cellSize.x + spacing.x)));
    minRows = Mathf::CeilToInt(count / static_cast<float>(cellCountX));
  }
  float minSpace = padding.vertical() + (cellSize.y + spacing.y) * minRows - spacing.y;
  SetLayoutInputForAxis(minSpace, minSpace, -1, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() { SetCellsAlongAxis(0); }
void GridLayoutGroup::SetLayoutVertical() { SetCellsAlongAxis(1); }

// The vertical pass places cells on both axes, because the column and row counts may depend on the
// final width and height.
void GridLayoutGroup::SetCellsAlongAxis(int axis) {
  const std::vector<RectTransform*>& children = rectChildren();
  int count = static_cast<int>(children.size());
  if (axis == 0) {
    // Sizes only; positions are set with the vertical pass.
    for (RectTransform* child : children)
      child->SetPlacement({0, 1}, {0, 1}, child->pivot(), child->anchoredPosition(), cellSize);
    return;
  }
  RectTransform* rt = rectTransform();
  // With no children the clamps below would have an upper bound of 0 under a lower bound of 1.
  if (!rt || count == 0) return;
  float width = rt->rect().width, height = rt->rect().height;
  int fixedCount = std::max(1, constraintCount);
  int cellCountX = 1, cellCountY = 1;
  if (constraint == Constraint::FixedColumnCount) {
    cellCountX = fixedCount;
    // Integer division rounded up: 7 children in 3 columns make 2 + 1 = 3 rows.
    if (count > cellCountX) cellCountY = count / cellCountX + (count % cellCountX > 0 ? 1 : 0);
  } else if (constraint == Constraint::FixedRowCount) {
    cellCountY = fixedCount;
    if (count > cellCountY) cellCountX = count / cellCountY + (count % cellCountY > 0 ? 1 : 0);
  } else {
    // Cells that take no room would lead to a division by zero or a negative count. An unlimited
    // count stands in for it and is cut to the number of children further down.
    cellCountX = cellSize.x + spacing.x <= 0
                     ? INT_MAX
                     : std::max(1, Mathf::FloorToInt((width - padding.horizontal() + spacing.x + 0.001f) /
                                                     (cellSize.x + spacing.x)));
    cellCountY = cellSize.y + spacing.y <= 0
                     ? INT_MAX
                     : std::max(1, Mathf::FloorToInt((height - padding.vertical() + spacing.y + 0.001f) /
                                                     (cellSize.y + spacing.y)));
  }
  // Splits the corner's number into two flags: 1 mirrors columns, 2 mirrors rows and 3 mirrors
  // both.
  int cornerX = static_cast<int>(startCorner) % 2;
  int cornerY = static_cast<int>(startCorner) / 2;
  // The actual counts describe the block that is aligned and mirrored, not the room available.
  // With 7 children filling rows in a space of 3 by 5 cells, the block is 3 by 3. A fixed count
  // across the fill direction is kept even if not filled: 4 children with 3 fixed rows take 2
  // columns and fill 2 rows, yet 3 rows are reserved.
  int cellsPerMainAxis, actualX, actualY;
  if (startAxis == Axis::Horizontal) {
    cellsPerMainAxis = cellCountX;
    actualX = std::clamp(cellCountX, 1, count);
    actualY = constraint == Constraint::FixedRowCount
                  ? std::min(cellCountY, count)
                  : std::clamp(cellCountY, 1, Mathf::CeilToInt(count / static_cast<float>(cellsPerMainAxis)));
  } else {
    cellsPerMainAxis = cellCountY;
    actualY = std::clamp(cellCountY, 1, count);
    actualX = constraint == Constraint::FixedColumnCount
                  ? std::min(cellCountX, count)
                  : std::clamp(cellCountX, 1, Mathf::CeilToInt(count / static_cast<float>(cellsPerMainAxis)));
  }
  Vector2 required{actualX * cellSize.x + (actualX - 1) * spacing.x,
                   actualY * cellSize.y + (actualY - 1) * spacing.y};
  Vector2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
  for (int i = 0; i < count; ++i) {
    int x, y;
    // The start axis fills first. With 3 cells per line, child 5 lands in column 2, row 1 when
    // filling horizontally, and in column 1, row 2 when filling vertically.
    if (startAxis == Axis::Horizontal) {
      x = i % cellsPerMainAxis;
      y = i / cellsPerMainAxis;
    } else {
      x = i / cellsPerMainAxis;
      y = i % cellsPerMainAxis;
    }
    // Counts from the opposite edge: in a block 3 wide, column 2 becomes 0.
    if (cornerX == 1) x = actualX - 1 - x;
    if (cornerY == 1) y = actualY - 1 - y;
    // The scale of 1 means a child's own scale does not affect its cell.
    SetChildAlongAxis(*children[i], 0, start.x + (cellSize.x + spacing.x) * x, cellSize.x, 1);
    SetChildAlongAxis(*children[i], 1, start.y + (cellSize.y + spacing.y) * y, cellSize.y, 1);
  }
}

size_t GridLayoutGroup::SettingsHash() const {
  size_t h = HashCombine(size_t{2}, cellSize.x);
  h = HashCombine(h, cellSize.y);
  h = HashCombine(h, spacing.x);
  h = HashCombine(h, spacing.y);
  h = HashCombine(h, static_cast<int>(startCorner));
  h = HashCombine(h, static_cast<int>(startAxis));
  h = HashCombine(h, static_cast<int>(constraint));
  return HashCombine(h, constraintCount);
}

void GridLayoutGroup::Serialize(Archive& ar) {
  LayoutGroup::Serialize(ar);
  ar("startCorner", startCorner);
  ar("startAxis", startAxis);
  ar("cellSize", cellSize);
  ar("spacing", spacing);
  ar("constraint", constraint);
  ar("constraintCount", constraintCount);
}

// ---------------------------------------------------------------- size fitter

void ContentSizeFitter::FitAlongAxis(int axis) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  FitMode fit = axis == 0 ? horizontalFit : verticalFit;
  if (fit == FitMode::Unconstrained) return;
  float size = fit == FitMode::MinSize ? LayoutUtility::GetMinSize(*rt, axis)
                                       : LayoutUtility::GetPreferredSize(*rt, axis);
  // The cast relies on RectTransform::Axis numbering horizontal 0 and vertical 1.
  rt->SetSizeWithCurrentAnchors(static_cast<RectTransform::Axis>(axis), size);
}

void ContentSizeFitter::SetLayoutHorizontal() { FitAlongAxis(0); }
void ContentSizeFitter::SetLayoutVertical() { FitAlongAxis(1); }

size_t ContentSizeFitter::InputHash() const {
  size_t h = HashCombine(size_t{3}, static_cast<int>(horizontalFit));
  h = HashCombine(h, static_cast<int>(verticalFit));
  RectTransform* rt = rectTransform();
  if (!rt) return h;
  // Includes the current size, so a resize from elsewhere leads to a new fit; the fitter's own
  // resize is absorbed when Rebuild stores the hash.
  h = HashCombine(h, rt->rect().width);
  h = HashCombine(h, rt->rect().height);
  for (int axis = 0; axis < 2; ++axis) {
    h = HashCombine(h, LayoutUtility::GetMinSize(*rt, axis));
    h = HashCombine(h, LayoutUtility::GetPreferredSize(*rt, axis));
  }
  return h;
}

void ContentSizeFitter::Serialize(Archive& ar) {
  ar("horizontalFit", horizontalFit);
  ar("verticalFit", verticalFit);
}

}  // namespace engine
