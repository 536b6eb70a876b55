// The settings panel opened from the HUD's settings button: its layout for
// the ads and consent state, the three toggles (state, icon, what the next
// run reads), close, remove ads, the consent entry, and a missing layout.
#include "game/settings_panel.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "core/ui_event.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene_manager.h"
#include "engine/ui/image.h"
#include "game/stored_keys.h"
#include "game_fixture.h"
#include "platform/consent/consent_keys.h"
#include "platform/consent/gdpr.h"
#include "platform/sound/qs_sound2d.h"

namespace {

using game_fixture::GameTest;
namespace fs = std::filesystem;

// Opens the settings panel over a running level 3 and presses its buttons, checking the statics,
// stored values, icons and active scene that result. Open does the common part: load, start, let
// the test change stored values, tap the settings button and hand back the panel found under the
// HUD. The parameterised fixtures build on it, so one test body covers a table of cases. SpriteOf
// and EndsWith together turn an icon into a path that can be compared with the expected one.
std::string SpriteOf(const engine::Ref<engine::Image>& image) {
  // Both the image and its sprite are tested first, so PathOf is not called with a missing sprite.
  return image && image->sprite() ? engine::Resources::PathOf(image->sprite().get()) : "";
}

// Compares the end of a path without regard to case, so a full resource path matches a shorter one
// such as "UI/icon_yinyue" even if the two are cased differently.
bool EndsWith(const std::string& s, const std::string& tail) {
  std::string lower = s;
  std::string t = tail;
  // tolower is undefined for negative values other than EOF, which a plain char can hold, hence
  // the cast to unsigned char.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // The length test must come first: with a tail longer than the path the unsigned subtraction
  // would wrap round and compare would throw.
  return lower.size() >= t.size() && lower.compare(lower.size() - t.size(), t.size(), t) == 0;
}

class SettingsPanelTest : public GameTest {
 protected:
  // Level 3, started, then (after `before`: the first game-scene start marks
  // ads as removed) the settings button tapped.
  SettingsPanel* Open(const std::function<void()>& before = {}) {
    GameManager& gm = Load(3);
    gm_ = &gm;
    Tap(gm.tapToStart);
    Run(0.5);
    if (before) before();
    Tap(gm.setting);
    // Null when no panel opened, so callers assert on the result before using it.
    return gm.ui->GetComponentInChildren<SettingsPanel>(true);
  }
  // Set by Open; tests that call Load themselves keep their own reference instead.
  GameManager* gm_ = nullptr;
};

// ---------------------------------------------------------------- layouts

struct LayoutCase {
  const char* name;
  int removedAds;
  int eu;
  // The layout expected for the two stored values above; the three flags after it say which
  // optional buttons that layout holds.
  const char* path;
  bool hasRemoveAds, hasRestore, hasPrivacy;
  friend void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }
};

class SettingsLayoutTest : public SettingsPanelTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(SettingsLayoutTest, TheAdsAndConsentStatePickTheLayoutAndItsButtons) {
  const LayoutCase& c = GetParam();
  // Runs inside Open after the level has started, so these values replace what the scene start
  // stored, and LayoutPath is checked before the tap that uses it.
  SettingsPanel* panel = Open([&c] {
    engine::PlayerPrefs::SetInt(kIsRemovedAds.key, c.removedAds);
    engine::PlayerPrefs::SetInt(ConsentKeys::kIsEu, c.eu);
    EXPECT_EQ(SettingsPanel::LayoutPath(), c.path);
  });
  ASSERT_NE(panel, nullptr);
  // A button the layout lacks leaves its reference empty, so the reference's truth value tells
  // whether it is there.
  EXPECT_EQ(static_cast<bool>(panel->removeAds), c.hasRemoveAds);
  EXPECT_EQ(static_cast<bool>(panel->restore), c.hasRestore);
  EXPECT_EQ(static_cast<bool>(panel->privacy), c.hasPrivacy);
  for (const auto* button : {&panel->vibrate, &panel->sound, &panel->music, &panel->close})
    EXPECT_TRUE(static_cast<bool>(*button));
  // Drawn above the HUD.
  EXPECT_EQ(panel->transform().GetSiblingIndex(), gm_->ui->childCount() - 1);
}

