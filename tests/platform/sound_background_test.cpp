// Background music: switching, stopping, pausing with fades, the background
// fade, and what is not there.
#include <gtest/gtest.h>

#include "engine/audio_source.h"
#include "engine/log.h"
#include "sound_test_fixture.h"

namespace {

// Starts a player, calls the static music functions, lets engine time pass and reads the one music
// source through Background(). Two things decide the outcomes: the remembered clip name, which
// tells a repeated request from a new one, and the volume fades, which work on that same source
// and so can run into a later request. Log captures are opened just before the calls whose
// messages matter.
class SoundBackgroundTest : public sound_test::SoundTest {
 protected:
  SoundBackgroundTest() {
    AddClip("music1", 5.0);
    AddClip("music2", 5.0);
  }
  // The key carries a "BGM:" prefix, but the remembered name is the bare clip name. A volume of
  // 0.6 lets a restored volume be told from a plain 1.0.
  static SoundBaseInfo Music(const std::string& name, float fadeOut = 0.3f) {
    SoundBaseInfo st = Info("BGM:" + name, name, 0.6f);
    st.FadeOutTime = fadeOut;
    return st;
  }
};

TEST_F(SoundBackgroundTest, TheSameNameIsNotRestartedAnotherOneIs) {
  Start();
  QSSound2D::PlayBackground(Music("music1"));
  RunSeconds(0.5);
  QSSound2D::PlayBackground(Music("music1"));
  // 0.5 s have played, so a position beyond 0.4 s shows that the second request did not rewind the
  // clip.
  EXPECT_GT(Background().time(), 0.4f);
  QSSound2D::PlayBackground(Music("music2"));
  EXPECT_LT(Background().time(), 0.1f);
  EXPECT_EQ(QSSound2D::CurrentBackgroundName(), "music2");
  EXPECT_TRUE(Background().isPlaying());
  EXPECT_TRUE(Background().loop);
  EXPECT_FLOAT_EQ(Background().volume, 0.6f);
}

TEST_F(SoundBackgroundTest, StopFadesOutOnceAndASecondStopDoesNothing) {
  Start();
  QSSound2D::PlayBackground(Music("music1"));
  RunSeconds(0.2);
  engine::LogCapture log;
  QSSound2D::StopBackgroundMusic();
  QSSound2D::StopBackgroundMusic();
  EXPECT_TRUE(log.lines().empty());
  // The name is cleared at once, while the sound itself goes on fading for 0.3 s.
  EXPECT_EQ(QSSound2D::CurrentBackgroundName(), "");
  RunSeconds(0.1);
  EXPECT_TRUE(Background().isPlaying());
  EXPECT_LT(Background().volume, 0.6f);
  // Brings the time since the stop to 0.4 s, past the 0.3 s fade.
  RunSeconds(0.3);
  EXPECT_FALSE(Background().isPlaying());
  QSSound2D::PlayBackground(Music("music1"));  // the name was forgotten: it starts again
  EXPECT_TRUE(Background().isPlaying());
}

TEST_F(SoundBackgroundTest, MusicStartedDuringAFadeOutKeepsPlaying) {
  Start();
  QSSound2D::PlayBackground(Music("music1", 0.5f));
  QSSound2D::StopBackgroundMusic();
  RunSeconds(0.1);
  // Starts 0.1 s into a 0.5 s fade-out. The old fade must be dropped here, or it would silence the
  // new music during the next second.
  QSSound2D::PlayBackground(Music("music2"));
  RunSeconds(1.0);
  EXPECT_TRUE(Background().isPlaying());
  EXPECT_FLOAT_EQ(Background().volume, 0.6f);
}

TEST_F(SoundBackgroundTest, AMissingClipLeavesTheMusicAsItIs) {
  Start();
  QSSound2D::PlayBackground(Music("music1"));
  engine::LogCapture log;
  QSSound2D::PlayBackground(Music("nope"));
  EXPECT_TRUE(log.Contains("PlayBackgroundMusic Audio/nope"));
  EXPECT_TRUE(log.Contains("QSSound2D: not found audio clip nope"));
  // A failed load must leave the remembered name alone too, or a later request for "music1" would
  // restart it.
  EXPECT_EQ(QSSound2D::CurrentBackgroundName(), "music1");
  EXPECT_TRUE(Background().isPlaying());
}

TEST_F(SoundBackgroundTest, FadePauseAndFadeResume) {
  Start();
  QSSound2D::PlayBackground(Music("music1"));
  QSSound2D::FadePauseBackgroundMusic(0.2f);
  RunSeconds(0.1);
  // Half-way through the 0.2 s fade the music still plays; the pause comes when the fade is over.
  EXPECT_TRUE(Background().isPlaying());
  RunSeconds(0.2);
  EXPECT_FALSE(Background().isPlaying());
  EXPECT_TRUE(Background().isPaused());
  // The volume is back at its full value while paused, and the resume then starts again from zero.
  EXPECT_FLOAT_EQ(Background().volume, 0.6f);

  QSSound2D::FadeResumeBackgroundMusic(0.2f);
  EXPECT_TRUE(Background().isPlaying());
  EXPECT_EQ(Background().volume, 0.0f);
  RunSeconds(0.3);
  EXPECT_FLOAT_EQ(Background().volume, 0.6f);
}

TEST_F(SoundBackgroundTest, BackgroundFadeByVolumeOrFilter) {
  Start();
  QSSound2D::PlayBackground(Music("music1"));
  // The first argument picks the method: true lowers the volume straight away, false leaves the
  // volume alone and puts a low-pass filter on the music's object.
  QSSound2D::SetBackgroundFade(true, 0.1f, 0);
  EXPECT_FLOAT_EQ(Background().volume, 0.1f);
  QSSound2D::RemoveBackgroundFade();
  EXPECT_FLOAT_EQ(Background().volume, 0.6f);

  QSSound2D::SetBackgroundFade(false, 0, 300);
  auto* filter = Background().gameObject().GetComponent<engine::AudioLowPassFilter>();
  ASSERT_NE(filter, nullptr);
  RunSeconds(0.5);
  EXPECT_FLOAT_EQ(filter->cutoffFrequency, 800.0f);
  EXPECT_FLOAT_EQ(Background().volume, 0.6f);
  // The filter must not sit on the player's own object, where the effect sources live, or it would
  // muffle them as well.
  EXPECT_EQ(QSSound2D::Instance->gameObject().GetComponent<engine::AudioLowPassFilter>(), nullptr);
  QSSound2D::RemoveBackgroundFade();
  // The filter is gone from the object once a frame has passed.
  engine_->Step();
  EXPECT_EQ(Background().gameObject().GetComponent<engine::AudioLowPassFilter>(), nullptr);
  EXPECT_FLOAT_EQ(Background().volume, 0.6f);
}

TEST_F(SoundBackgroundTest, APlayerThatTakesOverStartsWithoutMusic) {
  Start();
  QSSound2D::PlayBackground(Music("music1"));
  const int id = QSSound2D::PlaySoundEffect(Info("SFX:a", "music2"));
  // Replaces the engine while music and an effect are playing, so whatever the statics still
  // remember would meet the new player.
  engine_.reset();
  StartEngine();
  AddPlayer();
  EXPECT_FALSE(QSSound2D::IsPlaySoundEffect("SFX:a"));
  QSSound2D::PlaySoundEffect(Info("SFX:b", "music2"));  // takes the same id in the new player
  // Getting id + 1 here proves that "SFX:b" received the old id. A leftover entry for "SFX:a"
  // would now point at that sound and report it as playing.
  EXPECT_EQ(QSSound2D::PlaySoundEffect(Info("SFX:c", "music2")), id + 1);
  EXPECT_FALSE(QSSound2D::IsPlaySoundEffect("SFX:a"));
  // The same track as before the restart; a remembered name would make this request look like a
  // repeat and leave silence.
  QSSound2D::PlayBackground(Music("music1"));
  EXPECT_TRUE(Background().isPlaying());
}

TEST_F(SoundBackgroundTest, BackgroundFadeWithoutAPlayerWarns) {
  StartEngine();
  engine::LogCapture log;
  QSSound2D::SetBackgroundFade(true, 0.1f, 0);
  QSSound2D::RemoveBackgroundFade();
  EXPECT_EQ(log.texts(), (std::vector<std::string>{"SetBackgroundFade instance is null",
                                                   "RemoveBackgroundFade instance is null"}));
}

}  // namespace
