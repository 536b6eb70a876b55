// The basket row: set-up, tapping and scrolling through the basket camera,
// moving in and out, the banner room, arrows, guidance, skins from the store
// and the middle-of-row arrangement, and the content layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "basket_fixture.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/player_prefs.h"
#include "engine/texture.h"
#include "game/stored_keys.h"

using engine::GameObject;
using engine::Ref;
using engine::Vector2;
using engine::Vector3;

namespace basket_test {
namespace {

// Input here is injected at screen points and handled when the engine steps, so the tests cover
// the way from pointer through camera and collider to the basket. Tests that build several rows
// destroy the old one first, because the helpers look only at the latest.
class BasketRowTest : public BasketTest {
 protected:
  // A level with a row of one basket per kind, 9.5 apart and centred, seen by
  // a basket camera that draws into a texture; `Init` and the first frame
  // (the row's start) have run, and the row has moved in.
  BasketController& MakeRow(const std::vector<ItemType>& kinds, bool moveIn = true) {
    level = GameObject::Create("level1").AddComponent<LevelController>();

    GameObject& camObj = GameObject::Create("BasketCamera");
    camObj.transform().SetPosition({0, 0, -40});
    camera = camObj.AddComponent<engine::Camera>();
    camera->targetTexture = std::make_shared<engine::RenderTexture>(1080, 540);
    // Sits on the camera's own object, as it casts its rays through that camera; without it the
    // injected taps would not reach the baskets' colliders.
    camObj.AddComponent<engine::PhysicsRaycaster>();

    GameObject& rowObj = GameObject::Create("Basket");
    rowObj.SetActive(false);  // wakes once its fields are set
    row = rowObj.AddComponent<BasketController>();
    const float n = static_cast<float>(kinds.size());
    for (size_t i = 0; i < kinds.size(); ++i) {
      // Centres the row on x 0. Three baskets land at -9.5, 0 and 9.5; four at -14.25, -4.75, 4.75
      // and 14.25. The casts come before the subtraction because an unsigned index minus a larger
      // number would wrap around.
      const float x = BasketController::kSpacing * (static_cast<float>(i) - (n - 1) * 0.5f);
      row->baskets.emplace_back(&MakeBasket(kinds[i], 2, &rowObj.transform(), {x, 0, 0}));
    }
    row->basketCamera = camera;
    row->levelController = level;
    level->basketController = row;
    rowObj.SetActive(true);

    // Init comes before the first frame, so the row's start finds it already set up. Offers and
    // other game manager answers that the row should see must be in place before MakeRow is
    // called.
    total = row->Init();
    e().Step();
    if (moveIn) {
      row->MoveInOutScreen(true, 0.5f);
      // Runs 0.05 s past the 0.5 s move, so the row has come to rest and its arrival has been
      // handled when MakeRow returns.
      e().RunSeconds(0.55);
    }
    return *row;
  }

