/*
 * Drives a level controller through creation from a prefab, camera moves, input blocking, visit
 * statistics, basket selection and the work done on entering Revert and Place. A visit begins with
 * BlockOtherWardrobes, which makes a wardrobe current, and ends with RecordPlayingData, which
 * stores its figures and clears curWardrobe. Selecting a basket builds a ghost, whose footprint
 * sets the capacities of the current wardrobe and its related ones. Calls to the game manager are
 * counted by name, and camera moves are checked part-way as well as at the end.
 */
#include "core/level_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/basket_controller.h"
#include "core/item_basket.h"
#include "engine/camera.h"
#include "engine/instantiate.h"
#include "engine/log.h"
#include "engine/prefab.h"
#include "level_fixture.h"

using namespace engine;
using level_fixture::LevelTest;

namespace {

using LevelControllerTest = LevelTest;

// Input depends on two switches, the event relay and the collider object, so a wardrobe counts as
// open when both are on.
bool Tappable(WardrobeBase& w) { return w.uiEvent->enabled() && w.eventCollider->activeSelf(); }

// ---------------------------------------------------------------- level start

const char* kLevelPrefab = R"({
  "name": "level1",
  "components": [{"type": "LevelController", "fields": {
    "princess": false,
    "wardrobe": {"ref": "list", "component": "Transform"},
    "wardrobes": [{"ref": "a", "component": "WardrobeBase"}, {"ref": "b", "component": "WardrobeBase"},
                  {"ref": "c", "component": "WardrobeBase"}],
    "defaultSettings": {"cameraPos": [0, 5, -20], "cameraRot": [10, 0, 0], "cameraFocalLength": 40},
    "closeSettings": {"cameraPos": [0, 3, -12], "cameraRot": [5, 0, 0], "cameraFocalLength": 35}}}],
  "children": [
    {"name": "Wardrobes", "id": "list", "children": [
      {"name": "1", "id": "a", "components": [{"type": "WardrobeBase", "fields": {"areaIndex": 9}}]},
      {"name": "2", "id": "b", "components": [{"type": "WardrobeBase"}]},
      {"name": "3", "id": "c", "components": [{"type": "WardrobeBase"}]}]},
    {"name": "Row", "children": [{"name": "Basket", "transform": {"position": [1, 2, 3]}}]}
  ]
})";

// The first wardrobe is authored with areaIndex 9 and must come out as 1, so the numbers follow
// the list and not the prefab. The basket's authored position of (1, 2, 3) is likewise replaced.
TEST_F(LevelControllerTest, CreatingTheLevelSetsUpEveryWardrobeAndParksTheBaskets) {
  std::string error;
  auto prefab = Prefab::Parse(kLevelPrefab, "", error);
  ASSERT_TRUE(prefab) << error;
  GameObject* root = Instantiate(*prefab);
  ASSERT_TRUE(root);
  EXPECT_EQ(root->name(), "level1(Clone)");
  auto* level = root->GetComponent<LevelController>();
  ASSERT_EQ(level->wardrobes.size(), 3u);
  // Instantiate has renamed the root to level1(Clone); LevelName has to drop the suffix, as the
  // wardrobe table is keyed by names such as level1_1.
  EXPECT_EQ(level->LevelName(), "level1");
  EXPECT_EQ(level->closeSettings.cameraFocalLength, 35);

  // level1_1, level1_2, level1_3 of the wardrobe table, in list order.
  WardrobeBase& a = Wardrobe(*level, 1);
  EXPECT_EQ(a.areaIndex, 1);
  EXPECT_EQ(a.settings.Length, 4);
  EXPECT_EQ(Wardrobe(*level, 2).areaIndex, 2);
  EXPECT_EQ(Wardrobe(*level, 2).minSize.Width, 2);
  EXPECT_EQ(Wardrobe(*level, 3).settings.Length, 6);
  EXPECT_EQ(root->transform().FindDeep("Basket")->localPosition(), Vector3(0, 0, -100));

  // Grids are built when the wardrobes start.
  e().Step();
  EXPECT_EQ(a.totalCubes, 24);
}

