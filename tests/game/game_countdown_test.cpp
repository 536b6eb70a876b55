// The level countdown in the real scene: it ticks once a second after the
// tap to start, opens the more-time offer once at zero and stays there, and
// the offer gives the full budget back (at once with videos off, on the
// reward with videos on) or, closed, starts the level again.
#include <gtest/gtest.h>

#include <climits>

#include "engine/log.h"
#include "engine/ui/text.h"
#include "game/count_down.h"
#include "game/get_more_time_total.h"
#include "game/stored_keys.h"
#include "game_fixture.h"
#include "platform/ads/ad_keys.h"
#include "platform/ads/reward_dispatch.h"

namespace {

namespace PlayerPrefs = engine::PlayerPrefs;
using game_fixture::GameTest;

class GameCountDownTest : public GameTest {
 protected:
  ~GameCountDownTest() override { ClearRewardCompletions(); }

  // Level 3 (displayed 3; its princess offer already taken) with a budget
  // of `seconds`, started by the tap.
  GameManager& Started(int32_t seconds, bool videos) {
    PlayerPrefs::SetInt("Player_PrincessLevel_3", 1);
    PlayerPrefs::SetInt(kLevelTime.For(3).key, seconds);
    PlayerPrefs::SetInt(kIsOpenRewardedVideo.key, videos ? 1 : 0);
    GameManager& gm = Load(3);
    Tap(gm.tapToStart);
    return gm;
  }
  static int32_t Left() { return PlayerPrefs::GetInt(kCuntDownTime.key, -1); }
  static std::string Label() {
    CountDown* c = CountDown::Instance.get();
    return c && c->Text ? c->Text->text() : "";
  }
  static int Offers() {
    int n = 0;
    for (engine::GameObject* root : engine::Engine::Current().RootObjects())
      if (root) n += static_cast<int>(root->GetComponentsInChildren<GetMoreTimeTotal>(true).size());
    return n;
  }
};

TEST_F(GameCountDownTest, TicksOnceASecondFromTheBudgetAfterTheTap) {
  Started(100, false);
  EXPECT_EQ(PlayerPrefs::GetInt(kCuntDown.key), 1);
  EXPECT_EQ(Left(), 100);
  EXPECT_EQ(Label(), "100");
  Run(1.05);
  EXPECT_EQ(Left(), 99);
  EXPECT_EQ(Label(), "99");
  Run(2);
  EXPECT_EQ(Left(), 97);
}

TEST_F(GameCountDownTest, AtZeroTheOfferOpensOnceAndTheCountStaysAtZero) {
  GameManager& gm = Started(3, true);
  Run(3.1);
  EXPECT_EQ(Left(), 0);
  ASSERT_TRUE(GetMoreTimeTotal::Instance);
  EXPECT_EQ(GetMoreTimeTotal::Instance->time->text(), "+3");
  EXPECT_EQ(&GetMoreTimeTotal::Instance->transform().parent()->gameObject(), &gm.ui->gameObject());
  Run(5);
  EXPECT_EQ(Left(), 0);
  EXPECT_EQ(Offers(), 1);
  // Reaching zero does not end the level.
  EXPECT_EQ(gm.levelController->state, LevelState::Idle);
}

TEST_F(GameCountDownTest, TakingTheOfferWithVideosOffRestoresTheBudgetAtOnce) {
  Started(3, false);
  Run(3.1);
  ASSERT_TRUE(GetMoreTimeTotal::Instance);
  Tap(GetMoreTimeTotal::Instance->button);
  EXPECT_EQ(Left(), 3);
  e().Step();
  EXPECT_FALSE(GetMoreTimeTotal::Instance);
  Run(1);
  EXPECT_EQ(Left(), 2);
}

TEST_F(GameCountDownTest, WithVideosOnTheBudgetComesBackWithTheRewardOnly) {
  Started(3, true);
  Run(3.1);
  ASSERT_TRUE(GetMoreTimeTotal::Instance);
  Tap(GetMoreTimeTotal::Instance->button);
  EXPECT_EQ(PlayerPrefs::GetInt(kAdType.key), GetMoreTimeTotal::kRewardCode);
  // No reward yet: the offer stays and the count stays at zero.
  Run(2);
  EXPECT_TRUE(GetMoreTimeTotal::Instance);
  EXPECT_EQ(Left(), 0);
  PlayerPrefs::SetInt(kCuntDown.key, 0);
  DispatchReward();
  EXPECT_EQ(Left(), 3);
  EXPECT_EQ(PlayerPrefs::GetInt(kCuntDown.key), 1);
  e().Step();
  EXPECT_FALSE(GetMoreTimeTotal::Instance);
  // A second reward for the same code grants nothing more.
  Run(1.05);
  DispatchReward();
  EXPECT_EQ(Left(), 2);
}

TEST_F(GameCountDownTest, ClosingTheOfferStartsTheLevelAgain) {
  Started(2, false);
  Run(2.1);
  ASSERT_TRUE(GetMoreTimeTotal::Instance);
  Tap(GetMoreTimeTotal::Instance->close);
  EXPECT_EQ(PlayerPrefs::GetInt(kCuntDown.key), 0);
  GameManager* again = WaitForReload(5);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(GameManager::level, 3);
  // The level set-up of a started game runs the budget again.
  EXPECT_EQ(PlayerPrefs::GetInt(kCuntDown.key), 1);
  EXPECT_EQ(Left(), 2);
  EXPECT_FALSE(GetMoreTimeTotal::Instance);
}

TEST_F(GameCountDownTest, TheCountStopsWhenTheLevelEndsByItsButtons) {
  GameManager& gm = Started(100, false);
  FillTo(gm, 0.6f);
  Run(1);
  gm.OnNextClicked();
  EXPECT_EQ(PlayerPrefs::GetInt(kCuntDown.key), 0);
  const int32_t left = Left();
  Run(3);
  EXPECT_EQ(Left(), left);
}

TEST_F(GameCountDownTest, AStartedGameRunsTheBudgetWhenTheLevelIsSetUp) {
  PlayerPrefs::SetInt("isStart", 1);
  PlayerPrefs::SetInt("Player_PrincessLevel_3", 1);
  PlayerPrefs::SetInt(kLevelTime.For(3).key, 40);
  PlayerPrefs::SetInt(kCuntDownTime.key, 7);
  Load(3);
  EXPECT_EQ(PlayerPrefs::GetInt(kCuntDown.key), 1);
  EXPECT_EQ(Left(), 40);
}

struct BadStored {
  const char* name;
  int32_t budget;        // stored "leveTime3"; INT32_MIN: absent
  int32_t expectBudget;  // what the level's budget reads as
  bool expectLogged;
};

class GameCountDownBadStoredTest : public GameCountDownTest,
                                   public ::testing::WithParamInterface<BadStored> {};

TEST_P(GameCountDownBadStoredTest, ReadsAsTheDefaultWithOneLogLine) {
  const BadStored& c = GetParam();
  if (c.budget != INT32_MIN) PlayerPrefs::SetInt(kLevelTime.For(3).key, c.budget);
  engine::LogCapture log;
  EXPECT_EQ(CountDown::LevelBudget(3), c.expectBudget);
  EXPECT_EQ(log.Count("leveTime3"), c.expectLogged ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Budgets, GameCountDownBadStoredTest,
                         ::testing::Values(BadStored{"Absent", INT32_MIN, 100, false},
                                           BadStored{"Stored", 40, 40, false}, BadStored{"Zero", 0, 0, false},
                                           BadStored{"Negative", -5, 100, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// What the player sees once a level is started by the tap: a level whose
// budget was never stored (a data folder that never booted) counts down from
// the start's default like any other; a level without a countdown hides its
// clock rather than showing a 0 that never moves.
struct ClockCase {
  const char* name;
  int32_t budget;  // stored "leveTime3"; INT32_MIN: absent
  int32_t leftAfterASecond;
  bool clockShown;
};

class GameCountDownClockTest : public GameCountDownTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(GameCountDownClockTest, CountsTheBudgetOrHidesTheClock) {
  const ClockCase& c = GetParam();
  PlayerPrefs::SetInt("Player_PrincessLevel_3", 1);
  if (c.budget != INT32_MIN) PlayerPrefs::SetInt(kLevelTime.For(3).key, c.budget);
  GameManager& gm = Load(3);
  Tap(gm.tapToStart);
  Run(1.05);
  EXPECT_EQ(Left(), c.leftAfterASecond);
  EXPECT_EQ(Label(), std::to_string(c.leftAfterASecond));
  ASSERT_TRUE(CountDown::Instance && CountDown::Instance->Text);
  const engine::Transform* panel = CountDown::Instance->Text->transform().parent();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->gameObject().activeInHierarchy(), c.clockShown);
  Run(3);
  EXPECT_EQ(Offers(), 0);
}

INSTANTIATE_TEST_SUITE_P(Budgets, GameCountDownClockTest,
                         ::testing::Values(ClockCase{"NeverStored", INT32_MIN, 99, true},
                                           ClockCase{"Stored", 40, 39, true}, ClockCase{"None", 0, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameCountDownTest, ANegativeStoredCountReadsAsZeroWithOneLogLine) {
  Started(100, false);
  engine::LogCapture log;
  PlayerPrefs::SetInt(kCuntDownTime.key, -3);
  Run(3.05);
  EXPECT_EQ(CountDown::SecondsLeft(), 0);
  EXPECT_EQ(log.Count("CuntDownTime"), 1);
  EXPECT_FALSE(GetMoreTimeTotal::Instance);
}

TEST_F(GameCountDownTest, AMissingOfferLayoutLogsOnceAndTheGameGoesOn) {
  WriteContent("prefabs/getmoretimetotal.prefab", "{ not json");
  engine::LogCapture log;
  GameManager& gm = Started(1, false);
  Run(1.1);
  EXPECT_EQ(Left(), 0);
  EXPECT_FALSE(GetMoreTimeTotal::Instance);
  GetMoreTimeTotal::Show(gm.ui.get(), {});
  EXPECT_EQ(log.Count("Popup: no layout at \"Prefabs/GetMoreTimeTotal\""), 1);
  EXPECT_EQ(gm.levelController->state, LevelState::Idle);
}

}  // namespace