  // Indexes the row's present order, not the order of `kinds`: once a bought skin has moved a
  // basket, the same index can name another one.
  ItemBasket& Basket(size_t i) { return *row->baskets[i]; }
  Vector2 ScreenPointOf(const ItemBasket& basket) {
    // Worked out afresh on each call, since scrolling the row or raising a basket shifts its place
    // on the screen.
    Vector3 s = camera->WorldToScreenPoint(basket.transform().position());
    return {s.x, s.y};
  }
  void Tap(const ItemBasket& basket) {
    // Injected input only takes effect in a step, so the frame belongs to the tap.
    engine::Input::Tap(ScreenPointOf(basket));
    e().Step();
  }
  // Presses on `basket`, moves the pointer `dx` pixels in steps and releases.
  void Drag(const ItemBasket& basket, float dx) {
    // Taken once, before the press: the row follows the pointer, so asking again during the drag
    // would add the row's own movement to the path.
    const Vector2 start = ScreenPointOf(basket);
    engine::Input::InjectPointerDown(start);
    e().Step();
    for (int i = 1; i <= 4; ++i) {
      // Offsets count from the press point, not from the last step: a drag of 60 goes through 15,
      // 30, 45 and 60 pixels, one frame each, and is released at 60.
      engine::Input::InjectPointerMove(start + Vector2(dx * i / 4, 0));
      e().Step();
    }
    engine::Input::InjectPointerUp(start + Vector2(dx, 0));
    e().Step();
  }
  std::vector<bool> Blocked() {
    std::vector<bool> out;
    for (const auto& b : row->baskets) out.push_back(b->uiEvent->Interrupt);
    // True means that the basket's relay ignores input.
    return out;
  }
  std::vector<bool> Arrows() {
    std::vector<bool> out;
    // activeSelf reads the arrow's own flag, so an inactive parent would not make a shown arrow
    // look hidden.
    for (const auto& b : row->baskets) out.push_back(b->arrow->gameObject().activeSelf());
    return out;
  }

  static void ExpectLocalZ(const BasketController& r, float z) {
    EXPECT_FLOAT_EQ(r.transform().localPosition().z, z);
  }

