// The shipped sounds, as the build lays them out: every key the game plays
// has a row, every clip a row names loads from the build's content root at a
// sensible length and level and starts and ends without a click, variants of
// one sound differ, and the background music loops without a seam.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/config_tables.h"
#include "engine/audio_clip.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "tables_fixture.h"

using namespace engine;

namespace {

std::vector<std::string> Split(const std::string& list, char separator) {
  std::vector<std::string> parts;
  if (list.empty()) return parts;
  size_t from = 0;
  while (true) {
    size_t at = list.find(separator, from);
    parts.push_back(list.substr(from, at - from));
    if (at == std::string::npos) return parts;
    from = at + 1;
  }
}

float Peak(const std::vector<float>& s) {
  float peak = 0;
  for (float v : s) peak = std::max(peak, std::fabs(v));
  return peak;
}

float Rms(const std::vector<float>& s, size_t from, size_t count) {
  double sum = 0;
  for (size_t i = from; i < from + count; ++i) sum += static_cast<double>(s[i]) * s[i];
  return static_cast<float>(std::sqrt(sum / std::max<size_t>(count, 1)));
}

class SoundContentTest : public TablesEngineTest {
 protected:
  SoundContentTest() : TablesEngineTest((std::filesystem::path(TN_BINARY_DIR) / "assets").string()) {}

