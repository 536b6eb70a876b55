// A locked wardrobe in the real scene (the test level 3, its second
// wardrobe given the lock by its table row): its first tap asks for
// a rewarded video (reward code 10) instead of opening it; the video plays
// the unlock (the lock goes, 150 cash, the wardrobe opens) and the opening
// announces the wardrobe's timed task. Filling the wardrobe in time wins
// 200 cash; running out offers more time, and declining loses the task.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "core/level_controller.h"
#include "core/ui_event.h"
#include "core/wardrobe_base.h"
#include "engine/ui/text.h"
#include "game/get_more_time.h"
#include "game/stored_keys.h"
#include "game/time_challenge.h"
#include "game_fixture.h"
#include "platform/ads/ad_keys.h"
#include "platform/ads/reward_dispatch.h"

namespace {

namespace PlayerPrefs = engine::PlayerPrefs;
using game_fixture::GameTest;

constexpr int32_t kLockedLevel = 3;
constexpr int kLockedWardrobe = 2;
constexpr int32_t kTaskSeconds = 45;

class GameWardrobeTaskTest : public GameTest {
 protected:
  GameWardrobeTaskTest() {
    // The row locks the wardrobe and gives it a task; the layout gets the
    // lock's tag ("money") and padlock.
    nlohmann::json rows = Read("config/wardrobetemplatedata.json");
    for (auto& row : rows)
      if (row["key"] == "level3_2") {
        row["NeedRv"] = true;
        row["Task"] = true;
        row["TaskTime"] = kTaskSeconds;
      }
    WriteContent("config/wardrobetemplatedata.json", rows.dump());
    nlohmann::json level = Read("prefabs/level/level3.prefab");
    for (auto& group : level["children"])
      if (group["name"] == "Wardrobes")
        for (auto& w : group["children"])
          if (w["name"] == "2") {
            w["children"].push_back({{"name", "money"}, {"transform", {{"position", {0, 0, -1}}}}});
            w["children"].push_back({{"name", "ZEB310_princess_suo"},
                                     {"transform", {{"position", {0, 0, -1.1}}}},
                                     {"components", {{{"type", "Animator"}, {"fields", {{"speed", 1}}}}}}});
          }
    WriteContent("prefabs/level/level3.prefab", level.dump());
    ResetAllTables();
    e().resources().UnloadUnused();
    GameManager::LoadTemplate();
  }
  nlohmann::json Read(const std::string& relative) {
    std::ifstream in(contentRoot() / relative);
    return nlohmann::json::parse(in);
  }
  // The level started and in the closet view; videos on or off.
  GameManager& Started(bool videos) {
    PlayerPrefs::SetInt(kIsOpenRewardedVideo.key, videos ? 1 : 0);
    GameManager& gm = Load(kLockedLevel);
    Tap(gm.tapToStart);
    RunUntil([&] { return gm.levelController->state == LevelState::Idle; }, 3);
    return gm;
  }
  static WardrobeBase& Locked(GameManager& gm) { return *gm.levelController->wardrobes[kLockedWardrobe - 1]; }
  // A tap on the wardrobe as its tap collider would relay it.
  static void TapWardrobe(WardrobeBase& w) {
    engine::PointerEventData data;
    w.OnPointerClick(data, w.gameObject());
  }
  // Taps the wardrobe with videos off, then waits out the unlock, the
  // announcement and the timer's slide.
  GameManager& Counting() {
    GameManager& gm = Started(false);
    TapWardrobe(Locked(gm));
    EXPECT_TRUE(RunUntil([&] { return gm.startTiming; }, 8));
    return gm;
  }
  static void Fill(WardrobeBase& w) { w.AddFilledCubes(w.totalCubes - w.filledCubes); }
};

TEST_F(GameWardrobeTaskTest, TheTableLocksTheWardrobeAndGivesItsTask) {
  GameManager& gm = Started(false);
  WardrobeBase& w = Locked(gm);
  EXPECT_TRUE(w.isRv);
  EXPECT_TRUE(w.money);
  EXPECT_TRUE(w.lockObj);
  EXPECT_TRUE(w.rvAnim);
  EXPECT_TRUE(w.task);
  EXPECT_EQ(w.taskTime, kTaskSeconds);
  for (int i = 1; i <= static_cast<int>(gm.levelController->wardrobes.size()); ++i)
    EXPECT_EQ(gm.levelController->wardrobes[i - 1]->isRv, i == kLockedWardrobe) << i;
}

TEST_F(GameWardrobeTaskTest, WithVideosOffTheTapUnlocksOpensAndAnnouncesTheTask) {
  GameManager& gm = Started(false);
  WardrobeBase& w = Locked(gm);
  engine::Ref<engine::GameObject> lock = w.lockObj;
  const int32_t cash = ReadInt(kPlayerCash);
  TapWardrobe(w);
  EXPECT_FALSE(w.isRv);
  EXPECT_TRUE(w.rvAnim->GetTrigger("open"));
  // The lock opens for 2 s before the wardrobe does.
  Run(1.9);
  EXPECT_EQ(gm.levelController->state, LevelState::Idle);
  EXPECT_FALSE(gm.inTask);
  Run(0.2);
  EXPECT_EQ(gm.levelController->curWardrobe.get(), &w);
  EXPECT_TRUE(gm.inTask);
  EXPECT_EQ(gm.taskType, GameManager::kWardrobeTaskType);
  ASSERT_TRUE(TimeChallenge::Instance);
  EXPECT_TRUE(TimeChallenge::Instance->wardrobe->activeSelf());
  EXPECT_FALSE(TimeChallenge::Instance->basket->activeSelf());
  Run(0.8);
  EXPECT_FALSE(w.money->activeSelf());
  EXPECT_FALSE(lock);
  Run(3);
  EXPECT_EQ(ReadInt(kPlayerCash), cash + 150);
  ASSERT_TRUE(RunUntil([&] { return gm.startTiming; }, 2));
  EXPECT_EQ(gm.timerText->text(), std::to_string(kTaskSeconds));
}

TEST_F(GameWardrobeTaskTest, WithVideosOnNothingOpensUntilTheVideoOfCodeTenRewards) {
  GameManager& gm = Started(true);
  WardrobeBase& w = Locked(gm);
  const int32_t cash = ReadInt(kPlayerCash);
  TapWardrobe(w);
  EXPECT_EQ(PlayerPrefs::GetInt(kAdType.key), GameManager::kRewardCodeWardrobeLock);
  Run(3);
  EXPECT_TRUE(w.isRv);
  EXPECT_EQ(gm.levelController->state, LevelState::Idle);
  EXPECT_FALSE(gm.inTask);
  // A video that never came: the player taps again and gets a new request.
  TapWardrobe(w);
  Run(0.5);
  EXPECT_TRUE(w.isRv);
  DispatchReward();
  EXPECT_FALSE(w.isRv);
  ASSERT_TRUE(RunUntil([&] { return gm.levelController->curWardrobe.get() == &w; }, 3));
  // The same reward again unlocks and pays nothing more.
  PlayerPrefs::SetInt(kAdType.key, GameManager::kRewardCodeWardrobeLock);
  DispatchReward();
  Run(4);
  EXPECT_EQ(ReadInt(kPlayerCash), cash + 150);
}

TEST_F(GameWardrobeTaskTest, TapsWhileTheLockOpensDoNotOpenTheWardrobeEarly) {
  GameManager& gm = Started(false);
  WardrobeBase& w = Locked(gm);
  TapWardrobe(w);
  Run(0.5);
  TapWardrobe(w);
  // Another wardrobe cannot be tapped open meanwhile.
  WardrobeBase& other = *gm.levelController->wardrobes[0];
  EXPECT_FALSE(other.eventCollider->activeSelf());
  Run(1);
  EXPECT_EQ(gm.levelController->state, LevelState::Idle);
  ASSERT_TRUE(RunUntil([&] { return gm.levelController->curWardrobe.get() == &w; }, 1));
}

TEST_F(GameWardrobeTaskTest, FillingTheWardrobeInTimeWinsTwoHundredOnceAndTheTaskIsNotOfferedAgain) {
  GameManager& gm = Counting();
  WardrobeBase& w = Locked(gm);
  Run(3);
  const int32_t cash = ReadInt(kPlayerCash);
  Fill(w);
  e().Step();
  EXPECT_FALSE(gm.inTask);
  EXPECT_EQ(gm.taskType, 0);
  EXPECT_EQ(ReadInt(kWardrobeTask.For(kLockedLevel)), 1);
  Run(3);
  EXPECT_EQ(ReadInt(kPlayerCash), cash + TimeChallenge::AwardCash);
  EXPECT_FALSE(GetMoreTime::Instance);

  // Played again: still locked behind a video, but without a task.
  GameManager& again = Started(false);
  WardrobeBase& relocked = Locked(again);
  EXPECT_TRUE(relocked.isRv);
  EXPECT_FALSE(relocked.task);
  TapWardrobe(relocked);
  Run(5);
  EXPECT_EQ(again.levelController->curWardrobe.get(), &relocked);
  EXPECT_FALSE(again.inTask);
  EXPECT_FALSE(TimeChallenge::Instance);
}

TEST_F(GameWardrobeTaskTest, RunningOutAndDecliningLosesTheTaskWithoutTheAward) {
  GameManager& gm = Counting();
  const int32_t cash = ReadInt(kPlayerCash);  // the unlock's 150 is counted in by now
  ASSERT_TRUE(RunUntil([] { return GetMoreTime::Instance.get() != nullptr; }, 47));
  Run(0.5);  // the offer has come up
  EXPECT_EQ(gm.taskTime, 0);
  Tap(GetMoreTime::Instance->close);
  EXPECT_FALSE(gm.inTask);
  EXPECT_EQ(gm.taskType, 0);
  EXPECT_EQ(ReadInt(kWardrobeTask.For(kLockedLevel)), 0);
  EXPECT_TRUE(PlayerPrefs::HasKey(kWardrobeTask.For(kLockedLevel).key));
  Run(3);
  EXPECT_EQ(ReadInt(kPlayerCash), cash);
  // A full wardrobe after the end changes nothing.
  Fill(Locked(gm));
  e().Step();
  EXPECT_EQ(ReadInt(kWardrobeTask.For(kLockedLevel)), 0);
}

TEST_F(GameWardrobeTaskTest, TakingMoreTimeKeepsTheTaskRunningUntilTheWardrobeIsFull) {
  GameManager& gm = Counting();
  ASSERT_TRUE(RunUntil([] { return GetMoreTime::Instance.get() != nullptr; }, 47));
  Run(0.5);  // the offer has come up
  Tap(GetMoreTime::Instance->button);
  EXPECT_TRUE(gm.inTask);
  EXPECT_EQ(gm.taskTime, 15);  // +15 with half a second gone
  Fill(Locked(gm));
  e().Step();
  EXPECT_FALSE(gm.inTask);
  EXPECT_EQ(ReadInt(kWardrobeTask.For(kLockedLevel)), 1);
}

}  // namespace
