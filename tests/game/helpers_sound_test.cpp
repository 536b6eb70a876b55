// SoundUtil over the sound table, Voice's stored switches, GameSetting and
// the click sound of ButtonSoundEffect.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio_clip.h"
#include "engine/log.h"
#include "engine/player_prefs.h"
#include "engine/ui/selectable.h"
#include "engine/ui/toggle.h"
#include "game/button_sound_effect.h"
#include "game/game_helper_components.h"
#include "game/game_setting.h"
#include "game/sound_util.h"
#include "game/stored_keys.h"
#include "game/utils.h"
#include "game/voice.h"
#include "helpers_fixture.h"

namespace {

using HelpersSoundTest = helpers_test::HelpersTest;

// The expected values are those of the SFX:box row the fixture writes. That row has no PlayMode,
// which shows that a missing column reads as an empty string and does not make the lookup fail.
TEST_F(HelpersSoundTest, SoundInfoIsTheTableRowFieldForField) {
  StartEngine();
  std::optional<SoundBaseInfo> info = SoundUtil::GetSoundInfo("SFX:box");
  ASSERT_TRUE(info);
  EXPECT_EQ(info->Key, "SFX:box");
  EXPECT_EQ(info->Name, "box1:box2");
  EXPECT_FLOAT_EQ(info->Delay, 0.25f);
  EXPECT_FLOAT_EQ(info->Volume, 0.5f);
  EXPECT_FALSE(info->IsLoop);
  EXPECT_EQ(info->MutexSoundID, "SFX:lock");
  EXPECT_EQ(info->MutexAndStopSoundID, "SFX:old");
  EXPECT_EQ(info->PlayMode, "");
}

// The line count is taken right after the first call, so "once" means one warning for one play
// request; the later lookups are checked for their results alone. An unknown background key leaves
// the current background name empty.
TEST_F(HelpersSoundTest, AKeyWithoutARowWarnsOnceAndPlaysNothing) {
  StartWithSound();
  engine::LogCapture log;
  EXPECT_EQ(SoundUtil::PlaySoundEffect("SFX:nothing"), -1);
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.Count("SFX:nothing"), 1);
  EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Warning);
  EXPECT_FALSE(SoundUtil::GetSoundInfo("SFX:nothing"));
  SoundUtil::PlayBackground("BGM:nothing");
  EXPECT_EQ(QSSound2D::CurrentBackgroundName(), "");
  EXPECT_TRUE(QSSound2D::Instance->m_allEffectDict.empty());
}

TEST_F(HelpersSoundTest, PlayAskAndStopByKey) {
  StartWithSound();
  // The arguments override the row: a delay of 0 replaces its 0.25 and true replaces its IsLoop of
  // false. The overrides show up in the SoundInfo and the audio source of the playing effect.
  const int id = SoundUtil::PlaySoundEffect("SFX:box", 0, true);
  ASSERT_GT(id, 0);
  const PlayingEffectInfo* e = QSSound2D::FindEffect(id);
  EXPECT_TRUE(e->Source->loop);
  EXPECT_EQ(e->SoundInfo.Delay, 0.0f);
  EXPECT_TRUE(SoundUtil::IsPlaySoundEffect("SFX:box"));
  engine_->RunSeconds(1.0);  // loops on past the clip's length
  EXPECT_TRUE(SoundUtil::IsPlaySoundEffect("SFX:box"));
  SoundUtil::StopSoundEffect("SFX:box");
  EXPECT_FALSE(SoundUtil::IsPlaySoundEffect("SFX:box"));

  // Without further arguments the row's own delay of 0.25 applies again. No frame runs before the
  // stop, so this also covers stopping an effect that is still waiting out its delay.
  const int delayed = SoundUtil::PlaySoundEffect("SFX:box");
  EXPECT_FLOAT_EQ(QSSound2D::FindEffect(delayed)->SoundInfo.Delay, 0.25f);
  SoundUtil::StopAllSoundEffect();
  EXPECT_FALSE(QSSound2D::IsPlaying(delayed));

  SoundUtil::PlayBackground("BGM:bg");
  EXPECT_EQ(QSSound2D::CurrentBackgroundName(), "bg");
  SoundUtil::StopBackground();
  EXPECT_EQ(QSSound2D::CurrentBackgroundName(), "");
  SoundUtil::Mute(true);
  EXPECT_TRUE(QSSound2D::Mute());
  SoundUtil::Mute(false);
}