  // MakeRow overwrites these references. They do not own the objects, so an earlier level, camera
  // or row lives on in the scene until it is destroyed there.
  Ref<LevelController> level;
  Ref<engine::Camera> camera;
  Ref<BasketController> row;
  float total = 0;
};

const std::vector<ItemType> kThree{ItemType::Dress, ItemType::Shirt, ItemType::Roll};
// The kinds are distinct, so a kind, or a basket name built from it, picks out exactly one basket.
const std::vector<ItemType> kSeven{ItemType::Dress, ItemType::Shirt, ItemType::Towel, ItemType::Roll,
                                   ItemType::Box,   ItemType::Shoes, ItemType::Socks};

// ---------------------------------------------------------------- set-up

TEST_F(BasketRowTest, InitParksTheRowOutOfViewAndTotalsTheProgress) {
  BasketController& r =
      MakeRow({ItemType::Dress, ItemType::Shirt, ItemType::Roll, ItemType::Box, ItemType::Shoes},
              /*moveIn=*/false);
  // Two objects per basket times the kind's weight: 16 + 12 + 3 + 4 + 2 = 37.
  EXPECT_FLOAT_EQ(total, 2 * 8 + 2 * 6 + 2 * 1.5f + 2 * 2 + 2 * 1);
  ExpectLocalZ(r, BasketController::kOutZ);
  EXPECT_EQ(BasketController::Instance.get(), &r);
  EXPECT_FLOAT_EQ(camera->depth, -1);
  // The five baskets stand at -19, -9.5, 0, 9.5 and 19, and the bounds match the x of the second
  // and the fourth. The row can therefore shift by one spacing to either side.
  EXPECT_FLOAT_EQ(r.moveLimit.x, -9.5f);
  EXPECT_FLOAT_EQ(r.moveLimit.y, 9.5f);
}

// ---------------------------------------------------------------- tapping and scrolling

TEST_F(BasketRowTest, TappingABasketThroughTheBasketCameraSelectsItAndTappingAgainReleasesIt) {
  MakeRow(kThree);
  Tap(Basket(1));
  EXPECT_EQ(row->select.get(), &Basket(1));
  EXPECT_TRUE(Basket(1).select);
  EXPECT_EQ(level->curBasket.get(), &Basket(1));
  ASSERT_TRUE(level->redItem) << "the ghost of the selected kind";
  // A copy of the reference, because the level may drop its own on release and the test still has
  // to ask whether the object is gone.
  const Ref<ItemBase> ghost = level->redItem;

  // The basket rises over time, so its height is read only after half a second and a little more.
  e().RunSeconds(0.55);
  EXPECT_FLOAT_EQ(Basket(1).transform().localPosition().y, 1.5f);

  Tap(Basket(1));
  EXPECT_FALSE(row->select);
  EXPECT_FALSE(Basket(1).select);
  EXPECT_FALSE(level->curBasket);
  // The ghost need not vanish within the tap's own frame; one more step lets its destruction take
  // effect.
  e().Step();
  EXPECT_FALSE(ghost.alive()) << "the ghost goes with the selection";

  Tap(Basket(0));
  Tap(Basket(2));
  EXPECT_FALSE(Basket(0).select) << "selecting another basket lowers the first";
  EXPECT_TRUE(Basket(2).select);
  EXPECT_EQ(level->curBasket.get(), &Basket(2));
}

TEST_F(BasketRowTest, ADragScrollsTheRowWithinItsBoundsAndSelectsNothing) {
  MakeRow({ItemType::Dress, ItemType::Shirt, ItemType::Roll, ItemType::Box, ItemType::Shoes});
  const Vector3 start = row->transform().position();

  // Short enough to stay inside the bounds, so the row must follow the finger without being
  // stopped; the two long drags below run into the limits instead.
  Drag(Basket(2), 60);
  const Vector3 moved = row->transform().position();
  EXPECT_GT(moved.x, start.x);
  EXPECT_LT(moved.x, row->moveLimit.y);
  EXPECT_FLOAT_EQ(moved.y, start.y);
  EXPECT_FLOAT_EQ(moved.z, start.z);
  EXPECT_FALSE(row->select) << "the drag does not select the basket under the finger";

  Drag(Basket(2), 800);
  EXPECT_FLOAT_EQ(row->transform().position().x, row->moveLimit.y);
  // The row starts this drag at its right bound of 9.5 and has to cross the whole 19 units to
  // -9.5, hence the greater length.
  Drag(Basket(2), -1000);
  EXPECT_FLOAT_EQ(row->transform().position().x, row->moveLimit.x);

  Tap(Basket(2));
  EXPECT_EQ(row->select.get(), &Basket(2)) << "a later tap selects again";
}

// Rows too short to scroll: with two baskets the bounds cross (the second
// basket's x is right of the first's), with three they meet at the middle.
// A drag either way leaves the row where it is, and a later tap still selects.
TEST_F(BasketRowTest, ARowWithoutRoomToScrollStaysPutWhenDragged) {
  const std::vector<std::vector<ItemType>> rows{{ItemType::Dress, ItemType::Shirt}, kThree};
  for (const std::vector<ItemType>& kinds : rows) {
    SCOPED_TRACE(std::to_string(kinds.size()) + " baskets");
    MakeRow(kinds);
    // Covers both rows: with two baskets the limits are 4.75 and -4.75, with three both are 0.
    EXPECT_GE(row->moveLimit.x, row->moveLimit.y);
    const Vector3 start = row->transform().position();
    // Clamping to crossed limits would throw the two-basket row 4.75 to one side, so x is compared
    // with its start after a short drag each way and a very long one.
    for (float dx : {60.0f, -60.0f, 800.0f}) {
      Drag(Basket(0), dx);
      EXPECT_FLOAT_EQ(row->transform().position().x, start.x) << "drag of " << dx;
    }
    EXPECT_FALSE(row->select);
    Tap(Basket(1));
    EXPECT_EQ(row->select.get(), &Basket(1));
    // The next pass builds its own level, row and camera at the same places. Leftovers would
    // receive its pointer input too, so they go at once rather than at the end of a frame.
    engine::DestroyImmediate(&level->gameObject());
    engine::DestroyImmediate(&row->gameObject());
    engine::DestroyImmediate(&camera->gameObject());
  }
}

// ---------------------------------------------------------------- moving in and out

TEST_F(BasketRowTest, MovingInAndOutBlocksTheBasketsUntilTheMoveEnds) {
  struct Case {
    bool banner, moveIn;
    float z;
  };
  // A banner changes only where the row comes to rest when it moves in, 7 instead of 0; moving out
  // ends at -25 either way.
  const Case cases[] = {{false, true, 0}, {true, true, 7}, {false, false, -25}, {true, false, -25}};
  UseGameManager();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.moveIn ? "in" : "out") + (c.banner ? " with banner" : ""));
    // The row starts parked out of view, so the two "out" cases travel no distance and still have
    // to block the baskets for the length of the move.
    BasketController& r = MakeRow(kThree, /*moveIn=*/false);
    // Lights an arrow so that the move has one to hide; the check right after the call runs no
    // frame, so hiding must be immediate.
    r.ShowArrow({ItemType::Dress});
    gm.banner = c.banner;
    r.MoveInOutScreen(c.moveIn, 0.5f);
    EXPECT_EQ(Arrows(), (std::vector<bool>{false, false, false}));
    // Half-way through the 0.5 s move. The 0.3 s below bring the total to 0.55, just past its end.
    e().RunSeconds(0.25);
    EXPECT_EQ(Blocked(), (std::vector<bool>{true, true, true}));
    e().RunSeconds(0.3);
    ExpectLocalZ(r, c.z);
    EXPECT_EQ(Blocked(), (std::vector<bool>{false, false, false}));
    engine::DestroyImmediate(&r.gameObject());
  }
}

