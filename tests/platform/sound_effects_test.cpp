// Effects: ids, mutual exclusion, the effect mute, the pooled sources and
// their clean-up, fades, pause and missing clips.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/player_prefs.h"
#include "platform/sound/sound_keys.h"
#include "sound_test_fixture.h"

namespace {

// The clips are written before any test starts the engine. "short", at 0.1 s, is over within a
// wait of 0.3 s, while "long", at 3 s, outlasts the waits of each test.
class SoundEffectsTest : public sound_test::SoundTest {
 protected:
  SoundEffectsTest() {
    AddClip("short", 0.1);
    AddClip("long", 3.0);
  }
  // Needs a started player, since it reads Instance. It counts pooled and extra sources alike,
  // which lets the tests tell reuse from growth.
  static size_t SourcesOnPlayer() {
    return QSSound2D::Instance->gameObject().GetComponents<engine::AudioSource>().size();
  }
};

TEST_F(SoundEffectsTest, IdsStartAt1025AndAreNeverReused) {
  Start();
  EXPECT_EQ(QSSound2D::PlaySoundEffect(Info("SFX:a", "short")), 1025);
  EXPECT_EQ(QSSound2D::PlaySoundEffect(Info("SFX:b", "short")), 1026);
  RunSeconds(0.3);  // both over: the next one reuses a source, with a new id
  EXPECT_EQ(QSSound2D::PlaySoundEffect(Info("SFX:a", "short")), 1027);
  // Reusing a source replaces the entry of the effect that had it, so the old id finds nothing and
  // not the new sound.
  EXPECT_EQ(QSSound2D::FindEffect(1025), nullptr);
}

TEST_F(SoundEffectsTest, AMutexKeyThatPlaysRefusesTheSound) {
  Start();
  ASSERT_GT(QSSound2D::PlaySoundEffect(Info("SFX:score", "long")), 0);
  SoundBaseInfo bingo = Info("SFX:bingo", "short");
  // The first key is not playing and a blank stands before the second, so one match anywhere in
  // the list is enough and the blank is ignored.
  bingo.MutexSoundID = "SFX:other, SFX:score";
  const size_t before = SourcesOnPlayer();
  engine::LogCapture log;
  EXPECT_EQ(QSSound2D::PlaySoundEffect(bingo), -1);
  EXPECT_TRUE(log.Contains("播放声音失败[被互斥掉了!]: SFX:bingo"));
  // The refusal comes before a source is added, so no spare one is left behind.
  EXPECT_EQ(SourcesOnPlayer(), before);
  EXPECT_FALSE(QSSound2D::IsPlaySoundEffect("SFX:bingo"));

  QSSound2D::StopSoundEffect("SFX:score");
  EXPECT_GT(QSSound2D::PlaySoundEffect(bingo), 0);
}

TEST_F(SoundEffectsTest, MutexAndStopKeysAreStoppedBeforeTheSoundStarts) {
  Start();
  QSSound2D::PlaySoundEffect(Info("SFX:a", "long"));
  QSSound2D::PlaySoundEffect(Info("SFX:b", "long"));
  SoundBaseInfo c = Info("SFX:c", "long");
  // Unlike those in MutexSoundID, playing keys in this list do not refuse the sound. They are
  // stopped within the same call, as no frame runs before the checks.
  c.MutexAndStopSoundID = "SFX:a,SFX:b";
  ASSERT_GT(QSSound2D::PlaySoundEffect(c), 0);
  EXPECT_FALSE(QSSound2D::IsPlaySoundEffect("SFX:a"));
  EXPECT_FALSE(QSSound2D::IsPlaySoundEffect("SFX:b"));
  EXPECT_TRUE(QSSound2D::IsPlaySoundEffect("SFX:c"));
}

TEST_F(SoundEffectsTest, EffectMuteRefusesNewEffectsAndLetsPlayingOnesFinish) {
  Start();
  const int playing = QSSound2D::PlaySoundEffect(Info("SFX:a", "long"));
  QSSound2D::SetMuteSoundEffect(true);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(kSound2DMuteSoundEffect.key), 1);
  auto clip = engine::Resources::Load<engine::AudioClip>("Audio/short");
  EXPECT_EQ(QSSound2D::PlayEffect(clip, Info("SFX:b", "short")), -1);
  EXPECT_EQ(QSSound2D::PlaySoundEffect(Info("SFX:b", "short")), -1);
  // One-shots return no id, so the music source they play through serves as the sign: it must stay
  // idle here and be playing once the switch is turned off.
  QSSound2D::PlaySoundEffectOneShot(Info("SFX:b", "short"));
  QSSound2D::PlayEffectOneShot(clip, Info("SFX:b", "short"));
  EXPECT_FALSE(Background().isPlaying());
  RunSeconds(0.5);
  EXPECT_TRUE(QSSound2D::IsPlaying(playing));

