// The consent check the loading screen hands over to, for each answer of
// the native layer, and for the answers an earlier run left stored.
#include "consent_fixture.h"
#include "engine/log.h"
#include "engine/time.h"

namespace consent_test {
namespace {

class ConsentCheckTest : public ConsentTest {};

TEST_F(ConsentCheckTest, NoConsentOnFirstLaunchOpensThePagesOnPageOne) {
  answers = {Answer::NoConsent};
  engine::LogCapture log;
  GdprInit::Create([this] { ++starts; });
  engine_->RunFrames(3);
  EXPECT_TRUE(log.Contains("--------------GDPR检测成功:NO_USER_CONSENT"));
  EXPECT_TRUE(log.Contains("---------------:ShowOnAppLaunch"));
  EXPECT_EQ(Stored(ConsentKeys::kIsChecked), 1);
  EXPECT_EQ(Stored(ConsentKeys::kIsEu), 1);
  EXPECT_TRUE(GdprInit::GDPRChecked);
  EXPECT_EQ(ActiveScene(), Gdpr::kSceneName);
  ASSERT_NE(FindGdpr(), nullptr);
  EXPECT_EQ(FindGdpr()->shownPage(), 1);
  EXPECT_EQ(starts, 0);
  EXPECT_EQ(asks, 1);
  // The check object is gone once it has its answer.
  EXPECT_EQ(engine::GameObject::Find(GdprInit::kObjectName), nullptr);
  EXPECT_FALSE(GdprInit::Inst);
}

TEST_F(ConsentCheckTest, ConsentOnFirstLaunchOpensTheGameAndIsRemembered) {
  answers = {Answer::HasConsent};
  engine::LogCapture log;
  GdprInit::Create([this] { ++starts; });
  engine_->RunFrames(3);
  EXPECT_TRUE(log.Contains("--------------GDPR检测成功:HAS_USER_CONSENT"));
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(Stored(ConsentKeys::kIsChecked), 1);
  EXPECT_EQ(Stored(ConsentKeys::kIsEu), -1);
  EXPECT_TRUE(GdprInit::GDPRChecked);
  EXPECT_EQ(engine::GameObject::Find(GdprInit::kObjectName), nullptr);

  // The next launch does not ask again.
  GdprInit::ResetStatics();
  GdprInit::Create([this] { ++starts; });
  engine_->RunFrames(3);
  EXPECT_EQ(starts, 2);
  EXPECT_EQ(asks, 1);
  EXPECT_TRUE(GdprInit::GDPRChecked);
}

TEST_F(ConsentCheckTest, TwoNotInitialisedAnswersOpenTheGameAndTheNextLaunchAsksAgain) {
  answers = {Answer::SdkNotInitialised};
  engine::LogCapture log;
  GdprInit::Create([this] { ++starts; });
  engine_->RunFrames(2);
  EXPECT_EQ(asks, 1);
  EXPECT_TRUE(log.Contains("--------------GDPR检测失败:1"));
  EXPECT_EQ(starts, 0);
  // The second ask comes 0.5 s later.
  engine_->RunSeconds(0.45);
  EXPECT_EQ(asks, 1);
  engine_->RunSeconds(0.1);
  EXPECT_EQ(asks, 2);
  EXPECT_TRUE(log.Contains("--------------GDPR检测失败:2"));
  EXPECT_EQ(starts, 1);
  // Then it stops asking; the object stays, the check counts as unfinished.
  engine_->RunSeconds(3);
  EXPECT_EQ(asks, 2);
  EXPECT_EQ(starts, 1);
  EXPECT_NE(engine::GameObject::Find(GdprInit::kObjectName), nullptr);
  EXPECT_FALSE(GdprInit::GDPRChecked);
  EXPECT_EQ(Stored(ConsentKeys::kIsChecked), -1);
  EXPECT_EQ(Stored(ConsentKeys::kIsEu), -1);
}

TEST_F(ConsentCheckTest, AnAnswerAfterOneFailureIsTaken) {
  answers = {Answer::SdkNotInitialised, Answer::NoConsent};
  GdprInit::Create([this] { ++starts; });
  engine_->RunSeconds(0.6);
  engine_->RunFrames(2);
  EXPECT_EQ(asks, 2);
  EXPECT_EQ(starts, 0);
  EXPECT_EQ(ActiveScene(), Gdpr::kSceneName);
  EXPECT_EQ(Stored(ConsentKeys::kIsChecked), 1);
}

TEST_F(ConsentCheckTest, PollingRunsOnUnscaledTime) {
  answers = {Answer::SdkNotInitialised, Answer::HasConsent};
  engine::Time::SetTimeScale(0);
  GdprInit::Create([this] { ++starts; });
  engine_->RunSeconds(0.6);
  engine::Time::SetTimeScale(1);
  EXPECT_EQ(asks, 2);
  EXPECT_EQ(starts, 1);
}

TEST_F(ConsentCheckTest, AnOutsideAskAfterTheSecondFailureEndsTheCheck) {
  answers = {Answer::SdkNotInitialised};
  GdprInit::Create([this] { ++starts; });
  engine_->RunSeconds(0.6);
  ASSERT_TRUE(GdprInit::Inst);
  GdprInit::Inst->GetStata();
  engine_->RunFrames(1);
  EXPECT_TRUE(GdprInit::GDPRChecked);
  EXPECT_EQ(engine::GameObject::Find(GdprInit::kObjectName), nullptr);
  EXPECT_EQ(starts, 1);
}

// What an earlier run stored decides without asking.
struct StoredCase {
  const char* name;
  int eu, analytics, advertising;
  bool opensPages;
};

class StoredAnswerTest : public ConsentTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredAnswerTest, DecidesAtOnce) {
  const StoredCase& c = GetParam();
  engine::PlayerPrefs::SetInt(ConsentKeys::kIsChecked, 1);
  engine::PlayerPrefs::SetInt(ConsentKeys::kIsEu, c.eu);
  engine::PlayerPrefs::SetInt(ConsentKeys::kAnalytics, c.analytics);
  engine::PlayerPrefs::SetInt(ConsentKeys::kAdvertising, c.advertising);
  GdprInit::Create([this] { ++starts; });
  engine_->RunFrames(2);
  EXPECT_EQ(asks, 0);
  EXPECT_TRUE(GdprInit::GDPRChecked);
  EXPECT_EQ(starts, c.opensPages ? 0 : 1);
  EXPECT_EQ(ActiveScene() == Gdpr::kSceneName, c.opensPages);
  if (c.opensPages) {
    EXPECT_EQ(FindGdpr()->shownPage(), 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Consent, StoredAnswerTest,
                         ::testing::Values(StoredCase{"OutsideTheRegion", 0, 1, 1, false},
                                           StoredCase{"BothAllowed", 1, 0, 0, false},
                                           StoredCase{"AnalyticsRefused", 1, 1, 0, true},
                                           StoredCase{"AdvertisingRefused", 1, 0, 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConsentCheckTest, ASecondCreateWhileAskingMakesNoSecondCheck) {
  answers = {Answer::SdkNotInitialised, Answer::HasConsent};
  GdprInit::Create([this] { ++starts; });
  engine_->RunFrames(1);
  GdprInit::Create([this] { starts += 10; });
  engine_->RunSeconds(0.6);
  // One check, and it opens the game with the newer completion once.
  EXPECT_EQ(starts, 10);
  EXPECT_EQ(asks, 2);
}

}  // namespace
}  // namespace consent_test
