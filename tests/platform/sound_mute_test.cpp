// The three stored mute switches.
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio_source.h"
#include "engine/player_prefs.h"
#include "platform/sound/sound_keys.h"
#include "sound_test_fixture.h"

namespace {

class SoundMuteTest : public sound_test::SoundTest {
 protected:
  SoundMuteTest() { AddClip("music", 2.0); }
};

TEST_F(SoundMuteTest, MasterMuteSetsTheListenerVolumeAndTellsListeners) {
  Start();
  std::vector<bool> heard;
  // The callback is static and the lambda holds the vector by reference, so the listener has to go
  // before the test ends. The mute after its removal must add no third entry.
  const int listener = QSSound2D::OnMuteCallback.AddListener([&](bool v) { heard.push_back(v); });
  QSSound2D::SetMute(true);
  EXPECT_EQ(engine::AudioListener::volume, 0.0f);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(kSound2DMute.key), 1);
  EXPECT_TRUE(QSSound2D::Mute());
  QSSound2D::SetMute(false);
  EXPECT_EQ(engine::AudioListener::volume, 1.0f);
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));
  QSSound2D::OnMuteCallback.RemoveListener(listener);
  QSSound2D::SetMute(true);
  EXPECT_EQ(heard.size(), 2u);

  // Read from the store every time.
  engine::PlayerPrefs::SetInt(kSound2DMute.key, 0);
  EXPECT_FALSE(QSSound2D::Mute());
}

TEST_F(SoundMuteTest, StoredSwitchesApplyWhenThePlayerStarts) {
  StartEngine();
  // The switches are stored before the player is added, because it applies them as it is created;
  // no frame runs before the checks.
  engine::PlayerPrefs::SetInt(kSound2DMute.key, 1);
  engine::PlayerPrefs::SetInt(kSound2DMuteBackground.key, 1);
  AddPlayer();
  EXPECT_EQ(engine::AudioListener::volume, 0.0f);
  EXPECT_TRUE(Background().mute);
  EXPECT_TRUE(Background().loop);
  EXPECT_FALSE(Background().playOnAwake);
}

TEST_F(SoundMuteTest, BackgroundMuteMutesTheSourceAtOnceAndNewMusicToo) {
  Start();
  QSSound2D::PlayBackground(Info("BGM:bg", "music"));
  QSSound2D::SetMuteBackground(true);
  EXPECT_TRUE(Background().mute);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(kSound2DMuteBackground.key), 1);
  QSSound2D::StopBackgroundMusic();
  // Clearing the flag by hand shows that PlayBackground sets it again from the switch. Without
  // this line the value left over from SetMuteBackground would pass the check.
  Background().mute = false;
  QSSound2D::PlayBackground(Info("BGM:bg", "music"));
  EXPECT_TRUE(Background().mute);
  QSSound2D::SetMuteBackground(false);
  EXPECT_FALSE(Background().mute);
}

}  // namespace