TEST_F(BasketRowTest, TheRowMakesRoomForABannerAndTakesItBack) {
  UseGameManager();
  gm.banner = true;
  BasketController& r = MakeRow(kThree);
  ExpectLocalZ(r, 7);

  gm.banner = false;
  e().RunFrames(16);  // the frame that notices, then 0.25 s
  ExpectLocalZ(r, 0);

  // Sixteen frames are one to notice the change plus fifteen for the quarter second, at 60 frames
  // a second.
  gm.banner = true;
  e().RunFrames(16);
  ExpectLocalZ(r, 7);

  // Once ads are removed the row stops following the banner: it keeps its z of 7 although the
  // banner has gone and twice the usual time passes.
  gm.adsRemoved = true;
  gm.banner = false;
  e().RunSeconds(0.5);
  ExpectLocalZ(r, 7);
}

// ---------------------------------------------------------------- arrows

TEST_F(BasketRowTest, ArrowsPointAtTheBasketsOfTheGivenKinds) {
  UseGameManager();
  BasketController& r = MakeRow({ItemType::Dress, ItemType::Shirt, ItemType::Roll, ItemType::Dress});
  r.ShowArrow({ItemType::Dress});
  EXPECT_EQ(Arrows(), (std::vector<bool>{true, false, false, true}));
  r.ShowArrow({ItemType::Shirt});  // already shown: the haptic tap only
  EXPECT_EQ(Arrows(), (std::vector<bool>{true, false, false, true}));
  // Both ShowArrow calls so far gave the haptic tap, including the second, which changed no arrow.
  EXPECT_EQ(gm.Count("TouchFeedback:2"), 2);
  r.HideArrow();
  EXPECT_EQ(Arrows(), (std::vector<bool>{false, false, false, false}));
  r.ShowArrow({ItemType::Shirt});
  EXPECT_EQ(Arrows(), (std::vector<bool>{false, true, false, false}));
  r.ShowGuideArrow();
  // The Shirt arrow was already lit by the call before; the guide arrows cover Shirt and Roll and
  // leave both Dress baskets alone.
  EXPECT_EQ(Arrows(), (std::vector<bool>{false, true, true, false}));
}

// ---------------------------------------------------------------- guidance

// The row tells the guidance what the player did and leaves the lesson to
// it; what the lesson makes of it is the guidance's own (tests/game).

