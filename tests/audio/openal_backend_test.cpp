// What only the OpenAL device does: what comes out (gain, master volume,
// mute, the EFX low-pass), buffers cached per clip, the one-shot pool and
// clips that cannot be decoded. Runs on a loopback device, so it needs no
// sound card; skipped when the library cannot make one.
#include "engine/audio/openal_backend.h"

#include <gtest/gtest.h>

#include <optional>

#include "audio_test_util.h"
#include "engine/engine.h"
#include "engine/log.h"

using namespace engine;

namespace {

// Opens a fresh loopback device and engine for each test, with one looping source ready to play.
// The device is declared before the engine and therefore outlives it.
class AudioOpenAl : public ::testing::Test {
 protected:
  void SetUp() override {
    device = OpenAlBackend::OpenLoopback();
    // A skip in SetUp leaves out the test body, but TearDown still runs; it does not touch the
    // device, which is null then.
    if (!device) GTEST_SKIP() << "no OpenAL loopback device could be opened";
    Audio::SetBackend(device.get());
    source = NewSource("speaker");
    e.Step();
  }
  void TearDown() override {
    Audio::SetBackend(nullptr);
    // The master volume is static and would otherwise carry over into the next test.
    AudioListener::volume = 1;
  }
  AudioSource* NewSource(const char* name) {
    auto* s = GameObject::Create(name).AddComponent<AudioSource>();
    // Looping keeps the one-second tone sounding however many frames a test runs.
    s->loop = true;
    s->clip = tone;
    return s;
  }
  // The output level over 20 frames, once 10 frames have let gain changes settle.
  float Level() {
    e.RunFrames(10);
    // Discards what was gathered while the gain settled, so that the second reading covers the 20
    // frames alone.
    device->TakeOutputLevel();
    e.RunFrames(20);
    return device->TakeOutputLevel();
  }

  std::unique_ptr<OpenAlBackend> device;
  Engine e;
  AudioSource* source = nullptr;
  // 4000 Hz lies well above the 800 Hz cutoff and well below the 22000 Hz one, so the first filter
  // case damps the tone and the second barely changes it.
  std::shared_ptr<AudioClip> tone = audio_test::ToneClip("tone", 1.0, 4000, 44100);
};

// One setting of the source and the range its level must fall in, as a share of the unfiltered
// level at full volume.
struct LevelCase {
  const char* name;
  float volume, master;
  bool mute;
  std::optional<float> cutoff;  // a low-pass filter on the source's object
  float minRatio, maxRatio;     // of the level of the plain source
};

TEST_F(AudioOpenAl, OutputFollowsVolumeMasterVolumeMuteAndLowPass) {
  source->Play();
  float reference = Level();
  // The ratios below divide by this level, so near silence here would make them meaningless.
  ASSERT_GT(reference, 0.05f);
  const LevelCase cases[] = {
      {"half volume", 0.5f, 1, false, {}, 0.48f, 0.52f},
      {"half master volume", 1, 0.5f, false, {}, 0.48f, 0.52f},
      {"both halved", 0.5f, 0.5f, false, {}, 0.23f, 0.27f},
      {"muted", 1, 1, true, {}, 0, 0.001f},
      {"low-pass at 800 Hz", 1, 1, false, 800.0f, 0, 0.4f},
      {"low-pass wide open", 1, 1, false, 22000.0f, 0.9f, 1.02f},
      {"back to plain", 1, 1, false, {}, 0.98f, 1.02f},
  };
  // The cases run in order on one playing source, and each sets every control again. A filter
  // stays on the object once added and is then only switched off; the last row proves that nothing
  // of the earlier settings lingers.
  for (const LevelCase& c : cases) {
    source->volume = c.volume;
    AudioListener::volume = c.master;
    source->mute = c.mute;
    auto* filter = source->gameObject().GetComponent<AudioLowPassFilter>();
    if (c.cutoff && !filter) filter = source->gameObject().AddComponent<AudioLowPassFilter>();
    if (filter) {
      filter->SetEnabled(c.cutoff.has_value());
      filter->cutoffFrequency = c.cutoff.value_or(5000);
    }
    float ratio = Level() / reference;
    EXPECT_GE(ratio, c.minRatio) << c.name;
    EXPECT_LE(ratio, c.maxRatio) << c.name;
  }
}

TEST_F(AudioOpenAl, LowPassGainAtTheReferenceFrequency) {
  struct Case {
    // The gains fit a first-order low-pass at 5000 Hz, 1 / sqrt(1 + (5000 / cutoff)^2). A cutoff
    // of 5000 gives 1 / sqrt(2) = 0.7071, and 800 gives 1 / sqrt(1 + 39.06) = 0.158. Zero and
    // negative cutoffs must give 0 instead of a division by zero.
    float cutoff, gain;
  } cases[] = {{5000, 0.7071f}, {800, 0.1580f}, {22000, 0.9751f}, {1e9f, 1}, {0, 0}, {-5, 0}};
  for (const Case& c : cases) EXPECT_NEAR(OpenAlBackend::LowPassGainHf(c.cutoff), c.gain, 1e-3f) << c.cutoff;
  EXPECT_TRUE(device->hasEfx()) << "OpenAL Soft offers EFX on every device";
}

TEST_F(AudioOpenAl, EachClipIsUploadedOnce) {
  source->Play();
  AudioSource* second = NewSource("second");
  second->Play();
  // Two sources and a one-shot now use the same clip object, yet it is cached once. Only a
  // different clip adds an entry.
  source->PlayOneShot(tone);
  EXPECT_EQ(device->cachedClipCount(), 1u);
  second->clip = audio_test::ToneClip("other", 0.5);
  second->Play();
  EXPECT_EQ(device->cachedClipCount(), 2u);
}

TEST_F(AudioOpenAl, OneShotsBeyondThePoolCutTheOldestShort) {
  // Three more one-shots than there are voices: the count must stop at the pool's size, and the
  // source must still report that it is playing.
  for (int i = 0; i < OpenAlBackend::kOneShotVoices + 3; ++i) source->PlayOneShot(tone);
  e.Step();
  EXPECT_EQ(device->Report(*source).oneShots, OpenAlBackend::kOneShotVoices);
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioOpenAl, AnUndecodableClipIsOneLogLineAndSilence) {
  std::string error;
  // The header of this file reads well, so there is a clip with a length, but decoding its samples
  // fails.
  auto broken = AudioClip::FromBytes(
      audio_test::OverlongOgg(audio_test::ReadFile(audio_test::DataFile("tone.ogg"))), true, error);
  ASSERT_NE(broken, nullptr) << error;
  broken->SetName("broken");
  LogCapture log;
  source->clip = broken;
  source->Play();
  AudioSource* second = NewSource("second");
  second->clip = broken;
  second->Play();
  // Third use of the broken clip, after two sources: the failure must be logged for the first use
  // only.
  source->PlayOneShot(broken);
  EXPECT_EQ(log.Count("'broken' cannot be decoded"), 1) << ::testing::PrintToString(log.texts());
  // Exact zero, since no voice may put out leftovers of a failed decode.
  EXPECT_EQ(Level(), 0.0f);
  EXPECT_TRUE(device->Report(*source).playing) << "silence plays for the clip's length";
  EXPECT_TRUE(source->isPlaying());
}

}  // namespace
