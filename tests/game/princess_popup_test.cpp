// The princess offer on the real game scene: which levels offer it, the
// popup opening at scene start under the HUD, refusing it (no second offer
// for that level in the run), accepting it (the princess scene with the
// level's bonus level and layout, the offer marked taken) and the offers
// coming back after level 30.
#include "game/princess_popup.h"

#include <gtest/gtest.h>

#include <string>

#include "core/ui_event.h"
#include "engine/log.h"
#include "engine/scene_manager.h"
#include "engine/stored_key.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/stored_keys.h"
#include "game_fixture.h"
#include "platform/ads/ad_keys.h"
#include "platform/analytics/analytics_keys.h"

namespace {

using game_fixture::GameTest;

class PrincessPopupTest : public GameTest {
 protected:
  PrincessPopupTest() { PrincessPopup::ClearShowed(); }
};

TEST_F(PrincessPopupTest, OnlyOddLevelsFromThreeToTwentyNineOfferTheirBonusLevel) {
  struct Case {
    int32_t level;
    bool offered;
  };
  const Case cases[] = {{1, false}, {2, false}, {3, true},   {4, false},
                        {17, true}, {29, true}, {30, false}, {31, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    PrincessPopup::jumpLevel = 0;
    EXPECT_EQ(PrincessPopup::CanShow(c.level), c.offered);
    EXPECT_EQ(PrincessPopup::jumpLevel, c.offered ? c.level : 0);
  }
  // Taken in this loop, or just offered in this run: no offer.
  WriteInt(kPrincessLevelTaken.For(5), 1);
  EXPECT_FALSE(PrincessPopup::CanShow(5));
  GameManager::showPrincessLevel = 7;
  EXPECT_FALSE(PrincessPopup::CanShow(7));
  // Level 3 gives bonus level 1, level 29 bonus level 14 with layout 7, level 17 layout 1.
  EXPECT_EQ(PrincessPopup::PrincessLevelOf(3), 1);
  EXPECT_EQ(PrincessPopup::PrincessLevelOf(29), 14);
  EXPECT_EQ(PrincessPopup::LayoutOf(PrincessPopup::PrincessLevelOf(29)), 7);
  EXPECT_EQ(PrincessPopup::LayoutOf(PrincessPopup::PrincessLevelOf(17)), 1);
}

TEST_F(PrincessPopupTest, RefusedAtLevelThreeItIsNotOfferedAgainWhenTheLevelRestarts) {
  GameManager& gm = Load(3);
  e().Step();
  PrincessPopup* popup = PrincessPopup::Instance.get();
  ASSERT_NE(popup, nullptr) << "offered when level 3 starts";
  EXPECT_EQ(popup->transform().parent(), gm.ui.get());
  EXPECT_EQ(GameManager::showPrincessLevel, 3);
  EXPECT_TRUE(GameManagerInstance()->PrincessPopupOpen());

  WriteInt(kIsStart, 1);  // a level was started in this run
  WriteInt(kCuntDown, 0);
  popup->refuse->onClick.Invoke();
  EXPECT_EQ(ReadInt(kCuntDown), 1) << "refusing restarts the level countdown the offer held back";
  e().Step();
  EXPECT_FALSE(PrincessPopup::Instance);
  EXPECT_FALSE(GameManagerInstance()->PrincessPopupOpen());
  EXPECT_EQ(ReadInt(kPrincessLevelTaken.For(3)), 0) << "refusing keeps it available for a later run";

  LoadScene();
  e().Step();
  EXPECT_FALSE(PrincessPopup::Instance) << "no second offer for level 3 in this run";

  // A new run of the app offers it again.
  GameManager::ResetStatics();
  PrincessPopup::ResetStatics();
  Load(3);
  e().Step();
  EXPECT_TRUE(PrincessPopup::Instance);
}

TEST_F(PrincessPopupTest, AcceptedAtLevelSeventeenItPlaysBonusLevelEightWithLayoutOneThenLevelSeventeen) {
  engine::PlayerPrefs::SetInt(kIsOpenRewardedVideo.key, 0);  // granted at once
  Load(17);
  e().Step();
  PrincessPopup* popup = PrincessPopup::Instance.get();
  ASSERT_NE(popup, nullptr);
  engine::PointerEventData data;
  popup->rv->onPointerClick.Invoke(data, popup->rv->gameObject());
  EXPECT_EQ(GameManager::princessLevel, 8);
  GameManager* princess = WaitForReload(5);
  ASSERT_NE(princess, nullptr);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "PrincessScene");
  EXPECT_TRUE(princess->princess);
  EXPECT_EQ(princess->realPrincessLevel, 1);
  ASSERT_TRUE(princess->levelController);
  EXPECT_EQ(princess->levelText->text(), "BONUS LEVEL");
  EXPECT_EQ(ReadInt(kPrincessLevelTaken.For(17)), 1) << "taken once the princess scene starts";
  EXPECT_EQ(ReadInt(kCurrentGameLevel), -1);
  EXPECT_FALSE(PrincessPopup::Instance) << "no offer in the princess scene";
  EXPECT_TRUE(RunUntil([] { return !ScreenFade::isScreenFade; }, 5))
      << "the fade into the princess scene ends";

  // Back in the game scene, level 17 starts again without an offer.
  engine::SceneManager::LoadScene("GameScene");
  GameManager* back = WaitForReload(5);
  ASSERT_NE(back, nullptr);
  e().Step();
  EXPECT_EQ(GameManager::level, 17);
  EXPECT_EQ(GameManager::princessLevel, 0);
  EXPECT_FALSE(PrincessPopup::Instance);
}

TEST_F(PrincessPopupTest, AfterLevelThirtyEveryOfferIsAvailableAgain) {
  for (int32_t level = 3; level <= 29; level += 2) WriteInt(kPrincessLevelTaken.For(level), 1);
  GameManager& gm = Load(30);
  Tap(gm.tapToStart);
  gm.RewardedWatched();  // skipped: the level ends at once
  for (int32_t level = 3; level <= 29; level += 2)
    EXPECT_EQ(ReadInt(kPrincessLevelTaken.For(level)), 0) << level;
}

TEST_F(PrincessPopupTest, AMissingPopupPrefabLogsAndTheLevelGoesOn) {
  WriteContent("prefabs/princess.prefab", "{ not a prefab");
  engine::LogCapture log;
  GameManager& gm = Load(3);
  e().Step();
  EXPECT_FALSE(PrincessPopup::Instance);
  EXPECT_GE(log.Count("Prefabs/Princess"), 1);
  Tap(gm.tapToStart);
  EXPECT_EQ(gm.levelController->state, LevelState::MoveCamera);
}

}  // namespace
