// Level set-up at scene start: the stored level and loop give the title and
// the stored level numbers, the level is built and handed its camera, and
// the first start of all pays the welcome award.
#include <gtest/gtest.h>

#include <ostream>

#include "core/basket_controller.h"
#include "core/config_tables.h"
#include "engine/camera.h"
#include "engine/log.h"
#include "engine/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image_raycast.h"
#include "engine/ui/text.h"
#include "game/stored_keys.h"
#include "game_fixture.h"

namespace {

using game_fixture::GameTest;

// Loads the scene with chosen stored values and checks what GameManager has set up before any tap.
// NumberingCase gives GameLevelNumberingTest a level and loop with the number to display; the
// remaining tests cover the built level and its cameras, the welcome award, a stored level out of
// range and the config tables. Settings a test depends on are written before Load, because the
// scene reads them while it starts, and Load itself overwrites the stored level and loop.
struct NumberingCase {
  int32_t level, loop;
  int32_t shown;  // the displayed number
  friend void PrintTo(const NumberingCase& c, std::ostream* os) {
    *os << "level " << c.level << " loop " << c.loop;
  }
};

class GameLevelNumberingTest : public GameTest, public ::testing::WithParamInterface<NumberingCase> {};

TEST_P(GameLevelNumberingTest, TitleAndStoredNumbersFollowLevelAndLoop) {
  const NumberingCase& c = GetParam();
  // Starts from 1 so that the 0 expected below proves the set-up cleared the flag; an absent key
  // could read as 0 as well.
  engine::PlayerPrefs::SetInt(kCurrentGameLevelSkip.key, 1);
  GameManager& gm = Load(c.level, c.loop);
  EXPECT_EQ(gm.levelText->text(), "LEVEL " + std::to_string(c.shown));
  EXPECT_EQ(engine::PlayerPrefs::GetInt(kCurrentV.key), c.shown);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(kCurrentGameLevel.key), c.shown);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(kCurrentGameLevelSkip.key), 0);
  EXPECT_EQ(GameManager::level, c.level);
  EXPECT_EQ(gm.tempLevel, c.level);
  EXPECT_EQ(GameManager::loop, c.loop);
}

// The number fits level + 28 * loop with a ceiling of 120. Level 30 in loop 3 gives 30 + 84 = 114,
// level 8 in loop 4 lands exactly on 120, and level 9 in loop 4 would be 121 but stays at 120.
INSTANTIATE_TEST_SUITE_P(Levels, GameLevelNumberingTest,
                         ::testing::Values(NumberingCase{1, 0, 1}, NumberingCase{2, 0, 2},
                                           NumberingCase{3, 1, 31}, NumberingCase{30, 3, 114},
                                           NumberingCase{8, 4, 120}, NumberingCase{9, 4, 120},
                                           NumberingCase{30, 9, 120}));

TEST_F(GameTest, TheLevelIsBuiltUnderGameWithTheMainCameraAndTheRowView) {
  GameManager& gm = Load(1);
  ASSERT_TRUE(gm.levelController);
  EXPECT_EQ(gm.levelController->transform().parent(), gm.game.get());
  EXPECT_EQ(gm.levelController->camera.get(), gm.camera.get());
  // Nothing has tapped to start, so the opening move has not begun and the camera still stands at
  // the level's default position.
  EXPECT_LT(engine::Vector3::Distance(gm.camera->transform().position(),
                                      gm.levelController->defaultSettings.cameraPos),
            1e-4f);
  BasketController* row = gm.levelController->basketController.get();
  ASSERT_TRUE(row && row->basketCamera);
  // The row's camera draws into the texture the row image shows, and the
  // image relays pointer input to it.
  ASSERT_TRUE(row->basketCamera->targetTexture);
  EXPECT_EQ(gm.basketTex->texture(), row->basketCamera->targetTexture);
  EXPECT_EQ(row->basketCamera->targetTexture->width(), 1080);
  EXPECT_EQ(row->basketCamera->targetTexture->height(), 540);
  EXPECT_EQ(gm.basketTex->GetComponent<engine::RawImageRaycaster>()->targetCamera.get(),
            row->basketCamera.get());
  // The total stays 0 when no level is built, so a positive one shows that the level's items were
  // counted.
  EXPECT_GT(gm.total, 0);
  EXPECT_FLOAT_EQ(gm.star1->transform().localPosition().y, 275);
  EXPECT_FLOAT_EQ(gm.star2->transform().localPosition().y, 400);
  EXPECT_FLOAT_EQ(gm.star3->transform().localPosition().y, 500);
}

TEST_F(GameTest, TheFirstStartEverPaysTwoHundredOnce) {
  GameManager& gm = Load(1);
  EXPECT_EQ(gm.Cash, 200);
  EXPECT_EQ(gm.cashText->text(), "200");
  EXPECT_EQ(engine::PlayerPrefs::GetInt(GameManager::CurrencySaveKey), 200);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(kFirstAward.key), 1);

  // Clears the static state but not the settings store, so the stored kFirstAward is what prevents
  // a second payment, which would make the balance 400.
  GameManager::ResetStatics();  // a new run of the app
  EXPECT_EQ(LoadScene().Cash, 200);
}

TEST_F(GameTest, TheWelcomeAwardAddsToAStoredBalance) {
  // Load leaves the currency key alone, so the 50 survives until the award adds 200 to it.
  engine::PlayerPrefs::SetInt(GameManager::CurrencySaveKey, 50);
  EXPECT_EQ(Load(1).Cash, 250);
}

TEST_F(GameTest, AStoredLevelOutsideTheSequencePlaysLevelOneAndKeepsTheStore) {
  // The capture must exist before Load, as the message is logged while the scene starts.
  engine::LogCapture log;
  GameManager& gm = Load(0);
  EXPECT_EQ(log.Count("stored level 0 is outside 1..30"), 1);
  EXPECT_EQ(GameManager::level, 1);
  EXPECT_EQ(gm.levelText->text(), "LEVEL 1");
  EXPECT_EQ(engine::PlayerPrefs::GetInt(GameManager::levelSaveKey), 0);
}

TEST_F(GameTest, LoadTemplateReloadsTheTables) {
  // The fixture's constructor has already called LoadTemplate; without this reset the checks could
  // pass on that earlier load.
  ResetAllTables();
  GameManager::LoadTemplate();
  EXPECT_TRUE(ItemsTemplateData::IsLoaded());
  EXPECT_TRUE(BasketTemplateData::IsLoaded());
  EXPECT_TRUE(WardrobeTemplateData::IsLoaded());
  EXPECT_EQ(BasketTemplateData::Instance()->path(), "Config/BasketTemplateData");
}

}  // namespace