  // The switch is read once: a store changed behind its back is not seen.
  engine::PlayerPrefs::SetInt(kSound2DMuteSoundEffect.key, 0);
  EXPECT_TRUE(QSSound2D::MuteSoundEffect());
  QSSound2D::SetMuteSoundEffect(false);
  QSSound2D::PlaySoundEffectOneShot(Info("SFX:b", "short"));
  EXPECT_TRUE(Background().isPlaying());
}

TEST_F(SoundEffectsTest, TwoSourcesAreKeptAndReusedOnceFree) {
  Start();
  const int a = QSSound2D::PlaySoundEffect(Info("SFX:a", "short"));
  const int b = QSSound2D::PlaySoundEffect(Info("SFX:b", "short"));
  // Both pooled sources are busy, so the third effect gets an extra one outside the pool.
  const int c = QSSound2D::PlaySoundEffect(Info("SFX:c", "short"));
  EXPECT_TRUE(QSSound2D::FindEffect(a)->IsInPool);
  EXPECT_TRUE(QSSound2D::FindEffect(b)->IsInPool);
  EXPECT_FALSE(QSSound2D::FindEffect(c)->IsInPool);
  // Kept now, because the entry of the first effect is gone once its source is reused.
  const engine::ObjectId firstSource = QSSound2D::FindEffect(a)->Source.id();
  const size_t sources = SourcesOnPlayer();

  // 0.3 s ends the 0.1 s clips and passes the 0.1 s for which a new source is held back, yet stays
  // short of the one-second clean-up. The finished extra source is therefore still counted below.
  RunSeconds(0.3);
  const int d = QSSound2D::PlaySoundEffect(Info("SFX:d", "short"));
  EXPECT_EQ(QSSound2D::FindEffect(d)->Source.id(), firstSource);
  EXPECT_TRUE(QSSound2D::FindEffect(d)->IsInPool);
  EXPECT_EQ(QSSound2D::FindEffect(a), nullptr);
  EXPECT_EQ(SourcesOnPlayer(), sources);
}

TEST_F(SoundEffectsTest, APausedOrJustStartedSourceIsNotReused) {
  Start();
  const int a = QSSound2D::PlaySoundEffect(Info("SFX:a", "short"));
  // A paused effect does not report as playing, just like a finished one, so the search for a free
  // source has to take the pause into account as well.
  QSSound2D::PauseEffect("SFX:a");
  const int b = QSSound2D::PlaySoundEffect(Info("SFX:b", "long"));
  QSSound2D::StopEffect(b, true);  // free, but started less than 0.1 s ago
  const int c = QSSound2D::PlaySoundEffect(Info("SFX:c", "short"));
  EXPECT_NE(QSSound2D::FindEffect(c)->Source.id(), QSSound2D::FindEffect(a)->Source.id());
  EXPECT_NE(QSSound2D::FindEffect(c)->Source.id(), QSSound2D::FindEffect(b)->Source.id());
  EXPECT_TRUE(QSSound2D::FindEffect(a)->IsPause);
  EXPECT_FALSE(QSSound2D::IsPlaying(a));
  QSSound2D::ResumeEffect("SFX:a");
  EXPECT_TRUE(QSSound2D::IsPlaying(a));
  EXPECT_FALSE(QSSound2D::FindEffect(a)->IsPause);
}

TEST_F(SoundEffectsTest, StoppingForgetsAnExtraSourceAndKeepsAPooledOne) {
  Start();
  const int a = QSSound2D::PlaySoundEffect(Info("SFX:a", "long"));
  QSSound2D::PlaySoundEffect(Info("SFX:b", "long"));
  const int c = QSSound2D::PlaySoundEffect(Info("SFX:c", "long"));
  const size_t sources = SourcesOnPlayer();
  QSSound2D::StopSoundEffect(c);
  QSSound2D::StopSoundEffect(a);
  engine_->Step();
  EXPECT_EQ(QSSound2D::FindEffect(c), nullptr);
  EXPECT_EQ(SourcesOnPlayer(), sources - 1);
  // The pooled entry outlives the stop and can still be found by its id, but the source no longer
  // holds the clip.
  ASSERT_NE(QSSound2D::FindEffect(a), nullptr);
  EXPECT_FALSE(QSSound2D::IsPlaying(a));
  EXPECT_EQ(QSSound2D::FindEffect(a)->Source->clip, nullptr);
}

