// Choosing the back end at start-up, and sounds that are not there.
#include <gtest/gtest.h>

#include "audio_test_util.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/serialize.h"

using namespace engine;

namespace {

TEST(AudioStart, HeadlessRunsUseTheNullBackEnd) {
  AudioDevice& device = StartAudio(true);
  EXPECT_EQ(device.name(), "null");
  // The returned device, the Audio back end and the current device must be one object, and
  // StopAudio has to clear both pointers.
  EXPECT_EQ(Audio::backend(), &device);
  EXPECT_EQ(CurrentAudioDevice(), &device);
  StopAudio();
  EXPECT_EQ(Audio::backend(), nullptr);
  EXPECT_EQ(CurrentAudioDevice(), nullptr);
  StopAudio();  // twice is harmless
}

TEST(AudioStart, WithoutASoundDeviceTheGameRunsSilentAfterOneLine) {
  LogCapture log;
  AudioDevice& device = StartAudio(false);
  // Which branch runs depends on the machine. The log line must appear exactly when the null
  // device was chosen.
  if (device.name() == "null") {
    EXPECT_EQ(log.Count("the game runs without sound"), 1);
  } else {
    // rfind with position 0 is a prefix test, so whatever follows "OpenAL" in the name does not
    // matter.
    EXPECT_EQ(device.name().rfind("OpenAL", 0), 0u) << device.name();
    EXPECT_EQ(log.Count("the game runs without sound"), 0);
  }
  {
    // The inner scope destroys the engine and its sources before StopAudio takes the device away.
    Engine e;  // either way sources play on as usual
    auto* source = GameObject::Create("speaker").AddComponent<AudioSource>();
    source->clip = audio_test::ToneClip("tone", 0.5);
    source->Play();
    // The clip lasts half a second: 6 frames must end inside it, and the 30 that follow must run
    // past its end.
    e.RunFrames(6);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(device.Report(*source).playing);
    e.RunFrames(30);
    EXPECT_FALSE(device.Report(*source).playing);
  }
  StopAudio();
}

TEST(AudioStart, TheNullBackEndForgetsSourcesThatAreGone) {
  // Declared outside the engine's scope so that it outlives the sources that play on it.
  NullAudioBackend device;
  Audio::SetBackend(&device);
  {
    Engine e;
    auto clip = audio_test::ToneClip("tone", 1.0);
    for (const char* name : {"a", "b"}) {
      auto* s = GameObject::Create(name).AddComponent<AudioSource>();
      s->clip = clip;
      s->Play();
    }
    EXPECT_EQ(device.voiceCount(), 2u);
    Destroy(GameObject::Find("a"));
    // Lets the destruction of "a" take effect before "c" starts.
    e.Step();
    auto* c = GameObject::Create("c").AddComponent<AudioSource>();
    c->clip = clip;
    c->Play();
    // The voices are now those of "b" and "c"; 3 would mean that the one of "a" was kept.
    EXPECT_EQ(device.voiceCount(), 2u);
  }
  Audio::SetBackend(nullptr);
}

TEST(AudioMissingClip, AMissingSoundIsOneLineAndSilence) {
  // Declared before the engine, so the folder is removed only after the engine is gone.
  audio_test::TempContent content;
  content.Write("Audio/click.wav",
                audio_test::Wav(1, 8000, 16, false, audio_test::Sine(800, 8000, 440, 0.5f)));
  EngineConfig config;
  config.assetsRoot = content.root();
  Engine e(config);
  NullAudioBackend device;
  Audio::SetBackend(&device);

  struct Case {
    const char* path;
    int lines;
    bool plays;
  } cases[] = {{"Audio/click", 0, true}, {"Audio/missing", 1, false}};
  for (const Case& c : cases) {
    LogCapture log;
    auto* source = GameObject::Create(c.path).AddComponent<AudioSource>();
    // The clip is named by path without extension, as a prefab would give it. With playOnAwake
    // off, the Play() below is the only start.
    Json json = {{"clip", c.path}, {"playOnAwake", false}};
    Archive in(json, true, nullptr, "speaker.prefab");
    source->Serialize(in);
    source->Play();
    // Counts all lines logged while reading and playing, so a second message about the same sound
    // fails the case.
    EXPECT_EQ(static_cast<int>(log.lines().size()), c.lines)
        << c.path << ": " << ::testing::PrintToString(log.texts());
    if (c.lines) {
      EXPECT_EQ(log.Count(c.path), 1) << "the line names the sound";
    }
    EXPECT_EQ(source->isPlaying(), c.plays) << c.path;
    EXPECT_EQ(device.Report(*source).playing, c.plays) << c.path;
  }
  // The device is destroyed before the engine, being declared after it, so it must be unhooked
  // first.
  Audio::SetBackend(nullptr);
}

}  // namespace
