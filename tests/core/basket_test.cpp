// One basket: hand-out and take-back order, shaking, selection, set-up by
// kind, the rate, the arrow, skins, the glow and the task lock.
#include <gtest/gtest.h>

#include <map>

#include "basket_fixture.h"
#include "engine/animator.h"
#include "engine/log.h"
#include "engine/particle_system.h"
#include "engine/player_prefs.h"
#include "engine/random.h"

using engine::GameObject;
using engine::Ref;
using engine::Vector3;

namespace basket_test {
namespace {

// Compares axis by axis to within 0.001, since poses that come out of tweens and rotations carry
// rounding errors. The checks are non-fatal, so one failure can report all three axes, each
// labelled with `what`.
void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

// The result is compared with a basket part's sprite by pointer, so the tests count on a repeated
// load of one path giving the same object.
std::shared_ptr<engine::Sprite> Sprite(const char* path) {
  return engine::Resources::Load<engine::Sprite>(path);
}

// ---------------------------------------------------------------- handing out, taking back

TEST_F(BasketTest, HandsOutTheLastObjectFirstAndTakesBackIntoTheFirstFreeSlot) {
  ItemBasket& basket = MakeBasket(ItemType::Dress, 4);
  basket.Init({}, true);
  ASSERT_EQ(basket.LastCount, 4);

  // PlaceItem takes from the end of the shown list, so of "1" to "4" it gives "4" and then "3",
  // and LastCount falls from 4 to 2.
  GameObject* fourth = basket.PlaceItem();
  GameObject* third = basket.PlaceItem();
  ASSERT_TRUE(fourth && third);
  EXPECT_EQ(fourth->name(), "4");
  EXPECT_EQ(third->name(), "3");
  // A handed-out object is switched off, not destroyed. RevertItem needs the same object again
  // later.
  EXPECT_FALSE(fourth->activeSelf());
  EXPECT_EQ(basket.LastCount, 2);

  // The item that took the fourth object goes back first: it fills the third slot.
  basket.RevertItem(*fourth);
  // `items` holds what is shown and `hideItems` what is out. "4" moves back to the end of the
  // shown list, behind "2", while "3" stays out.
  EXPECT_EQ(Names(basket.items), (std::vector<std::string>{"1", "2", "4"}));
  EXPECT_EQ(Names(basket.hideItems), (std::vector<std::string>{"3"}));
  EXPECT_EQ(basket.LastCount, 3);
  EXPECT_TRUE(fourth->activeSelf());
  // The pose goes by the object's new place in the list, not by its name: "4" now stands third, so
  // it gets the rest pose of slot 3 instead of its former one.
  ExpectNear(fourth->transform().localPosition(), {3, 0, 0}, "position of slot 3");
  ExpectNear(fourth->transform().localEulerAngles(), {0, 30, 0}, "angles of slot 3");
  ExpectNear(fourth->transform().localScale(), Vector3::one() * 1.3f, "scale of slot 3");

  // The shown list's last object is handed out next, whatever slot it came from.
  EXPECT_EQ(basket.PlaceItem(), fourth);
}

TEST_F(BasketTest, TakingBackWhatWasNotHandedOutLogsAndChangesNothing) {
  struct Case {
    const char* name;
    // Runs after Init on the case's own basket, so a case can first move objects about and then
    // name the one to give back.
    std::function<GameObject&(ItemBasket&)> object;
  };
  const Case cases[] = {
      {"still shown", [](ItemBasket& b) -> GameObject& { return *b.items[0]; }},
      {"from elsewhere", [](ItemBasket&) -> GameObject& { return GameObject::Create("stranger"); }},
      {"already back",
       [](ItemBasket& b) -> GameObject& {
         // This hand-out and return are valid and leave three objects shown again. The call under
         // test is the second RevertItem of the same object, further down.
         GameObject* obj = b.PlaceItem();
         b.RevertItem(*obj);
         return *obj;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ItemBasket& basket = MakeBasket(ItemType::Dress, 3);
    basket.Init({}, true);
    GameObject& obj = c.object(basket);
    // Taken after the case has picked its object, so that the comparison covers just the refused
    // RevertItem and not the moves the case made itself.
    const auto shown = Names(basket.items);
    engine::LogCapture log;
    basket.RevertItem(obj);
    EXPECT_TRUE(log.Contains("Error!!!"));
    EXPECT_EQ(Names(basket.items), shown);
    EXPECT_EQ(basket.LastCount, 3);
  }
}

// ---------------------------------------------------------------- shaking, selection

TEST_F(BasketTest, AnEmptyBasketShakesWithAHapticTapInsteadOfServing) {
  // The haptic tap goes through the game manager. The recorder keeps each call as text with its
  // argument, such as "TouchFeedback:2", and Count tells how often that text came up.
  UseGameManager();
  ItemBasket& basket = MakeBasket(ItemType::Dress, 1);
  basket.Init({}, true);
  EXPECT_TRUE(basket.ItemEnoughToPlace());
  ASSERT_NE(basket.PlaceItem(), nullptr);
  // With the only object out, PlaceItem answers null, so callers have to check the result or ask
  // ItemEnoughToPlace first.
  EXPECT_EQ(basket.PlaceItem(), nullptr);

  // ItemEnoughToPlace is more than a query: on an empty basket it also starts the shake and sends
  // the tap. While `shake` is set, further calls still answer false but start nothing new.
  EXPECT_FALSE(basket.ItemEnoughToPlace());
  EXPECT_TRUE(basket.shake);
  EXPECT_FALSE(basket.ItemEnoughToPlace());  // still shaking: no second tap
  EXPECT_EQ(gm.Count("TouchFeedback:2"), 1);

  // 0.3 seconds is in the middle of the shake, where the rotation must differ visibly from rest.
  // After 1.1 seconds in all, the flag is cleared and the rotation is back at identity, so
  // repeated shakes cannot add up to a tilt.
  e().RunSeconds(0.3);
  EXPECT_GT(engine::Quaternion::Angle(basket.transform().localRotation(), engine::Quaternion::identity()),
            0.01f)
      << "the punch swings";
  e().RunSeconds(0.8);
  EXPECT_FALSE(basket.shake);
  ExpectNear(basket.transform().localPosition(), {}, "shaking does not move the basket");
  EXPECT_NEAR(engine::Quaternion::Angle(basket.transform().localRotation(), engine::Quaternion::identity()),
              0, 1e-3f);

  // Once the shake is over, asking again shakes again, which takes the count from 1 to 2.
  EXPECT_FALSE(basket.ItemEnoughToPlace());
  EXPECT_EQ(gm.Count("TouchFeedback:2"), 2);
}

TEST_F(BasketTest, SelectionRaisesAndLowersAndHoldsItemsBackWhileMoving) {
  UseGameManager();
  // Two objects are in the basket and none is taken, so a false answer from ItemEnoughToPlace can
  // come only from the movement and not from an empty basket.
  ItemBasket& basket = MakeBasket(ItemType::Dress, 2);
  basket.Init({}, true);

  basket.Selected(true);
  EXPECT_TRUE(basket.select);
  EXPECT_FALSE(basket.ItemEnoughToPlace()) << "no item while the basket moves";
  // The raise has ended by 0.55 seconds. The exact height of 1.5 shows that the tween lands on its
  // end value, and from then on the basket serves items again.
  e().RunSeconds(0.55);
  EXPECT_FLOAT_EQ(basket.transform().localPosition().y, 1.5f);
  ExpectNear(basket.transform().localScale(), Vector3::one() * 1.2f, "raised scale");
  EXPECT_TRUE(basket.ItemEnoughToPlace());
  basket.Selected(true);  // already raised: nothing
  EXPECT_EQ(gm.Count("PlaySound:SFX:Basketup"), 1);

  basket.Selected(false);
  e().RunSeconds(0.55);
  EXPECT_FALSE(basket.select);
  EXPECT_FLOAT_EQ(basket.transform().localPosition().y, 0);
  ExpectNear(basket.transform().localScale(), Vector3::one(), "lowered scale");

  gm.soundPlaying = true;  // the sound is still playing: not started again
  basket.Selected(true);
  // Still the one call from the first raise: neither the lowering nor this second raise has added
  // another.
  EXPECT_EQ(gm.Count("PlaySound:SFX:Basketup"), 1);
}

// ---------------------------------------------------------------- set-up

TEST_F(BasketTest, SetUpCollectsTheObjectsAndDressesTheBasketByKind) {
  struct Case {
    ItemType kind;
    const char* frame;  // nullptr: the template's sprite stays
    const char* sign;
    const char* icon;
    // Gives the weights as 6 / 3 = 2 for Trousers, 4.5 / 3 = 1.5 for Roll and 24 / 3 = 8 for
    // Dress.
    float total;  // weight x 3 objects
  };
  const Case cases[] = {
      {ItemType::Trousers, "UI/icon_tubiao_3", "UI/yijia3", "UI/Icon/icon_Trousers", 6},
      {ItemType::Roll, nullptr, nullptr, "UI/Icon/icon_Roll", 4.5f},
      // Its frame, sign and icon have no asset here: the template's stay.
      {ItemType::Dress, nullptr, nullptr, nullptr, 24},
  };
  const auto tmpl = Sprite("UI/template");
  for (const Case& c : cases) {
    SCOPED_TRACE(ToString(c.kind));
    ItemBasket& basket = MakeBasket(c.kind, 3);
    // Init does the whole set-up and returns the total weight of the basket's objects. Its first
    // argument is the set of angles that the frame takes on, checked below.
    EXPECT_FLOAT_EQ(basket.Init({10, 20, 0}, true), c.total);
    EXPECT_EQ(basket.frame->sprite, c.frame ? Sprite(c.frame) : tmpl);
    EXPECT_EQ(basket.sign->sprite, c.sign ? Sprite(c.sign) : tmpl);
    EXPECT_EQ(basket.icon->sprite, c.icon ? Sprite(c.icon) : tmpl);
    ExpectNear(basket.frame->transform().localEulerAngles(), {10, 20, 0}, "frame faces the camera");
    EXPECT_EQ(Names(basket.items), (std::vector<std::string>{"1", "2", "3"}));
    ASSERT_EQ(basket.states.size(), 3u);
    // `states` counts from 0, so index 1 is the pose of the object named "2". These stored poses
    // are what RevertItem and DoReplace later put objects into.
    ExpectNear(basket.states[1].localPos, {2, 0, 0}, "rest pose of slot 2");
  }
}

TEST_F(BasketTest, AKindWithoutAnItemsRowKeepsWeightOne) {
  ItemBasket& basket = MakeBasket(ItemType::Vest, 2);
  engine::LogCapture log;
  // Two objects at the fallback weight of 1 give a total of 2. The kind is named in the log once,
  // not once per object.
  EXPECT_FLOAT_EQ(basket.Init({}, true), 2);
  EXPECT_EQ(log.Count("Vest"), 1);
}

TEST_F(BasketTest, RateIsTheShareLeftFlooredToHundredths) {
  struct Case {
    int objects, handedOut;
    const char* rate;
  };
  // 2 / 3 is 0.666..., which is cut to "0.66" and not rounded to "0.67". Whole values carry no
  // decimals, and a basket that never had objects gives "0" instead of dividing by zero.
  const Case cases[] = {{4, 1, "0.75"}, {3, 1, "0.66"}, {3, 0, "1"}, {2, 2, "0"}, {0, 0, "0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    ItemBasket& basket = MakeBasket(ItemType::Dress, c.objects);
    basket.Init({}, true);
    for (int i = 0; i < c.handedOut; ++i) basket.PlaceItem();
    EXPECT_EQ(basket.GetRate(), c.rate);
  }
}

TEST_F(BasketTest, TheArrowBobsWhileShownAndRestsWhenHidden) {
  ItemBasket& basket = MakeBasket(ItemType::Dress, 1);
  engine::Transform& arrow = *basket.arrow;
  basket.ShowArrow(true);
  EXPECT_TRUE(arrow.gameObject().activeSelf());
  // One bob takes two seconds: down from 15 to 12 in the first and up again in the second. The
  // tolerance of 0.05 allows for frames that do not fall exactly on the turning points.
  e().RunSeconds(1.0);
  EXPECT_NEAR(arrow.localPosition().y, 12, 0.05f);
  e().RunSeconds(1.0);
  EXPECT_NEAR(arrow.localPosition().y, 15, 0.05f) << "and back";

  // Stops the arrow halfway through a bob, so hiding has to bring it back to its rest place. The
  // further half second shows that no tween is left that moves it away again.
  e().RunSeconds(0.5);
  basket.ShowArrow(false);
  e().RunSeconds(0.5);
  EXPECT_FALSE(arrow.gameObject().activeSelf());
  ExpectNear(arrow.localPosition(), {0, 15, 10}, "rest place");
}

// ---------------------------------------------------------------- skins

TEST_F(BasketTest, ABoughtSkinReplacesEveryShownObjectInPlace) {
  ItemBasket& basket = MakeBasket(ItemType::Dress, 2);
  basket.Init({}, true);
  // Only the first object gets a layer of its own, which shows below that the layer is carried
  // over object by object: 5 for the first, 0 for the second.
  basket.items[0]->SetLayer(5);
  // Refs instead of plain pointers, because they can still be asked for alive() after their object
  // is destroyed.
  const Ref<GameObject> old0 = basket.items[0], old1 = basket.items[1];

  basket.DoReplace(Offer("Dress", 2, "Dress"));
  EXPECT_TRUE(basket.isReplaced);
  EXPECT_TRUE(basket.newUnlock);
  EXPECT_EQ(basket.skinIndex, 2);
  ASSERT_EQ(Names(basket.items), (std::vector<std::string>{"1", "2"}));
  for (size_t i = 0; i < 2; ++i) {
    GameObject& made = *basket.items[i];
    // The new object keeps the slot's name and carries the skin model as a child, so the model has
    // to be looked up beneath it.
    EXPECT_NE(made.transform().Find("Dress_2 model"), nullptr) << "slot " << i << " wears the skin model";
    EXPECT_EQ(made.transform().parent(), basket.itemNode.get());
    ExpectNear(made.transform().localPosition(), basket.states[i].localPos, "old position");
    ExpectNear(made.transform().localEulerAngles(), basket.states[i].localRot, "old angles");
    ExpectNear(made.transform().localScale(), basket.states[i].localScale, "old scale");
  }
  EXPECT_EQ(basket.items[0]->layer(), 5) << "the old object's layer, not the model's";
  EXPECT_EQ(basket.items[1]->layer(), 0);
  // A frame is run before the old objects are checked, so that their removal has taken effect. The
  // node must then hold two children, not the old and the new pair together.
  e().Step();
  EXPECT_FALSE(old0.alive());
  EXPECT_FALSE(old1.alive());
  EXPECT_EQ(basket.itemNode->childCount(), 2);
}

TEST_F(BasketTest, ASkinOfAnotherKindTakesThatKindsLookButKeepsTheWeight) {
  ItemBasket& basket = MakeBasket(ItemType::Dress, 2);
  basket.Init({0, 30, 0}, true);
  basket.DoReplace(Offer("Trousers", 1, "Dress"));
  EXPECT_EQ(basket.type, ItemType::Trousers);
  EXPECT_EQ(basket.frame->sprite, Sprite("UI/icon_tubiao_3"));
  EXPECT_EQ(basket.icon->sprite, Sprite("UI/Icon/icon_Trousers"));
  ExpectNear(basket.frame->transform().localEulerAngles(), {0, 30, 0}, "frame keeps its angles");
  // 8 is the weight of Dress, as in the set-up test, where three of them weigh 24. Trousers would
  // bring 2.
  EXPECT_FLOAT_EQ(basket.weight, 8);
  // A model path without "*" is the same model for every slot.
  for (const auto& obj : basket.items) EXPECT_NE(obj->transform().Find("Trousers_1 model"), nullptr);
}

TEST_F(BasketTest, AnOfferWithoutAKindOrAModelLeavesTheBasketAsItIs) {
  const ItemsStoreTemplate offers[] = {
      Offer("NotAKind", 1, "Dress"), Offer("dress", 2, "Dress"),  // kind names are case-sensitive
      Offer("Dress", 3, "Dress"),                                 // its skin row has an empty path
      Offer("Dress", 7, "Dress"),                                 // no skin row at all
  };
  for (const ItemsStoreTemplate& offer : offers) {
    SCOPED_TRACE(offer.item + "_" + std::to_string(offer.type));
    // A Shirt basket differs from every kind offered here, so a type that is still Shirt shows
    // that nothing of the offer was applied.
    ItemBasket& basket = MakeBasket(ItemType::Shirt, 2);
    basket.Init({}, true);
    // A copy of the list of handles. Comparing it afterwards checks that these are the same
    // objects, not merely objects with the same names.
    const auto before = basket.items;
    engine::LogCapture log;
    basket.DoReplace(offer);
    EXPECT_TRUE(log.Contains("TryParse Failed Or Path Is Null!"));
    EXPECT_FALSE(basket.isReplaced);
    EXPECT_FALSE(basket.newUnlock);
    EXPECT_EQ(basket.type, ItemType::Shirt);
    EXPECT_EQ(basket.items, before);
  }
}

// Dress_1 has a skin row whose models are missing: no object changes, so
// the basket must not count as wearing it (placing from it would look for
// the skin's models and ghost and place nothing).
TEST_F(BasketTest, ASkinWithoutModelsIsNotWornAndSaysSoOnce) {
  // The key is the kind and the skin number, and 1 marks the skin as owned. Without it
  // RandomReplace would have no skin to draw.
  engine::PlayerPrefs::SetInt("Dress_1", 1);
  for (const bool bought : {true, false}) {
    SCOPED_TRACE(bought ? "bought in the store" : "drawn at random");
    // A random draw may also pick the plain look and never try the skin, so several seeds are run
    // to give the skin a chance to come up.
    for (uint64_t seed = 1; seed <= 8; ++seed) {
      engine::Random::InitState(seed);
      ItemBasket& basket = MakeBasket(ItemType::Dress, 3);
      basket.Init({}, true);
      const auto before = basket.items;
      engine::LogCapture log;
      if (bought) {
        basket.DoReplace(Offer("Dress", 1, "Dress"));
      } else {
        basket.RandomReplace();
      }
      EXPECT_FALSE(basket.isReplaced);
      EXPECT_EQ(basket.skinIndex, 0);
      EXPECT_FALSE(basket.newUnlock);
      EXPECT_EQ(basket.items, before);
      // At most one, because a draw of the plain look logs nothing. A purchase always tries the
      // skin, so there the exact messages and their count are checked as well.
      EXPECT_LE(log.Count("Dress_1"), 1);
      if (bought) {
        EXPECT_EQ(log.Count("Skin Dress_1 has no model at 'Prefabs/Skin/Dress_1/*'"), 1);
        EXPECT_EQ(log.Count("the Dress basket keeps its plain look"), 1);
      }
      engine::DestroyImmediate(&basket.gameObject());
    }
  }
}

TEST_F(BasketTest, ARandomSkinIsTheUnskinnedLookOrAnOwnedSkinEachEquallyLikely) {
  // Dress has 3 skins; only skin 2 is owned.
  engine::PlayerPrefs::SetInt("Dress_2", 1);
  std::map<int32_t, int> outcomes;
  for (uint64_t seed = 1; seed <= 200; ++seed) {
    engine::Random::InitState(seed);
    ItemBasket& basket = MakeBasket(ItemType::Dress, 1);
    basket.Init({}, true);
    basket.RandomReplace();
    // Key 0 stands for the plain look, any other key for the number of the skin worn.
    ++outcomes[basket.isReplaced ? basket.skinIndex : 0];
    EXPECT_FALSE(basket.newUnlock);
    engine::DestroyImmediate(&basket.gameObject());
  }
  // The size has to be read before the lines below, since operator[] on a map inserts a missing
  // key and would make the count two in any case.
  EXPECT_EQ(outcomes.size(), 2u);
  // Two equal choices give about 100 each over 200 seeds, and 70 leaves room for chance. A draw
  // among all three skins and the plain look would give skin 2 only about 50.
  EXPECT_GT(outcomes[0], 70);
  EXPECT_GT(outcomes[2], 70);
}

TEST_F(BasketTest, NoRandomSkinWithoutAChoice) {
  struct Case {
    const char* name;
    ItemType kind;
    const char* owned;  // stored flag set to 1, or nullptr
    bool alreadySkinned;
  };
  const Case cases[] = {
      {"no skin owned", ItemType::Dress, nullptr, false},
      {"a kind without skins", ItemType::Shirt, "Shirt_1", false},
      {"already skinned", ItemType::Dress, "Dress_2", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.owned) engine::PlayerPrefs::SetInt(c.owned, 1);
    ItemBasket& basket = MakeBasket(c.kind, 2);
    basket.Init({}, true);
    basket.isReplaced = c.alreadySkinned;
    // The basket wears skin 1 while skin 2 is the owned one, so a new draw that picked the owned
    // skin would show as a changed index.
    basket.skinIndex = c.alreadySkinned ? 1 : 0;
    const auto before = basket.items;
    // The seed is set again further down, and both draws must agree. They do so only if
    // RandomReplace took no number in between, which keeps seeded runs repeatable.
    engine::Random::InitState(7);
    basket.RandomReplace();
    EXPECT_EQ(basket.items, before);
    EXPECT_EQ(basket.skinIndex, c.alreadySkinned ? 1 : 0);
    // Nothing was drawn from the random source either.
    const int next = engine::Random::Range(0, 1 << 30);
    engine::Random::InitState(7);
    EXPECT_EQ(next, engine::Random::Range(0, 1 << 30));
    // Clears the owned flag, so that each case starts with no skin owned but its own.
    engine::PlayerPrefs::DeleteAll();
  }
}

// ---------------------------------------------------------------- glow, task lock

TEST_F(BasketTest, AJustBoughtSkinGlowsWhileTheBasketHasItems) {
  // With a single object, one PlaceItem is enough to empty the basket and one RevertItem to fill
  // it again.
  ItemBasket& basket = MakeBasket(ItemType::Dress, 1);
  basket.Init({}, true);
  basket.TryShowParticle();
  EXPECT_FALSE(basket.particle) << "no glow without a new skin";

  basket.DoReplace(Offer("Dress", 2, "Dress"));
  basket.TryShowParticle();
  // The second call must reuse the glow that is there. The child count below tells: six parts and
  // one glow make 7, and a second glow would make 8.
  basket.TryShowParticle();
  ASSERT_TRUE(basket.particle);
  EXPECT_EQ(basket.transform().childCount(), 7) << "frame, sign, icon, arrow, items, touch and one glow";
  engine::Transform& glow = basket.particle->transform();
  EXPECT_EQ(glow.parent(), &basket.transform());
  ExpectNear(glow.localPosition(), {0, 20, -8.5f}, "glow place");

  // PlaceItem and RevertItem switch the glow themselves, with no further call to TryShowParticle.
  // It is only deactivated, so the reference `glow` stays valid.
  GameObject* obj = basket.PlaceItem();
  EXPECT_FALSE(glow.gameObject().activeSelf()) << "an empty basket stops glowing";
  basket.RevertItem(*obj);
  EXPECT_TRUE(glow.gameObject().activeSelf());
}

TEST_F(BasketTest, ATaskLockOpensOnTheFirstRaise) {
  UseGameManager();
  ItemBasket& basket = MakeBasket(ItemType::Dress, 2);
  basket.Init({}, true);
  basket.InitTaskLock(20);
  ASSERT_TRUE(basket.lockObj);
  ASSERT_TRUE(basket.anim1 && basket.anim2 && basket.anim3 && basket.clock);

  basket.Selected(true);
  // Checks at 0.25 and 0.35 seconds after the raise enclose the moment the task starts: not yet at
  // the first, exactly once at the second.
  e().RunSeconds(0.25);
  EXPECT_EQ(gm.Count("SetInTask:2"), 0);
  e().RunSeconds(0.1);
  EXPECT_EQ(gm.Count("SetInTask:2"), 1);
  EXPECT_EQ(gm.Count("ShowTimeChallenge:0"), 1);
  EXPECT_TRUE(basket.anim3->enabled());
  EXPECT_FLOAT_EQ(basket.anim3->speed, 4);
  EXPECT_FALSE(basket.anim1->enabled());
  ASSERT_TRUE(gm.challengeClosed);
  // The recorder keeps the callback handed over with the popup, and calling it plays the part of
  // the popup closing. Only then does the 20 given to InitTaskLock reach the timer.
  gm.challengeClosed();
  EXPECT_EQ(gm.Count("ShowTimer:20"), 1) << "closing the popup starts the timer";

  // Brings the time since the raise to 0.9 seconds, when the other two animators run. The next
  // step makes it 1.25, by which time the lock object is destroyed.
  e().RunSeconds(0.55);
  EXPECT_TRUE(basket.anim1->enabled());
  EXPECT_TRUE(basket.anim2->enabled());
  e().RunSeconds(0.35);
  EXPECT_FALSE(basket.lockObj.alive());

  // A later raise during the basket task makes the basket ignore input.
  basket.Selected(false);
  basket.Selected(true);
  EXPECT_TRUE(basket.uiEvent->Interrupt);
  EXPECT_EQ(gm.Count("SetInTask:2"), 1);
}

}  // namespace
}  // namespace basket_test