TEST_F(BasketRowTest, ATapTellsTheGuidanceTheBasketsPlaceBeforeSelectingIt) {
  UseGameManager();
  MakeRow(kThree);
  // Starts as true so that the test also fails when the hook never runs.
  bool selectedBefore = true;
  gm.onBasketTap = [&](BasketController& r) { selectedBefore = r.select.get() != nullptr; };
  Tap(Basket(2));
  EXPECT_EQ(gm.Count("GuidedBasketTap:2"), 1);
  EXPECT_FALSE(selectedBefore) << "the guidance hears of the tap before the basket is selected";
  EXPECT_TRUE(Basket(2).select);
  Tap(Basket(0));
  EXPECT_EQ(gm.Count("GuidedBasketTap:0"), 1);
}

TEST_F(BasketRowTest, ATapKeepsTheArrowsOnlyWhileTheGuidanceWantsThem) {
  UseGameManager();
  for (const bool keep : {true, false}) {
    SCOPED_TRACE(keep ? "kept" : "hidden");
    BasketController& r = MakeRow(kThree);
    r.ShowGuideArrow();
    // Set after the arrows are shown and before the tap, since the tap is the moment when the row
    // asks whether to keep them.
    gm.keepsArrows = keep;
    Tap(Basket(0));
    // The Dress arrow is false in both passes because ShowGuideArrow does not light it; only the
    // other two depend on the answer.
    EXPECT_EQ(Arrows(), (std::vector<bool>{false, keep, keep}));
    engine::DestroyImmediate(&r.gameObject());
  }
}

TEST_F(BasketRowTest, MovingInOpensTheBasketsUnlessTheGuidanceChoseThem) {
  UseGameManager();
  for (const bool taken : {false, true}) {
    SCOPED_TRACE(taken ? "the guidance chose" : "no lesson");
    gm.calls.clear();
    // Must be set before MakeRow, which runs the whole move in, arrival included; the calls are
    // cleared first so that the count of one belongs to this pass.
    gm.rowArrivedTaken = taken;
    BasketController& r = MakeRow(kThree);  // moves in
    EXPECT_EQ(gm.Count("GuidedRowArrived"), 1);
    // When the guidance has taken over, the row leaves the baskets blocked as they were during the
    // move, and opening them is up to the guidance.
    EXPECT_EQ(Blocked(), std::vector<bool>(3, taken));
    engine::DestroyImmediate(&r.gameObject());
  }
}

TEST_F(BasketRowTest, EveryDragOfTheRowAndEveryBannerMoveIsToldToTheGuidance) {
  UseGameManager();
  BasketController& r = MakeRow(kThree);
  // A three-basket row has no room to scroll, so this also shows that the guidance hears of a drag
  // that moves nothing.
  Drag(Basket(1), 60);
  EXPECT_GE(gm.Count("GuidedRowDrag"), 1);
  // A drag spans several frames and may be told more than once, so the test compares counts before
  // and after instead of expecting an exact number.
  const int drags = gm.Count("GuidedRowDrag");
  Drag(Basket(1), -60);
  EXPECT_GT(gm.Count("GuidedRowDrag"), drags);
  EXPECT_EQ(gm.Count("GuidedRowShift"), 0);
  gm.banner = true;
  e().RunFrames(16);
  ExpectLocalZ(r, 7);
  EXPECT_EQ(gm.Count("GuidedRowShift"), 1);
}

TEST_F(BasketRowTest, DuringABasketTaskTheRowLeavesTheBasketsRelaysAlone) {
  UseGameManager();
  BasketController& r = MakeRow(kThree);
  // Selects the basket while input still works normally, so that ReleaseSelect has something to
  // release later.
  Tap(Basket(0));
  gm.inTask = true;
  gm.taskType = 2;
  Basket(0).uiEvent->Interrupt = true;  // the task basket ignores input

  r.BlockRaycastAll(true);
  // The mixed pattern catches a change in either direction: blocking would turn the last two true,
  // and unblocking would turn the first one false.
  EXPECT_EQ(Blocked(), (std::vector<bool>{true, false, false}));
  r.BlockRaycastAll(false);
  EXPECT_EQ(Blocked(), (std::vector<bool>{true, false, false}));

  // The task is still on here, so releasing the selection must open the relay by itself, although
  // BlockRaycastAll leaves it alone.
  r.ReleaseSelect();
  EXPECT_FALSE(Basket(0).uiEvent->Interrupt) << "the released basket takes input again";
  EXPECT_FALSE(Basket(0).select);
  EXPECT_FALSE(level->curBasket);
}

