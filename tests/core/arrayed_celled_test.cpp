// The single-layer wardrobes: the arrayed rail (one slot per item, wall
// hits, related halves, its own encouragement run) and the celled drawer
// (nearest-centre blocks without support or height rules), and the
// colliders of both.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "basket_fixture.h"
#include "core/arrayed_wardrobe.h"
#include "core/celled_wardrobe.h"
#include "engine/log.h"

using engine::GameObject;
using engine::Ref;
using engine::Vector3;

namespace basket_test {
namespace {

const Vector3 kBack{0, 0, -1};  // a face looking toward the camera
const Vector3 kUp{0, 1, 0};

class PlacingTest : public BasketTest {
 protected:
  // The controller exists before any wardrobe is made, since MakeWardrobe hands it to each of
  // them.
  PlacingTest() { level = GameObject::Create("level1").AddComponent<LevelController>(); }

  // A wardrobe accepting every kind the tests use, under the level's controller.
  template <class W>
  W& MakeWardrobe(const char* name, WardrobeSettings size, WardrobeSettings cell, Vector3 pos = {}) {
    // The sizes are set before the first step because the grid is built from them when the
    // wardrobe starts. Items are parented to the wardrobe's own transform, which the parent checks
    // below rely on.
    GameObject& obj = GameObject::Create(name);
    obj.transform().SetPosition(pos);
    auto* w = obj.AddComponent<W>();
    w->settings = size;
    w->minSize = cell;
    w->itemPlacePos = &obj.transform();
    w->containsItem = {ItemType::Dress, ItemType::Roll, ItemType::Box};
    w->SetController(*level);
    return *w;
  }

  // Lets the wardrobes start (their grids), opens `current` in Place and
  // selects a basket of `kind` with `objects` objects.
  ItemBasket& Open(WardrobeBase& current, ItemType kind, int objects) {
    // The step has to come first, since placing needs the grid. The old selection is then cleared
    // before the current wardrobe, the state and the new basket are set, so a test can call Open
    // more than once.
    e().Step();
    level->ClearSelect();
    level->curWardrobe = &current;
    level->state = LevelState::Place;
    ItemBasket& basket = MakeBasket(kind, objects);
    basket.Init({}, true);
    level->SetCurSelect(basket);
    return basket;
  }

  // One drag event on `w`'s relay with the pointer over `hit`.
  static void DragOver(WardrobeBase& w, GameObject& hit, Vector3 worldPoint, Vector3 normal) {
    // The point and normal are in world space. The event goes to the relay of w even if the
    // pointer is over another object, which is how the tests of related halves reach the other
    // half.
    engine::PointerEventData data;
    data.pointerCurrentRaycast.gameObject = &hit;
    data.pointerCurrentRaycast.worldPosition = worldPoint;
    data.pointerCurrentRaycast.worldNormal = normal;
    w.OnDrag(data, w.gameObject());
  }

  bool GhostShown() const { return level->redItem && level->redItem->showed; }
  // Only valid while the ghost exists, so the tests assert GhostShown first.
  Vector3 GhostPos() const { return level->redItem->transform().position(); }
  // Flattens the bottom layer row by row, so the cell at x, z has the index z * nx + x. In a 3 x 3
  // drawer the middle row has the indexes 3 to 5.
  static std::vector<bool> Filled(const WardrobeBase& w) {
    std::vector<bool> out;
    for (const auto& row : w.cubes[0])
      for (const auto& cell : row) out.push_back(!cell->isEmpty);
    return out;
  }

