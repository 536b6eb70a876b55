/*
 * Checks how a stacked wardrobe turns a pointer hit into an item standing on its grid. BuildLevel
 * sets up the wardrobe, basket, ghost and controller; a drag or tap then picks a target cell,
 * searches for the nearest block of cells that covers it and fits, and either creates an item or
 * refuses. Refusals matter as much as placements, so many tests also check that cells, basket
 * count and progress stayed as they were. PointerDown starts a new stroke, and both the ban on
 * stacking onto a fresh item and the count of items in a line depend on it. The collider and
 * prefab tests build a bare wardrobe instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/config_tables.h"
#include "core/item_placing.h"
#include "core/placement_search.h"
#include "engine/collider.h"
#include "engine/instantiate.h"
#include "engine/log.h"
#include "engine/prefab.h"
#include "item_fixture.h"

using engine::GameObject;
using engine::Vector3;
using engine::Vector3Int;

namespace {

using Cells = std::vector<Vector3Int>;

// Adds nothing to the fixture but a suite name; the parameterised suites below derive from it.
class StackedWardrobeTest : public ItemLevelTest {};

// ---------------------------------------------------------------- candidate search

struct NearestCase {
  const char* name;
  float dx;  // pointer offset from the centre of column 1
  // Cells are written column, layer, row, so {1, 0, 0} is column 1 on the floor of the front row.
  // The comparison is of whole vectors, so the order of the cells counts too.
  Cells expected;
};
// GoogleTest finds PrintTo by argument type and uses it to describe the parameter; without it a
// failure would show the struct as raw bytes.
void PrintTo(const NearestCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface rather than TestWithParam, because the fixture already brings in
// ::testing::Test and a second copy of that base would be ambiguous.
class StackedNearestTest : public StackedWardrobeTest, public ::testing::WithParamInterface<NearestCase> {};

// 4 x 2 x 3 grid, a 2 x 1 x 1 footprint, pointer on the floor above column 1
// of the front row: blocks at columns 0 and 1 both cover the target.
TEST_P(StackedNearestTest, NearestCentreWinsAndTiesKeepTheEarlierColumn) {
  // Cells are one unit wide and the grid is centred on the wardrobe, so the four columns have
  // centres -1.5, -0.5, 0.5 and 1.5. Blocks 0-1 and 1-2 then have centres -1 and 0. An offset of
  // 0.1 puts the pointer at -0.4, which is 0.6 from the first and 0.4 from the second, so 1-2
  // wins; at offset 0 both are 0.5 away and the earlier column stays.
  BuildLevel(4, 2, 3, {2, 1, 1});
  ASSERT_NE(DragFloor(1, 0, GetParam().dx), nullptr);
  EXPECT_EQ(FilledCells(), GetParam().expected);
}

// The lambda turns each case's name into part of the test name, so names must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, StackedNearestTest,
                         ::testing::Values(NearestCase{"RightOfCentre", 0.1f, {{1, 0, 0}, {2, 0, 0}}},
                                           NearestCase{"LeftOfCentre", -0.1f, {{0, 0, 0}, {1, 0, 0}}},
                                           NearestCase{"Tie", 0.0f, {{0, 0, 0}, {1, 0, 0}}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StackedWardrobeTest, TieAcrossRowsKeepsTheDeeperBlockScannedFirst) {
  // 1 x 3 x 1 grid, a footprint two rows deep aimed at the middle row: the
  // blocks over rows {2, 1} and {1, 0} are equally near.
  BuildLevel(1, 3, 1, {1, 2, 1});
  ASSERT_NE(DragFloor(0, 1), nullptr);
  EXPECT_EQ(FilledCells(), (Cells{{0, 0, 1}, {0, 0, 2}}));
  // placedCubes keeps the order in which the block was gathered, deeper row first, whereas
  // FilledCells reports row 1 before row 2.
  EXPECT_EQ(Indices(wardrobe->items.back()->placedCubes), (Cells{{0, 0, 2}, {0, 0, 1}}));
}

TEST_F(StackedWardrobeTest, SearchScansDeepRowsFirstAndKeepsOnlyBlocksCoveringTheTarget) {
  // Only the indices are set. The target keeps the same default pos as block cell a, so the empty
  // result also shows that sharing a position is not enough to count as covering the target.
  UnitCube target;
  target.x = 1;
  target.z = 1;
  auto a = std::make_shared<UnitCube>(), b = std::make_shared<UnitCube>();
  b->pos = {5, 0, 0};
  std::vector<UnitCubePtr> scratch;
  std::vector<std::pair<int, int>> calls;
  // Every block fits, but none contains the target cell.
  PlacementChoice best = FindNearestPlacement(
      target, {0, 0, 0}, 4, 3, 2, 2,
      [&](int row, int column, std::vector<UnitCubePtr>& out) {
        // Recording each call shows that a block rejected for missing the target does not end the
        // scan: all nine row and column pairs are still tried.
        calls.emplace_back(row, column);
        out = {a, b};
        return true;
      },
      scratch);
  const std::vector<std::pair<int, int>> expected = {{2, 0}, {2, 1}, {2, 2}, {1, 0}, {1, 1},
                                                     {1, 2}, {0, 0}, {0, 1}, {0, 2}};
  EXPECT_EQ(calls, expected);
  EXPECT_FALSE(best.found());
  // With no match the centre must be the none-position, so that a caller cannot mistake it for a
  // real point in the grid.
  EXPECT_TRUE(IsNonePosition(best.centre));
}

// ---------------------------------------------------------------- support and ceiling

TEST_F(StackedWardrobeTest, BlockWithoutFullSupportIsRefused) {
  // BuildLevel fills the basket with 5 when no count is given, which is the untouched number
  // checked at the end. Column 0 is at the edge, so the block over columns 0 and 1 is the only one
  // that could cover the target.
  BuildLevel(4, 2, 3, {2, 1, 1});
  Fill(0, 0, 0);
  // Pointer on top of the filled cell: the block over columns 0 and 1 would
  // overhang the empty cell (1, 0, 0).
  Vector3 c = Cell(0, 0, 0).pos;
  EXPECT_EQ(Drag(wardrobe->gameObject(), {c.x, c.y + 0.5f, c.z}, Vector3::up()), nullptr);
  EXPECT_EQ(FilledCells(), (Cells{{0, 0, 0}}));
  EXPECT_TRUE(gm.progress.empty());
  EXPECT_EQ(basket->LastCount, 5);
}

TEST_F(StackedWardrobeTest, TooTallBlockIsRefusedAndTheGhostShowsTheFreeLayer) {
  BuildLevel(2, 2, 3, {1, 1, 2});
  // Moving and turning the wardrobe makes local and world space differ. At the origin, a ghost
  // placed with untransformed local coordinates would pass the position check below.
  wardrobe->transform().SetPosition({10, 0, 5});
  wardrobe->transform().SetLocalEulerAngles({0, 30, 0});
  Fill(1, 0, 0);
  Fill(1, 1, 0);
  // The hit is on the floor, but layers 0 and 1 are taken, so the target rises to layer 2. A
  // two-high item would need layers 2 and 3 of a grid with only 0 to 2, hence the refusal, while
  // the ghost still marks layer 2.
  EXPECT_EQ(DragFloor(1, 0), nullptr);
  EXPECT_EQ(FilledCells(), (Cells{{1, 0, 0}, {1, 1, 0}}));
  ASSERT_TRUE(GhostShown());
  EXPECT_EQ(ghost->transform().position(), wardrobe->transform().TransformPoint(Cell(1, 2, 0).pos));
  EXPECT_EQ(ghost->transform().localRotation(), wardrobe->transform().localRotation());
}

TEST_F(StackedWardrobeTest, FullColumnHidesTheGhost) {
  BuildLevel(1, 1, 2, {1, 1, 1});
  // ShowRed comes before the drag so that the final check tests the drag's hiding of the ghost,
  // not a ghost that was never called up.
  ghost->ShowRed({}, {});
  Fill(0, 0, 0);
  Fill(0, 1, 0);
  EXPECT_EQ(DragFloor(0, 0), nullptr);
  EXPECT_FALSE(GhostShown());
}

TEST_F(StackedWardrobeTest, TallBlockFillsTheColumnBottomUp) {
  BuildLevel(2, 1, 3, {1, 1, 2});
  GameObject* made = DragFloor(0, 0);
  ASSERT_NE(made, nullptr);
  ItemBase* item = made->GetComponent<ItemBase>();
  EXPECT_EQ(Indices(item->placedCubes), (Cells{{0, 0, 0}, {0, 1, 0}}));
  // topIndex is the layer of the highest cell, counted from 0, while filledCubes counts cells: a
  // two-high item on the floor gives 1 and 2.
  EXPECT_EQ(item->topIndex, 1);
  EXPECT_EQ(wardrobe->filledCubes, 2);
}

// ---------------------------------------------------------------- strokes

TEST_F(StackedWardrobeTest, DragOverTheItemJustPlacedDoesNotStackOnItInTheSameStroke) {
  // Without the stroke rule, a finger held still would keep hitting the top of its own newest item
  // and pile up a tower.
  BuildLevel(2, 1, 3, {1, 1, 1});
  PointerDown();
  GameObject* first = DragFloor(0, 0);
  ASSERT_NE(first, nullptr);
  // A cell's pos is its centre, so half a unit up is the top face of the item in it.
  Vector3 top = Cell(0, 0, 0).pos + Vector3(0, 0.5f, 0);
  EXPECT_EQ(Drag(*first, top, Vector3::up()), nullptr);
  EXPECT_EQ(wardrobe->filledCubes, 1);

  PointerDown();  // a new stroke may stack on it
  GameObject* second = Drag(*first, top, Vector3::up());
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(Indices(second->GetComponent<ItemBase>()->placedCubes), (Cells{{0, 1, 0}}));
}

// A placed item covers part of the wardrobe and receives the pointer events there, so its relay
// has to pass them on. The press goes through the relay too: if it did not reach the wardrobe, the
// drag would still belong to the stroke that placed the item and would be refused.
TEST_F(StackedWardrobeTest, DragEventsThroughAPlacedItemsRelayReachTheWardrobe) {
  BuildLevel(2, 1, 3, {1, 1, 1});
  GameObject* first = DragFloor(0, 0);
  ASSERT_NE(first, nullptr);
  ItemBase* item = first->GetComponent<ItemBase>();
  ASSERT_TRUE(item->uiEvent);
  engine::PointerEventData down;
  item->uiEvent->OnPointerDown(down);  // a new stroke, begun on the item
  engine::PointerEventData data;
  data.pointerCurrentRaycast.gameObject = first;
  data.pointerCurrentRaycast.worldPosition =
      wardrobe->transform().TransformPoint(Cell(0, 0, 0).pos + Vector3(0, 0.5f, 0));
  data.pointerCurrentRaycast.worldNormal = Vector3::up();
  item->uiEvent->OnDrag(data);
  EXPECT_EQ(wardrobe->filledCubes, 2);
}

struct FaceCase {
  const char* name;
  float pitch;     // the wardrobe's local x angle
  Vector3 local;   // hit point, wardrobe space
  Vector3 normal;  // face normal, wardrobe space
  Cells expected;
};
void PrintTo(const FaceCase& c, std::ostream* os) { *os << c.name; }

class StackedFaceTest : public StackedWardrobeTest, public ::testing::WithParamInterface<FaceCase> {};

TEST_P(StackedFaceTest, OnlyUpAndFrontFacesPlace) {
  const FaceCase& c = GetParam();
  BuildLevel(2, 2, 2, {1, 1, 1});
  // At a pitch of 10 degrees the floor's normal is no longer the world's up, yet the floor must
  // still accept items.
  wardrobe->transform().SetLocalEulerAngles({c.pitch, 0, 0});
  Drag(wardrobe->gameObject(), c.local, c.normal);
  EXPECT_EQ(FilledCells(), c.expected);
}

// The 2 x 2 x 2 grid spans -1 to 1 on each axis. The back wall is hit at z = 1 with its normal
// towards the viewer, and x = 0.5, y = -0.5 selects column 1 and layer 0 in the last row, giving
// {1, 0, 1}. Side wall and ceiling hits lie just as close to free cells, so only their normals
// rule them out.
INSTANTIATE_TEST_SUITE_P(
    Cases, StackedFaceTest,
    ::testing::Values(FaceCase{"Floor", 0, {-0.5f, -1, -0.5f}, Vector3::up(), {{0, 0, 0}}},
                      FaceCase{"TiltedFloor", 10, {-0.5f, -1, -0.5f}, Vector3::up(), {{0, 0, 0}}},
                      FaceCase{"BackWall", 0, {0.5f, -0.5f, 1}, Vector3::back(), {{1, 0, 1}}},
                      FaceCase{"SideWall", 0, {-1, -0.5f, -0.5f}, Vector3::right(), {}},
                      FaceCase{"Ceiling", 0, {-0.5f, 1, -0.5f}, Vector3::down(), {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StackedWardrobeTest, HitOutsideThisWardrobeHidesTheGhostAndPlacesNothing) {
  BuildLevel(2, 1, 2, {1, 1, 1});
  ghost->ShowRed({}, {});
  GameObject& elsewhere = GameObject::Create("Elsewhere");
  // The point itself is a valid one over a free cell; only the object that was hit differs, so the
  // refusal must come from that.
  EXPECT_EQ(Drag(elsewhere, Cell(0, 0, 0).pos, Vector3::up()), nullptr);
  EXPECT_FALSE(GhostShown());
  EXPECT_TRUE(FilledCells().empty());
}

TEST_F(StackedWardrobeTest, NothingIsPlacedOutsidePlace) {
  BuildLevel(2, 1, 2, {1, 1, 1});
  for (LevelState s : {LevelState::Idle, LevelState::Revert, LevelState::MoveCamera}) {
    controller->state = s;
    EXPECT_EQ(DragFloor(0, 0), nullptr);
  }
  EXPECT_TRUE(FilledCells().empty());
}

TEST_F(StackedWardrobeTest, TapPlacesOneItemAndHidesTheGhost) {
  BuildLevel(2, 1, 2, {1, 1, 1});
  engine::PointerEventData data;
  data.pointerCurrentRaycast.gameObject = &wardrobe->gameObject();
  // The wardrobe stands unrotated at the origin, so these world coordinates are also local ones:
  // column 0 on the floor at y = -1.
  data.pointerCurrentRaycast.worldPosition = {-0.5f, -1, 0};
  data.pointerCurrentRaycast.worldNormal = Vector3::up();
  wardrobe->OnPointerClick(data, wardrobe->gameObject());
  EXPECT_EQ(FilledCells(), (Cells{{0, 0, 0}}));
  EXPECT_FALSE(GhostShown());
}

// ---------------------------------------------------------------- front-face targeting

struct FrontCase {
  const char* name;
  int held;             // held footprint height
  int filled;           // filled layers of column (0, row 0)
  // Layer centres in the three-high grid are -1, 0 and 1, so a hit at 1 is on the top layer, 2.
  float layerY;         // hit height (local)
  Vector3Int expected;  // target cell, or x = -1 for the none-position
};
void PrintTo(const FrontCase& c, std::ostream* os) { *os << c.name; }

class StackedFrontTest : public StackedWardrobeTest, public ::testing::WithParamInterface<FrontCase> {};

// A 2 x 2 x 3 grid hit on the front face of row 1 (z = 0), which targets row 0.
TEST_P(StackedFrontTest, InversePositionFindsWhereTheItemMustStand) {
  // The hit names the layer that the item's top should reach, so the search starts at hit layer -
  // held height + 1 and climbs to the first free cell, which must have the floor or a filled cell
  // beneath it.
  const FrontCase& c = GetParam();
  BuildLevel(2, 2, 3, {1, 1, c.held});
  for (int y = 0; y < c.filled; ++y) Fill(0, y, 0);
  Vector3 target = wardrobe->InversePosition({-0.5f, c.layerY, 0});
  if (c.expected.x < 0) {
    EXPECT_TRUE(IsNonePosition(target)) << engine::ToString(target);
  } else {
    EXPECT_EQ(target, Cell(c.expected.x, c.expected.y, c.expected.z).pos);
  }
}

// With the hit on layer 2, a two-high item starts at layer 1: over a filled base it stands there,
// over an empty one it would float, so there is no target. Three high starts at layer 0, the
// floor. With two layers filled, layer 1 is taken and the target becomes layer 2, although a
// two-high item cannot fit there: InversePosition finds a cell and leaves the height check to
// later steps. A height of 2.6 is above the grid's top at 1.5.
INSTANTIATE_TEST_SUITE_P(Cases, StackedFrontTest,
                         ::testing::Values(FrontCase{"TwoHighOverFilledBase", 2, 1, 1, {0, 1, 0}},
                                           FrontCase{"TwoHighOverEmptyBase", 2, 0, 1, {-1, 0, 0}},
                                           FrontCase{"ReachesTheFloor", 3, 0, 1, {0, 0, 0}},
                                           FrontCase{"FirstFreeCellAboveStart", 2, 2, 1, {0, 2, 0}},
                                           FrontCase{"FullColumn", 1, 3, 1, {-1, 0, 0}},
                                           FrontCase{"AboveTheGrid", 1, 0, 2.6f, {-1, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StackedWardrobeTest, InversePositionRowsAndColumns) {
  BuildLevel(2, 2, 3, {1, 1, 1});
  // The back wall's face targets the last row.
  EXPECT_EQ(wardrobe->InversePosition({0.5f, -1, 1}), Cell(1, 0, 1).pos);
  // Further in front of the grid than a row's reach, or beside it: nothing.
  EXPECT_TRUE(IsNonePosition(wardrobe->InversePosition({0.5f, -1, -1.1f})));
  // The grid's side is at x = 1, so this hit is 0.6 beyond it.
  EXPECT_TRUE(IsNonePosition(wardrobe->InversePosition({1.6f, -1, 0})));
}

// ---------------------------------------------------------------- placing

TEST_F(StackedWardrobeTest, PlacingMarksCellsCreatesTheItemAndTakesFromTheBasket) {
  BuildLevel(4, 2, 3, {2, 1, 1}, 3, 1.5f);
  // Read before the drag: the item must be linked to the object that was last in the basket before
  // one was taken.
  GameObject* expectedObj = basket->items.back().get();
  GameObject* made = DragFloor(0, 0, -0.4f);
  ASSERT_NE(made, nullptr);
  ItemBase* item = made->GetComponent<ItemBase>();
  ASSERT_NE(item, nullptr);

  EXPECT_EQ(made->name(), "Towel(Clone)");
  EXPECT_EQ(made->transform().parent(), wardrobe->itemPlacePos.get());
  EXPECT_EQ(item->wardrobeBase.get(), wardrobe);
  EXPECT_EQ(wardrobe->newCreate.get(), made);
  ASSERT_EQ(wardrobe->items.size(), 1u);
  EXPECT_EQ(FilledCells(), (Cells{{0, 0, 0}, {1, 0, 0}}));
  EXPECT_EQ(Indices(item->placedCubes), (Cells{{0, 0, 0}, {1, 0, 0}}));
  EXPECT_EQ(item->topIndex, 0);
  EXPECT_EQ(wardrobe->filledCubes, 2);
  EXPECT_EQ(basket->LastCount, 2);
  EXPECT_EQ(item->relatedBasketObj.get(), expectedObj);
  EXPECT_EQ(item->basket.get(), basket);
  // One placement reports progress exactly once, with the value handed to BuildLevel.
  EXPECT_EQ(gm.progress, (std::vector<float>{1.5f}));
}

TEST_F(StackedWardrobeTest, ReskinnedBasketPlacesTheSkinnedItem) {
  BuildLevel(2, 1, 1, {1, 1, 1});
  basket->isReplaced = true;
  basket->skinIndex = 2;
  EXPECT_EQ(PlacedItemPath(*controller, basket), "Items/Towel_2");
  GameObject* made = DragFloor(0, 0);
  ASSERT_NE(made, nullptr);
  // The clone takes its name from the prefab's root object, not from the path, so this shows which
  // prefab was really loaded.
  EXPECT_EQ(made->name(), "TowelSkin2(Clone)");
}

TEST_F(StackedWardrobeTest, SuccessiveItemsWobbleInOppositePhases) {
  BuildLevel(2, 1, 1, {1, 1, 1});
  ItemBase* a = DragFloor(0, 0)->GetComponent<ItemBase>();
  PointerDown();
  ItemBase* b = DragFloor(1, 0)->GetComponent<ItemBase>();
  EXPECT_NE(a->backForward, b->backForward);
  a->PlayAnim();
  b->PlayAnim();
  // Euler angles may be read back in the range 0 to 360, so a turn of -1 can appear as 359.
  // DeltaAngle makes them signed again; otherwise the sum below could be 360 instead of 0.
  const float ya = engine::Mathf::DeltaAngle(0, a->body->localEulerAngles().y);
  const float yb = engine::Mathf::DeltaAngle(0, b->body->localEulerAngles().y);
  EXPECT_NEAR(std::fabs(ya), 1, 1e-3);
  EXPECT_NEAR(ya + yb, 0, 1e-3);
}

TEST_F(StackedWardrobeTest, EmptyBasketShakesAndNothingIsPlaced) {
  BuildLevel(2, 1, 1, {1, 1, 1}, 0);
  EXPECT_EQ(DragFloor(0, 0), nullptr);
  EXPECT_TRUE(FilledCells().empty());
  EXPECT_TRUE(basket->shake);
  EXPECT_TRUE(gm.progress.empty());
}

// The item must be resolved before anything is changed. If cells were marked, the basket charged
// or AnimReverse flipped first, a missing prefab would leave cells blocked with no item in them
// and the next wobble out of turn.
TEST_F(StackedWardrobeTest, MissingItemTemplateIsLoggedAndLeavesTheCellsFree) {
  BuildLevel(2, 1, 1, {1, 1, 1});
  auto row = std::make_shared<ItemsTemplate>();
  // The looked-up path is ItemPath followed by the key, here "Items/Nothing", which the log line
  // must name.
  row->key = "Nothing";
  row->ItemPath = "Items/";
  controller->itemTemplate = row;
  engine::LogCapture log;
  EXPECT_EQ(DragFloor(0, 0), nullptr);
  EXPECT_EQ(log.Count("Items/Nothing"), 1);
  EXPECT_TRUE(FilledCells().empty());
  EXPECT_EQ(basket->LastCount, 5);
  EXPECT_FALSE(controller->AnimReverse);
}

TEST_F(StackedWardrobeTest, EachPlacementIsToldToTheGuidanceAsAStackedOne) {
  BuildLevel(2, 1, 1, {1, 1, 1});
  ASSERT_NE(DragFloor(0, 0), nullptr);
  EXPECT_EQ(gm.placements, (std::vector<PlacedIn>{PlacedIn::Stacked}));
  ASSERT_NE(DragFloor(1, 0), nullptr);
  EXPECT_EQ(gm.placements.size(), 2u);
  EXPECT_EQ(DragFloor(1, 0), nullptr) << "full";
  EXPECT_EQ(gm.placements.size(), 2u) << "a drag that places nothing is no placement";
}

// ---------------------------------------------------------------- encouragement

struct EncourageCase {
  const char* name;
  Footprint size;
  Vector3Int capacity;  // x, y, z
  std::vector<Vector3> centres;
  // num is the length of the current run; 0 means the last item broke it and the next one starts
  // again at 1.
  std::vector<int> nums;  // num after each placement
  int encouragements;
};
void PrintTo(const EncourageCase& c, std::ostream* os) { *os << c.name; }

class StackedEncourageTest : public StackedWardrobeTest,
                             public ::testing::WithParamInterface<EncourageCase> {};

TEST_P(StackedEncourageTest, StraightRunsThatFillALineEncourage) {
  const EncourageCase& c = GetParam();
  BuildLevel(6, 2, 4, c.size);
  // Set after BuildLevel, which works out capacities of its own from the grid and the footprint;
  // the case's values have to replace those.
  wardrobe->xCapacity = c.capacity.x;
  wardrobe->yCapacity = c.capacity.y;
  wardrobe->zCapacity = c.capacity.z;
  std::vector<int> nums;
  for (Vector3 centre : c.centres) {
    wardrobe->Encourage(centre, ItemData{c.size.Length, c.size.Width, c.size.Height});
    nums.push_back(wardrobe->num);
  }
  EXPECT_EQ(nums, c.nums);
  EXPECT_EQ(gm.encouragements, c.encouragements);
}

// A run grows when the centre moves along one axis by the item's size on it: -2, 0, 2 for a length
// of 2 gives 1, 2, 3 and meets the x capacity of 3. Moving on two axes at once, or by 1 instead of
// 2, drops num to 0. Turning from x to z with a proper step restarts at 2, since the previous item
// and this one already form a line, and that meets the z capacity of 2. A capacity of 0 is never
// met, though num still counts.
INSTANTIATE_TEST_SUITE_P(
    Cases, StackedEncourageTest,
    ::testing::Values(
        EncourageCase{"RowAlongX", {2, 1, 1}, {3, 0, 0}, {{-2, 0, 0}, {0, 0, 0}, {2, 0, 0}}, {1, 2, 3}, 1},
        EncourageCase{"OffLineResets",
                      {2, 1, 1},
                      {3, 0, 0},
                      {{-2, 0, 0}, {0, 0, 0}, {2, 0, 1}, {4, 0, 1}},
                      {1, 2, 0, 1},
                      0},
        EncourageCase{"WrongStepResets", {2, 1, 1}, {3, 0, 0}, {{-2, 0, 0}, {-1, 0, 0}}, {1, 0}, 0},
        EncourageCase{
            "TurnRestartsAtTwo", {2, 1, 1}, {3, 0, 2}, {{-2, 0, 0}, {0, 0, 0}, {0, 0, 1}}, {1, 2, 2}, 1},
        EncourageCase{"Stack", {1, 1, 1}, {0, 3, 0}, {{0, -1, 0}, {0, 0, 0}, {0, 1, 0}}, {1, 2, 3}, 1},
        EncourageCase{"NoCapacityNeverEncourages", {2, 1, 1}, {0, 0, 0}, {{-2, 0, 0}, {0, 0, 0}}, {1, 2}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StackedWardrobeTest, ThreeDragsAlongARowEncourageOnceAndANewStrokeRestarts) {
  BuildLevel(6, 1, 1, {2, 1, 1});
  // Six columns divided by a length of 2 gives three items to a full line.
  ASSERT_EQ(wardrobe->xCapacity, 3);
  PointerDown();
  DragFloor(0, 0, -0.4f);
  // The pointer is at -0.9, nearer to block 1-2 (centre -1) than to 2-3 (centre 0), but column 1
  // is already filled, so 2-3 is taken. The three items end up with centres -2, 0 and 2, an
  // unbroken run.
  DragFloor(2, 0, -0.4f);
  EXPECT_EQ(gm.encouragements, 0);
  DragFloor(4, 0, -0.4f);
  EXPECT_EQ(gm.encouragements, 1);
  EXPECT_EQ(wardrobe->filledCubes, 6);
}

TEST_F(StackedWardrobeTest, RunsDoNotCarryAcrossStrokes) {
  BuildLevel(6, 1, 1, {2, 1, 1});
  PointerDown();
  DragFloor(0, 0, -0.4f);
  DragFloor(2, 0, -0.4f);
  PointerDown();
  DragFloor(4, 0, -0.4f);
  EXPECT_EQ(gm.encouragements, 0);
  // The row is full, but the press before the third drag cleared the run, so that item counts as
  // the first of a new one.
  EXPECT_EQ(wardrobe->num, 1);
}

// ---------------------------------------------------------------- content

TEST_F(StackedWardrobeTest, RefreshColliderSizesTheTouchAndClickBoxes) {
  GameObject& w = GameObject::Create("Wardrobe");
  auto* stacked = w.AddComponent<StackedWardrobe>();
  stacked->touchColliderBack = GameObject::Create("back", &w.transform()).AddComponent<engine::BoxCollider>();
  stacked->touchColliderDown = GameObject::Create("down", &w.transform()).AddComponent<engine::BoxCollider>();
  stacked->clickCollider = w.AddComponent<engine::BoxCollider>();
  stacked->centerOffset = {0, 0.5f, 0};

  // Both touch boxes are 0.5 thick and lie outside the grid with their inner faces on its edges.
  // The back one is centred at z = 2 / 2 + 0.25 = 1.25, the lower one at y = 0.5 - 3 / 2 - 0.25 =
  // -1.25, where 0.5 is the centre offset. The click box covers the whole grid.
  stacked->RefreshCollider("level1_1", false);  // 4 long, 2 wide, 3 high
  EXPECT_EQ(stacked->settings.Length, 4);
  EXPECT_EQ(stacked->touchColliderBack->size, Vector3(4, 3, 0.5f));
  EXPECT_EQ(stacked->touchColliderBack->center, Vector3(0, 0.5f, 1.25f));
  EXPECT_EQ(stacked->touchColliderDown->size, Vector3(4, 0.5f, 2));
  EXPECT_EQ(stacked->touchColliderDown->center, Vector3(0, -1.25f, 0));
  EXPECT_EQ(stacked->clickCollider->size, Vector3(4, 3, 2));
  EXPECT_EQ(stacked->clickCollider->center, Vector3(0, 0.5f, 0));

  engine::LogCapture log;
  // A size that no refresh above produced, so that finding it unchanged proves a missing row
  // leaves the colliders alone.
  stacked->clickCollider->size = Vector3::one();
  stacked->RefreshCollider("level9_1", false);
  EXPECT_TRUE(log.Contains("Check WardrobeTemplateData!level9_1!"));
  EXPECT_EQ(stacked->clickCollider->size, Vector3::one());
}

TEST_F(StackedWardrobeTest, ContentFieldsSurviveAPrefabRoundTrip) {
  GameObject& w = GameObject::Create("Wardrobe");
  auto* stacked = w.AddComponent<StackedWardrobe>();
  stacked->touchColliderBack = GameObject::Create("back", &w.transform()).AddComponent<engine::BoxCollider>();
  stacked->clickCollider = w.AddComponent<engine::BoxCollider>();
  stacked->centerOffset = {0, 0.25f, -1};
  stacked->settings = {6, 2, 4};

  std::string error;
  // Going through text checks that the fields are really written out and read back, which copying
  // the live object would not show.
  auto prefab = engine::Prefab::Parse(engine::PrefabText(w), "", error);
  ASSERT_NE(prefab, nullptr) << error;
  GameObject* copy = engine::Instantiate(*prefab);
  ASSERT_NE(copy, nullptr);
  auto* read = copy->GetComponent<StackedWardrobe>();
  EXPECT_EQ(read->centerOffset, Vector3(0, 0.25f, -1));
  EXPECT_EQ(read->settings.Length, 6);
  ASSERT_TRUE(read->touchColliderBack);
  // References must point into the copy. One that still led to the original's child would have the
  // wrong parent here.
  EXPECT_EQ(read->touchColliderBack->gameObject().transform().parent(), &copy->transform());
  EXPECT_EQ(read->clickCollider.get(), copy->GetComponent<engine::BoxCollider>());
  // This reference was never set, so it must come back empty and not bound to one of the other box
  // colliders.
  EXPECT_FALSE(read->touchColliderDown);
}

}  // namespace
