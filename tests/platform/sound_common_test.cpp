// The common sound calls and their built-in table.
#include <gtest/gtest.h>

#include <string>

#include "engine/log.h"
#include "platform/sound/common.h"
#include "sound_test_fixture.h"

namespace {

// Checks the built-in table by plain lookups, then plays its keys through a running player. A
// common call finds the row for a key, asks the sound or music switch and hands the row to
// QSSound2D. The ids of common sounds are kept under their keys on the common side, so stopping,
// pausing and querying by key must go through Common as well. Refusals show up as an id of -1 and,
// except for a switched-off sound, a logged message.
TEST(SoundCommonTable, Rows) {
  struct Case {
    const char* key;
    const char* name;
    bool loop;
    const char* mutex;
  };
  // Key and clip name are separate: "SFX:bingo" plays the clip "coin", while "Common:coin" plays
  // "charge". Of these rows just "Common:jump12" loops and just "SFX:bingo" names a sound that
  // blocks it.
  const Case cases[] = {
      {"Common:button", "button", false, ""},     {"Common:start", "start", false, ""},
      {"Common:jump01", "charging01", false, ""}, {"Common:jump11", "charging11", false, ""},
      {"Common:jump12", "charging12", true, ""},  {"Common:fall03", "fall03", false, ""},
      {"Common:bonus7", "bonus7", false, ""},     {"Common:coin", "charge", false, ""},
      {"SFX:bingo", "coin", false, "SFX:score"},  {"SFX:score", "record", false, ""},
      {"Map:rains", "rains", false, ""},          {"Map:snow", "flower", false, ""},
      {"Map:flower", "snow", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const Common::SoundTemplate* row = Common::Tem(c.key);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->key, c.key);
    EXPECT_EQ(row->Name, c.name);
    EXPECT_EQ(row->IsLoop, c.loop);
    EXPECT_EQ(row->MutexSoundID, c.mutex);
    EXPECT_EQ(row->MutexAndStopSoundID, "");
    EXPECT_EQ(row->Delay, 0.0f);
    EXPECT_EQ(row->Volume, 1.0f);
  }
  // Comparing pointers shows that the two-part form joins its parts with a colon and finds the
  // very same row, not an equal copy.
  EXPECT_EQ(Common::Tem("Common", "jump12"), Common::Tem("Common:jump12"));
  EXPECT_EQ(Common::Tem("BGM:bg"), nullptr);
  EXPECT_EQ(Common::Tem("Common:jump13"), nullptr);
  // The total also covers the rows not listed above, so adding or dropping one has to be noted
  // here.
  EXPECT_EQ(Common::Dic().size(), 30u);
}

class SoundCommonTest : public sound_test::SoundTest {
 protected:
  SoundCommonTest() {
    AddClip("button", 0.1);
    AddClip("coin", 0.1);
    // "record" is the clip of "SFX:score" and lasts 1 s, so the score is still sounding when the
    // bingo is asked for.
    AddClip("record", 1.0);
    AddClip("music", 2.0);
    Start();
  }
};

TEST_F(SoundCommonTest, BingoIsRefusedWhileScorePlays) {
  ASSERT_GT(Common::PlaySoundEffect("SFX:score"), 0);
  EXPECT_TRUE(Common::IsPlaySoundEffect("SFX:score"));
  engine::LogCapture log;
  EXPECT_EQ(Common::PlaySoundEffect("SFX:bingo"), -1);
  EXPECT_TRUE(log.Contains("播放声音失败[被互斥掉了!]: SFX:bingo"));
  Common::StopSoundEffect("SFX:score");
  EXPECT_FALSE(Common::IsPlaySoundEffect("SFX:score"));
  EXPECT_GT(Common::PlaySoundEffect("SFX:bingo"), 0);
}

TEST_F(SoundCommonTest, TheSwitchesAndMissingRowsOrClips) {
  struct Case {
    const char* what;
    const char* key;
    bool soundOn;
    const char* warning;  // nullptr: none
  };
  const Case cases[] = {
      {"sound off", "Common:button", false, nullptr},
      {"no row", "Common:nothing", true, "not found SoundEffect key:Common:nothing"},
      {"no clip", "Common:start", true, "未找到  Audio Clip :Audio/English/start 和 Audio/start"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The lambda refers to the loop's row, so it must not outlive the loop; the reset after the
    // loop sees to that, and with an empty switch sounds play.
    Common::soundSwitch = [&c] { return c.soundOn; };
    engine::LogCapture log;
    EXPECT_EQ(Common::PlaySoundEffect(c.key), -1);
    // Compares the whole list: a switched-off sound is refused silently, while a missing row or
    // clip gives exactly one warning.
    EXPECT_EQ(log.texts(), c.warning ? std::vector<std::string>{c.warning} : std::vector<std::string>{});
  }
  Common::soundSwitch = {};
  EXPECT_GT(Common::PlaySoundEffect("Common:button"), 0);
}

TEST_F(SoundCommonTest, OneShotsPlayOnTheMusicSource) {
  Common::PlaySoundEffectOneShot("Common:button");
  EXPECT_TRUE(Background().isPlaying());
  // A one-shot leaves no entry among the effects, so there is no id by which to stop it later.
  EXPECT_TRUE(QSSound2D::Instance->m_allEffectDict.empty());
}

TEST_F(SoundCommonTest, BackgroundWithoutARowLeavesTheMusicAsItIs) {
  // Goes straight to the player, because the table has no row for "BGM:bg".
  QSSound2D::PlayBackground(Info("BGM:bg", "music"));
  engine::LogCapture log;
  Common::PlayBackground("BGM:bg");
  EXPECT_EQ(log.Count("BGM:bg"), 1);
  EXPECT_EQ(QSSound2D::CurrentBackgroundName(), "music");
  EXPECT_TRUE(Background().isPlaying());
  Common::musicSwitch = [] { return false; };
  Common::PlayBackground("Map:rains");
  EXPECT_EQ(QSSound2D::CurrentBackgroundName(), "music");
}

TEST_F(SoundCommonTest, PauseAndResumeGoThroughTheCommonIds) {
  const int id = Common::PlaySoundEffect("SFX:score");
  Common::PauseEffect("SFX:score");
  // A paused sound counts as not playing, yet its id stays valid for the resume.
  EXPECT_FALSE(Common::IsPlaySoundEffect(id));
  Common::ResumeEffect("SFX:score");
  EXPECT_TRUE(Common::IsPlaySoundEffect(id));
  // The manager's own key map does not know the common keys.
  EXPECT_FALSE(QSSound2D::IsPlaySoundEffect("SFX:score"));
}

}  // namespace
