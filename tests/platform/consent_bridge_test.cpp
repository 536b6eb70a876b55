// The consent check and the consent pages on the native bridge of this
// build (no stand-in): the answers the desktop gives for --consent, and the
// consent handed back as action 132.
#include <optional>
#include <string>
#include <vector>

#include "consent_fixture.h"
#include "engine/log.h"
#include "platform/native/native_action.h"
#include "platform/native/vt_native_android.h"

namespace consent_test {
namespace {

class ConsentBridgeTest : public ConsentTest {
 protected:
  ConsentBridgeTest() {
    ConsentNative::SetBackend({});
    VTNative_Android::Current().onDropped = [this](int a, const std::string& p) {
      if (a == VTNativeAction::_ACTION_VOID_SET_GDPR_CONSENT) sentConsent.push_back(p);
    };
  }
  ~ConsentBridgeTest() override {
    VTNative_Android::Current().onDropped = nullptr;
    VTNative_Android::Current().ClearDesktopAnswers();
  }
  void Answer(const char* word) {
    VTNative_Android& bridge = VTNative_Android::Current();
    bridge.ClearDesktopAnswers();
    if (word)
      bridge.SetDesktopAnswer(VTNativeAction::_ACTION_RETSTR_GDPR_CONSENT, *DesktopConsentAnswer(word));
  }
  std::vector<std::string> sentConsent;
};

struct BridgeCase {
  const char* word;  // --consent; nullptr: none given
  const char* logged;
  bool opensPages;
  int checked;  // stored "IsCheaked" after the first ask
};

class ConsentBridgeAnswers : public ConsentBridgeTest, public ::testing::WithParamInterface<BridgeCase> {};

TEST_P(ConsentBridgeAnswers, TheCheckFollowsTheDesktopAnswer) {
  const BridgeCase& c = GetParam();
  Answer(c.word);
  engine::LogCapture log;
  GdprInit::Create([this] { ++starts; });
  engine_->RunFrames(3);
  EXPECT_TRUE(log.Contains(c.logged)) << ::testing::PrintToString(log.texts());
  EXPECT_EQ(ActiveScene() == Gdpr::kSceneName, c.opensPages);
  EXPECT_EQ(starts, c.opensPages || c.checked == -1 ? 0 : 1);
  EXPECT_EQ(Stored(ConsentKeys::kIsChecked), c.checked);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ConsentBridgeAnswers,
    ::testing::Values(BridgeCase{nullptr, "--------------GDPR检测成功:HAS_USER_CONSENT", false, 1},
                      BridgeCase{"has", "--------------GDPR检测成功:HAS_USER_CONSENT", false, 1},
                      BridgeCase{"none", "--------------GDPR检测成功:NO_USER_CONSENT", true, 1},
                      BridgeCase{"uninitialised", "--------------GDPR检测失败:1", false, -1}),
    [](const auto& info) { return std::string(info.param.word ? info.param.word : "testMode"); });

TEST(DesktopConsentAnswer, OnlyTheThreeWordsHaveAnAnswer) {
  EXPECT_EQ(DesktopConsentAnswer("has"), std::optional<std::string>("11"));
  EXPECT_EQ(DesktopConsentAnswer("none"), std::optional<std::string>("10"));
  EXPECT_EQ(DesktopConsentAnswer("uninitialised"), std::optional<std::string>("00"));
  for (const char* other : {"", "None", "yes", "10"}) EXPECT_FALSE(DesktopConsentAnswer(other)) << other;
}

TEST_F(ConsentBridgeTest, AcceptingWithAdvertisingAllowedSendsConsentOne) {
  CountStarts();
  OpenPages(1);
  TapOn(*Ui("FirstPage/Accept"));
  EXPECT_EQ(sentConsent, std::vector<std::string>{"1"});
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(Stored(ConsentKeys::kUserChoose), 1);
}

TEST_F(ConsentBridgeTest, AcceptingWithAdvertisingRefusedSendsConsentZero) {
  CountStarts();
  OpenPages(3);
  TapOn(*Ui("ThirdPage/AdvertisingSwitch/Closebg"));
  ASSERT_EQ(Stored(ConsentKeys::kAdvertising), ConsentKeys::kRefused);
  TapOn(*Ui("ThirdPage/Accept"));
  EXPECT_EQ(sentConsent, std::vector<std::string>{"0"});
  EXPECT_EQ(starts, 1);
}

}  // namespace
}  // namespace consent_test