// With ads removed the region no longer matters: 1, 0 and 1, 1 give the same layout. With ads on,
// the region decides whether the consent entry is added.
INSTANTIATE_TEST_SUITE_P(
    States, SettingsLayoutTest,
    ::testing::Values(LayoutCase{"plain", 0, 0, SettingsPanel::kPath, true, true, false},
                      LayoutCase{"consentRegion", 0, 1, SettingsPanel::kPathEu, true, true, true},
                      LayoutCase{"adsRemoved", 1, 0, SettingsPanel::kPathEuNoAds, false, false, true},
                      LayoutCase{"adsRemovedInTheConsentRegion", 1, 1, SettingsPanel::kPathEuNoAds, false,
                                 false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- toggles

struct ToggleCase {
  const char* name;
  // Pointers to members, because the panel does not exist yet when the table is built; the test
  // applies them to whichever panel is open.
  engine::Ref<UIEvent> SettingsPanel::*button;
  engine::Ref<engine::Image> SettingsPanel::*icon;
  // Points at the static in GameManager, so it stays valid across the scene reload in the test.
  bool* toggle;
  std::string (*iconPath)(bool);
  bool (*storedOff)();  // what the next run reads the toggle from
  friend void PrintTo(const ToggleCase& c, std::ostream* os) { *os << c.name; }
};

class SettingsToggleTest : public SettingsPanelTest, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(SettingsToggleTest, ATapFlipsTheToggleItsIconAndWhatTheNextRunReads) {
  const ToggleCase& c = GetParam();
  SettingsPanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  // The rest of the test relies on starting from on: the first tap turns the toggle off, the last
  // one on again.
  ASSERT_TRUE(*c.toggle);
  EXPECT_TRUE(EndsWith(SpriteOf(panel->*c.icon), c.iconPath(true))) << SpriteOf(panel->*c.icon);

  Tap(panel->*c.button);
  EXPECT_FALSE(*c.toggle);
  EXPECT_TRUE(c.storedOff());
  EXPECT_TRUE(EndsWith(SpriteOf(panel->*c.icon), c.iconPath(false))) << SpriteOf(panel->*c.icon);
  // Gives the tap's scale effect time to finish, after which the button must be back at its normal
  // size.
  Run(0.4);
  EXPECT_NEAR((panel->*c.button)->transform().localScale().x, 1.0f, 1e-3f);

  // A new run of the app opens the panel with the toggle still off.
  GameManager::ResetStatics();
  // The statics were reset just before, so the toggle can only be off here if loading the scene
  // read it from storage.
  LoadScene();
  EXPECT_FALSE(*c.toggle);
  Tap(GameManager::Instance->tapToStart);
  Run(0.5);
  Tap(GameManager::Instance->setting);
  // The old panel went with the old scene, so the pointer must be fetched again before the toggle
  // is used.
  panel = GameManager::Instance->ui->GetComponentInChildren<SettingsPanel>(true);
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(EndsWith(SpriteOf(panel->*c.icon), c.iconPath(false))) << SpriteOf(panel->*c.icon);
  // Turning it back on must also clear the stored value, not just the static.
  Tap(panel->*c.button);
  EXPECT_TRUE(*c.toggle);
  EXPECT_FALSE(c.storedOff());
}

// The stored values are inverted: vibration off is stored as 1, and the two sound checks ask
// whether the channel is muted.
INSTANTIATE_TEST_SUITE_P(
    Toggles, SettingsToggleTest,
    ::testing::Values(
        ToggleCase{"vibrate", &SettingsPanel::vibrate, &SettingsPanel::vibrateIcon, &GameManager::Vibrate,
                   &SettingsPanel::VibrateIconPath, [] { return ReadInt(kVibrateOff) == 1; }},
        ToggleCase{"sound", &SettingsPanel::sound, &SettingsPanel::soundIcon, &GameManager::Sound,
                   &SettingsPanel::SoundIconPath, [] { return QSSound2D::MuteSoundEffect(); }},
        ToggleCase{"music", &SettingsPanel::music, &SettingsPanel::musicIcon, &GameManager::Music,
                   &SettingsPanel::MusicIconPath, [] { return QSSound2D::MuteBackground(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsPanelTest, TogglesAreIndependent) {
  SettingsPanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  Tap(panel->sound);
  EXPECT_FALSE(GameManager::Sound);
  EXPECT_TRUE(GameManager::Music);
  EXPECT_TRUE(GameManager::Vibrate);
  // The icons for the on state, so a tap on sound has not redrawn its neighbours.
  EXPECT_TRUE(EndsWith(SpriteOf(panel->musicIcon), "UI/icon_yinyue"));
  EXPECT_TRUE(EndsWith(SpriteOf(panel->vibrateIcon), "UI/icon_zhengdong"));
}

// ---------------------------------------------------------------- the other buttons

TEST_F(SettingsPanelTest, CloseTakesThePanelAwayAndLeavesTheLevelAsItWas) {
  SettingsPanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  // The handle is compared rather than the name, since reloading the same scene would leave the
  // name unchanged.
  const int scene = engine::SceneManager::GetActiveScene().handle;
  Tap(panel->close);
  e().Step();
  EXPECT_EQ(gm_->ui->GetComponentInChildren<SettingsPanel>(true), nullptr);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().handle, scene);
  // It opens again.
  Tap(gm_->setting);
  EXPECT_NE(gm_->ui->GetComponentInChildren<SettingsPanel>(true), nullptr);
}

TEST_F(SettingsPanelTest, RemoveAdsRunsTheCompletionOnceAndCloses) {
  GameManager& gm = Load(3);
  Tap(gm.tapToStart);
  // Set after Load, because the first game-scene start marks ads as removed and that layout has no
  // remove-ads button.
  engine::PlayerPrefs::SetInt(kIsRemovedAds.key, 0);
  int removed = 0;
  // Opened directly rather than through the HUD button, so that the test can pass its own
  // completion and count the calls.
  SettingsPanel* panel = SettingsPanel::Show(gm.ui.get(), [&removed] { ++removed; });
  ASSERT_NE(panel, nullptr);
  e().Step();
  Tap(panel->removeAds);
  e().Step();
  EXPECT_EQ(removed, 1);
  EXPECT_EQ(gm.ui->GetComponentInChildren<SettingsPanel>(true), nullptr);
}

TEST_F(SettingsPanelTest, RestoreDoesNothing) {
  // Ads are put back on before the panel opens, since only the layouts with ads still on have a
  // restore button.
  SettingsPanel* panel = Open([] { engine::PlayerPrefs::SetInt(kIsRemovedAds.key, 0); });
  ASSERT_NE(panel, nullptr);
  Tap(panel->restore);
  e().Step();
  EXPECT_NE(gm_->ui->GetComponentInChildren<SettingsPanel>(true), nullptr);
}

struct PrivacyCase {
  const char* name;
  // Stored choices, where 0 means allowed and 1 refused.
  int analytics, advertising;
  int page;  // the consent scene's page
};

class SettingsPrivacyTest : public SettingsPanelTest, public ::testing::WithParamInterface<PrivacyCase> {};

// Page 2 is expected when both choices are 0, and page 3 when either one is 1. The flag and the
// page are checked right after the tap, the active scene only after a step, because the scene
// change takes effect then.
TEST_P(SettingsPrivacyTest, TheConsentEntryEndsTheLevelTheConsentWayAndOpensTheConsentSettings) {
  engine::PlayerPrefs::SetInt(ConsentKeys::kIsEu, 1);
  engine::PlayerPrefs::SetInt(ConsentKeys::kAnalytics, GetParam().analytics);
  engine::PlayerPrefs::SetInt(ConsentKeys::kAdvertising, GetParam().advertising);
  SettingsPanel* panel = Open();
  ASSERT_NE(panel, nullptr);
  ASSERT_FALSE(GameManager::jumpGdpr);
  Tap(panel->privacy);
  EXPECT_TRUE(GameManager::jumpGdpr);
  EXPECT_EQ(Gdpr::pageNum, GetParam().page);
  e().Step();
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, Gdpr::kSceneName);
}

INSTANTIATE_TEST_SUITE_P(Choices, SettingsPrivacyTest,
                         ::testing::Values(PrivacyCase{"bothAllowed", 0, 0, 2},
                                           PrivacyCase{"analyticsRefused", 1, 0, 3},
                                           PrivacyCase{"advertisingRefused", 0, 1, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- bad content

TEST_F(SettingsPanelTest, AMissingLayoutIsLoggedOnceAndTheGameGoesOn) {
  GameManager& gm = Load(3);
  Tap(gm.tapToStart);
  std::error_code ec;
  // This is the layout the tap will ask for: the first game-scene start marks ads as removed, and
  // that state picks it whatever the region.
  fs::remove(contentRoot() / "prefabs" / "setting" / "settingspanel_eu_noads.prefab", ec);
  ASSERT_FALSE(ec);
  e().resources().Refresh();
  engine::LogCapture log;
  // Counted before the tap, so a half-built panel left under the HUD would show up as an extra
  // child.
  const int children = gm.ui->childCount();
  Tap(gm.setting);
  Run(0.5);
  EXPECT_EQ(log.Count("Prefabs/Setting/SettingsPanel_eu_noads"), 1);
  EXPECT_EQ(gm.ui->childCount(), children);
  EXPECT_EQ(GameManager::Instance.get(), &gm);
}

}  // namespace
