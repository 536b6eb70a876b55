// One scripted sequence of source calls, with what a device must report
// after each step, run against every back end: the null one and OpenAL on a
// loopback device (rendered in step with the engine's virtual clock). The
// source's own view (isPlaying, isPaused, time) must agree with the device's.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "audio_test_util.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/audio/openal_backend.h"
#include "engine/engine.h"
#include "engine/time.h"

using namespace engine;

namespace {

enum class Act { Wait, Play, PlayDelayed, Pause, UnPause, Stop, OneShot, Loop, NoLoop, Seek };

struct Row {
  int frames;  // frames run before the act (1/60 s each)
  Act act;
  float arg;
  // What the device reports after the act.
  bool playing, paused;
  float time;
  int oneShots;
};

// The clip is 1 s long, the one-shot 0.25 s.
const Row kScript[] = {
    {0, Act::Play, 0, true, false, 0, 0},
    {30, Act::Wait, 0, true, false, 0.5f, 0},
    {0, Act::Pause, 0, false, true, 0.5f, 0},
    {30, Act::Wait, 0, false, true, 0.5f, 0},  // paused: the position holds
    {0, Act::UnPause, 0, true, false, 0.5f, 0},
    {15, Act::Wait, 0, true, false, 0.75f, 0},
    {30, Act::Wait, 0, false, false, 0, 0},  // played to its end
    // Delayed play: counts as playing while it waits.
    {0, Act::PlayDelayed, 0.5f, true, false, 0, 0},
    {15, Act::Wait, 0, true, false, 0, 0},
    {30, Act::Wait, 0, true, false, 0.25f, 0},
    {0, Act::Stop, 0, false, false, 0, 0},
    // Looping wraps.
    {0, Act::Loop, 0, false, false, 0, 0},
    {0, Act::Play, 0, true, false, 0, 0},
    {90, Act::Wait, 0, true, false, 0.5f, 0},
    {60, Act::Wait, 0, true, false, 0.5f, 0},
    {0, Act::Stop, 0, false, false, 0, 0},
    {0, Act::NoLoop, 0, false, false, 0, 0},
    // One-shots end after their length, and pause with their source.
    {0, Act::OneShot, 0, false, false, 0, 1},
    {10, Act::Wait, 0, false, false, 0, 1},
    {10, Act::Wait, 0, false, false, 0, 0},
    {0, Act::Play, 0, true, false, 0, 0},
    {0, Act::OneShot, 0, true, false, 0, 1},
    {6, Act::Pause, 0, false, true, 0.1f, 1},
    {60, Act::UnPause, 0, true, false, 0.1f, 1},
    {6, Act::Wait, 0, true, false, 0.2f, 1},
    {6, Act::Wait, 0, true, false, 0.3f, 0},
    // Seeking, then the end.
    {0, Act::Seek, 0.8f, true, false, 0.8f, 0},
    {6, Act::Wait, 0, true, false, 0.9f, 0},
    {12, Act::Wait, 0, false, false, 0, 0},
    // A pause during the delay holds the delay.
    {0, Act::PlayDelayed, 0.5f, true, false, 0, 0},
    {15, Act::Pause, 0, false, true, 0, 0},
    {60, Act::Wait, 0, false, true, 0, 0},
    {0, Act::UnPause, 0, true, false, 0, 0},
    {12, Act::Wait, 0, true, false, 0, 0},
    {18, Act::Wait, 0, true, false, 0.25f, 0},
    // Play on a playing source starts over.
    {30, Act::Play, 0, true, false, 0, 0},
    {6, Act::Stop, 0, false, false, 0, 0},
};

struct BackendKind {
  const char* name;
  std::function<std::unique_ptr<AudioDevice>()> make;
};
void PrintTo(const BackendKind& c, std::ostream* os) { *os << c.name; }

class AudioDeviceScript : public ::testing::TestWithParam<BackendKind> {
 protected:
  void SetUp() override {
    device = GetParam().make();
    if (!device) GTEST_SKIP() << "no OpenAL loopback device could be opened";
    Audio::SetBackend(device.get());
    source = GameObject::Create("speaker").AddComponent<AudioSource>();
    source->clip = audio_test::ToneClip("tone", 1.0);
    e.Step();
  }
  void TearDown() override { Audio::SetBackend(nullptr); }

