/*
 * Takes a wardrobe through its life: building the cell grid from a table row, counting and filling
 * cells, blocking input, giving items back, opening and closing, timed tasks and the lock. Tests
 * mostly get a wardrobe from the LevelTest fixture, call one step on it and read its public
 * fields. What the wardrobe asks of the game is read from gm, whose recorded calls are counted as
 * text such as "ShowRevert:1", with UseGameManager called beforehand. Movements, fades and
 * destroyed objects need engine time, so those checks come after Step or RunSeconds. Tests about
 * taking items out share a derived fixture whose wardrobe is the level's current one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/basket_controller.h"
#include "core/item_basket.h"
#include "engine/animator.h"
#include "engine/log.h"
#include "engine/material.h"
#include "engine/player_prefs.h"
#include "engine/renderer.h"
#include "engine/resources.h"
#include "level_fixture.h"

using namespace engine;
using level_fixture::LevelTest;

namespace {

using WardrobeGridTest = LevelTest;

// An angle in (-180, 180].
float Wrapped(float degrees) { return std::remainder(degrees, 360.0f); }

// ---------------------------------------------------------------- grid

struct GridCase {
  const char* key;
  // Counts along x (length), y (height) and z (width). The table notes below put width before
  // height, so 4 x 3 x 2 becomes nx 4, ny 2, nz 3.
  int nx, ny, nz;
  // The grid is centred on the wardrobe's origin: n cells one unit apart start at -(n - 1) / 2, so
  // 4 cells run from -1.5 to 1.5 and 3 cells from -1 to 1.
  Vector3 firstCentre;  // cell (0, 0, 0)
  Vector3 lastCentre;   // cell (nx - 1, ny - 1, nz - 1)
};

TEST_F(WardrobeGridTest, GridFromTableRowFollowsSizeAndCellSize) {
  const GridCase cases[] = {
      // 4 x 3 x 2 (length x width x height), one-unit cells
      {"level1_1", 4, 2, 3, {-1.5f, -0.5f, -1.0f}, {1.5f, 0.5f, 1.0f}},
      // 5 x 2 x 3 with cells spanning the whole width and height: one row of 5
      {"level1_2", 5, 1, 1, {-2.0f, 0, 0}, {2.0f, 0, 0}},
      {"level1_3", 6, 1, 1, {-2.5f, 0, 0}, {2.5f, 0, 0}},
  };
  for (const GridCase& c : cases) {
    SCOPED_TRACE(c.key);
    WardrobeBase& w = MakeWardrobe("w");
    w.InitTask(c.key, false);
    w.InitGrids();
    // The nesting is cubes[y][z][x], layer first. These sizes are asserted, from the outside in,
    // because the indexing below would read out of bounds on a smaller grid.
    ASSERT_EQ(static_cast<int>(w.cubes.size()), c.ny);
    ASSERT_EQ(static_cast<int>(w.cubes[0].size()), c.nz);
    ASSERT_EQ(static_cast<int>(w.cubes[0][0].size()), c.nx);
    EXPECT_EQ(w.totalCubes, c.nx * c.ny * c.nz);
    EXPECT_EQ(w.cubes[0][0][0]->pos, c.firstCentre);
    EXPECT_EQ(w.cubes[c.ny - 1][c.nz - 1][c.nx - 1]->pos, c.lastCentre);
    for (int y = 0; y < c.ny; ++y)
      for (int z = 0; z < c.nz; ++z)
        for (int x = 0; x < c.nx; ++x) {
          const UnitCube& cube = *w.cubes[y][z][x];
          EXPECT_EQ(cube.x, x);
          EXPECT_EQ(cube.y, y);
          EXPECT_EQ(cube.z, z);
          EXPECT_TRUE(cube.isEmpty);
          EXPECT_EQ(cube.pos, c.firstCentre + Vector3(x, y, z));  // centres one unit apart
        }
  }
}

TEST_F(WardrobeGridTest, RebuildingTheGridForgetsTheOldCells) {
  WardrobeBase& w = MakeWardrobe("w", nullptr, 3, 1, 1);
  // Marks a cell as taken, so that a cell carried over into the new grid would show up as not
  // empty.
  w.cubes[0][0][1]->isEmpty = false;
  // The order is Length, Width, Height: one layer of 2 x 2, which makes the 4 cells expected
  // below.
  w.settings = {2, 2, 1};
  w.InitGrids();
  EXPECT_EQ(w.totalCubes, 4);
  for (const auto& row : w.cubes[0])
    for (const auto& cube : row) EXPECT_TRUE(cube->isEmpty);
  // x = 2 was the last cell of the old three-long grid and lies outside the new two-long one. Cube
  // answers null out of range, on the negative side as well.
  EXPECT_EQ(w.Cube(2, 0, 0), nullptr);
  EXPECT_EQ(w.Cube(-1, 0, 0), nullptr);
}

TEST_F(WardrobeGridTest, ZeroCellSizeGivesAnEmptyGrid) {
  WardrobeBase& w = MakeWardrobe("w");
  // One zero dimension is enough to leave the grid without cells. The fill rate then has no total
  // to divide by and must come out as a plain 0, not as NaN.
  w.minSize.Width = 0;
  w.InitGrids();
  EXPECT_EQ(w.totalCubes, 0);
  EXPECT_EQ(w.GetFillRate(), 0.0f);
}

// ---------------------------------------------------------------- set-up from the tables

TEST_F(WardrobeGridTest, InitTaskReadsAreaSizeAndTask) {
  WardrobeBase& w = MakeWardrobe("w");
  // The second argument chooses the table: false for the ordinary wardrobe rows, true for the
  // princess rows.
  w.InitTask("task_1", false);
  EXPECT_EQ(w.areaIndex, 1);
  EXPECT_TRUE(w.task);
  EXPECT_EQ(w.taskTime, 45);
  EXPECT_FALSE(w.isRv);
}

TEST_F(WardrobeGridTest, StoredTaskOfTheCurrentLevelCancelsTheTask) {
  UseGameManager();
  // The stored key ends in the level number, so at level 3 the entry WardrobeTask_3 counts and
  // WardrobeTask_2 does not.
  gm.level = 3;
  PlayerPrefs::SetInt("WardrobeTask_2", 1);  // another level's task
  WardrobeBase& open = MakeWardrobe("open");
  open.InitTask("task_1", false);
  EXPECT_TRUE(open.task);

  PlayerPrefs::SetInt("WardrobeTask_3", 1);
  WardrobeBase& done = MakeWardrobe("done");
  done.InitTask("task_1", false);
  EXPECT_FALSE(done.task);
  // The time is still taken from the row; just the task flag is cleared.
  EXPECT_EQ(done.taskTime, 45);
}

TEST_F(WardrobeGridTest, PrincessRowSetsOnlyAreaAndSize) {
  WardrobeBase& w = MakeWardrobe("w");
  w.InitTask("plevel_1", true);
  EXPECT_EQ(w.areaIndex, 4);
  EXPECT_EQ(w.settings.Length, 3);
  EXPECT_EQ(w.minSize.Width, 2);  // IgnoreWidth
  EXPECT_EQ(w.minSize.Height, 1);
  // Neither a task nor a lock comes out of a princess row, so both flags keep their false.
  EXPECT_FALSE(w.task);
  EXPECT_FALSE(w.isRv);
}

TEST_F(WardrobeGridTest, MissingRowIsLoggedAndKeepsTheDefaults) {
  // The capture has to exist before the call whose message it should hold.
  LogCapture log;
  WardrobeBase& w = MakeWardrobe("w");
  w.InitTask("level9_9", false);
  EXPECT_TRUE(log.Contains("Check WardrobeTemplateData!level9_9!"));
  // Area 1 and length 2 are what the wardrobe held before the lookup; a missing row must leave
  // them alone.
  EXPECT_EQ(w.areaIndex, 1);
  EXPECT_EQ(w.settings.Length, 2);
}

TEST_F(WardrobeGridTest, ATaskWithoutTimeIsLoggedAndDropped) {
  for (const char* key : {"task_0", "task_neg"}) {
    // A fresh capture for each key, so that the exact count of one below is not mixed with the
    // other key's message.
    LogCapture log;
    WardrobeBase& w = MakeWardrobe(key);
    w.InitTask(key, false);
    EXPECT_FALSE(w.task) << key;
    EXPECT_EQ(log.Count(std::string("WardrobeTemplateData: ") + key + " has a task of"), 1) << key;
  }
}

TEST_F(WardrobeGridTest, LockedWardrobeFindsItsLock) {
  // One lock object with its own animator.
  WardrobeBase& simple = MakeWardrobe("simple");
  // The lock hangs below the price tag here and beside it in the next case, so the search by name
  // has to cover both places.
  GameObject& money = GameObject::Create("money", &simple.transform());
  GameObject& lock = GameObject::Create("ZEB310_princess_suo", &money.transform());
  auto* anim = lock.AddComponent<Animator>();
  simple.InitTask("rv_1", false);
  EXPECT_TRUE(simple.isRv);
  EXPECT_EQ(simple.money.get(), &money);
  EXPECT_EQ(simple.lockObj.get(), &lock);
  EXPECT_EQ(simple.rvAnim.get(), anim);

  // A lock in three parts, each animated by the first child of its part.
  WardrobeBase& parts = MakeWardrobe("parts");
  GameObject::Create("money", &parts.transform());
  GameObject& lock1 = GameObject::Create("ZEB310_princess_suo1", &parts.transform());
  std::vector<Animator*> anims;
  for (const char* name : {"lock", "left", "right"}) {
    GameObject& part = GameObject::Create(name, &lock1.transform());
    // Collected in the order lock, left, right, which is the order expected in rvAnim, rvAnim1 and
    // rvAnim2.
    anims.push_back(GameObject::Create("anim", &part.transform()).AddComponent<Animator>());
    // A second animated child in the same part, there to catch a search that picks any child but
    // the first.
    GameObject::Create("second", &part.transform()).AddComponent<Animator>();
  }
  parts.InitTask("rv_1", false);
  EXPECT_EQ(parts.lockObj.get(), &lock1);
  EXPECT_EQ(parts.rvAnim.get(), anims[0]);
  EXPECT_EQ(parts.rvAnim1.get(), anims[1]);
  EXPECT_EQ(parts.rvAnim2.get(), anims[2]);

  // No price tag: no lock.
  WardrobeBase& bare = MakeWardrobe("bare");
  // The same row as above asks for a lock, but without a "money" object isRv stays false, so a tap
  // on this wardrobe is not handled as a tap on a locked one.
  bare.InitTask("rv_1", false);
  EXPECT_FALSE(bare.isRv);
  EXPECT_FALSE(bare.lockObj);
}

TEST_F(WardrobeGridTest, ContentPreparationReadsTheNewTable) {
  LogCapture log;
  WardrobeBase& w = MakeWardrobe("w");
  w.RefreshCollider("level1_1", false);
  EXPECT_EQ(w.areaIndex, 7);
  // The cell height comes from the new row, which shows that the size is refreshed along with the
  // area.
  EXPECT_EQ(w.minSize.Height, 2);  // IgnoreHeight in the new table
  // Later lookups answer from the new table too.
  EXPECT_EQ(WardrobeTemplateData::Instance()->Tem("level1_2"), nullptr);

  // The table is a shared instance and has been replaced by the call above. Row level1_2, which
  // the first grid test finds in the old table, is therefore missing for this wardrobe too.
  WardrobeBase& missing = MakeWardrobe("missing");
  missing.RefreshCollider("level1_2", false);
  EXPECT_TRUE(log.Contains("Check WardrobeTemplateData!level1_2!"));
  // With true the lookup goes to the princess table, and the message names that table instead.
  missing.RefreshCollider("nope", true);
  EXPECT_TRUE(log.Contains("Check PrincessWardrobeTemplateData!nope!"));
  EXPECT_EQ(missing.areaIndex, 1);
}

// ---------------------------------------------------------------- capacity and fill

TEST_F(WardrobeGridTest, CapacityCountsOnlyExactFits) {
  struct Case {
    // Length is measured along x, Width along z and Height along y, so the second and third
    // numbers swap places between the footprint and the expected x, y, z.
    ItemData footprint;  // Length, Width, Height
    int x, y, z;
  };
  const Case cases[] = {
      {{4, 1, 1}, 0, 2, 3},  // 6 / 4 leaves 2: no exact fit along x
      {{2, 1, 1}, 3, 2, 3}, {{6, 3, 2}, 1, 1, 1}, {{5, 2, 4}, 0, 0, 0}, {{0, 0, 0}, 0, 0, 0},  // no footprint
  };
  // The grid is 6 long, 3 wide and 2 high. Footprint {2, 1, 1} gives 6 / 2 = 3 along x, 2 / 1 = 2
  // along y and 3 / 1 = 3 along z. Footprint {5, 2, 4} leaves a rest along x and z and is too high
  // for y, so all three are 0.
  WardrobeBase& w = MakeWardrobe("w", nullptr, 6, 3, 2);
  for (const Case& c : cases) {
    // The same wardrobe serves all cases, so each call must overwrite the capacities of the one
    // before, down to 0 where nothing fits.
    w.InitCapacity(c.footprint);
    EXPECT_EQ(w.xCapacity, c.x);
    EXPECT_EQ(w.yCapacity, c.y);
    EXPECT_EQ(w.zCapacity, c.z);
  }
}

TEST_F(WardrobeGridTest, FillingClampsAndReportsFinishOnlyWhenRelatedAreFullToo) {
  UseGameManager();
  WardrobeBase& w = MakeWardrobe("w", nullptr, 2, 1, 1);
  WardrobeBase& related = MakeWardrobe("related", nullptr, 2, 1, 1);
  // The relation goes one way: w waits for related, while related does not list w.
  w.relatedWardrobe.emplace_back(&related);

  related.AddFilledCubes(1);  // half full
  // Three cells into a grid of two: w is full, but its related wardrobe is at 1 of 2, so no finish
  // is reported yet.
  w.AddFilledCubes(3);
  EXPECT_EQ(w.filledCubes, 2);  // clamped to the grid
  EXPECT_EQ(w.GetFillRate(), 1.0f);
  EXPECT_EQ(gm.Count("ChangeFinishState:1"), 0);

  related.AddFilledCubes(1);  // full, no related of its own
  EXPECT_EQ(gm.Count("ChangeFinishState:1"), 1);
  // w drops to 1 of 2 and is filled again. Its related wardrobe is full by now, so becoming full
  // reports a second time.
  w.ReduceFilledCubes(1);
  w.AddFilledCubes(1);
  EXPECT_EQ(gm.Count("ChangeFinishState:1"), 2);
}

TEST_F(WardrobeGridTest, RemovingFromAFullWardrobeWithdrawsFinish) {
  UseGameManager();
  WardrobeBase& w = MakeWardrobe("w", nullptr, 2, 1, 1);
  w.AddFilledCubes(1);
  // The withdrawal needs a wardrobe that was full before the call and an amount above zero. The
  // count goes 1, 0, 2, 2 and then 1, and just the last step meets both.
  w.ReduceFilledCubes(1);  // not full: nothing to withdraw
  w.AddFilledCubes(2);
  w.ReduceFilledCubes(0);  // nothing removed
  EXPECT_EQ(gm.Count("ChangeFinishState:0"), 0);
  w.ReduceFilledCubes(1);
  EXPECT_EQ(gm.Count("ChangeFinishState:0"), 1);
  EXPECT_EQ(w.filledCubes, 1);
  EXPECT_FLOAT_EQ(w.GetFillRate(), 0.5f);
}

// ---------------------------------------------------------------- blocking

TEST_F(WardrobeGridTest, BlockRaycastSwitchesInputAndItems) {
  WardrobeBase& w = MakeWardrobe("w");
  ItemBase& item = PlaceItem(w, {w.Cube(0, 0, 0)});
  // Set by hand, so that the next call has a flag to clear.
  item.uiEvent->Interrupt = true;
  // The argument says whether raycasts get through, not whether they are blocked: true turns the
  // input on and leaves the items uninterrupted, false does the opposite.
  w.BlockRaycast(true);
  EXPECT_TRUE(w.uiEvent->enabled());
  EXPECT_TRUE(w.colliderObj->activeSelf());
  EXPECT_FALSE(w.itemBlocked);
  EXPECT_FALSE(item.uiEvent->Interrupt);
  w.BlockRaycast(false);
  EXPECT_FALSE(w.uiEvent->enabled());
  EXPECT_FALSE(w.colliderObj->activeSelf());
  EXPECT_TRUE(item.uiEvent->Interrupt);
  // The event collider is a separate object with its own switch; false turns it off.
  w.BlockEvent(false);
  EXPECT_FALSE(w.eventCollider->activeSelf());
}

TEST_F(WardrobeGridTest, MutuallyRelatedWardrobesBlockAndWobbleOnce) {
  WardrobeBase& a = MakeWardrobe("a");
  WardrobeBase& b = MakeWardrobe("b");
  a.relatedWardrobe.emplace_back(&b);
  // With each listing the other, passing a call on without a stop would recurse for ever. A call
  // therefore reaches the direct neighbour and ends there.
  b.relatedWardrobe.emplace_back(&a);
  ItemBase& inA = PlaceItem(a, {a.Cube(0, 0, 0)});
  ItemBase& inB = PlaceItem(b, {b.Cube(0, 0, 0)});

  a.BlockItems(false);  // reaches b, which does not come back
  EXPECT_FALSE(b.itemBlocked);
  EXPECT_FALSE(inB.uiEvent->Interrupt);
  EXPECT_FALSE(inA.uiEvent->Interrupt);

  a.PlayAnim();
  EXPECT_TRUE(a.isPlaying);
  EXPECT_TRUE(b.isPlaying);
  EXPECT_TRUE(DOTween::IsTweening(*inB.body));
  // Stopped from the other side on purpose: the animation was started through a, and b has to pass
  // the stop back to it.
  b.StopAnim();
  EXPECT_FALSE(a.isPlaying);
  EXPECT_FALSE(DOTween::IsTweening(*inA.body));
}

// ---------------------------------------------------------------- items

TEST_F(WardrobeGridTest, AddItemOffersRevertOutsideEarlyGuidance) {
  UseGameManager();
  LogCapture log;
  WardrobeBase& w = MakeWardrobe("w");
  auto* item = GameObject::Create("item").AddComponent<ItemBase>();
  w.AddItem(*item);
  EXPECT_EQ(gm.Count("ShowRevert:1"), 1);

  // While the game holds the buttons back, the item is still taken in, but the revert button is
  // not offered and a log line says so.
  gm.holdsButtons = true;
  w.AddItem(*item);
  EXPECT_EQ(gm.Count("ShowRevert:1"), 1);
  EXPECT_TRUE(log.Contains("DO nothing"));
  gm.holdsButtons = false;
  w.AddItem(*item);
  EXPECT_EQ(gm.Count("ShowRevert:1"), 2);
  // The same item went in three times and is listed three times, so AddItem stores it in each
  // case, with the buttons held or not, and does not look for duplicates.
  EXPECT_EQ(w.items.size(), 3u);
}

// A 1 x 1 x 3 column in the current wardrobe of a level.
class WardrobeRevertTest : public LevelTest {
 protected:
  WardrobeRevertTest() : level(MakeLevel(2)), w(Wardrobe(level, 1)), other(Wardrobe(level, 2)) {
    // One cell per layer and three layers, so whatever lies in a higher layer is directly above
    // the lower item. InitGrids has to follow, because changing settings alone does not rebuild
    // the cells.
    w.settings = {1, 1, 3};
    w.InitGrids();
    // CanRevertItem refuses when the level has no current wardrobe, so the tests below depend on
    // this line.
    level.curWardrobe = &w;
  }
  // Has to stay declared before w and other: members are initialised in declaration order, and
  // both are looked up in level.
  LevelController& level;
  WardrobeBase& w;
  WardrobeBase& other;
};

TEST_F(WardrobeRevertTest, ItemWithSomethingOnTopCannotBeTakenOut) {
  ItemBase& lower = PlaceItem(w, {w.Cube(0, 0, 0)});
  ItemBase& upper = PlaceItem(w, {w.Cube(0, 1, 0)});
  EXPECT_FALSE(w.CanRevertItem(lower));
  EXPECT_TRUE(w.CanRevertItem(upper));
  // The result matches the single cell the item covered. With that cell free nothing rests on the
  // lower item any more, so it can be taken out next.
  EXPECT_EQ(upper.RevertToBasket(), 1);
  EXPECT_TRUE(w.CanRevertItem(lower));
}

TEST_F(WardrobeRevertTest, TopLayerAndItemsWithoutCellsCanAlwaysBeTakenOut) {
  // y = 2 is the highest layer, so there is no cell above to look up; the check has to accept that
  // instead of reading past the grid.
  ItemBase& top = PlaceItem(w, {w.Cube(0, 2, 0)});
  EXPECT_TRUE(w.CanRevertItem(top));
  ItemBase& none = PlaceItem(w, {});
  EXPECT_TRUE(w.CanRevertItem(none));
}

TEST_F(WardrobeRevertTest, OnlyItemsOfTheCurrentWardrobeOrItsRelatedOnesCanGoBack) {
  ItemBase& elsewhere = PlaceItem(other, {other.Cube(1, 0, 0)});
  EXPECT_FALSE(w.CanRevertItem(elsewhere));
  // The relation is read from the item's own wardrobe: other must list w, and w does not need to
  // list other.
  other.relatedWardrobe.emplace_back(&w);  // other lists the current wardrobe
  EXPECT_TRUE(w.CanRevertItem(elsewhere));
  level.curWardrobe = nullptr;
  EXPECT_FALSE(w.CanRevertItem(elsewhere));
}

TEST_F(WardrobeRevertTest, DragInRevertSendsBackEachFreeItemAndPointerUpDestroysThem) {
  UseGameManager();
  ItemBase& lower = PlaceItem(w, {w.Cube(0, 0, 0)});
  ItemBase& upper = PlaceItem(w, {w.Cube(0, 1, 0)});
  // Two items of one cell each. Every successful return takes one off, so the count goes from 2 to
  // 1 to 0.
  w.filledCubes = 2;
  level.state = LevelState::Revert;

  PointerEventData overLower = PointerOver(&lower.gameObject());
  // The order of the drags matters: the lower item is refused while covered, then the upper one
  // goes back, and after that the same drag over the lower one succeeds.
  w.OnBeginDrag(overLower, w.gameObject());  // blocked by the upper item
  EXPECT_FALSE(lower.isRevert);
  PointerEventData overUpper = PointerOver(&upper.gameObject());
  w.OnDrag(overUpper, w.gameObject());
  w.OnDrag(overUpper, w.gameObject());  // already back: frees nothing more
  w.OnDrag(overLower, w.gameObject());
  EXPECT_TRUE(upper.isRevert);
  EXPECT_TRUE(lower.isRevert);
  EXPECT_EQ(w.filledCubes, 0);
  EXPECT_TRUE(w.Cube(0, 0, 0)->isEmpty);

  w.num = 3;
  // A Ref turns null when its object is destroyed, while the plain reference lower must not be
  // used after that. The list is emptied on pointer up, but the object goes with the next step,
  // hence the Step before the check.
  Ref<ItemBase> lowerRef(&lower);
  PointerEventData none = PointerOver(nullptr);
  w.OnPointerUp(none, w.gameObject());
  EXPECT_TRUE(w.items.empty());
  e().Step();
  EXPECT_FALSE(lowerRef);
  EXPECT_EQ(w.num, 3);  // the run of this wardrobe is left alone in revert mode
}

TEST_F(WardrobeRevertTest, CheckRevertItemKeepsTheOrderOfTheRest) {
  ItemBase& a = PlaceItem(w, {w.Cube(0, 0, 0)});
  ItemBase& b = PlaceItem(w, {w.Cube(0, 1, 0)});
  ItemBase& c = PlaceItem(w, {w.Cube(0, 2, 0)});
  // Flagged by hand, without RevertToBasket, so that just the clearing of the list is tested: of
  // a, b, c the middle one leaves, and a and c keep their order.
  b.isRevert = true;
  w.CheckRevertItem();
  ASSERT_EQ(w.items.size(), 2u);
  EXPECT_EQ(w.items[0].get(), &a);
  EXPECT_EQ(w.items[1].get(), &c);
}

TEST_F(WardrobeRevertTest, PointerDownAndUpRestartTheRunHereAndOnRelatedWardrobes) {
  w.relatedWardrobe.emplace_back(&other);
  level.state = LevelState::Place;
  // A run is a count and a direction. Both get values that differ from the restarted ones, 0 and
  // (1, 1, 1), so that a field left alone is noticed.
  for (WardrobeBase* x : {&w, &other}) {
    x->num = 2;
    x->dir = {1, 0, 0};
  }
  PointerEventData data = PointerOver(nullptr);
  w.OnPointerDown(data, w.gameObject());
  EXPECT_EQ(w.num, 0);
  EXPECT_EQ(other.dir, Vector3::one());

  for (WardrobeBase* x : {&w, &other}) {
    x->num = 2;
    x->dir = {1, 0, 0};
  }
  w.OnPointerUp(data, w.gameObject());
  EXPECT_EQ(w.num, 0);
  EXPECT_EQ(w.dir, Vector3(1, 0, 0));  // in Place only the count restarts here
  EXPECT_EQ(other.num, 0);
  EXPECT_EQ(other.dir, Vector3::one());
}

TEST_F(WardrobeRevertTest, TapInIdleOpensTheWardrobeAndTellsTheGuidance) {
  UseGameManager();
  // The fixture has already made w the current wardrobe, which would hide whether the tap does so.
  level.curWardrobe = nullptr;
  level.state = LevelState::Idle;
  PointerEventData data = PointerOver(&w.gameObject());
  w.OnPointerClick(data, w.gameObject());
  EXPECT_EQ(level.state, LevelState::MoveCamera);
  EXPECT_EQ(level.curWardrobe.get(), &w);
  EXPECT_FALSE(w.eventCollider->activeSelf());
  // Opening one wardrobe turns off the event colliders of the others in the level too.
  EXPECT_FALSE(other.eventCollider->activeSelf());
  EXPECT_EQ(gm.Count("GuidedWardrobeTap"), 1);

  // While the camera moves, another tap does nothing.
  other.OnPointerClick(data, other.gameObject());
  EXPECT_EQ(level.curWardrobe.get(), &w);
}

// ---------------------------------------------------------------- opening and closing

TEST_F(WardrobeGridTest, StartCapturesTheClosedPoseAndHooksTheRelay) {
  // Put together by hand, because the settings, the relay and the pose must be in place before the
  // first step runs Start, which builds the grid, records the closed pose and adds the listeners.
  GameObject& go = GameObject::Create("w");
  auto* w = go.AddComponent<WardrobeBase>();
  w->uiEvent = go.AddComponent<UIEvent>();
  w->settings = {3, 1, 2};
  go.transform().SetLocalPosition({1, 2, 3});
  go.transform().SetLocalEulerAngles({0, 30, 0});
  e().Step();
  EXPECT_EQ(w->totalCubes, 6);
  EXPECT_EQ(w->defaultPos, Vector3(1, 2, 3));
  EXPECT_NEAR(w->defaultRot.y, 30, 1e-3);
  for (auto* list : {&w->uiEvent->onPointerDown, &w->uiEvent->onBeginDrag, &w->uiEvent->onDrag,
                     &w->uiEvent->onPointerUp, &w->uiEvent->onPointerClick})
    EXPECT_EQ(list->listenerCount(), 1);
}

TEST_F(WardrobeGridTest, DrawerMovesThenTurnsAndComesBackTheOtherWay) {
  UseGameManager();
  WardrobeBase& w = MakeWardrobe("drawer");
  w.defaultPos = {1, 0, 0};
  w.transform().SetLocalPosition(w.defaultPos);
  w.move = true;
  w.movePos = {1, 0, -2};
  w.moveRot = {0, 90, 0};

  w.OpenWardrobe(true);
  EXPECT_EQ(gm.Count("PlaySound:SFX:pants"), 1);
  // Opening is sampled twice: at 0.2 s the drawer is moving and has not begun to turn, and by 0.8
  // s both parts are done. Closing is sampled at the same two moments.
  e().RunSeconds(0.2);
  EXPECT_LT(w.transform().localPosition().z, 0);
  // An angle a hair below zero can be reported as almost 360. Wrapped turns 359.9995 into -0.0005,
  // which then compares well with 0.
  EXPECT_NEAR(Wrapped(w.transform().eulerAngles().y), 0, 1e-3);  // turning waits for the move
  e().RunSeconds(0.6);
  EXPECT_EQ(w.transform().localPosition(), w.movePos);
  EXPECT_NEAR(w.transform().eulerAngles().y, 90, 1e-2);

  w.OpenWardrobe(false);
  e().RunSeconds(0.2);
  EXPECT_LT(Wrapped(w.transform().eulerAngles().y), 89);
  EXPECT_EQ(w.transform().localPosition(), w.movePos);  // moving back waits for the turn
  // On opening the sound plays at once. On closing it has not played at 0.2 s, so the count is
  // still the one from the opening.
  EXPECT_EQ(gm.Count("PlaySound:SFX:pants"), 1);
  e().RunSeconds(0.6);
  EXPECT_NEAR(Wrapped(w.transform().eulerAngles().y), 0, 1e-2);
  EXPECT_EQ(w.transform().localPosition(), w.defaultPos);
  EXPECT_EQ(gm.Count("PlaySound:SFX:pants"), 2);
}

TEST_F(WardrobeGridTest, ClosingShowsTheHideListAgain) {
  WardrobeBase& w = MakeWardrobe("w");
  GameObject& hidden = GameObject::Create("hidden");
  w.hideWardrobes.emplace_back(&hidden);
  // Hidden without opening the wardrobe, so that closing alone has to bring the object back.
  w.ActiveHideWardrobes(false);
  EXPECT_FALSE(hidden.activeSelf());
  w.OpenWardrobe(false);
  EXPECT_TRUE(hidden.activeSelf());
}

TEST_F(WardrobeGridTest, PanelFadesWithItsOwnColourInTheOpenMaterial) {
  WardrobeBase& w = MakeWardrobe("w");
  auto* panel = GameObject::Create("panel", &w.transform()).AddComponent<MeshRenderer>();
  auto own = std::make_shared<Material>();
  // A colour of the panel's own, so the red of 0.1 found later proves that the swapped-in material
  // took it over. Just the alpha fades, from 1 to 0.2 on opening and back to 1 on closing.
  own->SetColor(Color(0.1f, 0.2f, 0.3f, 1));
  panel->SetMaterial(own);
  w.clapboard = panel;

  w.OpenWardrobe(true);
  EXPECT_EQ(panel->sharedMaterial()->shader(), "Transparent");
  e().RunSeconds(0.75);
  Color c = panel->sharedMaterial()->color();
  EXPECT_NEAR(c.r, 0.1f, 1e-5);
  EXPECT_NEAR(c.a, 0.2f, 1e-5);
  // The loaded material asset itself is untouched.
  EXPECT_NEAR(Resources::Load<Material>("Materials/design_wardrobe02_Transparent")->color().a, 1.0f, 1e-5);

  w.OpenWardrobe(false);
  e().RunSeconds(0.75);
  EXPECT_EQ(panel->sharedMaterial()->shader(), "Opaque");
  EXPECT_NEAR(panel->sharedMaterial()->color().a, 1.0f, 1e-5);
}

// ---------------------------------------------------------------- baskets

TEST_F(WardrobeGridTest, WrongKindShakesTheBasketAndPointsTheArrows) {
  LevelController& level = MakeLevel(1);
  WardrobeBase& w = Wardrobe(level, 1);
  w.containsItem = {ItemType::Shirt, ItemType::Towel};
  GameObject& row = GameObject::Create("row");
  auto* baskets = row.AddComponent<BasketController>();
  level.basketController = baskets;
  auto* shirts = GameObject::Create("shirts", &row.transform()).AddComponent<ItemBasket>();
  shirts->type = ItemType::Shirt;
  auto* dresses = GameObject::Create("dresses", &row.transform()).AddComponent<ItemBasket>();
  dresses->type = ItemType::Dress;
  baskets->baskets = {shirts, dresses};

  // Contained is more than a question: for a kind missing from containsItem it also shakes the
  // basket and shows the arrows. The accepted basket goes first, because a refusal would already
  // have switched the arrows on.
  EXPECT_TRUE(w.Contained(*shirts));
  EXPECT_FALSE(shirts->shake);
  EXPECT_FALSE(baskets->showArrow);
  EXPECT_FALSE(w.Contained(*dresses));
  EXPECT_TRUE(dresses->shake);
  EXPECT_TRUE(baskets->showArrow);
}

// ---------------------------------------------------------------- task and lock

TEST_F(WardrobeGridTest, TaskStartsOnce) {
  UseGameManager();
  WardrobeBase& w = MakeWardrobe("w");
  w.StartTask();  // no task
  w.task = true;
  w.taskTime = 45;
  w.StartTask();
  w.StartTask();
  EXPECT_TRUE(w.tasked);
  // The whole call list is compared, so neither the start without a task nor the repeated start
  // may reach the game in any form.
  EXPECT_EQ(gm.calls, std::vector<std::string>{"ShowTimer:45"});
}

TEST_F(WardrobeGridTest, OpeningAWardrobeWithATaskAnnouncesItOnceThenStartsItsTimer) {
  UseGameManager();
  LevelController& level = MakeLevel(1);
  WardrobeBase& w = Wardrobe(level, 1);
  w.task = true;
  w.taskTime = 45;
  level.state = LevelState::Idle;
  engine::PointerEventData data;
  w.OnPointerClick(data, w.gameObject());
  EXPECT_EQ(gm.Count("SetInTask:1"), 1);
  EXPECT_EQ(gm.Count("ShowTimeChallenge:1"), 1);
  EXPECT_EQ(gm.Count("ShowTimer:45"), 0);  // the announcement first
  // The game double keeps the callback passed along with the announcement. Calling it plays the
  // player closing that screen, which is the moment the timer starts.
  ASSERT_TRUE(gm.challengeClosed);
  gm.challengeClosed();
  EXPECT_TRUE(w.tasked);
  EXPECT_EQ(gm.Count("ShowTimer:45"), 1);
  // The task has started, so beginning it again announces nothing.
  w.BeginTask();
  EXPECT_EQ(gm.Count("SetInTask:1"), 1);
}

TEST_F(WardrobeGridTest, AWardrobeTaskWaitsWhileAnotherTaskRuns) {
  UseGameManager();
  WardrobeBase& w = MakeWardrobe("w");
  w.task = true;
  gm.inTask = true;
  w.BeginTask();
  EXPECT_FALSE(w.tasked);
  EXPECT_EQ(gm.Count("SetInTask:1"), 0);
  gm.inTask = false;
  // Waiting does not use the task up: the same call succeeds as soon as the other task is over.
  w.BeginTask();
  EXPECT_EQ(gm.Count("SetInTask:1"), 1);
}

TEST_F(WardrobeGridTest, ATapOnALockedWardrobeGoesToTheGameWhichMayTakeIt) {
  struct Case {
    bool locked, taken, opens;
  };
  // Whether the game takes the tap matters only for a locked wardrobe. In the third case taken is
  // true, yet the unlocked wardrobe opens without asking the game.
  for (const Case c : {Case{true, true, false}, Case{true, false, true}, Case{false, true, true}}) {
    UseGameManager();
    // Drops the calls of the previous round, so the counts below belong to this case alone.
    gm.calls.clear();
    gm.lockTaken = c.taken;
    LevelController& level = MakeLevel(1);
    WardrobeBase& w = Wardrobe(level, 1);
    w.isRv = c.locked;
    level.state = LevelState::Idle;
    engine::PointerEventData data;
    w.OnPointerClick(data, w.gameObject());
    EXPECT_EQ(gm.Count("LockedWardrobeTap"), c.locked ? 1 : 0) << c.locked << c.taken;
    EXPECT_EQ(level.state == LevelState::MoveCamera, c.opens) << c.locked << c.taken;
    EXPECT_EQ(gm.Count("GuidedWardrobeTap"), c.opens ? 1 : 0) << c.locked << c.taken;
    // The step after Destroy carries it out, so the next round does not build its level beside
    // this one.
    engine::Destroy(level.gameObject());
    e().Step();
  }
}

TEST_F(WardrobeGridTest, UnlockOpensTheWardrobeAndPaysOut) {
  UseGameManager();
  LevelController& level = MakeLevel(1);
  WardrobeBase& w = Wardrobe(level, 1);
  level.state = LevelState::Idle;
  GameObject& money = GameObject::Create("money", &w.transform());
  GameObject& lock = GameObject::Create("lock", &w.transform());
  auto* lockAnim = lock.AddComponent<Animator>();
  auto* left = lock.AddComponent<Animator>();
  auto* right = lock.AddComponent<Animator>();
  // Switched off here, so that finding the left one enabled later shows the unlocking did it.
  left->SetEnabled(false);
  right->SetEnabled(false);
  w.isRv = true;
  w.money = &money;
  w.lockObj = &lock;
  w.rvAnim = lockAnim;
  w.rvAnim1 = left;
  w.rvAnim2 = right;

  Ref<GameObject> lockRef(&lock);
  // The unlocking runs in stages: isRv is cleared and the trigger set at once, the left animator
  // is on by 1.05 s, the wardrobe is opening by 2.05 s, and by 2.8 s the price tag is hidden, the
  // lock destroyed and the cash paid.
  w.PlayRvAnim();
  EXPECT_FALSE(w.isRv);
  EXPECT_TRUE(lockAnim->GetTrigger("open"));
  e().RunSeconds(1.05);
  EXPECT_TRUE(left->enabled());
  EXPECT_EQ(level.state, LevelState::Idle);
  e().RunSeconds(1.0);
  EXPECT_EQ(level.state, LevelState::MoveCamera);  // opened after 2 s
  EXPECT_EQ(gm.Count("ShowCashParticle:150:2"), 0);
  e().RunSeconds(0.75);
  EXPECT_FALSE(money.activeSelf());
  EXPECT_FALSE(lockRef);
  EXPECT_EQ(gm.Count("ShowCashParticle:150:2"), 1);
}

}  // namespace
