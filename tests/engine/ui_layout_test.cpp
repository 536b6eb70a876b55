/*
 * Builds rows, columns, grids and a self-sizing column on a test canvas and checks the rectangles
 * that layout gives their children. A test makes the group first, adds children under it, runs
 * layout and compares the result, mostly in the group's local space. Some tests force a rebuild at
 * once; others step the engine, to show that a change by itself leads to a new layout. Expected
 * values are written as sums of padding, sizes and spacing, with y growing upwards.
 */
#include <gtest/gtest.h>

#include "tests/engine/ui_test_support.h"

using namespace engine;
using namespace uitest;

namespace {

// A group 1000 x 200 at the centre of a reference-size canvas; its local
// rectangle spans x -500..500 and y -100..100.
class UiLayoutFixture : public ::testing::Test {
 protected:
  template <class G>
  G& MakeGroup(Vector2 size = {1000, 200}) {
    // AddChild and Rebuild both dereference this pointer, so a test has to call MakeGroup before
    // either of them.
    group = &MakeRect("group", &canvas.transform(), size);
    return *group->AddComponent<G>();
  }
  RectTransform& AddChild(const std::string& name, Vector2 size) {
    return RectOf(MakeRect(name, &group->transform(), size));
  }
  // A child's rectangle in the group's local space.
  Rect Local(const RectTransform& child) const {
    // Subtracts the group's centre, half of the 1080 x 2160 screen. A plain shift is enough
    // because the canvas scale is 1 at that size.
    Rect w = WorldRect(child);
    return Rect(w.x - 540, w.y - 1080, w.width, w.height);
  }
  void Rebuild() { LayoutRebuilder::ForceRebuildLayoutImmediate(RectOf(*group)); }

  // Members initialise in declaration order, so the engine has to stay above the canvas that is
  // made while it runs.
  Engine e;
  Canvas& canvas = MakeCanvas();
  GameObject* group = nullptr;
};

using UiLayout = UiLayoutFixture;

}  // namespace

TEST_F(UiLayout, HorizontalRowKeepsSpacingPaddingAndAlignment) {
  auto& row = MakeGroup<HorizontalLayoutGroup>();
  row.padding = {10, 20, 5, 15};
  row.spacing = 30;
  row.childControlWidth = row.childControlHeight = false;
  row.childForceExpandWidth = row.childForceExpandHeight = false;
  RectTransform* kids[3] = {&AddChild("a", {100, 50}), &AddChild("b", {100, 50}), &AddChild("c", {100, 50})};
  Rebuild();
  // The first child starts at -500 + 10 = -490 and the next ones follow every 100 + 30 units. Its
  // top is at 100 - 5 = 95, and Rect stores the bottom edge, 45.
  for (int i = 0; i < 3; ++i) ExpectRectNear(Local(*kids[i]), Rect(-490 + 130.0f * i, 45, 100, 50));
  EXPECT_FLOAT_EQ(row.preferredWidth(), 30 + 300 + 60);
  EXPECT_FLOAT_EQ(row.preferredHeight(), 20 + 50);

  // Centred: the row's 360 units sit in the middle of the padded width.
  row.childAlignment = TextAnchor::MiddleCenter;
  Rebuild();
  // The padded area spans x -490..480 with its middle at -5, so the row starts at -5 - 180 = -185.
  // Vertically it spans -85..95, so a 50 unit child starts at 5 - 25 = -20.
  for (int i = 0; i < 3; ++i) ExpectRectNear(Local(*kids[i]), Rect(-185 + 130.0f * i, -20, 100, 50));
  row.reverseArrangement = true;
  Rebuild();
  ExpectRectNear(Local(*kids[2]), Rect(-185, -20, 100, 50));
}

TEST_F(UiLayout, ControlledChildrenShareTheSpareSpace) {
  auto& row = MakeGroup<HorizontalLayoutGroup>();
  row.padding = {10, 20, 5, 15};
  row.spacing = 30;
  float preferred[3] = {100, 200, 100};
  RectTransform* kids[3];
  for (int i = 0; i < 3; ++i) {
    // The 10 x 10 start size matches no expected result, so the widths below must come from the
    // LayoutElement and the shared space.
    kids[i] = &AddChild("c" + std::to_string(i), {10, 10});
    kids[i]->gameObject().AddComponent<LayoutElement>()->SetPreferredWidth(preferred[i]);
  }
  Rebuild();
  // 1000 - 30 padding - 60 spacing - 400 preferred leaves 510, 170 each.
  ExpectRectNear(Local(*kids[0]), Rect(-490, -85, 270, 180));
  ExpectRectNear(Local(*kids[1]), Rect(-190, -85, 370, 180));
  ExpectRectNear(Local(*kids[2]), Rect(210, -85, 270, 180));

  // Without expansion, only flexible children grow.
  row.childForceExpandWidth = false;
  kids[1]->gameObject().GetComponent<LayoutElement>()->SetFlexibleWidth(1);
  Rebuild();
  EXPECT_FLOAT_EQ(kids[0]->rect().width, 100);
  // The only flexible child takes all 510 spare units, and its neighbour falls back to its
  // preferred 100.
  EXPECT_FLOAT_EQ(kids[1]->rect().width, 200 + 510);
}