  Ref<LevelController> level;
};

// Height comes last here, while a Vector3 has it in the middle: Size(5, 2, 3) is 5 along x, 2
// along z and 3 along y.
WardrobeSettings Size(float length, float width, float height) { return {length, width, height}; }

// ---------------------------------------------------------------- arrayed

TEST_F(PlacingTest, DraggingAlongARailFillsItsSlotsOneByOne) {
  // The counts on gm below need the fixture's game manager in place before anything is placed.
  UseGameManager();
  auto& rail = MakeWardrobe<ArrayedWardrobe>("rail", Size(5, 2, 3), Size(1, 2, 3));
  ItemBasket& basket = Open(rail, ItemType::Dress, 6);
  ASSERT_EQ(rail.nx(), 5);
  ASSERT_EQ(rail.xCapacity, 5);

  for (int slot = 0; slot < 5; ++slot) {
    // The rail is centred on the origin, so its five slots have their centres at x -2 to 2 and
    // slot 0 is hit at -2. Its width of 2 ends at z 1, which puts the hit at 1.5 on the back wall.
    DragOver(rail, rail.gameObject(), {slot - 2.0f, 0, 1.5f}, kBack);
    EXPECT_EQ(rail.filledCubes, slot + 1);
    EXPECT_EQ(basket.LastCount, 5 - slot);
  }
  EXPECT_EQ(Filled(rail), std::vector<bool>(5, true));
  ASSERT_EQ(rail.items.size(), 5u);
  EXPECT_EQ(rail.items[2]->transform().parent(), &rail.transform());
  ASSERT_EQ(rail.items[2]->placedCubes.size(), 1u) << "one slot per item";
  // The item keeps the slot it was dropped on: the third item has slot 2.
  EXPECT_EQ(rail.items[2]->placedCubes[0]->x, 2);
  EXPECT_EQ(gm.Count("ShowEncourage"), 1) << "a full rail in one stroke";

  // Over a filled slot: the ghost hides and nothing is placed.
  level->ShowRed({}, {});
  // An x of 0.1 still belongs to slot 2, which is filled. The ghost was turned on just before, so
  // finding it off shows that the drag hid it.
  DragOver(rail, rail.gameObject(), {0.1f, 0, 1.5f}, kBack);
  EXPECT_FALSE(GhostShown());
  EXPECT_EQ(rail.items.size(), 5u);
  EXPECT_EQ(basket.LastCount, 1);
}

// The guidance's lessons wait for a placement on a rail (and on a shelf);
// a drawer's placements are no lesson's.
TEST_F(PlacingTest, RailPlacementsAreToldToTheGuidanceAndDrawerOnesAreNot) {
  UseGameManager();
  auto& rail = MakeWardrobe<ArrayedWardrobe>("rail", Size(5, 2, 3), Size(1, 2, 3));
  Open(rail, ItemType::Dress, 6);
  // Three drags make two placements, as the second one meets a taken slot. Only real placements
  // are reported, so the count is 2.
  DragOver(rail, rail.gameObject(), {-2.0f, 0, 1.5f}, kBack);
  DragOver(rail, rail.gameObject(), {-2.0f, 0, 1.5f}, kBack);  // the slot is taken now
  DragOver(rail, rail.gameObject(), {-1.0f, 0, 1.5f}, kBack);
  EXPECT_EQ(gm.Count("GuidedPlacement:Arrayed"), 2);

  auto& drawer = MakeWardrobe<CelledWardrobe>("drawer", Size(3, 3, 1), Size(1, 1, 1));
  Open(drawer, ItemType::Roll, 2);
  // The drawer does place its item, so the unchanged count below cannot come from a failed drop.
  ASSERT_NE(drawer.TryToPlaceObj({0, 0.5f, 0}), nullptr);
  EXPECT_EQ(gm.Count("GuidedPlacement:Arrayed") + gm.Count("GuidedPlacement:Stacked"), 2);
}

TEST_F(PlacingTest, ASlotTooSmallForTheItemShowsTheGhostThere) {
  auto& rail = MakeWardrobe<ArrayedWardrobe>("rail", Size(5, 2, 3), Size(1, 2, 3), {10, 0, 0});
  // The basket's item is refused for its height alone; the slot itself is free.
  ItemBasket& basket = Open(rail, ItemType::Box, 2);  // Height 4 > slot height 3
  DragOver(rail, rail.gameObject(), {9, 0, 1.5f}, kBack);
  EXPECT_TRUE(rail.items.empty());
  EXPECT_EQ(basket.LastCount, 2);
  ASSERT_TRUE(GhostShown());
  // The ghost stands at the centre of the slot, not at the pointer. The rail is centred at x 10,
  // so the hit at x 9 is slot 1, with its centre at (9, 0, 0) although the pointer was at z 1.5.
  const Vector3 ghost = GhostPos();
  EXPECT_FLOAT_EQ(ghost.x, 9);
  EXPECT_FLOAT_EQ(ghost.y, 0);
  EXPECT_FLOAT_EQ(ghost.z, 0);
}

TEST_F(PlacingTest, WallHitsChooseTheSlotNextToTheWall) {
  struct Case {
    const char* name;
    Vector3 point, normal;
    int slot;  // -1: nothing placed
  };
  // The side wall points lie exactly on the ends of the grid, x -2.5 and 2.5, and their normals
  // point inward to the slot beside the wall. A face looking up places nothing, even over a free
  // slot.
  const Case cases[] = {
      {"back wall", {0.2f, 0, 1.5f}, kBack, 2},
      {"inside of the left wall", {-2.5f, 0, 0}, {1, 0, 0}, 0},
      {"inside of the right wall", {2.5f, 0, 0}, {-1, 0, 0}, 4},
      {"a face looking up", {0, -1.5f, 0}, kUp, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& rail = MakeWardrobe<ArrayedWardrobe>("rail", Size(5, 2, 3), Size(1, 2, 3));
    Open(rail, ItemType::Dress, 1);
    DragOver(rail, rail.gameObject(), c.point, c.normal);
    std::vector<bool> expected(5, false);
    if (c.slot >= 0) expected[static_cast<size_t>(c.slot)] = true;
    EXPECT_EQ(Filled(rail), expected);
    // The rail is removed at once so that it does not share its place with the rail of the next
    // case.
    engine::DestroyImmediate(&rail.gameObject());
  }
}

TEST_F(PlacingTest, TheOpenRailPlacesIntoItsRelatedHalfButNotIntoAnUnrelatedRail) {
  auto& left = MakeWardrobe<ArrayedWardrobe>("left half", Size(3, 2, 3), Size(1, 2, 3), {-4, 0, 0});
  auto& right = MakeWardrobe<ArrayedWardrobe>("right half", Size(3, 2, 3), Size(1, 2, 3), {4, 0, 0});
  auto& other = MakeWardrobe<ArrayedWardrobe>("other rail", Size(3, 2, 3), Size(1, 2, 3), {0, 10, 0});
  // The relation is set in both directions, since each half holds its own list.
  left.relatedWardrobe = {&right};
  right.relatedWardrobe = {&left};
  Open(left, ItemType::Dress, 3);

  // The drag runs on the open half's relay; the pointer is over the other half.
  DragOver(left, right.gameObject(), {3, 0, 1.5f}, kBack);
  // The right half is centred at x 4, so a hit at x 3 is local -1, its slot 0. The open left half
  // must stay empty.
  EXPECT_EQ(Filled(right), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(Filled(left), (std::vector<bool>{false, false, false}));
  ASSERT_EQ(right.items.size(), 1u);
  EXPECT_EQ(right.items[0]->transform().parent(), &right.transform());
  // The item belongs to the half it was dropped in, not to the one that is open and received the
  // event.
  EXPECT_EQ(right.items[0]->wardrobeBase.get(), &right);

  // The hit is over a free slot of the other rail, x -1 being its slot 0, so only the missing
  // relation keeps it empty.
  DragOver(left, other.gameObject(), {-1, 10, 1.5f}, kBack);
  EXPECT_EQ(Filled(other), (std::vector<bool>{false, false, false}));
}

TEST_F(PlacingTest, ARailsRunCountsAdjacentSlotsAndRestartsAfterTheOtherHalf) {
  struct Step {
    bool right;  // in the right half, else the left
    int slot;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    int encouragements;
  };
  // A run is praised when it reaches the capacity of 3. After a gap, slots 0, 2, 1 give at most 1,
  // 1, 2. With the left half in between, right 0, left 0, right 1, right 2 count 1, 1, 1, 2. In
  // the last case the left slot counts 1, and the right half then runs 1, 2, 3.
  const Case cases[] = {
      {"left to right", {{false, 0}, {false, 1}, {false, 2}}, 1},
      {"right to left", {{false, 2}, {false, 1}, {false, 0}}, 1},
      {"a gap leaves the count", {{false, 0}, {false, 2}, {false, 1}}, 0},
      {"the other half in between restarts it", {{true, 0}, {false, 0}, {true, 1}, {true, 2}}, 0},
      {"a whole half after the other", {{false, 0}, {true, 0}, {true, 1}, {true, 2}}, 1},
  };
  UseGameManager();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gm.calls.clear();
    auto& left = MakeWardrobe<ArrayedWardrobe>("left half", Size(3, 2, 3), Size(1, 2, 3), {-4, 0, 0});
    auto& right = MakeWardrobe<ArrayedWardrobe>("right half", Size(3, 2, 3), Size(1, 2, 3), {4, 0, 0});
    left.relatedWardrobe = {&right};
    right.relatedWardrobe = {&left};
    Open(left, ItemType::Dress, 6);
    // The number of steps a run needs is this capacity, so the expected counts above hold only
    // while it is 3.
    ASSERT_EQ(right.xCapacity, 3);
    for (const Step& s : c.steps) {
      const ArrayedWardrobe& target = s.right ? right : left;
      // The slot centres are worked out in the target half's own space: slots 0, 1, 2 are at x -1,
      // 0, 1. The event still goes to the left half's relay.
      const Vector3 point = target.transform().TransformPoint({s.slot - 1.0f, 0, 1.5f});
      DragOver(left, target.gameObject(), point, kBack);
    }
    // Each step must have filled a slot, so a missing encouragement comes from the run count and
    // not from a failed placement.
    EXPECT_EQ(left.filledCubes + right.filledCubes, static_cast<int32_t>(c.steps.size()));
    EXPECT_EQ(gm.Count("ShowEncourage"), c.encouragements);
    engine::DestroyImmediate(&left.gameObject());
    engine::DestroyImmediate(&right.gameObject());
  }
}

TEST_F(PlacingTest, AnEmptyBasketShakesOverAFreeSlot) {
  UseGameManager();
  auto& rail = MakeWardrobe<ArrayedWardrobe>("rail", Size(5, 2, 3), Size(1, 2, 3));
  Open(rail, ItemType::Dress, 0);
  DragOver(rail, rail.gameObject(), {0, 0, 1.5f}, kBack);
  // The slot stays free when the basket has nothing to give; the touch feedback is the only
  // result.
  EXPECT_EQ(Filled(rail), std::vector<bool>(5, false));
  EXPECT_EQ(gm.Count("TouchFeedback:2"), 1);
}

// ---------------------------------------------------------------- celled

TEST_F(PlacingTest, ADrawerPlacesTheBlockWhoseCentreIsNearestThePointer) {
  struct Case {
    const char* name;
    float x;                   // pointer over the middle cell, this far from its centre
    std::vector<bool> filled;  // rows z 0..2, cells x 0..2
  };
  // A 2 x 1 block over the middle cell can cover x 0 and 1, with its centre at -0.5, or x 1 and 2,
  // with its centre at 0.5. With the pointer at -0.2 the distances are 0.3 and 0.7, so the left
  // one wins. At 0 both are 0.5, and the left one wins as the first candidate.
  const Case cases[] = {
      {"left of centre", -0.2f, {false, false, false, true, true, false, false, false, false}},
      {"right of centre", 0.2f, {false, false, false, false, true, true, false, false, false}},
      {"a tie keeps the first candidate", 0, {false, false, false, true, true, false, false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& drawer = MakeWardrobe<CelledWardrobe>("drawer", Size(3, 3, 1), Size(1, 1, 1));
    ItemBasket& basket = Open(drawer, ItemType::Roll, 2);  // 2 x 1
    // TryToPlaceObj takes a point in the drawer's own space, unlike the world point of a drag
    // event.
    GameObject* made = drawer.TryToPlaceObj({c.x, 0.5f, 0});
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(Filled(drawer), c.filled);
    // In a drawer filledCubes counts cells, so one roll adds 2 while the basket loses only one
    // object.
    EXPECT_EQ(drawer.filledCubes, 2);
    EXPECT_EQ(basket.LastCount, 1);
    engine::DestroyImmediate(&drawer.gameObject());
  }
}

TEST_F(PlacingTest, ADrawerRefusesFilledAndUnfittingTargets) {
  // The drawer stands away from the origin so that a mix-up of local and world space would show in
  // the ghost's position.
  auto& drawer = MakeWardrobe<CelledWardrobe>("drawer", Size(3, 3, 1), Size(1, 1, 1), {0, 2, 5});
  ItemBasket& basket = Open(drawer, ItemType::Roll, 3);
  // This is the tie from the test above, so the roll takes x 0 and 1 of the middle row.
  ASSERT_NE(drawer.TryToPlaceObj({0, 0, 0}), nullptr);

  // Over a filled cell: the ghost hides, nothing is placed.
  level->ShowRed({}, {});
  // Local x -0.4 is still within the middle cell, which spans -0.5 to 0.5 and is filled by the
  // roll.
  EXPECT_EQ(drawer.TryToPlaceObj({-0.4f, 0, 0}), nullptr);
  EXPECT_FALSE(GhostShown());

  // No 2 x 1 block fits around the free cell between two filled ones: the
  // ghost shows over the cell.
  drawer.cubes[0][0][0]->isEmpty = false;
  // The cells are marked by hand and not through a placement, so filledCubes does not count them
  // and is still 2 at the end.
  drawer.cubes[0][0][2]->isEmpty = false;
  EXPECT_EQ(drawer.TryToPlaceObj({0, 0, -1}), nullptr);
  ASSERT_TRUE(GhostShown());
  EXPECT_FLOAT_EQ(GhostPos().x, 0);
  EXPECT_FLOAT_EQ(GhostPos().y, 2);
  // The local point (0, 0, -1) plus the drawer's position (0, 2, 5) gives the ghost's place, (0,
  // 2, 4).
  EXPECT_FLOAT_EQ(GhostPos().z, 4);

  // Outside the grid: nothing, and the ghost is left as it is.
  EXPECT_EQ(drawer.TryToPlaceObj({5, 0, 0}), nullptr);
  EXPECT_TRUE(GhostShown());
  // Of the 3 objects only the first roll was used; the three refused drops took none.
  EXPECT_EQ(basket.LastCount, 2);
  EXPECT_EQ(drawer.filledCubes, 2);
}

TEST_F(PlacingTest, ADrawerTakesDropsOnFacesLookingUpOnly) {
  struct Case {
    const char* name;
    Vector3 normal;
    bool placed;
  };
  const Case cases[] = {{"floor", kUp, true}, {"front", kBack, false}, {"underside", {0, -1, 0}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& drawer = MakeWardrobe<CelledWardrobe>("drawer", Size(3, 3, 1), Size(1, 1, 1));
    Open(drawer, ItemType::Dress, 1);
    // The point (1, 0.5, 1) is over the last cell, x 2 and z 2. It is the same in every case, so
    // only the normal decides.
    DragOver(drawer, drawer.gameObject(), {1, 0.5f, 1}, c.normal);
    EXPECT_EQ(drawer.filledCubes, c.placed ? 1 : 0);
    if (c.placed) {
      EXPECT_FALSE(drawer.cubes[0][2][2]->isEmpty);
    }
    engine::DestroyImmediate(&drawer.gameObject());
  }
}

TEST_F(PlacingTest, ADrawersBlockStaysInsideTheGridAndOffFilledCells) {
  struct Case {
    // wid counts rows from z toward smaller z, and len counts columns from x toward larger x. The
    // start cell is therefore the front-to-back far end and the left end of the block.
    int z, x, wid, len;
    std::vector<std::pair<int, int>> cells;  // (x, z) in order; empty: none
  };
  // The first case needs z 0 and -1, the second x 2 and 3, so both leave the 3 x 3 grid. A block
  // that does not fit gives an empty list, never a part of its cells.
  const Case cases[] = {
      {0, 0, 2, 1, {}},                                // a row in front of the grid
      {1, 2, 1, 2, {}},                                // past the last column
      {1, 1, 2, 2, {{1, 1}, {2, 1}, {1, 0}, {2, 0}}},  // rows toward the front, columns to the right
      {2, 0, 1, 2, {}},                                // (1, 2) is filled
  };
  auto& drawer = MakeWardrobe<CelledWardrobe>("drawer", Size(3, 3, 1), Size(1, 1, 1));
  Open(drawer, ItemType::Dress, 1);
  // Fills the cell at x 1, z 2, which the last case would need as its second cell.
  drawer.cubes[0][2][1]->isEmpty = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.z) + "," + std::to_string(c.x));
    std::vector<std::pair<int, int>> got;
    for (const UnitCubePtr& cell : drawer.GetPlaceCubes(c.z, c.x, c.wid, c.len))
      got.emplace_back(cell->x, cell->z);
    // The order is compared as well: the row at the start z comes first, each row from left to
    // right.
    EXPECT_EQ(got, c.cells);
  }
}

TEST_F(PlacingTest, ADrawersRunIgnoresStepsOffItsLine) {
  struct Case {
    const char* name;
    std::vector<Vector3> centres;
    int encouragements;
  };
  // In the last case the first two centres make a run of 2 along x. The step along z starts a new
  // run made of the previous cell and this one, so it counts 2 and stays below 3.
  const Case cases[] = {
      {"a row", {{-1, 0, -1}, {0, 0, -1}, {1, 0, -1}}, 1},
      {"a column", {{0, 0, -1}, {0, 0, 0}, {0, 0, 1}}, 1},
      // The step off the line leaves the run at 2; the next x step makes 3.
      {"off the line and back", {{-1, 0, -1}, {0, 0, -1}, {1, 0, 1}, {0, 0, 1}}, 1},
      {"changing axis restarts at 2", {{-1, 0, -1}, {0, 0, -1}, {0, 0, 0}}, 0},
  };
  UseGameManager();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gm.calls.clear();
    auto& drawer = MakeWardrobe<CelledWardrobe>("drawer", Size(3, 3, 1), Size(1, 1, 1));
    const ItemData unit{1, 1, 1};
    // Capacity has to be set for the item's size first: with a 1 x 1 item a full line takes 3
    // steps. Encourage is then fed centres directly, without placing anything.
    drawer.InitCapacity(unit);
    for (const Vector3& centre : c.centres) drawer.Encourage(centre, unit);
    EXPECT_EQ(gm.Count("ShowEncourage"), c.encouragements);
    engine::DestroyImmediate(&drawer.gameObject());
  }
}

// ---------------------------------------------------------------- content

TEST_F(PlacingTest, ContentPreparationSizesTheCollidersFromTheTable) {
  // Each call adds another collider to the same object, so the wardrobe fields have to hold
  // separate ones.
  auto box = [](GameObject& owner) { return owner.AddComponent<engine::BoxCollider>(); };
  auto expect = [](const engine::BoxCollider& c, Vector3 size, Vector3 centre, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_EQ(c.size, size);
    EXPECT_EQ(c.center, centre);
  };

  // The size and the slot are left empty, so the numbers checked below can only come from the
  // table.
  auto& rail = MakeWardrobe<ArrayedWardrobe>("rail", {}, {});
  rail.centerOffset = {0, 1, 0};
  rail.touchCollider_back = box(rail.gameObject());
  rail.touchCollider_left = box(rail.gameObject());
  rail.touchCollider_right = box(rail.gameObject());
  rail.clickCollider = box(rail.gameObject());
  rail.RefreshCollider("rails_1", false);  // 5 long, 2 wide, 3 high; one slot per unit of length
  // A slot takes the full width and height of the rail, because a rail is divided only along its
  // length.
  EXPECT_FLOAT_EQ(rail.minSize.Width, 2);
  EXPECT_FLOAT_EQ(rail.minSize.Height, 3);
  // The back box is 1 thick and starts where the width ends: 2 / 2 + 0.5 = 1.5. The side boxes are
  // 0.1 thick and sit just outside the length: 5 / 2 + 0.05 = 2.55. All of them are raised by
  // centerOffset.
  expect(*rail.touchCollider_back, {5, 3, 1}, {0, 1, 1.5f}, "back");
  expect(*rail.touchCollider_left, {0.1f, 3, 2}, {-2.55f, 1, 0}, "left");
  expect(*rail.touchCollider_right, {0.1f, 3, 2}, {2.55f, 1, 0}, "right");
  expect(*rail.clickCollider, {5, 3, 2}, {0, 1, 0}, "rail click");

  auto& drawer = MakeWardrobe<CelledWardrobe>("drawer", {}, {});
  drawer.centerOffset = {0, 1, 0};
  drawer.touchCollider = box(drawer.gameObject());
  drawer.clickCollider = box(drawer.gameObject());
  drawer.RefreshCollider("rails_2", false);  // 3 x 3 x 1
  // The floor box lies one height below the click box, at y 0 instead of 1. Its top and the bottom
  // of the click box meet at 0.5, so drops land on the drawer's floor.
  expect(*drawer.touchCollider, {3, 1, 3}, {0, 0, 0}, "floor");
  expect(*drawer.clickCollider, {3, 1, 3}, {0, 1, 0}, "drawer click");

  engine::LogCapture log;
  auto& unknown = MakeWardrobe<CelledWardrobe>("unknown", {}, {});
  unknown.clickCollider = box(unknown.gameObject());
  // An unknown key is logged and leaves the collider alone, so it keeps the size of one and the
  // zero centre it was created with.
  unknown.RefreshCollider("nokey", false);
  EXPECT_TRUE(log.Contains("Check WardrobeTemplateData!nokey!"));
  expect(*unknown.clickCollider, Vector3::one(), {}, "untouched");
}

}  // namespace
}  // namespace basket_test