TEST_F(SoundEffectsTest, CleanUpDropsFinishedExtraSourcesEverySecond) {
  Start();
  for (const char* key : {"SFX:a", "SFX:b", "SFX:c", "SFX:d"}) QSSound2D::PlaySoundEffect(Info(key, "short"));
  const int stillPlaying = QSSound2D::PlaySoundEffect(Info("SFX:e", "long"));
  EXPECT_EQ(SourcesOnPlayer(), 5u);  // the music has an object of its own
  // 1.2 s is past one clean-up but well within the 3 s clip. Of the five sources the two finished
  // extras, c and d, go, while a and b stay because they are pooled.
  RunSeconds(1.2);
  EXPECT_EQ(SourcesOnPlayer(), 3u);  // two pooled and the one still playing
  EXPECT_EQ(QSSound2D::Instance->m_allEffectDict.size(), 3u);
  EXPECT_TRUE(QSSound2D::IsPlaying(stillPlaying));
}

TEST_F(SoundEffectsTest, FadesFollowTheirTimesAndDelay) {
  Start();
  SoundBaseInfo st = Info("SFX:fade", "long", 0.8f);
  st.Delay = 0.2f;
  st.FadeInTime = 0.5f;
  st.FadeOutTime = 0.4f;
  const int id = QSSound2D::PlaySoundEffect(st);
  // The first effect takes a pooled source, which stays on the player after the stop, so this
  // reference holds to the end of the test.
  engine::AudioSource& src = *QSSound2D::FindEffect(id)->Source;
  // The delay ends at 0.2 s and the fade-in at 0.7 s. The checks fall at 0.15 s, still silent, at
  // 0.5 s, partway up, and at 0.9 s, at the full 0.8.
  RunSeconds(0.15);
  EXPECT_EQ(src.volume, 0.0f);
  RunSeconds(0.35);
  EXPECT_GT(src.volume, 0.0f);
  EXPECT_LT(src.volume, 0.8f);
  RunSeconds(0.4);
  EXPECT_FLOAT_EQ(src.volume, 0.8f);

  QSSound2D::StopEffect(id, false);
  // Half of the 0.4 s fade-out: quieter but still playing. The next wait brings it to 0.5 s, past
  // the end.
  RunSeconds(0.2);
  EXPECT_TRUE(QSSound2D::IsPlaying(id));
  EXPECT_LT(src.volume, 0.8f);
  RunSeconds(0.3);
  EXPECT_FALSE(QSSound2D::IsPlaying(id));
}

TEST_F(SoundEffectsTest, ThreeDimensionalEffectsOnAnotherObject) {
  Start();
  engine::GameObject& wardrobe = engine::GameObject::Create("Wardrobe");
  SoundBaseInfo st = Info("SFX:door", "long", 0.7f);
  st.IsLoop = true;
  QSSound2D::PlaySoundEffect3D(wardrobe, st, 2, 20, 0);  // no source yet: one is added
  auto sources = wardrobe.GetComponents<engine::AudioSource>();
  ASSERT_EQ(sources.size(), 1u);
  engine::AudioSource& s = *sources[0];
  EXPECT_TRUE(s.isPlaying());
  EXPECT_TRUE(s.loop);
  EXPECT_FLOAT_EQ(s.volume, 0.7f);
  EXPECT_EQ(s.rolloffMode, engine::AudioRolloffMode::Linear);
  EXPECT_EQ(s.minDistance, 2.0f);
  EXPECT_EQ(s.maxDistance, 20.0f);
  QSSound2D::PlaySoundEffect3D(wardrobe, st, 2, 20, 0);  // the same source again
  EXPECT_EQ(wardrobe.GetComponents<engine::AudioSource>().size(), 1u);
  QSSound2D::StopSoundEffect3D(wardrobe, 3);  // no such source: nothing
  EXPECT_TRUE(s.isPlaying());
  QSSound2D::StopSoundEffect3D(wardrobe, -1);
  EXPECT_FALSE(s.isPlaying());
}