TEST_F(LevelControllerTest, InitHandsOverTheControllerAndKeepsExistingStatistics) {
  LevelController& level = MakeLevel(2);
  // Marks an entry that exists before Init runs again. Init adds the missing entry for area 5 but
  // must not reset this one, or statistics gathered so far would be lost.
  level.playingDatas[1].playTimes = 2;
  Wardrobe(level, 2).areaIndex = 5;
  level.Init();
  EXPECT_EQ(Wardrobe(level, 1).controller.get(), &level);
  EXPECT_EQ(level.playingDatas.size(), 3u);  // 1, 2 from the first Init, 5 now
  EXPECT_EQ(level.playingDatas[1].playTimes, 2);
  EXPECT_FALSE(Tappable(Wardrobe(level, 1)));
  EXPECT_FALSE(Wardrobe(level, 2).colliderObj->activeSelf());
}

TEST_F(LevelControllerTest, SetCameraPutsTheCameraAtTheDefaultPose) {
  LevelController& level = MakeLevel(1);
  level.defaultSettings = {{0, 5, -20}, {10, 0, 0}, 40};
  auto* cam = GameObject::Create("cam").AddComponent<Camera>();
  level.SetCamera(*cam);
  EXPECT_EQ(level.camera.get(), cam);
  EXPECT_EQ(cam->transform().position(), Vector3(0, 5, -20));
  EXPECT_NEAR(cam->transform().localEulerAngles().x, 10, 1e-3);
  EXPECT_FLOAT_EQ(cam->focalLength(), 40);
}

// ---------------------------------------------------------------- camera moves

class LevelCameraTest : public LevelTest {
 protected:
  LevelCameraTest() : level(MakeLevel(3)) {
    cam = GameObject::Create("cam").AddComponent<Camera>();
    level.SetCamera(*cam);
    level.closeSettings = {{0, 3, -12}, {5, 0, 0}, 35};
  }
  void ExpectCameraAt(const CameraSettings& s) {
    EXPECT_EQ(cam->transform().position(), s.cameraPos);
    EXPECT_NEAR(cam->transform().localEulerAngles().x, s.cameraRot.x, 1e-3);
    EXPECT_NEAR(cam->focalLength(), s.cameraFocalLength, 1e-3);
  }
  // 0.75 s outlasts the opening move, which is still running at 0.5 s, so the level is in Idle
  // afterwards and a wardrobe can be tapped.
  void OpenLevel() {
    level.OpenWardrobeDoor({});
    e().RunSeconds(0.75);
  }
  LevelController& level;
  Camera* cam = nullptr;
};

TEST_F(LevelCameraTest, OpeningMoveEndsInIdleWithEveryWardrobeTappable) {
  int called = 0;
  level.OpenWardrobeDoor([&] { ++called; });
  EXPECT_EQ(level.state, LevelState::MoveCamera);
  e().RunSeconds(0.5);
  EXPECT_EQ(level.state, LevelState::MoveCamera);
  EXPECT_EQ(called, 0);
  e().RunSeconds(0.25);
  EXPECT_EQ(level.state, LevelState::Idle);
  EXPECT_EQ(called, 1);
  ExpectCameraAt(level.closeSettings);
  for (int i = 1; i <= 3; ++i) EXPECT_TRUE(Tappable(Wardrobe(level, i)));
}

TEST_F(LevelCameraTest, SecondWardrobeTappedWhileTheCameraMovesIsIgnored) {
  UseGameManager();
  OpenLevel();
  WardrobeBase& first = Wardrobe(level, 1);
  WardrobeBase& second = Wardrobe(level, 2);
  PointerEventData tap = PointerOver(&first.gameObject());
  first.OnPointerClick(tap, first.gameObject());
  EXPECT_EQ(level.state, LevelState::MoveCamera);
  // The second tap comes 0.3 s into the first move. Had it restarted the move, the camera would be
  // 0.45 s into a move that takes more than 0.6 s at the last check, and the state would not yet
  // be Place.
  e().RunSeconds(0.3);
  second.OnPointerClick(tap, second.gameObject());
  // Called directly as well, so the refusal must hold in the move itself and not just in the tap
  // handling.
  level.MoveCameraToTarget(second.cameraSettings);
  e().RunSeconds(0.3);
  EXPECT_EQ(level.state, LevelState::MoveCamera);
  e().RunSeconds(0.15);
  EXPECT_EQ(level.state, LevelState::Place);
  EXPECT_EQ(level.curWardrobe.get(), &first);
  ExpectCameraAt(first.cameraSettings);
  EXPECT_EQ(gm.Count("ShowFinish:1"), 1);
  EXPECT_EQ(gm.Count("ShowRevert:1"), 0);  // nothing placed yet
}

