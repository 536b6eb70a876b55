// The top banner and the consent button of the game screen.
#include "consent_fixture.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "platform/consent/gdpr_button.h"

namespace consent_test {
namespace {

class ConsentBannerTest : public ConsentTest {
 protected:
  // A player of the consent region who refused analytics, checked in this run.
  void Refuser() {
    GdprInit::GDPRChecked = true;
    engine::PlayerPrefs::SetInt(ConsentKeys::kIsEu, 1);
    engine::PlayerPrefs::SetInt(ConsentKeys::kAnalytics, 1);
  }
};

TEST_F(ConsentBannerTest, ShowsOnlyForAPlayerOfTheRegionWhoRefused) {
  struct Case {
    bool checked;
    int eu, analytics, advertising;
    bool shows;
  };
  const Case cases[] = {{false, 1, 1, 1, false},
                        {true, 0, 1, 1, false},
                        {true, 1, 0, 0, false},
                        {true, 1, 1, 0, true},
                        {true, 1, 0, 1, true}};
  for (const Case& c : cases) {
    GdprInit::GDPRChecked = c.checked;
    engine::PlayerPrefs::SetInt(ConsentKeys::kIsEu, c.eu);
    engine::PlayerPrefs::SetInt(ConsentKeys::kAnalytics, c.analytics);
    engine::PlayerPrefs::SetInt(ConsentKeys::kAdvertising, c.advertising);
    TopGdprTips::Create();
    engine_->RunFrames(2);
    EXPECT_EQ(TopGdprTips::isshow, c.shows) << c.checked << c.eu << c.analytics << c.advertising;
    EXPECT_EQ(static_cast<bool>(TopGdprTips::Inst), c.shows);
    if (TopGdprTips* b = TopGdprTips::Inst.get()) b->Close();
    engine_->RunFrames(1);
  }
}

TEST_F(ConsentBannerTest, SlidesInWithItsTextAndSurvivesSceneLoads) {
  Refuser();
  TopGdprTips::Create();
  engine_->RunFrames(2);
  ASSERT_TRUE(TopGdprTips::Inst);
  engine::Transform* bg = TopGdprTips::Inst->transform().Find("bg");
  ASSERT_NE(bg, nullptr);
  auto* rect = dynamic_cast<engine::RectTransform*>(bg);
  EXPECT_GT(rect->anchoredPosition().y, 0);  // still above its place
  engine_->RunSeconds(1.1);
  EXPECT_NEAR(rect->anchoredPosition().y, 0, 1e-3);
  auto* text = bg->Find("Text")->gameObject().GetComponent<engine::Text>();
  EXPECT_EQ(text->text(), GDPRTemplate::TextOf("@1023"));

  engine::SceneManager::LoadScene("boot");
  engine_->RunFrames(2);
  EXPECT_TRUE(TopGdprTips::Inst);
  // A second call while it shows raises the consent button instead.
  EXPECT_FALSE(TopGdprTips::ButtonShow);
  TopGdprTips::Create();
  EXPECT_TRUE(TopGdprTips::ButtonShow);
  engine_->RunFrames(1);
  int banners = 0;
  for (engine::GameObject* root : engine_->RootObjects())
    if (root->GetComponent<TopGdprTips>()) ++banners;
  EXPECT_EQ(banners, 1);
}

TEST_F(ConsentBannerTest, ATapRunsTheLevelEndHookClosesItAndOpensTheSwitches) {
  Refuser();
  TopGdprTips::Create();
  engine_->RunFrames(2);
  int levelEnds = 0;
  TopGdprTips::Inst->SetOutGameLevelEnd([&levelEnds] { ++levelEnds; });
  engine_->RunSeconds(1.1);
  TapOn(TopGdprTips::Inst->transform().Find("bg")->gameObject());
  EXPECT_EQ(levelEnds, 1);
  EXPECT_FALSE(TopGdprTips::isshow);
  EXPECT_EQ(ActiveScene(), Gdpr::kSceneName);
  ASSERT_NE(FindGdpr(), nullptr);
  EXPECT_EQ(FindGdpr()->shownPage(), 3);
  EXPECT_FALSE(TopGdprTips::Inst);
}

TEST_F(ConsentBannerTest, TheConsentPagesCloseTheBanner) {
  Refuser();
  TopGdprTips::Create();
  engine_->RunFrames(2);
  ASSERT_TRUE(TopGdprTips::Inst);
  OpenPages(2);
  EXPECT_FALSE(TopGdprTips::Inst);
  EXPECT_FALSE(TopGdprTips::isshow);
}

TEST_F(ConsentBannerTest, TheConsentButtonShowsWhileAskedForAndOpensPageFour) {
  engine::GameObject& go = engine::GameObject::Create("ConsentButton");
  go.AddComponent<engine::Image>();
  GDPRButton* button = go.AddComponent<GDPRButton>();
  engine_->RunFrames(2);
  EXPECT_FALSE(go.GetComponent<engine::Image>()->enabled());
  TopGdprTips::ButtonShow = true;
  engine_->RunFrames(1);
  EXPECT_TRUE(go.GetComponent<engine::Image>()->enabled());
  TopGdprTips::isshow = true;
  button->Click();
  EXPECT_FALSE(go.GetComponent<engine::Button>()->interactable());
  EXPECT_FALSE(TopGdprTips::isshow);
  engine_->RunFrames(2);
  ASSERT_NE(FindGdpr(), nullptr);
  EXPECT_EQ(FindGdpr()->shownPage(), 4);
}

}  // namespace
}  // namespace consent_test