// Ids outside 2 to 7 fall back to Linear; 1 and 8 sit just past the two edges.
TEST_F(SoundEffectsTest, FadeCurveIds) {
  using engine::Ease;
  const std::pair<int, Ease> cases[] = {{2, Ease::OutCubic}, {3, Ease::InCubic},   {4, Ease::OutQuint},
                                        {5, Ease::InQuint},  {6, Ease::InOutQuad}, {7, Ease::InOutQuart},
                                        {0, Ease::Linear},   {1, Ease::Linear},    {8, Ease::Linear}};
  for (auto [id, ease] : cases) EXPECT_EQ(QSSound2D::FadeEase(id), ease) << id;
}

TEST_F(SoundEffectsTest, MissingClipsAndEmptyDescriptionsWarnAndPlayNothing) {
  Start();
  SoundBaseInfo none = Info("SFX:none", "nope");
  SoundBaseInfo empty = Info("SFX:empty", "");
  // A colon parts the variants, so index 1 of "short::short" is the empty piece between the two
  // colons.
  SoundBaseInfo hole = Info("SFX:hole", "short::short");
  struct Case {
    const char* what;
    std::function<int()> play;
    const char* warning;
  };
  const Case cases[] = {
      {"description", [&] { return QSSound2D::PlaySoundEffect(none); },
       "未找到  Audio Clip :Audio/English/nope 和 Audio/nope"},
      {"by name", [&] { return QSSound2D::PlayEffect("nope", none); },
       "QSSound2D: not found audio clip nope"},
      {"one-shot by name",
       [&] {
         // This call returns nothing. The fixed -1 only fits it to the shared check, so the
         // warning is what this row tests.
         QSSound2D::PlayEffectOneShot("nope", none);
         return -1;
       },
       "QSSound2D: not found audio clip nope"},
      {"empty name", [&] { return QSSound2D::PlaySoundEffect(empty); },
       "没有指定的音效资源-播放失败:SFX:empty"},
      {"empty variant", [&] { return QSSound2D::PlaySoundEffect(hole, 1); },
       "没有指定的音效资源-播放失败:SFX:hole"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row has its own capture, compared as a whole list, so a second warning fails the row.
    engine::LogCapture log;
    EXPECT_EQ(c.play(), -1);
    EXPECT_EQ(log.texts(), std::vector<std::string>{c.warning});
    for (const engine::LogLine& line : log.lines()) EXPECT_EQ(line.level, engine::LogLevel::Warning);
  }
  EXPECT_TRUE(QSSound2D::Instance->m_allEffectDict.empty());
}

TEST_F(SoundEffectsTest, TheLocalisedFolderComesFirst) {
  AddClip("english/voice", 0.5);
  AddClip("voice", 0.5);
  AddClip("plain", 0.5);
  Start();
  // The folder follows the language set by the fixture, English. Normalized paths are in lower
  // case, hence "audio/english".
  EXPECT_EQ(engine::ResourceStore::NormalizePath(QSSound2D::LoadAudioClip("voice")->assetPath()),
            "audio/english/voice");
  EXPECT_EQ(engine::ResourceStore::NormalizePath(QSSound2D::LoadAudioClip("plain")->assetPath()),
            "audio/plain");
  EXPECT_EQ(QSSound2D::LoadAudioClip("nope"), nullptr);
}

TEST_F(SoundEffectsTest, WithoutAPlayerNothingPlaysAndOnlyTheSecondPlayerStaysSilent) {
  // With an engine but no player, the static calls must return quietly, without even a warning.
  StartEngine();
  engine::LogCapture log;
  EXPECT_EQ(QSSound2D::PlaySoundEffect(Info("SFX:a", "short")), -1);
  EXPECT_FALSE(QSSound2D::IsPlaySoundEffect("SFX:a"));
  QSSound2D::StopAllEffect(true);
  QSSound2D::PlayBackground(Info("BGM:bg", "long"));
  QSSound2D::StopBackgroundMusic();
  EXPECT_TRUE(log.lines().empty());

  QSSound2D& first = AddPlayer();
  QSSound2D& second = AddPlayer();
  EXPECT_EQ(QSSound2D::Instance.get(), &first);
  EXPECT_FALSE(second.m_bgAudioSource);
  // Still the first id: the call refused for lack of a player used none up.
  EXPECT_EQ(QSSound2D::PlaySoundEffect(Info("SFX:a", "short")), 1025);
  EXPECT_TRUE(first.gameObject().surviveSceneLoad());
}

}  // namespace