TEST_F(LevelCameraTest, ArrivingOffersRevertForAFilledWardrobeAndHidesItsHideList) {
  UseGameManager();
  OpenLevel();
  WardrobeBase& w = Wardrobe(level, 1);
  // An occupied cell is what brings up the revert button on arrival; the previous test places
  // nothing and expects no ShowRevert call.
  PlaceItem(w, {w.Cube(0, 0, 0)});
  GameObject& hidden = GameObject::Create("hidden");
  w.hideWardrobes.emplace_back(&hidden);
  w.OpenWardrobe(true);
  e().RunSeconds(0.75);
  EXPECT_EQ(gm.Count("ShowRevert:1"), 1);
  EXPECT_FALSE(hidden.activeSelf());
}

TEST_F(LevelCameraTest, NoButtonsOnArrivalWhileTheGuidanceHoldsThem) {
  UseGameManager();
  // Withholds the two buttons but not the arrival: the state still becomes Place. The item placed
  // below rules out an empty wardrobe as the reason for the missing revert button.
  gm.holdsButtons = true;
  level.state = LevelState::Idle;
  WardrobeBase& w = Wardrobe(level, 1);
  PlaceItem(w, {w.Cube(0, 0, 0)});
  w.OpenWardrobe(true);
  e().RunSeconds(0.75);
  EXPECT_EQ(level.state, LevelState::Place);
  EXPECT_EQ(gm.Count("ShowFinish:1"), 0);
  EXPECT_EQ(gm.Count("ShowRevert:1"), 0);
}

TEST_F(LevelCameraTest, CurrentWardrobeAndItsRelatedOnesAloneTakeInput) {
  UseGameManager();
  WardrobeBase& a = Wardrobe(level, 1);
  WardrobeBase& b = Wardrobe(level, 2);
  WardrobeBase& c = Wardrobe(level, 3);
  a.relatedWardrobe.emplace_back(&c);
  level.BlockAllWardrobes(true);
  level.BlockOtherWardrobes(a);
  EXPECT_EQ(level.curWardrobe.get(), &a);
  EXPECT_TRUE(a.uiEvent->enabled());
  EXPECT_FALSE(b.uiEvent->enabled());
  EXPECT_TRUE(c.uiEvent->enabled());
  EXPECT_EQ(gm.Count("ShowProgressBar"), 1);
}

// ---------------------------------------------------------------- guidance in Idle

TEST_F(LevelCameraTest, EnteringIdleOpensEveryWardrobeUnlessTheGuidanceChoseThem) {
  UseGameManager();
  for (const bool taken : {false, true}) {
    SCOPED_TRACE(taken ? "the guidance chose" : "no lesson");
    // Passing false shuts the wardrobes. The second pass needs this, since the first has just
    // opened them and Idle must now leave them shut.
    level.BlockAllWardrobes(false);
    gm.calls.clear();
    gm.idleTaken = taken;
    level.SetState(LevelState::Idle);
    EXPECT_EQ(gm.Count("GuidedIdle"), 1);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(Tappable(Wardrobe(level, i)), !taken) << "wardrobe " << i;
  }
}

// ---------------------------------------------------------------- statistics

TEST_F(LevelControllerTest, TimeInTheBackgroundIsLeftOutOfTheVisit) {
  LevelController& level = MakeLevel(1);
  WardrobeBase& w = Wardrobe(level, 1);
  // Starts the clock of the visit. The state is then set to Place because a pause in Idle is not
  // subtracted.
  level.BlockOtherWardrobes(w);
  level.state = LevelState::Place;
  e().RunSeconds(10.5);
  e().SendApplicationPause(true);
  e().time().realtimeSinceStartup += 30;  // the app sleeps; no frames run
  e().SendApplicationPause(false);
  e().RunSeconds(4);
  level.RecordPlayingData();
  EXPECT_EQ(level.playingDatas[1].first, 15);  // ceil(14.5...), not 45
  EXPECT_FALSE(level.curWardrobe);
}

