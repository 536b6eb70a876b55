// The consent scene: its texts, its pages and buttons, the two switches and
// what they store, the advertising consent handed to the bridge, and the
// ways into the pages from the game.
#include <functional>

#include "consent_fixture.h"
#include "core/config_constants.h"
#include "engine/log.h"
#include "engine/ui/text.h"
#include "game/stored_keys.h"
#include "platform/consent/consent_keys.h"
#include "platform/consent/switch_button.h"
#include "platform/device/open_url.h"

namespace consent_test {
namespace {

// Adds nothing to the shared fixture except a suite name of its own; the parameterised suites
// below derive from ConsentTest directly.
class ConsentPagesTest : public ConsentTest {};

TEST_F(ConsentPagesTest, FillsEveryMarkedTextFromTheTable) {
  Gdpr& g = OpenPages(1);
  int filled = 0;
  engine::GameObject* canvas = engine::GameObject::Find("Canvas");
  ASSERT_NE(canvas, nullptr);
  for (engine::Text* text : canvas->GetComponentsInChildren<engine::Text>(true)) {
    const std::string& name = text->gameObject().name();
    if (!name.starts_with("@")) continue;
    ++filled;
    // Skipped only after it was counted, so the link line is part of the 22. That floor matters:
    // on a canvas with no marked text the loop would check nothing and still pass.
    if (name == "@1017") continue;  // the link line, below
    EXPECT_EQ(text->text(), GDPRTemplate::TextOf(name)) << name;
    EXPECT_FALSE(text->text().empty()) << name;
  }
  EXPECT_GE(filled, 22);
  ASSERT_TRUE(g.LineText);
  // The newline is added to the table's text and leaves an empty second line, which the privacy
  // link test uses as a spot to tap beside the link.
  EXPECT_EQ(g.LineText->text(), GDPRTemplate::TextOf("@1017") + "\n");
  ASSERT_EQ(g.LineText->links().size(), 1u);
  EXPECT_EQ(g.LineText->links()[0].id, GdprSettings::privacyUrl);
  EXPECT_EQ(g.LineText->links()[0].text, GdprSettings::privacyUrl);
}

TEST_F(ConsentPagesTest, TextsKeepTheirTypographyAndMarkup) {
  // Compared byte for byte: a no-break space after "more." and a curly apostrophe here, whereas
  // @1011 below has a straight one. Normalising the table's typography would break these checks.
  EXPECT_EQ(GDPRTemplate::TextOf("@1006"),
            "Thanks for learning more.\u00A0 Here\u2019s what sharing your data will help us do:");
  EXPECT_TRUE(GDPRTemplate::TextOf("@1007").ends_with("game.\u00A0"));
  EXPECT_TRUE(GDPRTemplate::TextOf("@1002").ends_with("advertising. "));
  EXPECT_EQ(GDPRTemplate::TextOf("@1011"), "Here's the controls below to adjust which data we can utilize:");
  EXPECT_EQ(GDPRTemplate::TextOf("@1012"), "<       Analytics & Support");
  EXPECT_EQ(GDPRTemplate::TextOf("@1025"), "");
  EXPECT_EQ(GDPRTemplate::TextOf("@9999"), "");
  // An unknown id gives an empty text, not an error, so code that must know whether a row exists
  // has to ask Tem, which answers null.
  EXPECT_EQ(GDPRTemplate::Tem("@9999"), nullptr);
  // Another language, or an override bucket that does not exist, still finds the English rows.
  ConfigConstants::customKey = "nosuchbucket";
  EXPECT_NE(GDPRTemplate::Tem("@1001"), nullptr);
  // customKey is static, so it is emptied before the size checks; the check above is an EXPECT,
  // which lets the test reach this line even when it fails.
  ConfigConstants::customKey.clear();
  EXPECT_EQ(GDPRTemplate::Dic().size(), 25u);
  EXPECT_EQ(GDPRTemplate::Lis("@1001").size(), 1u);
  // Ids match whole: "@100" is a prefix of "@1001" and of many others, yet finds no row.
  EXPECT_TRUE(GDPRTemplate::Lis("@100").empty());
}

// One handler run on a page: the page shown after it.
struct NavCase {
  // Used twice: as the name given to Invoke and as the suffix of the test's name, so it must be
  // unique in the list and hold only characters that a test name allows.
  const char* handler;
  int from, to;
};

class ConsentNavigationTest : public ConsentTest, public ::testing::WithParamInterface<NavCase> {};

TEST_P(ConsentNavigationTest, ShowsThePage) {
  const NavCase& c = GetParam();
  Gdpr& g = OpenPages(c.from);
  // Stops here if the scene came up on another page. An unknown page falls back to page 1, so
  // without this the check of the target could pass or fail for the wrong reason.
  ASSERT_EQ(g.shownPage(), c.from);
  ASSERT_TRUE(g.Invoke(c.handler));
  EXPECT_EQ(g.shownPage(), c.to);
  EXPECT_TRUE(posted.empty());
}

// The names do not tell the direction: ThirdPageNext goes back from 3 to 2 and FourthPageAccept
// goes back from 4 to 3. None of the four may post a consent.
INSTANTIATE_TEST_SUITE_P(Consent, ConsentNavigationTest,
                         ::testing::Values(NavCase{"FirstPageNext", 1, 2}, NavCase{"SecondPageNext", 2, 3},
                                           NavCase{"ThirdPageNext", 3, 2}, NavCase{"FourthPageAccept", 4, 3}),
                         [](const auto& info) { return std::string(info.param.handler); });

// Each accepting handler posts the consent, opens the game and records the choice.
class ConsentAcceptTest : public ConsentTest,
                          public ::testing::WithParamInterface<std::pair<const char*, int>> {};

// Nothing is stored beforehand, so advertising counts as allowed and the posted value is true. The
// completion is installed before the handler runs; without one, accepting logs its absence instead
// of counting a start.
TEST_P(ConsentAcceptTest, PostsTheConsentAndStartsTheGame) {
  const auto& [handler, page] = GetParam();
  CountStarts();
  Gdpr& g = OpenPages(page);
  ASSERT_TRUE(g.Invoke(handler));
  EXPECT_EQ(posted, std::vector<bool>{true});
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(Stored(ConsentKeys::kUserChoose), 1);
  EXPECT_TRUE(Gdpr::IsUserChoose());
}

// The counterpart of the navigation list: on page four it is FourthPageNext that accepts, while
// FourthPageAccept only changes the page.
INSTANTIATE_TEST_SUITE_P(Consent, ConsentAcceptTest,
                         ::testing::Values(std::pair{"FirstPageAccept", 1}, std::pair{"SecondPageAccept", 2},
                                           std::pair{"ThirdPageAccept", 3}, std::pair{"FourthPageNext", 4}),
                         [](const auto& info) { return std::string(info.param.first); });

TEST_F(ConsentPagesTest, ButtonsWorkThroughPointerInput) {
  CountStarts();
  Gdpr& g = OpenPages(1);
  // Each tap runs two frames, so the component is reached through a Ref from here on and not
  // through the plain reference.
  engine::Ref<Gdpr> ref(g);
  TapOn(*Ui("FirstPage/Manage"));
  EXPECT_EQ(ref->shownPage(), 2);
  TapOn(*Ui("SecondPage/Next"));
  EXPECT_EQ(ref->shownPage(), 3);
  TapOn(*Ui("ThirdPage/Back"));
  EXPECT_EQ(ref->shownPage(), 2);
  TapOn(*Ui("SecondPage/Accept"));
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(posted, std::vector<bool>{true});
}

TEST_F(ConsentPagesTest, SwitchesStoreTheChoiceAndTheConsentFollowsIt) {
  CountStarts();
  Gdpr& g = OpenPages(3);
  engine::Ref<Gdpr> ref(g);
  ASSERT_TRUE(g.switchbutton1 && g.switchbutton2);
  EXPECT_TRUE(g.switchbutton1->Ison);
  EXPECT_TRUE(g.switchbutton2->Ison);
  engine::GameObject* openAds = g.switchbutton2->openbg.get();
  ASSERT_NE(openAds, nullptr);

  // Refusing advertising through the switch: stored 1, the dot moves left.
  TapOn(*Ui("ThirdPage/AdvertisingSwitch/Closebg"));
  EXPECT_FALSE(ref->switchbutton2->Ison);
  EXPECT_EQ(Stored(ConsentKeys::kAdvertising), ConsentKeys::kRefused);
  // Stored answers -1 for a key that was never written, so this shows that a tap on one switch
  // leaves the other's key alone.
  EXPECT_EQ(Stored(ConsentKeys::kAnalytics), -1);
  EXPECT_FALSE(openAds->activeSelf());
  EXPECT_FLOAT_EQ(ref->switchbutton2->dot->localPosition().x, SwitchButton::kOffX);
  EXPECT_FALSE(Gdpr::ChartBoostHasCD());

  // Analytics off and on again.
  TapOn(*Ui("ThirdPage/AnalyticsSwitch/Track/Dot"));
  EXPECT_EQ(Stored(ConsentKeys::kAnalytics), ConsentKeys::kRefused);
  EXPECT_FALSE(Gdpr::MTIsOpen());
  // The same kind of background turned advertising off above and turns analytics on here: a tap
  // flips the current state, it does not set a fixed one.
  TapOn(*Ui("ThirdPage/AnalyticsSwitch/Closebg"));
  EXPECT_EQ(Stored(ConsentKeys::kAnalytics), ConsentKeys::kAllowed);
  EXPECT_TRUE(Gdpr::MTIsOpen());
  EXPECT_FLOAT_EQ(ref->switchbutton1->dot->localPosition().x, SwitchButton::kOnX);

  TapOn(*Ui("ThirdPage/Accept"));
  // Analytics is allowed again by now and only advertising is refused, so the false comes from the
  // advertising choice. Refusing does not keep the game from starting.
  EXPECT_EQ(posted, std::vector<bool>{false});
  EXPECT_EQ(starts, 1);
}

TEST_F(ConsentPagesTest, SwitchesShowTheStoredChoice) {
  // Written before the page opens, so the switches find the refusal when they start; the untouched
  // advertising key shows as on.
  engine::PlayerPrefs::SetInt(ConsentKeys::kAnalytics, 1);
  Gdpr& g = OpenPages(3);
  EXPECT_FALSE(g.switchbutton1->Ison);
  EXPECT_TRUE(g.switchbutton2->Ison);
  EXPECT_FALSE(g.switchbutton1->openbg->activeSelf());
  EXPECT_FLOAT_EQ(g.switchbutton1->dot->localPosition().x, SwitchButton::kOffX);
}

TEST_F(ConsentPagesTest, TheSettingsEntryPicksThePageByTheStoredChoices) {
  OpenPages(1);
  // Already in the consent scene: nothing happens.
  Gdpr::GameSettingButtonGoDGPR();
  engine_->RunFrames(2);
  EXPECT_EQ(FindGdpr()->shownPage(), 1);

  engine::SceneManager::LoadScene("boot");
  engine_->RunFrames(2);
  EXPECT_EQ(Gdpr::pageNum, 1);  // back to 1 when the scene ended
  Gdpr::GameSettingButtonGoDGPR();
  engine_->RunFrames(2);
  // With no refusal stored the entry leads to page 2. The component is looked up again because the
  // scene was loaded anew.
  EXPECT_EQ(FindGdpr()->shownPage(), 2);

  // The consent scene has to be left first, since the entry does nothing while that scene is
  // active.
  engine::SceneManager::LoadScene("boot");
  engine_->RunFrames(2);
  // One stored refusal is enough to move the entry from page 2 to page 3, the page with the
  // switches.
  engine::PlayerPrefs::SetInt(ConsentKeys::kAdvertising, 1);
  Gdpr::GameSettingButtonGoDGPR();
  engine_->RunFrames(2);
  EXPECT_EQ(FindGdpr()->shownPage(), 3);
}

TEST_F(ConsentPagesTest, AnUnknownPageOrHandlerIsLoggedAndHarmless) {
  engine::LogCapture log;
  Gdpr& g = OpenPages(7);
  // Page 7 does not exist, so the component falls back to page 1.
  EXPECT_EQ(g.shownPage(), 1);
  EXPECT_FALSE(g.Invoke("NoSuchHandler"));
  EXPECT_EQ(log.Count("NoSuchHandler"), 1);
  EXPECT_TRUE(posted.empty());
}

TEST_F(ConsentPagesTest, AcceptingWithoutACompletionOpensTheGameScene) {
  engine::LogCapture log;
  Gdpr& g = OpenPages(1);
  // CountStarts is not called here, so no completion is installed; the choice is recorded all the
  // same.
  g.FirstPageAccept();
  EXPECT_EQ(log.Count("no start-game completion"), 1);
  EXPECT_EQ(Stored(ConsentKeys::kUserChoose), 1);
}

TEST_F(ConsentPagesTest, ThePrivacyLinkOpensOnlyThroughItsText) {
  std::vector<std::string> opened;
  // Stands in for the browser: it records the address and reports success, so nothing is launched.
  device::SetUrlLauncher([&opened](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  Gdpr& g = OpenPages(3);
  engine::Text& line = *g.LineText;
  const engine::TextLink link = line.links().at(0);
  ASSERT_FALSE(link.rects.empty());
  // The link's first rectangle, from the text's local space to the screen.
  auto* rt = dynamic_cast<engine::RectTransform*>(&line.transform());
  const engine::Rect r = link.rects[0];
  // The middle of the rectangle keeps the tap clear of its edges. The point is local to the text
  // and must go through TransformPoint before its x and y can serve as screen pixels.
  const engine::Vector3 local(r.x + r.width / 2, r.y + r.height / 2, 0);
  const engine::Vector3 world = rt->TransformPoint(local);
  engine::Input::Tap({world.x, world.y});
  engine_->RunFrames(2);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], GdprSettings::privacyUrl);
  // Beside the link (the empty second line) nothing opens.
  const engine::Rect whole = ScreenRect(line.gameObject());
  // Four pixels in from the bottom right corner: inside the text object but outside the link's
  // rectangle, so a handler that reacted to the whole text would raise the count to 2.
  engine::Input::Tap({whole.x + whole.width - 4, whole.y + 4});
  engine_->RunFrames(2);
  EXPECT_EQ(opened.size(), 1u);
  // The launcher holds a reference to the local vector, so it is removed before that vector goes
  // out of scope.
  device::SetUrlLauncher({});
}

TEST_F(ConsentPagesTest, TheEmailIdentifierStaysOnTheDeviceWhileAnalyticsIsRefusedInTheRegion) {
  EXPECT_EQ(Gdpr::GetEmailDeviceUID(), "bridge-uid");
  engine::PlayerPrefs::SetInt(ConsentKeys::kIsEu, 1);
  EXPECT_EQ(Gdpr::GetEmailDeviceUID(), "bridge-uid");
  // The third state is the one that matters: the region flag alone still gave the bridge's
  // identifier, and only the flag together with a refusal replaces it. The replacement must not be
  // empty.
  engine::PlayerPrefs::SetInt(ConsentKeys::kAnalytics, 1);
  EXPECT_NE(Gdpr::GetEmailDeviceUID(), "bridge-uid");
  EXPECT_FALSE(Gdpr::GetEmailDeviceUID().empty());
}

TEST_F(ConsentPagesTest, GetChooseReadsAllowedAsZero) {
  // Nothing is stored yet, and a missing key counts as allowed, just like a stored 0.
  EXPECT_TRUE(Gdpr::GetChoose(kAnalyticsConsent.key));
  engine::PlayerPrefs::SetInt(kAnalyticsConsent.key, 1);
  EXPECT_FALSE(Gdpr::GetChoose(kAnalyticsConsent.key));
  // A stored value of another type reads as the default: allowed.
  engine::PlayerPrefs::SetString(ConsentKeys::kAdvertising, "junk");
  EXPECT_TRUE(Gdpr::GetChoose(ConsentKeys::kAdvertising));
}

}  // namespace
}  // namespace consent_test