// ---------------------------------------------------------------- skins from the store

TEST_F(BasketRowTest, BoughtSkinsMoveTheirBasketsTowardsTheMiddle) {
  struct Case {
    const char* name;
    std::vector<ItemType> kinds;
    std::vector<size_t> bought;     // baskets (by start position) the offers go to, in order
    std::vector<size_t> positions;  // where they end
  };
  // In the first case the offers go to Dress, Shirt and Towel in that order, which end at
  // positions 3, 4 and 2. The last case uses the first six kinds, without Socks.
  const Case cases[] = {
      {"three of seven", kSeven, {0, 1, 2}, {3, 4, 2}},
      {"two of seven", kSeven, {5, 6}, {2, 4}},
      {"one of seven", kSeven, {6}, {3}},
      {"two of six", {kSeven.begin(), kSeven.begin() + 6}, {0, 5}, {2, 4}},
  };
  UseGameManager();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gm.purchased.clear();
    gm.calls.clear();
    // Every offer is a Dress skin; the one for the Dress basket comes first
    // so that no basket re-skinned into a Dress takes a later offer too.
    for (size_t i : c.bought) gm.purchased.push_back(Offer("Dress", 2, ToString(c.kinds[i])));
    // Each basket's start position is its index in c.kinds; the kinds are distinct.
    BasketController& r = MakeRow(c.kinds, /*moveIn=*/false);
    const float n = static_cast<float>(c.kinds.size());
    std::vector<ItemBasket*> ends(r.baskets.size());
    // Offers were applied while MakeRow ran, so this is the order after the moves.
    for (size_t pos = 0; pos < r.baskets.size(); ++pos) ends[pos] = r.baskets[pos].get();
    for (size_t l = 0; l < c.bought.size(); ++l) {
      const size_t pos = c.positions[l];
      ItemBasket* basket = ends[pos];
      ASSERT_NE(basket, nullptr);
      EXPECT_TRUE(basket->isReplaced) << "position " << pos;
      // Recognised by object name, because each bought basket now wears a Dress skin and its kind
      // may no longer tell it apart.
      EXPECT_EQ(basket->gameObject().name(), std::string("basket ") + ToString(c.kinds[c.bought[l]]))
          << "position " << pos;
      // Checks the place in the scene as well as the place in the list: position 3 of seven is x
      // 0, position 2 of six is x -4.75.
      EXPECT_FLOAT_EQ(basket->transform().localPosition().x,
                      BasketController::kSpacing * (static_cast<float>(pos) - (n - 1) * 0.5f));
    }
    // The store is emptied once for the whole row, however many offers were used.
    EXPECT_EQ(gm.Count("ClearPurchasedItems"), 1);
    engine::DestroyImmediate(&r.gameObject());
  }
}

