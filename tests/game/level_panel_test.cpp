// The level selection: opened by the HUD's level button, ten pages of twelve
// displayed levels, won levels replayed at once, other levels through a
// rewarded video, and the loop count and level a displayed level maps to.
#include "game/level_panel.h"

#include <gtest/gtest.h>

#include <string>

#include "core/ui_event.h"
#include "engine/log.h"
#include "engine/scene_manager.h"
#include "engine/ui/text.h"
#include "game/stored_keys.h"
#include "game_fixture.h"
#include "platform/ads/ad_keys.h"
#include "platform/ads/reward_dispatch.h"

namespace {

namespace PlayerPrefs = engine::PlayerPrefs;
using game_fixture::GameTest;

class LevelPanelTest : public GameTest {
 protected:
  // Completions registered for a rewarded video outlive the panel that asked for them, so they are
  // cleared here to keep a later test's DispatchReward from running them.
  ~LevelPanelTest() override { ClearRewardCompletions(); }

  // Level 2 started, the level button tapped.
  LevelPanel& Opened(bool videos) {
    // The video switch is stored before the level loads, so the scene and the panel both come up
    // with it.
    PlayerPrefs::SetInt(kIsOpenRewardedVideo.key, videos ? 1 : 0);
    GameManager& gm = Load(2);
    Tap(gm.tapToStart);
    Tap(Find("LevelSelect")->transform());
    e().Step();
    // The function returns a reference and so cannot use a fatal gtest assertion, which needs a
    // void function. The exception fails the test instead of letting it go on with an empty
    // Instance.
    if (!LevelPanel::Instance) throw std::runtime_error("the level button opened no level selection");
    return *LevelPanel::Instance;
  }
  // The index counts from 0 within the page shown, so on page p tile i stands for level 12 * (p -
  // 1) + i + 1. Tile 2 on page 2 is level 15.
  static engine::Transform& TileOf(LevelPanel& panel, int i) {
    return *panel.transform().Find("Popup/LevelPage")->GetChild(i);
  }
  static std::string Label(LevelPanel& panel, int i) {
    return TileOf(panel, i).Find("Text")->gameObject().GetComponent<engine::Text>()->text();
  }
  // Reads the child's own active flag, so a hidden parent would not show up here.
  static bool Shown(engine::Transform& tile, const char* child) {
    return tile.Find(child)->gameObject().activeSelf();
  }
  void TapButton(LevelPanel& panel, const char* path) { Tap(*panel.transform().Find(path)); }
  // Runs until the chosen level's scene has loaded.
  bool Reloaded(int before) {
    // A load gives the active scene a new handle, so the caller must take the old one before the
    // tap that starts the load. A reload of the same level is noticed too, which comparing level
    // numbers would miss.
    return RunUntil([before] { return engine::SceneManager::GetActiveScene().handle != before; }, 2);
  }
};

TEST_F(LevelPanelTest, TheLevelButtonOpensPageOneUnderTheHud) {
  LevelPanel& panel = Opened(false);
  EXPECT_EQ(&panel.transform().parent()->gameObject(), &GameManager::Instance->ui->gameObject());
  EXPECT_EQ(panel.currentPage, 1);
  EXPECT_EQ(Label(panel, 0), "1");
  EXPECT_EQ(Label(panel, 11), "12");
  EXPECT_TRUE(GameManager::IsPlaySound("Common:button"));
}

TEST_F(LevelPanelTest, PagesGoFromOneToTenAndStopThere) {
  LevelPanel& panel = Opened(false);
  // On page 1 already, so this tap must change nothing.
  TapButton(panel, "Popup/left");
  EXPECT_EQ(panel.currentPage, 1);
  TapButton(panel, "Popup/right");
  EXPECT_EQ(panel.currentPage, 2);
  EXPECT_EQ(Label(panel, 0), "13");
  // From page 2, eight taps reach page 10 and the other four push against the end. The first label
  // there is 9 * 12 + 1 = 109.
  for (int i = 0; i < 12; ++i) TapButton(panel, "Popup/right");
  EXPECT_EQ(panel.currentPage, 10);
  EXPECT_EQ(Label(panel, 0), "109");
  EXPECT_EQ(Label(panel, 11), "120");
  EXPECT_EQ(panel.transform().Find("Popup/Page")->gameObject().GetComponent<engine::Text>()->text(),
            "10 / 10");
  TapButton(panel, "Popup/left");
  EXPECT_EQ(panel.currentPage, 9);
  // The page shown last opens next time.
  EXPECT_EQ(ReadInt(kStageSelectPage), 9);
}

TEST_F(LevelPanelTest, HomeClosesThePanel) {
  LevelPanel& panel = Opened(false);
  TapButton(panel, "Popup/home");
  e().Step();
  EXPECT_FALSE(LevelPanel::Instance);
}

TEST_F(LevelPanelTest, AWonLevelShowsItsStarsAndLoadsAtOnce) {
  // The record is stored before the panel opens, because the tiles are checked as they come up.
  // Level 5 is tile 4; its neighbour, tile 5, has no record and serves as the contrast.
  PlayerPrefs::SetInt(kStarRecord.For(5).key, 1);
  LevelPanel& panel = Opened(true);
  engine::Transform& won = TileOf(panel, 4);
  EXPECT_TRUE(Shown(won, "startwrap"));
  EXPECT_TRUE(Shown(won, "startwrapr"));
  EXPECT_FALSE(Shown(won, "bg"));
  EXPECT_FALSE(Shown(won, "rvicon"));
  // A stored record of 1 lights two stars, the children 0 and 1, so the record is one less than
  // the number of stars shown.
  engine::Transform* stars = won.Find("startwrapr");
  EXPECT_TRUE(stars->GetChild(0)->gameObject().activeSelf());
  EXPECT_TRUE(stars->GetChild(1)->gameObject().activeSelf());
  EXPECT_FALSE(stars->GetChild(2)->gameObject().activeSelf());
  engine::Transform& open = TileOf(panel, 5);
  EXPECT_TRUE(Shown(open, "bg"));
  EXPECT_TRUE(Shown(open, "rvicon"));
  EXPECT_FALSE(Shown(open, "startwrap"));

  // Videos are on in this test, so the missing request after the tap is due to the level being won
  // and not to the switch.
  const int before = engine::SceneManager::GetActiveScene().handle;
  Tap(won);
  EXPECT_EQ(PlayerPrefs::GetInt(kAdType.key, 0), 0);  // no video asked for
  ASSERT_TRUE(Reloaded(before));
  EXPECT_EQ(GameManager::level, 5);
  EXPECT_EQ(PlayerPrefs::GetInt(GameManager::levelSaveKey), 5);
}

TEST_F(LevelPanelTest, ALevelNotWonLoadsOnlyWithTheVideosReward) {
  LevelPanel& panel = Opened(true);
  TapButton(panel, "Popup/right");
  const int before = engine::SceneManager::GetActiveScene().handle;
  Tap(TileOf(panel, 2));  // level 15
  // The tap only notes the wanted level and the reward code. The level loads when DispatchReward
  // finds that code, so both values must survive until the video ends.
  EXPECT_EQ(ReadInt(kChangeLeve), 15);
  EXPECT_EQ(PlayerPrefs::GetInt(kAdType.key), LevelPanel::kRewardCode);
  Run(0.5);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().handle, before);
  // Set to 0 first, so that the 1 read afterwards can only have come from the reward.
  PlayerPrefs::SetInt(kCuntDown.key, 0);
  DispatchReward();
  EXPECT_EQ(PlayerPrefs::GetInt(kCuntDown.key), 1);
  ASSERT_TRUE(Reloaded(before));
  EXPECT_EQ(GameManager::level, 15);
}