TEST_F(LevelControllerTest, PauseInIdleIsNotCounted) {
  LevelController& level = MakeLevel(1);
  level.BlockOtherWardrobes(Wardrobe(level, 1));
  // The same 30 s pause as in the previous test, but in Idle it must add nothing to backTime.
  level.state = LevelState::Idle;
  e().SendApplicationPause(true);
  e().time().realtimeSinceStartup += 30;
  e().SendApplicationPause(false);
  EXPECT_EQ(level.backTime.totalSeconds, 0);
}

TEST_F(LevelControllerTest, VisitsFillFirstSecondThirdThenLogAndKeepCounting) {
  LogCapture log;
  LevelController& level = MakeLevel(2);
  WardrobeBase& w = Wardrobe(level, 1);
  // Seconds are rounded up, so 2.5, 1.2 and 3.9 are stored as 3, 2 and 4. The fourth visit has no
  // slot: its 6 s are logged as out of range, and playTimes still goes to 4.
  const double seconds[] = {2.5, 1.2, 3.9, 6.0};
  for (double s : seconds) {
    level.BlockOtherWardrobes(w);
    e().RunSeconds(s);
    w.filledCubes = 1;
    level.RecordPlayingData();
  }
  const WardrobePlayingData& d = level.playingDatas[1];
  EXPECT_EQ(d.playTimes, 4);
  EXPECT_EQ(d.first, 3);
  EXPECT_EQ(d.second, 2);
  EXPECT_EQ(d.third, 4);
  EXPECT_FLOAT_EQ(d.fillRate, 0.5f);
  EXPECT_EQ(log.Count("Playing times is out of counting range!"), 1);

  // Each string has one number per wardrobe, separated by commas; the second wardrobe was never
  // visited and gives 0.
  EXPECT_EQ(level.GetPlayTimes(), "4,0");
  EXPECT_EQ(level.GetFirstPlayTime(), "3,0");
  EXPECT_EQ(level.GetSecondPlayTime(), "2,0");
  EXPECT_EQ(level.GetThirdPlayTime(), "4,0");
  EXPECT_EQ(level.GetFillRate(), "0.5,0");
}

TEST_F(LevelControllerTest, VisitOfAnUnknownAreaIsLoggedAndStillEnds) {
  LogCapture log;
  LevelController& level = MakeLevel(1);
  WardrobeBase& w = Wardrobe(level, 1);
  // Changed after Init has made the statistics, so no entry for 8 exists. The visit must end
  // regardless, or curWardrobe would stay set.
  w.areaIndex = 8;
  level.BlockOtherWardrobes(w);
  level.RecordPlayingData();
  EXPECT_TRUE(log.Contains("No areaIndex!"));
  EXPECT_FALSE(level.curWardrobe);
  level.RecordPlayingData();  // nothing current: nothing happens
  EXPECT_EQ(log.Count("No areaIndex!"), 1);
}