  static std::shared_ptr<AudioClip> Clip(const std::string& name) {
    return Resources::Load<AudioClip>("Audio/" + name);
  }
  static std::vector<SoundTemplateData::RowPtr> Rows() { return SoundTemplateData::Instance()->data; }
};

TEST_F(SoundContentTest, EveryKeyTheGamePlaysHasARowThatLoopsOnlyForMusic) {
  LogCapture log;
  ASSERT_TRUE(SoundTemplateData::Reload(SoundTemplateData::DefaultPath()));
  for (const char* key : {"BGM:bg", "Common:button", "SFX:Basketup", "SFX:Open", "SFX:box", "SFX:currency",
                          "SFX:drawer", "SFX:encourage", "SFX:fireworks", "SFX:getcash", "SFX:pants",
                          "SFX:progress", "SFX:skirt", "SFX:stars", "SFX:storebutton", "SFX:trousers"}) {
    auto row = SoundTemplateData::Instance()->Tem(key);
    ASSERT_NE(row, nullptr) << key;
    EXPECT_FALSE(Split(row->Name, ':').empty()) << key;
    EXPECT_GT(row->Volume, 0.0f) << key;
    EXPECT_LE(row->Volume, 1.0f) << key;
  }
  for (const auto& row : Rows()) {
    // A looping click or chime would never stop; music that does not loop
    // would leave the game silent after one pass.
    EXPECT_EQ(row->IsLoop, row->key.rfind("BGM:", 0) == 0) << row->key;
    EXPECT_GE(row->Delay, 0.0f) << row->key;
    // A misspelt key in a mutex list silently turns the exclusion off.
    for (const std::string& list : {row->MutexSoundID, row->MutexAndStopSoundID})
      for (const std::string& other : Split(list, ','))
        EXPECT_NE(SoundTemplateData::Instance()->Tem(other), nullptr) << row->key << " names " << other;
  }
  EXPECT_TRUE(log.lines().empty()) << ::testing::PrintToString(log.texts());
}

TEST_F(SoundContentTest, EveryClipLoadsWithASaneLengthLevelAndQuietEdges) {
  LogCapture log;
  ASSERT_FALSE(Rows().empty());
  // The common sound calls' button click is looked up by its own name.
  EXPECT_NE(Clip("button"), nullptr) << "Audio/button";
  for (const auto& row : Rows()) {
    for (const std::string& name : Split(row->Name, ':')) {
      SCOPED_TRACE(row->key + " -> Audio/" + name);
      ASSERT_FALSE(name.empty());
      auto clip = Clip(name);
      ASSERT_NE(clip, nullptr);
      EXPECT_EQ(clip->channels(), 1);
      EXPECT_TRUE(clip->frequency() == 44100 || clip->frequency() == 22050) << clip->frequency();
      if (row->IsLoop) {
        EXPECT_GE(clip->length(), 20.0f);
        EXPECT_LE(clip->length(), 40.0f);
      } else {
        EXPECT_GE(clip->length(), 0.05f);
        EXPECT_LE(clip->length(), 3.0f);
      }
      ASSERT_TRUE(clip->LoadAudioData());
      const std::vector<float>& s = clip->data();
      ASSERT_EQ(s.size(), static_cast<size_t>(clip->samples()));
      float peakDb = 20 * std::log10(std::max(Peak(s), 1e-6f));
      EXPECT_GE(peakDb, -8.0f);
      EXPECT_LE(peakDb, -4.0f);
      if (!row->IsLoop) {
        // An effect that starts or stops on a non-zero sample clicks.
        EXPECT_LT(std::fabs(s.front()), 0.005f);
        EXPECT_LT(std::fabs(s.back()), 0.005f);
      }
    }
  }
  EXPECT_TRUE(log.lines().empty()) << ::testing::PrintToString(log.texts());
}

TEST_F(SoundContentTest, VariantsOfOneSoundAreAudiblyDifferent) {
  int rowsWithVariants = 0;
  for (const auto& row : Rows()) {
    std::vector<std::string> names = Split(row->Name, ':');
    if (names.size() < 2) continue;
    ++rowsWithVariants;
    for (size_t a = 0; a < names.size(); ++a) {
      for (size_t b = a + 1; b < names.size(); ++b) {
        SCOPED_TRACE(row->key + ": " + names[a] + " vs " + names[b]);
        EXPECT_NE(names[a], names[b]);
        auto first = Clip(names[a]), second = Clip(names[b]);
        ASSERT_TRUE(first && second);
        const std::vector<float>& x = first->data();
        const std::vector<float>& y = second->data();
        size_t n = std::max(x.size(), y.size());
        double diff = 0, energy = 0;
        for (size_t i = 0; i < n; ++i) {
          float u = i < x.size() ? x[i] : 0.0f, v = i < y.size() ? y[i] : 0.0f;
          diff += (u - v) * (u - v);
          energy += u * u + v * v;
        }
        EXPECT_GT(diff, 0.2 * energy) << "the two takes are nearly the same sound";
      }
    }
  }
  EXPECT_GT(rowsWithVariants, 0) << "no sound has variants to choose from";
}

TEST_F(SoundContentTest, BackgroundMusicLoopsWithoutAClickOrAGap) {
  auto row = SoundTemplateData::Instance()->Tem("BGM:bg");
  ASSERT_NE(row, nullptr);
  for (const std::string& name : Split(row->Name, ':')) {
    SCOPED_TRACE("Audio/" + name);
    auto clip = Clip(name);
    ASSERT_NE(clip, nullptr);
    const std::vector<float>& s = clip->data();
    ASSERT_GT(s.size(), 2u);
    // The jump from the last sample back to the first must be no bigger
    // than the ordinary steps inside the music.
    std::vector<float> steps;
    steps.reserve(s.size());
    for (size_t i = 1; i < s.size(); ++i) steps.push_back(std::fabs(s[i] - s[i - 1]));
    std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
    float usualStep = steps[steps.size() * 99 / 100];
    float seam = std::fabs(s.back() - s.front());
    EXPECT_LE(seam, usualStep) << "seam " << seam;
    EXPECT_LT(seam, 0.02f);
    // No fade to silence on either side of the loop point: that would be
    // heard as a dip every time the music comes round.
    size_t quarter = static_cast<size_t>(clip->frequency() / 4);
    float overall = Rms(s, 0, s.size());
    EXPECT_GT(Rms(s, 0, quarter), 0.25f * overall);
    EXPECT_GT(Rms(s, s.size() - quarter, quarter), 0.25f * overall);
  }
}

}  // namespace