// The row's Name, "box1:box2", lists two clips separated by a colon. Either one is accepted on
// each of the six loads, and the test does not demand that both turn up, so a random pick cannot
// make it fail by chance.
TEST_F(HelpersSoundTest, TryLoadSoundAssetPicksOneOfTheRowsClips) {
  StartWithSound();
  for (int i = 0; i < 6; ++i) {
    auto clip = SoundUtil::TryLoadSoundAsset("SFX:box");
    ASSERT_NE(clip, nullptr);
    const std::string path = engine::ResourceStore::NormalizePath(clip->assetPath());
    EXPECT_TRUE(path == "audio/box1" || path == "audio/box2") << path;
  }
  EXPECT_EQ(SoundUtil::TryLoadSoundAsset("SFX:nothing"), nullptr);
}

// The routine reports through its callback, so the test tracks the call and the clip separately: a
// callback that never ran and one that handed over null would otherwise look the same.
TEST_F(HelpersSoundTest, LoadAudioClipRoutineHandsOverTheLoadedClip) {
  QSSound2D& player = StartWithSound();
  std::shared_ptr<engine::AudioClip> got;
  bool called = false;
  engine::LogCapture log;
  player.StartCoroutine(SoundUtil::LoadAudioClip("Audio/button", [&](std::shared_ptr<engine::AudioClip> c) {
    called = true;
    got = std::move(c);
  }));
  engine_->Step();
  ASSERT_TRUE(called);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->loadState(), engine::AudioDataLoadState::Loaded);
  EXPECT_EQ(log.Count("Try Loading Data: Loaded  name: Audio/button"), 1);
  EXPECT_EQ(log.Count(".loadState = Loaded"), 1);
  EXPECT_EQ(log.Count(".loadState end = Loaded"), 1);

  // No frame is stepped here: for a missing clip the callback has already run when StartCoroutine
  // returns. Since got still holds the clip from the first load, the null check proves that the
  // callback overwrote it.
  called = false;
  player.StartCoroutine(SoundUtil::LoadAudioClip("Audio/none", [&](std::shared_ptr<engine::AudioClip> c) {
    called = true;
    got = std::move(c);
  }));
  EXPECT_TRUE(called);
  EXPECT_EQ(got, nullptr);
}

// Values go into PlayerPrefs under the plain key, without a prefix, as the direct read of "s"
// shows.
TEST_F(HelpersSoundTest, GameSettingStoresAndSaves) {
  StartEngine();
  GameSetting::SetConfig("s", "text");
  GameSetting::SetConfig("i", 42);
  GameSetting::SetConfig("f", 1.5f);
  EXPECT_EQ(GameSetting::GetConfig("s", "x"), "text");
  EXPECT_EQ(GameSetting::GetConfig_Int("i", 0), 42);
  EXPECT_FLOAT_EQ(GameSetting::GetConfig_Float("f", 0), 1.5f);
  EXPECT_EQ(engine::PlayerPrefs::GetString("s"), "text");
  // Absent, or stored as another type: the default.
  EXPECT_EQ(GameSetting::GetConfig("absent", "dflt"), "dflt");
  // A value of another type is not converted: "i" holds the int 42, yet reading it as a float
  // gives the default 2.5 and not 42.0.
  EXPECT_EQ(GameSetting::GetConfig_Int("s", 7), 7);
  EXPECT_FLOAT_EQ(GameSetting::GetConfig_Float("i", 2.5f), 2.5f);
}

TEST_F(HelpersSoundTest, VoiceSwitchesAreStoredStringsAbsentMeaningOn) {
  StartEngine();
  struct Switch {
    const char* key;
    bool (*get)();
    void (*set)(bool);
  };
  // SetMusic takes a second argument, so it is wrapped in a lambda without captures, which
  // converts to the plain function pointer the struct holds. The other setters fit as they are.
  const Switch switches[] = {
      {kGameSettingVoice.key, &Voice::GetVoice, &Voice::SetVoice},
      {kGameSettingVibrator.key, &Voice::GetVibrator, &Voice::SetVibrator},
      {kGameSettingTouchFeedback.key, &Voice::GetTouchFeedback, &Voice::SetTouchFeedback},
      {kGameSettingMusic.key, &Voice::GetMusic, [](bool on) { Voice::SetMusic(on, false); }},
  };
  for (const Switch& s : switches) {
    SCOPED_TRACE(s.key);
    EXPECT_TRUE(s.get());
    s.set(false);
    EXPECT_EQ(engine::PlayerPrefs::GetString(s.key), "0");
    EXPECT_FALSE(s.get());
    s.set(true);
    EXPECT_EQ(engine::PlayerPrefs::GetString(s.key), "1");
    EXPECT_TRUE(s.get());
    // Writes the store behind the setter's back while the switch is on. The getter must follow, so
    // a value cached inside Voice would break this.
    engine::PlayerPrefs::SetString(s.key, "0");
    EXPECT_FALSE(s.get());
  }
}

