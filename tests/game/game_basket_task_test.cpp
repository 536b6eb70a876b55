// The basket task in the real scene: a level whose basket-table row has a
// TaskTime locks one basket; selecting it announces the challenge, slides the
// timer in and counts; emptying the basket wins 200 cash, running out offers
// a shrinking number of extra seconds, and declining loses the task.
#include <gtest/gtest.h>

#include <vector>

#include "core/basket_controller.h"
#include "core/item_basket.h"
#include "core/level_controller.h"
#include "core/ui_event.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/get_more_time.h"
#include "game/stored_keys.h"
#include "game/time_challenge.h"
#include "game_fixture.h"
#include "platform/ads/ad_keys.h"

namespace {

namespace PlayerPrefs = engine::PlayerPrefs;
using game_fixture::GameTest;

// Started puts a level with a basket task on screen, Locked finds the basket that carries it, and
// SelectAndCount brings the task to the point where the timer runs. Empty then wins it, while
// letting the time run out leads to the offer. The tests follow the result in the manager's fields
// and in the stored keys.
class GameBasketTaskTest : public GameTest {
 protected:
  // Level 3 with a basket task of `seconds`, started; videos off.
  GameManager& Started(int32_t seconds) {
    // The order matters: the new row is written first, then the parsed tables and unused resources
    // are dropped, and only then are the templates loaded again. Otherwise the level could start
    // with the earlier row.
    WriteContent("config/baskettemplatedata.json",
                 "[{\"key\": \"level3\", \"TaskTime\": " + std::to_string(seconds) + "}]");
    ResetAllTables();
    e().resources().UnloadUnused();
    GameManager::LoadTemplate();
    PlayerPrefs::SetInt(kPrincessLevelTaken.For(3).key, 1);
    PlayerPrefs::SetInt(kIsOpenRewardedVideo.key, 0);
    GameManager& gm = Load(3);
    Tap(gm.tapToStart);
    // Waits for the level to become idle after the start tap, for at most 3 s, so that the baskets
    // can be selected.
    RunUntil([&] { return gm.levelController->state == LevelState::Idle; }, 3);
    return gm;
  }
  static BasketController& Row(GameManager& gm) { return *gm.levelController->basketController; }
  // Null means that no basket carries a task, which one test expects as its result.
  static ItemBasket* Locked(GameManager& gm) {
    for (const auto& b : Row(gm).baskets)
      if (b && b->task) return b.get();
    return nullptr;
  }
  // Selects the basket as a tap on it would, then waits out the
  // announcement and the timer's slide.
  void SelectAndCount(GameManager& gm, ItemBasket& basket) {
    engine::PointerEventData data;
    // Calls the row's click handler directly with the basket's own event object, so no screen
    // position is involved.
    Row(gm).OnPointerClick(data, basket.uiEvent->gameObject());
    // Just past the 0.3 s after which the lock opens.
    Run(0.35);
    ASSERT_TRUE(gm.inTask);
    ASSERT_TRUE(RunUntil([&] { return gm.startTiming; }, 4));
  }
  static void Empty(ItemBasket& basket) {
    while (basket.LastCount > 0) basket.PlaceItem();
  }
  // Baskets that are null or have no event object are skipped. A single one still open to clicks
  // makes the answer false.
  static bool RowBlocked(GameManager& gm) {
    for (const auto& b : Row(gm).baskets)
      if (b && b->uiEvent && !b->uiEvent->Interrupt) return false;
    return true;
  }
};

TEST_F(GameBasketTaskTest, SelectingTheLockedBasketAnnouncesTheTaskThenTheTimerCounts) {
  GameManager& gm = Started(20);
  ItemBasket* basket = Locked(gm);
  ASSERT_NE(basket, nullptr);
  EXPECT_EQ(basket->taskTime, 20);
  engine::PointerEventData data;
  Row(gm).OnPointerClick(data, basket->uiEvent->gameObject());
  EXPECT_FALSE(gm.inTask);  // the lock opens 0.3 s after the selection
  Run(0.35);
  EXPECT_TRUE(gm.inTask);
  EXPECT_EQ(gm.taskType, GameManager::kBasketTask);
  EXPECT_TRUE(RowBlocked(gm));
  ASSERT_TRUE(TimeChallenge::Instance);
  EXPECT_EQ(TimeChallenge::Instance->awardText->text(), "200");
  EXPECT_TRUE(TimeChallenge::Instance->basket->activeSelf());
  EXPECT_FALSE(TimeChallenge::Instance->wardrobe->activeSelf());
  EXPECT_FALSE(gm.startTiming);
  // The announcement is still up 2.85 s after the selection and gone at 3.85 s. The timer already
  // prints its 20 then, but counts only after sliding in.
  Run(2.5);
  EXPECT_TRUE(TimeChallenge::Instance);
  Run(1);
  EXPECT_FALSE(TimeChallenge::Instance);
  EXPECT_EQ(gm.timerText->text(), "20");
  Run(0.3);
  EXPECT_TRUE(gm.startTiming);
  EXPECT_NEAR(gm.timer->localPosition().x, -100, 1);
  // Two whole seconds and a small margin, so the count stands at 18.
  Run(2.1);
  EXPECT_EQ(gm.taskTime, 18);
  EXPECT_EQ(gm.timerText->text(), "18");
}

TEST_F(GameBasketTaskTest, EmptyingTheBasketInTimeWinsTwoHundredCashOnce) {
  GameManager& gm = Started(20);
  ItemBasket* basket = Locked(gm);
  ASSERT_NE(basket, nullptr);
  SelectAndCount(gm, *basket);
  // From 20 down to 12 takes 8 s, inside the limit of 9.
  ASSERT_TRUE(RunUntil([&] { return gm.taskTime == 12; }, 9));
  const int32_t cash = ReadInt(kPlayerCash);
  Empty(*basket);
  e().Step();
  EXPECT_FALSE(gm.inTask);
  EXPECT_EQ(gm.taskType, 0);
  EXPECT_EQ(ReadInt(kWardrobeTask.For(3)), 1);
  EXPECT_FALSE(RowBlocked(gm));
  // Leaves time for the award to be counted in and the timer to slide out. The exact balance
  // afterwards shows the award was paid once.
  Run(3);
  EXPECT_EQ(ReadInt(kPlayerCash), cash + TimeChallenge::AwardCash);
  EXPECT_FALSE(GetMoreTime::Instance);
  // The timer has gone off to the right.
  EXPECT_NEAR(gm.timer->localPosition().x, 100, 1);
}

TEST_F(GameBasketTaskTest, AWonTaskIsNotOfferedAgain) {
  // Set before the level loads, since the choice of the locked basket depends on it.
  PlayerPrefs::SetInt(kWardrobeTask.For(3).key, 1);
  GameManager& gm = Started(20);
  EXPECT_EQ(Locked(gm), nullptr);
}

TEST_F(GameBasketTaskTest, DecliningTheOfferLosesTheTask) {
  GameManager& gm = Started(2);
  ItemBasket* basket = Locked(gm);
  ASSERT_NE(basket, nullptr);
  SelectAndCount(gm, *basket);
  const int32_t cash = ReadInt(kPlayerCash);
  Run(2.1);
  EXPECT_EQ(gm.taskTime, 0);
  ASSERT_TRUE(GetMoreTime::Instance);
  EXPECT_EQ(GetMoreTime::Instance->time->text(), "+15");
  Tap(GetMoreTime::Instance->close);
  EXPECT_FALSE(gm.inTask);
  EXPECT_EQ(ReadInt(kWardrobeTask.For(3)), 0);
  // A lost task stores 0, which ReadInt also gives for a task never played. Only the presence of
  // the key tells the two apart.
  EXPECT_TRUE(PlayerPrefs::HasKey(kWardrobeTask.For(3).key));
  EXPECT_FALSE(RowBlocked(gm));
  Run(3);
  EXPECT_EQ(ReadInt(kPlayerCash), cash);
  EXPECT_FALSE(GetMoreTime::Instance);
}

TEST_F(GameBasketTaskTest, TheOfferShrinksAndTakingItAddsWhatIsLeft) {
  GameManager& gm = Started(1);
  ItemBasket* basket = Locked(gm);
  ASSERT_NE(basket, nullptr);
  SelectAndCount(gm, *basket);
  Run(1.05);
  ASSERT_TRUE(GetMoreTime::Instance);
  // The offer loses one second per second: 15 - 4 = 11. The bar covers the range from 15 down to
  // 5, so it stands at (11 - 5) / 10 = 0.6.
  Run(4);
  EXPECT_EQ(GetMoreTime::Instance->time->text(), "+11");
  EXPECT_NEAR(GetMoreTime::Instance->front->fillAmount(), 0.6f, 0.01f);
  Tap(GetMoreTime::Instance->button);
  EXPECT_TRUE(gm.inTask);
  EXPECT_TRUE(gm.startTiming);
  // The timer had reached 0, so the 11 seconds on offer are all there is. With videos off the tap
  // grants them at once.
  EXPECT_EQ(gm.taskTime, 11);
  EXPECT_EQ(gm.watchRvTimes, 1);
  e().Step();
  EXPECT_FALSE(GetMoreTime::Instance);
}

TEST_F(GameBasketTaskTest, LeftAloneTheOfferEndsAtFiveSeconds) {
  GameManager& gm = Started(1);
  ItemBasket* basket = Locked(gm);
  ASSERT_NE(basket, nullptr);
  SelectAndCount(gm, *basket);
  Run(1.05);
  ASSERT_TRUE(GetMoreTime::Instance);
  // Going from 15 to 5 takes 10 s, so 12 s is past the end. The offer stays open at +5 with an
  // empty bar and stops updating.
  Run(12);
  EXPECT_FALSE(GetMoreTime::Instance->update);
  EXPECT_EQ(GetMoreTime::Instance->time->text(), "+5");
  EXPECT_EQ(GetMoreTime::Instance->front->fillAmount(), 0);
}

TEST_F(GameBasketTaskTest, EmptyingTheBasketInTheFrameTheTimerEndsWins) {
  GameManager& gm = Started(1);
  ItemBasket* basket = Locked(gm);
  ASSERT_NE(basket, nullptr);
  SelectAndCount(gm, *basket);
  // Stops when no more than two frames of the task's only second are left; at 60 frames per second
  // that is at about 58/60.
  RunUntil([&] { return gm.second + 2 * e().time().deltaTime >= 1; }, 2);
  Empty(*basket);
  e().Step();
  EXPECT_FALSE(gm.inTask);
  EXPECT_EQ(ReadInt(kWardrobeTask.For(3)), 1);
  // Runs past the moment the timer would have ended, to show that the win stopped it and no offer
  // follows.
  Run(1);
  EXPECT_FALSE(GetMoreTime::Instance);
}

TEST_F(GameBasketTaskTest, TheNextButtonDuringTheTaskLeavesTheLevelAndItsCountdownRunning) {
  GameManager& gm = Started(20);
  ItemBasket* basket = Locked(gm);
  ASSERT_NE(basket, nullptr);
  SelectAndCount(gm, *basket);
  ASSERT_EQ(PlayerPrefs::GetInt(kCuntDown.key), 1);
  // During a task the button must change nothing: the stored value, the task and the level state
  // stay as they were.
  gm.OnNextClicked();
  EXPECT_EQ(PlayerPrefs::GetInt(kCuntDown.key), 1);
  EXPECT_TRUE(gm.inTask);
  EXPECT_EQ(gm.levelController->state, LevelState::Idle);
}

TEST(BasketTaskLock, GoesOnTheBasketWithFewestItemsLeftmostOfEquals) {
  struct Case {
    std::vector<int32_t> counts;
    int32_t index;
  };
  // Empty baskets are passed over, so {0, 5, 4} gives 2, the smallest count above zero. Equal
  // counts go to the lower index, and -1 means no basket can take the task.
  for (const Case& c :
       {Case{{3, 1, 2}, 1}, Case{{2, 2}, 0}, Case{{0, 5, 4}, 2}, Case{{0, 0}, -1}, Case{{}, -1}})
    EXPECT_EQ(BasketController::TaskBasketIndex(c.counts), c.index) << ::testing::PrintToString(c.counts);
}

}  // namespace