  void Do(const Row& r) {
    switch (r.act) {
      case Act::Wait:
        break;
      case Act::Play:
        source->Play();
        break;
      case Act::PlayDelayed:
        source->PlayDelayed(r.arg);
        break;
      case Act::Pause:
        source->Pause();
        break;
      case Act::UnPause:
        source->UnPause();
        break;
      case Act::Stop:
        source->Stop();
        break;
      case Act::OneShot:
        source->PlayOneShot(blip);
        break;
      case Act::Loop:
        source->loop = true;
        break;
      case Act::NoLoop:
        source->loop = false;
        break;
      case Act::Seek:
        source->SetTime(r.arg);
        break;
    }
  }

  std::unique_ptr<AudioDevice> device;  // outlives the engine, which stops the source as it goes
  Engine e;
  AudioSource* source = nullptr;
  std::shared_ptr<AudioClip> blip = audio_test::ToneClip("blip", 0.25, 880);
};

TEST_P(AudioDeviceScript, ReportsTheSameStateAsTheSource) {
  int step = 0;
  for (const Row& r : kScript) {
    SCOPED_TRACE("step " + std::to_string(step++));
    e.RunFrames(r.frames);
    Do(r);
    AudioVoiceReport got = device->Report(*source);
    EXPECT_EQ(got.playing, r.playing);
    EXPECT_EQ(got.paused, r.paused);
    EXPECT_NEAR(got.time, r.time, 0.005);
    EXPECT_EQ(got.oneShots, r.oneShots);
    // The source's own bookkeeping says the same.
    EXPECT_EQ(source->isPlaying(), !r.paused && (r.playing || r.oneShots > 0));
    EXPECT_EQ(source->isPaused(), r.paused);
    EXPECT_NEAR(source->time(), r.time, 0.005);
  }
}

TEST_P(AudioDeviceScript, FollowsPitchAndIgnoresTimeScale) {
  source->loop = true;
  source->pitch = 2;
  Time::SetTimeScale(0.5f);  // sounds run on the unscaled clock
  source->Play();
  e.RunFrames(15);  // 0.25 s at double speed
  EXPECT_NEAR(device->Report(*source).time, 0.5, 0.005);
  source->pitch = 0.5f;
  e.RunFrames(30);  // 0.5 s at half speed
  EXPECT_NEAR(device->Report(*source).time, 0.75, 0.005);
  EXPECT_NEAR(source->time(), 0.75, 0.005);
}

TEST_P(AudioDeviceScript, ASourceThatIsDestroyedFallsSilent) {
  source->loop = true;
  source->Play();
  source->PlayOneShot(blip);
  e.RunFrames(3);
  AudioSource* other = GameObject::Create("other").AddComponent<AudioSource>();
  other->clip = source->clip;
  Destroy(source->gameObject());
  e.Step();
  other->Play();  // the device may reuse what the gone source had
  e.RunFrames(3);
  AudioVoiceReport r = device->Report(*other);
  EXPECT_TRUE(r.playing);
  EXPECT_EQ(r.oneShots, 0);
  EXPECT_NEAR(r.time, 0.05, 0.005);
}

INSTANTIATE_TEST_SUITE_P(
    Backends, AudioDeviceScript,
    ::testing::Values(
        BackendKind{"Null", [] { return std::unique_ptr<AudioDevice>(new NullAudioBackend()); }},
        BackendKind{"OpenAlLoopback",
                    [] { return std::unique_ptr<AudioDevice>(OpenAlBackend::OpenLoopback()); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