TEST_F(BasketRowTest, StoreSkinsWaitForThePrincessOfferAndSkipPrincessLevels) {
  UseGameManager();
  gm.princessPopup = true;
  gm.purchased = {Offer("Dress", 2, "Dress")};
  MakeRow(kThree, /*moveIn=*/false);
  EXPECT_TRUE(Basket(1).isReplaced) << "the Dress basket, now in the middle";
  // The offer left here also serves the second half: the princess row meets an offer that fits its
  // Dress basket and must still refuse it.
  EXPECT_EQ(gm.purchased.size(), 1u) << "kept while the princess offer is open";
  engine::DestroyImmediate(&row->gameObject());

  // A princess level's row takes no skins at all.
  GameObject& princessLevel = GameObject::Create("princess level");
  // Inactive, so the level does not run by itself; the row only needs its `princess` field.
  princessLevel.SetActive(false);
  auto* controller = princessLevel.AddComponent<LevelController>();
  controller->princess = true;
  GameObject& rowObj = GameObject::Create("Basket");
  auto* r = rowObj.AddComponent<BasketController>();
  r->levelController = controller;
  r->baskets.emplace_back(&MakeBasket(ItemType::Dress, 1, &rowObj.transform()));
  // The row's start runs in this step, after the level and basket were assigned above; that is
  // where a skin would have been applied.
  e().Step();
  EXPECT_FALSE(r->baskets[0]->isReplaced);
}

TEST_F(BasketRowTest, MiddlePositionsAlternateAroundTheCentre) {
  struct Case {
    int32_t baskets, replaced;
    std::vector<int32_t> positions;
  };
  // Positions count from 0 and the centre is baskets / 2 in whole numbers, 3 for both 7 and 6.
  // Three skins take the centre, then its right, then its left; two leave the centre free and
  // stand on either side of it.
  const Case cases[] = {
      {7, 1, {3}}, {7, 2, {2, 4}}, {7, 3, {3, 4, 2}}, {7, 4, {2, 4, 2, 4}}, {6, 3, {3, 4, 2}}, {7, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.baskets) + "/" + std::to_string(c.replaced));
    EXPECT_EQ(BasketController::MiddlePositions(c.baskets, c.replaced), c.positions);
  }
}

// ---------------------------------------------------------------- content, report

TEST_F(BasketRowTest, ContentPreparationNamesAndCentresTheBaskets) {
  struct Case {
    std::vector<ItemType> kinds;
    std::vector<float> xs;
  };
  const Case cases[] = {
      {{ItemType::Dress, ItemType::Shirt, ItemType::Roll}, {-9.5f, 0, 9.5f}},
      {{ItemType::Dress, ItemType::Shirt, ItemType::Roll, ItemType::Box}, {-14.25f, -4.75f, 4.75f, 14.25f}},
  };
  for (const Case& c : cases) {
    GameObject& rowObj = GameObject::Create("row");
    auto* r = rowObj.AddComponent<BasketController>();
    // The baskets share one starting pose and are not added to r->baskets, so RefreshBaskets has
    // to find them among the children and spread them out itself.
    for (ItemType kind : c.kinds) MakeBasket(kind, 1, &rowObj.transform(), {3, 1, 2});
    r->RefreshBaskets();
    ASSERT_EQ(r->baskets.size(), c.kinds.size());
    for (size_t i = 0; i < c.kinds.size(); ++i) {
      // Child order decides the layout, so child i must carry the name of kind i and be entry i of
      // the list.
      const engine::Transform& child = *rowObj.transform().GetChild(static_cast<int>(i));
      EXPECT_EQ(child.gameObject().name(), ToString(c.kinds[i]));
      EXPECT_EQ(r->baskets[i].get(), child.gameObject().GetComponent<ItemBasket>());
      EXPECT_FLOAT_EQ(child.localPosition().x, c.xs[i]);
      EXPECT_FLOAT_EQ(child.localPosition().y, 1) << "only x is laid out";
    }
    engine::DestroyImmediate(&rowObj);
  }
}

TEST_F(BasketRowTest, SurplusesListEveryBasketsRate) {
  BasketController& r = MakeRow(kThree);
  // Each basket holds two objects; placing one leaves 1 of 2, a rate of 0.5, while the untouched
  // baskets stay at 1. Whole rates are written without decimals.
  Basket(1).PlaceItem();
  EXPECT_EQ(r.GetSurpluses(), "1,0.5,1");
}

}  // namespace
}  // namespace basket_test