TEST_F(UiLayout, GridPlacesCellsByCornerAxisAndConstraint) {
  using G = GridLayoutGroup;
  struct Case {
    G::Corner corner;
    G::Axis axis;
    TextAnchor alignment;
    int child;
    int col, row;
    Vector2 origin;  // top-left of cell (0, 0) in group space
  };
  // Seven children in three columns make three rows. Child 4 lands in the middle cell on either
  // axis, so child 6 tells the axes apart: row by row it is at column 0, row 2, and column by
  // column at column 2, row 0.
  const Case cases[] = {
      {G::Corner::UpperLeft, G::Axis::Horizontal, TextAnchor::UpperLeft, 4, 1, 1, {-500, 250}},
      {G::Corner::UpperLeft, G::Axis::Horizontal, TextAnchor::UpperLeft, 6, 0, 2, {-500, 250}},
      {G::Corner::UpperRight, G::Axis::Horizontal, TextAnchor::UpperLeft, 0, 2, 0, {-500, 250}},
      {G::Corner::LowerLeft, G::Axis::Horizontal, TextAnchor::UpperLeft, 0, 0, 2, {-500, 250}},
      {G::Corner::UpperLeft, G::Axis::Vertical, TextAnchor::UpperLeft, 4, 1, 1, {-500, 250}},
      {G::Corner::UpperLeft, G::Axis::Vertical, TextAnchor::UpperLeft, 6, 2, 0, {-500, 250}},
      // 3 x 3 cells take 320 x 190 and are centred.
      {G::Corner::UpperLeft, G::Axis::Horizontal, TextAnchor::MiddleCenter, 4, 1, 1, {-160, 95}},
  };
  auto& grid = MakeGroup<GridLayoutGroup>({1000, 500});
  grid.cellSize = {100, 50};
  grid.spacing = {10, 20};
  grid.constraint = G::Constraint::FixedColumnCount;
  grid.constraintCount = 3;
  std::vector<RectTransform*> kids;
  for (int i = 0; i < 7; ++i) kids.push_back(&AddChild("k" + std::to_string(i), {5, 5}));
  for (const Case& c : cases) {
    grid.startCorner = c.corner;
    grid.startAxis = c.axis;
    grid.childAlignment = c.alignment;
    Rebuild();
    // Cells repeat every 100 + 10 units across and 50 + 20 down. The centred child 4 has its top
    // left at (-50, 25), so it straddles the group's centre.
    Vector2 topLeft = c.origin + Vector2(110.0f * c.col, -70.0f * c.row);
    ExpectRectNear(Local(*kids[c.child]), Rect(topLeft.x, topLeft.y - 50, 100, 50));
  }
  EXPECT_FLOAT_EQ(grid.preferredWidth(), 320);
  EXPECT_FLOAT_EQ(grid.preferredHeight(), 190);
}

TEST_F(UiLayout, GroupsRelayoutWhenChildrenComeGoOrResize) {
  auto& column = MakeGroup<VerticalLayoutGroup>({200, 1000});
  column.childControlWidth = column.childControlHeight = false;
  column.childForceExpandWidth = column.childForceExpandHeight = false;
  column.spacing = 10;
  RectTransform& a = AddChild("a", {100, 100});
  RectTransform& b = AddChild("b", {100, 50});
  // A step, not a forced rebuild: the group has to notice the new children by itself.
  e.Step();
  EXPECT_NEAR(Local(b).yMax(), 500 - 110, 1e-3f);

  RectTransform& c = AddChild("c", {100, 30});
  e.Step();
  EXPECT_NEAR(Local(c).yMax(), 500 - 170, 1e-3f);

  // An inactive child gives up both its height and its gap, so b moves to the top.
  a.gameObject().SetActive(false);
  e.Step();
  EXPECT_NEAR(Local(b).yMax(), 500, 1e-3f);
  EXPECT_NEAR(Local(c).yMax(), 500 - 60, 1e-3f);

  b.SetSizeDelta({100, 80});
  e.Step();
  EXPECT_NEAR(Local(c).yMax(), 500 - 90, 1e-3f);

  b.gameObject().AddComponent<LayoutElement>()->SetIgnoreLayout(true);
  e.Step();
  EXPECT_NEAR(Local(c).yMax(), 500, 1e-3f);

  // Sibling order decides the place, so c stays on top although a is older. The ignored b still
  // takes no room, which puts a at 30 + 10 below the top.
  c.SetAsFirstSibling();
  a.gameObject().SetActive(true);
  e.Step();
  EXPECT_NEAR(Local(c).yMax(), 500, 1e-3f);
  EXPECT_NEAR(Local(a).yMax(), 500 - 40, 1e-3f);
}

TEST_F(UiLayout, SizeFitterWrapsAColumnAroundItsChildren) {
  auto& column = MakeGroup<VerticalLayoutGroup>({300, 10});
  column.padding = {0, 0, 20, 20};
  column.spacing = 10;
  column.childControlHeight = false;
  column.childForceExpandHeight = false;
  auto* fitter = group->AddComponent<ContentSizeFitter>();
  fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  for (float h : {100.f, 50.f, 150.f}) AddChild("row", {100, h});
  e.Step();
  EXPECT_FLOAT_EQ(RectOf(*group).rect().height, 20 + 300 + 20 + 20);
  // Controlled widths fill the column.
  auto* first = static_cast<RectTransform*>(RectOf(*group).GetChild(0));
  EXPECT_FLOAT_EQ(first->rect().width, 300);
}