// Each wardrobe adds its filled share, the sum is cut to two decimals, and the division by the
// number of wardrobes comes last. For {1, 0} that is 0.25 / 2 = 0.125; cutting after the division
// would give 0.12.
TEST_F(LevelControllerTest, FillRateRoundsTheSumBeforeSharingItOut) {
  struct Case {
    std::vector<int> filled;  // of 4 cells: the wardrobe, then its related wardrobes
    float expected;
  };
  const Case cases[] = {
      {{4, 2, 1}, 1.75f / 3},  // 1.0 + 0.5 + 0.25
      {{3}, 0.75f},
      {{1, 0}, 0.25f / 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    LevelController& level = MakeLevel(static_cast<int>(c.filled.size()));
    WardrobeBase& w = Wardrobe(level, 1);
    for (size_t i = 0; i < c.filled.size(); ++i) {
      WardrobeBase& x = Wardrobe(level, static_cast<int>(i) + 1);
      x.settings = {4, 1, 1};
      // The grid is built from settings, so it is rebuilt once they change; the share is then
      // taken of 4 cells.
      x.InitGrids();
      x.filledCubes = c.filled[i];
      if (i > 0) w.relatedWardrobe.emplace_back(&x);
    }
    level.BlockOtherWardrobes(w);
    level.RecordPlayingData();
    EXPECT_FLOAT_EQ(level.playingDatas[1].fillRate, c.expected);
  }
}

// 2 of 3 cells is 0.666..., which is cut to 0.66 where rounding to the nearest would give 0.67.
TEST_F(LevelControllerTest, FillRateKeepsTwoDecimalsRoundedDown) {
  LevelController& level = MakeLevel(1);
  WardrobeBase& w = Wardrobe(level, 1);
  w.settings = {3, 1, 1};
  w.InitGrids();
  w.filledCubes = 2;  // 0.666...
  level.BlockOtherWardrobes(w);
  level.RecordPlayingData();
  EXPECT_FLOAT_EQ(level.playingDatas[1].fillRate, 0.66f);
  EXPECT_EQ(level.GetFillRate(), "0.66");
}

// ---------------------------------------------------------------- baskets and the ghost

class LevelSelectTest : public LevelTest {
 protected:
  // Links the row and the level both ways, then sets up Dress, which the first wardrobe accepts,
  // and Shirt, which it does not. baskets must be assigned before Basket is called, since new
  // baskets are parented to it.
  LevelSelectTest() : level(MakeLevel(2)) {
    GameObject& row = GameObject::Create("row");
    baskets = row.AddComponent<BasketController>();
    baskets->levelController = &level;
    level.basketController = baskets;
    dresses = Basket("dresses", ItemType::Dress);
    shirts = Basket("shirts", ItemType::Shirt);
    baskets->baskets = {dresses, shirts};
    Wardrobe(level, 1).containsItem = {ItemType::Dress};
  }
  ItemBasket* Basket(const char* name, ItemType type) {
    auto* b = GameObject::Create(name, &baskets->transform()).AddComponent<ItemBasket>();
    b->type = type;
    return b;
  }
  LevelController& level;
  BasketController* baskets = nullptr;
  ItemBasket* dresses = nullptr;
  ItemBasket* shirts = nullptr;
};

TEST_F(LevelSelectTest, SelectingABasketMakesAHiddenGhostOfItsKind) {
  UseGameManager();
  // The ghost has its own prefab, DressRed, while ItemPath names the real item's. It is parented
  // to the level and starts hidden, so nothing shows until ShowRed gives it a place.
  level.SetCurSelect(*dresses);
  ASSERT_TRUE(level.redItem);
  EXPECT_EQ(level.curBasket.get(), dresses);
  EXPECT_EQ(level.redItem->gameObject().name(), "DressRed(Clone)");
  EXPECT_EQ(level.redItem->transform().parent(), &level.transform());
  EXPECT_EQ(level.curData(), (ItemData{2, 1, 1}));
  EXPECT_EQ(level.ItemPath(), "Prefabs/Items/Dress");
  EXPECT_FALSE(level.redItem->showed);
  EXPECT_EQ(gm.Count("ReleaseRevertButton"), 1);

  level.ShowRed({1, 2, 3}, {0, 0, 0});
  EXPECT_TRUE(level.redItem->showed);
  EXPECT_EQ(level.redItem->transform().position(), Vector3(1, 2, 3));
  level.HideRed();
  EXPECT_FALSE(level.redItem->showed);
}

TEST_F(LevelSelectTest, SameKindKeepsTheGhostAndLeavesTheRevertButton) {
  UseGameManager();
  level.SetCurSelect(*dresses);
  // A Ref, so that one variable can prove first that the ghost was kept for a basket of the same
  // kind, and later that it was destroyed when the kind changed.
  Ref<ItemBase> ghost = level.redItem;
  ItemBasket* moreDresses = Basket("more", ItemType::Dress);
  level.SetCurSelect(*moreDresses);
  EXPECT_EQ(level.redItem, ghost);
  EXPECT_EQ(level.curBasket.get(), moreDresses);
  EXPECT_EQ(gm.Count("ReleaseRevertButton"), 1);

  level.SetCurSelect(*shirts);  // another kind: a new ghost
  EXPECT_EQ(gm.Count("ReleaseRevertButton"), 2);
  EXPECT_EQ(level.curData(), (ItemData{1, 1, 2}));
  e().Step();
  EXPECT_FALSE(ghost);
}

TEST_F(LevelSelectTest, SkinnedBasketGetsTheSkinGhost) {
  dresses->isReplaced = true;
  dresses->skinIndex = 2;
  level.SetCurSelect(*dresses);
  ASSERT_TRUE(level.redItem);
  EXPECT_EQ(level.redItem->gameObject().name(), "DressRed_2(Clone)");
}

TEST_F(LevelSelectTest, KindWithoutARowIsLoggedAndMakesNoGhost) {
  LogCapture log;
  ItemBasket* towels = Basket("towels", ItemType::Towel);
  level.SetCurSelect(*towels);
  EXPECT_FALSE(level.redItem);
  EXPECT_TRUE(log.Contains("Check ItemsTemplateData!Towel!"));
  // Without a ghost the footprint falls back to a default ItemData instead of reading through an
  // empty reference.
  EXPECT_EQ(level.curData(), ItemData{});
}

TEST_F(LevelSelectTest, GhostFootprintSetsTheCapacitiesOfTheCurrentWardrobes) {
  WardrobeBase& a = Wardrobe(level, 1);
  WardrobeBase& b = Wardrobe(level, 2);
  a.settings = {6, 1, 1};
  b.settings = {4, 1, 2};
  a.relatedWardrobe.emplace_back(&b);
  level.BlockOtherWardrobes(a);
  // Capacity is whole items per axis, settings divided by footprint. The shirt is 2 high: a gets 6
  // / 1 = 6 across and 1 / 2 = 0 up, b gets 2 / 2 = 1 up. The dress is 2 long and 1 high: 6 / 2 =
  // 3 across in a, 2 / 1 = 2 up in b.
  level.SetCurSelect(*shirts);  // 1 x 1 x 2
  EXPECT_EQ(a.xCapacity, 6);
  EXPECT_EQ(a.yCapacity, 0);
  EXPECT_EQ(b.yCapacity, 1);
  level.SetCurSelect(*dresses);  // 2 x 1 x 1
  EXPECT_EQ(a.xCapacity, 3);
  EXPECT_EQ(b.yCapacity, 2);
}

TEST_F(LevelSelectTest, ClearSelectForgetsTheBasketAndDestroysTheGhost) {
  level.SetCurSelect(*dresses);
  // Taken before ClearSelect lets go of redItem, to see the object itself destroyed and not just
  // the field emptied.
  Ref<ItemBase> ghost = level.redItem;
  level.ClearSelect();
  EXPECT_FALSE(level.curBasket);
  EXPECT_FALSE(level.itemTemplate);
  EXPECT_EQ(level.ItemPath(), "");
  e().Step();
  EXPECT_FALSE(ghost);
  level.ShowRed({0, 0, 0}, {0, 0, 0});  // no ghost: nothing happens
}

TEST_F(LevelSelectTest, CanPlaceItemNeedsABasketTheRightKindAndTheCurrentWardrobes) {
  WardrobeBase& current = Wardrobe(level, 1);
  WardrobeBase& other = Wardrobe(level, 2);
  EXPECT_FALSE(level.CanPlaceItem(current));  // nothing selected, nothing open
  level.BlockOtherWardrobes(current);
  EXPECT_FALSE(level.CanPlaceItem(current));
  level.SetCurSelect(*dresses);
  EXPECT_TRUE(level.CanPlaceItem(current));
  EXPECT_FALSE(level.CanPlaceItem(other));
  current.relatedWardrobe.emplace_back(&other);
  EXPECT_TRUE(level.CanPlaceItem(other));
  // Being refused for the wrong wardrobe has not shaken the basket; the refusal for the wrong kind
  // below does.
  EXPECT_FALSE(dresses->shake);

  level.SetCurSelect(*shirts);  // not accepted here
  EXPECT_FALSE(level.CanPlaceItem(current));
  EXPECT_TRUE(shirts->shake);
}

// ---------------------------------------------------------------- states

TEST_F(LevelSelectTest, RevertUnblocksAndWobblesTheItemsAndReleasesTheBasket) {
  WardrobeBase& w = Wardrobe(level, 1);
  ItemBase& item = PlaceItem(w, {w.Cube(0, 0, 0)});
  // Stands for an item blocked during play; Revert has to clear the flag so that the item takes
  // input again.
  item.uiEvent->Interrupt = true;
  level.BlockOtherWardrobes(w);
  level.BlockAllWardrobes(true);  // items blocked as during play
  // The selection is held twice, as the row's select and the level's curBasket, and Revert must
  // let go of both.
  baskets->select = dresses;
  level.SetCurSelect(*dresses);

  level.SetState(LevelState::Revert);
  EXPECT_FALSE(item.uiEvent->Interrupt);
  EXPECT_TRUE(w.isPlaying);
  EXPECT_FALSE(baskets->select);
  EXPECT_FALSE(level.curBasket);

  // Leaving Revert is what stops the wobble that entering it began.
  level.SetState(LevelState::MoveCamera);
  EXPECT_FALSE(w.isPlaying);
}

TEST_F(LevelSelectTest, PlaceDestroysTheItemsSentBackHereAndInRelatedWardrobes) {
  WardrobeBase& w = Wardrobe(level, 1);
  WardrobeBase& related = Wardrobe(level, 2);
  w.relatedWardrobe.emplace_back(&related);
  ItemBase& kept = PlaceItem(w, {w.Cube(0, 0, 0)});
  ItemBase& back = PlaceItem(w, {w.Cube(1, 0, 0)});
  ItemBase& backThere = PlaceItem(related, {related.Cube(0, 0, 0)});
  // Marked by hand, so this tests the clean-up alone: Place must drop marked items from the lists
  // of the current wardrobe and its related one, and keep the unmarked item.
  back.isRevert = true;
  backThere.isRevert = true;
  level.BlockOtherWardrobes(w);
  w.PlayAnim();

  level.SetState(LevelState::Place);
  EXPECT_FALSE(w.isPlaying);
  ASSERT_EQ(w.items.size(), 1u);
  EXPECT_EQ(w.items[0].get(), &kept);
  EXPECT_TRUE(related.items.empty());
}

// ---------------------------------------------------------------- decoration, content

TEST_F(LevelControllerTest, DecorationHidesWhileThePanelIsSeeThrough) {
  LevelController& level = MakeLevel(1);
  level.DecorateAlpha(true);  // none yet: nothing happens, and it is not looked for again
  GameObject& decoration = GameObject::Create("Princess_huapai", &level.transform());
  level.DecorateAlpha(true);
  EXPECT_TRUE(decoration.activeSelf());

  // A fresh level is needed because the first has used up its single search. This decoration
  // exists before the first call, so it is found, hidden and shown again.
  LevelController& other = MakeLevel(1);
  GameObject& mine = GameObject::Create("Princess_huapai", &other.transform());
  other.DecorateAlpha(true);
  EXPECT_FALSE(mine.activeSelf());
  other.DecorateAlpha(false);
  EXPECT_TRUE(mine.activeSelf());
}

TEST_F(LevelControllerTest, RefreshWardrobeNumbersAndSizesTheWardrobes) {
  LevelController& level = MakeLevel(0);
  engine::Transform& list = *level.transform().Find("Wardrobes");
  level.wardrobe.reset();  // found by name
  MakeWardrobe("left", &list);
  // Children are renamed by position whether or not they are wardrobes, so this one becomes 2, yet
  // just the real wardrobe enters the list.
  GameObject::Create("not a wardrobe", &list);
  level.RefreshWardrobe();
  ASSERT_EQ(level.wardrobes.size(), 1u);
  EXPECT_EQ(level.wardrobe.get(), &list);
  EXPECT_EQ(list.GetChild(0)->gameObject().name(), "1");
  EXPECT_EQ(list.GetChild(1)->gameObject().name(), "2");
  EXPECT_EQ(Wardrobe(level, 1).areaIndex, 7);  // level1_1 of the new wardrobe table
}

}  // namespace
