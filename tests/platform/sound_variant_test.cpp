// Which clip variant of a description plays.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "sound_test_fixture.h"

namespace {

// Plays descriptions whose names list several clips and reads back which clip each playing effect
// received. The clip names end in their variant number, so Plays can turn the sounds into a list
// of integers, and the tests compare neighbouring entries, since the first variant may be random.
// The constructor adds the clips before it starts the engine and the player.
class SoundVariantTest : public sound_test::SoundTest {
 protected:
  SoundVariantTest() {
    for (const char* n : {"v0", "v1", "v2"}) AddClip(n, 0.05);
    Start();
  }
  // The variant number of each of `plays` plays of st.
  std::vector<int> Plays(const SoundBaseInfo& st, int plays, int index = -1) {
    std::vector<int> out;
    for (int i = 0; i < plays; ++i) {
      // An index of -1 selects the overload without an index, so the play mode alone decides.
      const int id = index == -1 ? QSSound2D::PlaySoundEffect(st) : QSSound2D::PlaySoundEffect(st, index);
      const std::string clip = ClipOf(id);
      // The last character is the variant: a path ending in "v2" gives '2' - '0' = 2. An effect
      // that cannot be found or has no clip gives -1.
      out.push_back(clip.empty() ? -1 : clip.back() - '0');
    }
    return out;
  }
};

TEST_F(SoundVariantTest, SequentialGoesOnFromARandomStart) {
  SoundBaseInfo st = Info("SFX:seq", "v0:v1:v2");
  const std::vector<int> got = Plays(st, 7);
  // The start is random, so the check is on the step between plays: after 2 comes (2 + 1) % 3 = 0.
  for (size_t i = 1; i < got.size(); ++i) EXPECT_EQ(got[i], (got[i - 1] + 1) % 3) << i;
}

TEST_F(SoundVariantTest, NoRepetitionRandomNeverRepeatsTheLastVariant) {
  SoundBaseInfo two = Info("SFX:two", "v0:v1");
  two.PlayMode = "NoRepetitionRandom";
  const std::vector<int> alternating = Plays(two, 6);
  // With two variants, never repeating means strict alternation.
  for (size_t i = 1; i < alternating.size(); ++i) EXPECT_NE(alternating[i], alternating[i - 1]);

  SoundBaseInfo three = Info("SFX:three", "v0:v1:v2");
  three.PlayMode = "NoRepetitionRandom";
  const std::vector<int> got = Plays(three, 30);
  for (size_t i = 1; i < got.size(); ++i) EXPECT_NE(got[i], got[i - 1]) << i;
  EXPECT_EQ(std::set<int>(got.begin(), got.end()).size(), 3u);
}

TEST_F(SoundVariantTest, NormalRandomRemembersNothing) {
  SoundBaseInfo st = Info("SFX:any", "v0:v1");
  st.PlayMode = "NormalRandom";
  const std::vector<int> got = Plays(st, 40);
  int repeats = 0;
  for (size_t i = 1; i < got.size(); ++i) repeats += got[i] == got[i - 1];
  // If both variants are equally likely, forty plays without one repeat have a chance of 1 in
  // 2^39.
  EXPECT_GT(repeats, 0);
  EXPECT_EQ(std::set<int>(got.begin(), got.end()).size(), 2u);
}

TEST_F(SoundVariantTest, AValidIndexPicksItsVariantOtherwiseThePlayModeDecides) {
  SoundBaseInfo st = Info("SFX:idx", "v0:v1:v2");
  EXPECT_EQ(Plays(st, 3, 2), (std::vector<int>{2, 2, 2}));
  // Out of range: the sequential choice, going on from the last remembered one.
  const std::vector<int> after = Plays(st, 2, 3);
  EXPECT_EQ(after.size(), 2u);
  EXPECT_EQ(after[1], (after[0] + 1) % 3);
  EXPECT_EQ(Plays(Info("SFX:one", "v1"), 3), (std::vector<int>{1, 1, 1}));
}

}  // namespace
