// The game screen's consent pieces: the notice at the top for a player of
// the consent region who refused a data use, its level-end hook, the
// consent button, and the first-time rating prompt at level 2.
#include "engine/ui/image.h"
#include "game_fixture.h"
#include "platform/consent/consent_keys.h"
#include "platform/consent/gdpr.h"
#include "platform/consent/gdpr_init.h"
#include "platform/consent/top_gdpr_tips.h"
#include "platform/strings/prompt_keys.h"

namespace game_fixture {
namespace {

// The consent statics are part of the run state GameTest resets.
class GameConsentTest : public GameTest {};

TEST_F(GameConsentTest, ARefuserGetsTheNoticeWhoseTapEndsTheLevelTheConsentWay) {
  GdprInit::GDPRChecked = true;
  engine::PlayerPrefs::SetInt(ConsentKeys::kIsEu, 1);
  engine::PlayerPrefs::SetInt(ConsentKeys::kAdvertising, 1);
  Load(1);
  Run(0.2);
  ASSERT_TRUE(TopGdprTips::Inst);
  ASSERT_TRUE(TopGdprTips::Inst->OutGameLevelEnd);
  EXPECT_FALSE(GameManager::jumpGdpr);
  TopGdprTips::Inst->Click();
  EXPECT_TRUE(GameManager::jumpGdpr);
  e().RunFrames(2);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, Gdpr::kSceneName);
}

TEST_F(GameConsentTest, NoNoticeWhileBothUsesAreAllowedAndTheButtonStaysHidden) {
  GdprInit::GDPRChecked = true;
  engine::PlayerPrefs::SetInt(ConsentKeys::kIsEu, 1);
  Load(1);
  Run(0.2);
  EXPECT_FALSE(TopGdprTips::Inst);
  engine::GameObject* button = engine::GameObject::Find("Canvas/ConsentButton");
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->GetComponent<engine::Image>()->enabled());
}

TEST_F(GameConsentTest, TheRatingPromptComesOnceAtLevelTwoOfTheFirstLoop) {
  Load(1);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(PromptKeys::kFirstRateShow, 0), 0);
  Load(2);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(PromptKeys::kFirstRateShow, 0), 1);
}

TEST_F(GameConsentTest, NoRatingPromptAtLevelTwoOfALaterLoop) {
  Load(2, 1);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(PromptKeys::kFirstRateShow, 0), 0);
}

}  // namespace
}  // namespace game_fixture