// The same call is made with the switch off and then on: -1 means nothing was started, a positive
// number is the id of the new effect.
TEST_F(HelpersSoundTest, TheCommonCallsFollowTheVoiceSwitch) {
  StartWithSound();
  RegisterGameHelperComponents();
  Voice::SetVoice(false);
  EXPECT_EQ(Common::PlaySoundEffect("Common:button"), -1);
  Voice::SetVoice(true);
  EXPECT_GT(Common::PlaySoundEffect("Common:button"), 0);
}

TEST_F(HelpersSoundTest, MusicSwitchPausesAndResumesTheMusic) {
  StartWithSound();
  RegisterGameHelperComponents();
  // The music is started on the player directly, past Voice, so the test has to set
  // IsPlayingBackMusic itself before the switch is used.
  QSSound2D::PlayBackground(*SoundUtil::GetSoundInfo("BGM:bg"));
  Voice::IsPlayingBackMusic = true;
  // Holding on to this one source shows that switching the music back on resumes the paused
  // source.
  engine::AudioSource& bg = *QSSound2D::Instance->m_bgAudioSource;
  Voice::SetMusic(false, true);
  EXPECT_TRUE(Voice::IsPauseBackMusic);
  EXPECT_TRUE(bg.isPaused());
  Voice::PlayBgMusic();  // music is off: nothing
  EXPECT_TRUE(bg.isPaused());
  Voice::SetMusic(true, true);
  EXPECT_FALSE(Voice::IsPauseBackMusic);
  EXPECT_TRUE(bg.isPlaying());

  // "BGM:bg" has no row in the common table: starting it changes nothing.
  Voice::IsPlayingBackMusic = false;
  // The flag still turns true although no new music starts, and the player keeps "bg" as its
  // current background.
  Voice::PlayBgMusic();
  EXPECT_TRUE(Voice::IsPlayingBackMusic);
  EXPECT_EQ(QSSound2D::CurrentBackgroundName(), "bg");
}

class HelpersButtonSoundTest : public helpers_test::HelpersTest {
 protected:
  // The player and the components must be in place before a test adds a ButtonSoundEffect, or a
  // click would have nothing to sound through.
  HelpersButtonSoundTest() {
    StartWithSound();
    RegisterGameHelperComponents();
  }
  static bool ClickSounds() { return Common::IsPlaySoundEffect("Common:button"); }
  static void StopClick() { Common::StopSoundEffect("Common:button"); }
};

TEST_F(HelpersButtonSoundTest, AButtonClickPlaysTheClickSound) {
  struct Case {
    const char* what;
    int musicType;
    bool voice;
    bool sounds;
  };
  // The click sounds when the music type is 0 and the voice switch is on; each of the other two
  // rows changes one of these conditions.
  const Case cases[] = {
      {"default sound", 0, true, true},
      {"other music type", 1, true, false},
      {"sound switch off", 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A click sound left over from the previous case would still count as playing and hide a
    // silent click in this one.
    StopClick();
    Voice::SetVoice(c.voice);
    engine::GameObject& go = engine::GameObject::Create("Button");
    auto* button = go.AddComponent<engine::Button>();
    auto* effect = go.AddComponent<ButtonSoundEffect>();
    effect->MusicType = c.musicType;
    // MusicType is set before this frame, so the effect goes through its first frame with the
    // case's value, and the click comes after that.
    engine_->Step();
    button->onClick.Invoke();
    EXPECT_EQ(ClickSounds(), c.sounds);
  }
}

TEST_F(HelpersButtonSoundTest, AToggleSoundsWhenSwitchedOnOnly) {
  engine::GameObject& go = engine::GameObject::Create("Toggle");
  auto* toggle = go.AddComponent<engine::Toggle>();
  auto* effect = go.AddComponent<ButtonSoundEffect>();
  effect->uiType = 1;
  engine_->Step();
  // Switching off first puts the toggle in a known state, so the next call is a real change from
  // off to on whatever the toggle started with.
  toggle->SetIsOn(false);
  EXPECT_FALSE(ClickSounds());
  toggle->SetIsOn(true);
  EXPECT_TRUE(ClickSounds());
}

TEST_F(HelpersButtonSoundTest, ReadsItsFieldsFromAPrefab) {
  Write("prefabs/btn.prefab", R"({"name": "Btn", "components": [
      {"type": "Button"}, {"type": "ButtonSoundEffect", "fields": {"uiType": 0, "MusicType": 2}}]})");
  // The constructor has already started the engine, so the store must look at the content folder
  // again to find the prefab just written. It is then found as "Prefabs/Btn" although the file
  // name is in lower case.
  engine::Resources::Store()->Refresh();
  engine::GameObject* go = Utils::InstantiateDump("Prefabs/Btn", nullptr);
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->GetComponent<ButtonSoundEffect>()->MusicType, 2);
}

}  // namespace