TEST_F(LevelPanelTest, WithVideosOffAnyLevelLoadsAtOnce) {
  LevelPanel& panel = Opened(false);
  const int before = engine::SceneManager::GetActiveScene().handle;
  // Tile 9 is level 10, which has no star record here, so the load comes from the video switch
  // alone.
  Tap(TileOf(panel, 9));
  ASSERT_TRUE(Reloaded(before));
  EXPECT_EQ(GameManager::level, 10);
}

TEST_F(LevelPanelTest, DisplayedLevelEightySevenIsLoopThreeLevelThreeAndItsTitleSaysSo) {
  Opened(false);
  // Levels 1 to 30 are loop 0; after that each loop runs through the 28 levels 3 to 30. For 87: 87
  // - 31 = 56, which is exactly two loops of 28, so it is the first level of loop 3, level 3.
  // After the reload the title must turn the stored pair back into 87.
  LevelPanel::SetLeve(87);
  EXPECT_EQ(PlayerPrefs::GetInt(GameManager::levelLoopKey), 3);
  EXPECT_EQ(PlayerPrefs::GetInt(GameManager::levelSaveKey), 3);
  GameManager* gm = WaitForReload(2);
  ASSERT_NE(gm, nullptr);
  EXPECT_EQ(gm->levelText->text(), "LEVEL 87");
  EXPECT_EQ(ReadInt(kCurrentV), 87);
}

TEST_F(LevelPanelTest, AStoredPageOutOfRangeOpensPageOneWithOneLogLine) {
  // One past the last page, the nearest value that is out of range at the upper end.
  PlayerPrefs::SetInt(kStageSelectPage.key, 11);
  // The capture starts before the panel opens, since the complaint about the stored page is logged
  // while it opens.
  engine::LogCapture log;
  LevelPanel& panel = Opened(false);
  EXPECT_EQ(panel.currentPage, 1);
  EXPECT_EQ(Label(panel, 0), "1");
  EXPECT_EQ(log.Count(kStageSelectPage.key), 1);
}

TEST_F(LevelPanelTest, AMissingLayoutLogsOnceAndTheLevelButtonDoesNothingMore) {
  // A lone bracket is not valid JSON. It is written before the level loads, so the broken layout
  // is what the first tap meets.
  WriteContent("prefabs/setting/stageselect.prefab", "[");
  engine::LogCapture log;
  GameManager& gm = Load(2);
  Tap(gm.tapToStart);
  Tap(Find("LevelSelect")->transform());
  // The second tap tries again with the layout still broken, and the log must still hold a single
  // line for it.
  Tap(Find("LevelSelect")->transform());
  EXPECT_FALSE(LevelPanel::Instance);
  EXPECT_EQ(log.Count("Popup: no layout at \"Prefabs/Setting/StageSelect\""), 1);
}

struct Mapping {
  int32_t num, loop, level;
};

// LoopAndLevel is a plain calculation on its argument, so these cases run without an engine or the
// game scene.
class LevelPanelMappingTest : public ::testing::TestWithParam<Mapping> {};

TEST_P(LevelPanelMappingTest, DisplayedLevelToLoopAndLevel) {
  const LevelPanel::Stored s = LevelPanel::LoopAndLevel(GetParam().num);
  EXPECT_EQ(s.loop, GetParam().loop);
  EXPECT_EQ(s.level, GetParam().level);
}

// The rows sit on both sides of each loop border: 30 and 31, 58 and 59, 86 and 87, 114 and 115.
// The last displayed level is 120: 120 - 31 = 89, which is three loops of 28 and 5 over, hence
// loop 4 and level 3 + 5 = 8. Case names are built from the displayed level, so a number may
// appear once in the table.
INSTANTIATE_TEST_SUITE_P(Table, LevelPanelMappingTest,
                         ::testing::Values(Mapping{1, 0, 1}, Mapping{10, 0, 10}, Mapping{30, 0, 30},
                                           Mapping{31, 1, 3}, Mapping{58, 1, 30}, Mapping{59, 2, 3},
                                           Mapping{86, 2, 30}, Mapping{87, 3, 3}, Mapping{114, 3, 30},
                                           Mapping{115, 4, 3}, Mapping{120, 4, 8}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.num); });

}  // namespace
