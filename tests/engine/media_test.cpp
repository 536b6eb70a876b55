/*
 * Checks audio sources, animators and particle systems by their reported state, without listening
 * to or drawing anything. The tests start playback, run a counted number of 1/60 s frames, and
 * look one frame before and one frame at the expected change. Others cover the audio back end's
 * callbacks, reading and writing fields through an Archive, and creating components by name. The
 * two fixtures each own an Engine, which has to exist before objects are created.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animator.h"
#include "engine/audio_clip.h"
#include "engine/audio_source.h"
#include "engine/component_registry.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/particle_system.h"
#include "engine/serialize.h"

using namespace engine;

namespace {

constexpr int kRate = 48000;

// A silent clip of `seconds`.
std::shared_ptr<AudioClip> Clip(float seconds) {
  return AudioClip::Create("clip", static_cast<int>(seconds * kRate), 1, kRate);
}

class MediaAudio : public ::testing::Test {
 protected:
  // The source has no clip yet, so enabling it plays nothing; the Step gets its first frame over
  // before a test begins counting.
  void SetUp() override {
    source = GameObject::Create("speaker").AddComponent<AudioSource>();
    e.Step();
  }
  Engine e;
  AudioSource* source = nullptr;
};

TEST_F(MediaAudio, PlayDelayedStartsAfterTheDelay) {
  struct Case {
    float delay;
    int framesOfDelay;
  } cases[] = {{0.5f, 30}, {1.0f, 60}, {1.0f / 60, 1}};
  // For 0.5 s: after 29 frames the position is still 0, and two more reach frame 31, one past the
  // 30 of the delay, so time is 1/60. The shortest case runs 0 frames, then 2, with the same
  // result.
  for (auto c : cases) {
    SCOPED_TRACE(c.delay);
    source->clip = Clip(2.0f);
    source->PlayDelayed(c.delay);
    EXPECT_TRUE(source->isPlaying());  // waiting out the delay counts as playing
    e.RunFrames(c.framesOfDelay - 1);
    EXPECT_EQ(source->time(), 0.0f);
    e.RunFrames(2);
    EXPECT_NEAR(source->time(), 1.0f / 60, 1e-4f);
    // The cases share one source, so each must leave it stopped for the next.
    source->Stop();
  }
}

TEST_F(MediaAudio, PlayingEndsAfterTheClipLength) {
  source->clip = Clip(0.5f);
  source->Play();
  // 0.5 s is 30 frames: the clip still plays after 29 and ends on the 30th, when the position goes
  // back to 0.
  e.RunFrames(29);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 29.0f / 60, 1e-4f);
  e.Step();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->time(), 0.0f);

  // Double pitch plays the clip in half the time.
  source->pitch = 2;
  source->Play();
  e.RunFrames(14);
  EXPECT_TRUE(source->isPlaying());
  e.Step();
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(MediaAudio, LoopingPlaysOnAndWraps) {
  source->clip = Clip(0.5f);
  source->loop = true;
  source->Play();
  // 45 frames are 0.75 s; one wrap of the 0.5 s clip leaves 0.25 s, or 15/60.
  e.RunFrames(45);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 15.0f / 60, 1e-3f);
}

TEST_F(MediaAudio, PauseHoldsThePosition) {
  source->clip = Clip(0.5f);
  source->Play();
  e.RunFrames(10);
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(source->isPaused());
  // Far longer than the clip, so any progress during the pause would show. After UnPause 19 frames
  // make 29 played in all, and one more ends the clip.
  e.RunFrames(100);
  EXPECT_NEAR(source->time(), 10.0f / 60, 1e-4f);
  source->UnPause();
  e.RunFrames(19);
  EXPECT_TRUE(source->isPlaying());
  e.Step();
  EXPECT_FALSE(source->isPlaying());

  // Play on a paused source resumes it, even one paused during its delay.
  source->PlayDelayed(0.25f);
  // The delay of 0.25 s is 15 frames. Five pass before the pause and 10 remain, so after Play the
  // position is still 0 at 9 frames and has moved by 11.
  e.RunFrames(5);
  source->Pause();
  e.RunFrames(50);
  source->Play();
  e.RunFrames(9);
  EXPECT_EQ(source->time(), 0.0f);
  e.RunFrames(2);
  EXPECT_GT(source->time(), 0.0f);
}

TEST_F(MediaAudio, WithoutAClipNothingPlays) {
  source->Play();
  source->PlayDelayed(1);
  EXPECT_FALSE(source->isPlaying());
  // Capturing starts here, so only the null one-shot can account for the one message counted.
  LogCapture log;
  source->PlayOneShot(nullptr);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(log.Count("PlayOneShot"), 1);
}

TEST_F(MediaAudio, OneShotsPlayOverTheClipUntilStopped) {
  source->PlayOneShot(Clip(0.25f), 0.5f);
  EXPECT_TRUE(source->isPlaying());
  // One-shots count as playing even with no main clip set. 0.25 s is 15 frames, so it is still
  // heard after 14 and over after the next.
  e.RunFrames(14);
  EXPECT_TRUE(source->isPlaying());
  e.Step();
  EXPECT_FALSE(source->isPlaying());

  // Stop ends running one-shots too, not just the main clip.
  source->PlayOneShot(Clip(1.0f));
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(MediaAudio, PlaysOnEnableAndStopsOnDisable) {
  GameObject& go = source->gameObject();
  go.SetActive(false);
  // Set while the object is inactive, so the clip is there when enabling looks for something to
  // play.
  source->clip = Clip(1.0f);
  go.SetActive(true);
  EXPECT_TRUE(source->isPlaying());
  go.SetActive(false);
  EXPECT_FALSE(source->isPlaying());
  // Playback on activation follows this flag each time the object is enabled, not just the first
  // time.
  source->playOnAwake = false;
  go.SetActive(true);
  EXPECT_FALSE(source->isPlaying());
}

// Writes each callback as text, so one comparison checks both order and arguments. std::to_string
// prints six decimals, hence "0.500000". Updates are only counted, since they come every frame.
struct RecordingBackend : AudioBackend {
  std::vector<std::string> calls;
  void OnPlay(AudioSource&, double delay) override { calls.push_back("play " + std::to_string(delay)); }
  void OnStop(AudioSource&) override { calls.push_back("stop"); }
  void OnPause(AudioSource&, bool paused) override { calls.push_back(paused ? "pause" : "unpause"); }
  void OnPlayOneShot(AudioSource&, const std::shared_ptr<AudioClip>&, float v) override {
    calls.push_back("oneshot " + std::to_string(v));
  }
  void OnUpdate(AudioSource&) override { ++updates; }
  int updates = 0;
};

TEST_F(MediaAudio, TheBackEndHearsEveryChange) {
  EXPECT_EQ(Audio::backend(), nullptr);
  RecordingBackend backend;
  Audio::SetBackend(&backend);
  source->clip = Clip(1.0f);
  source->PlayDelayed(0.5f);
  // The three frames all fall within the 30-frame delay, so the back end gets OnUpdate even while
  // the source is still waiting.
  e.RunFrames(3);
  source->Pause();
  source->UnPause();
  source->PlayOneShot(Clip(0.1f), 0.5f);
  source->Stop();
  // The back end is a local that dies before the fixture's engine; the global pointer must not
  // outlive it.
  Audio::SetBackend(nullptr);
  EXPECT_EQ(backend.calls,
            (std::vector<std::string>{"play 0.500000", "pause", "unpause", "oneshot 0.500000", "stop"}));
  EXPECT_EQ(backend.updates, 3);
}

TEST_F(MediaAudio, FieldsSerialiseByName) {
  source->loop = true;
  source->volume = 0.25f;
  source->pitch = 1.5f;
  source->mute = true;
  source->playOnAwake = false;
  source->rolloffMode = AudioRolloffMode::Linear;
  source->minDistance = 2;
  source->maxDistance = 30;
  Json json = Json::object();
  // The Archive's second argument picks the direction: false writes the fields into the Json, true
  // reads them back.
  Archive out(json, false, nullptr, "test");
  source->Serialize(out);
  // 0.25 and 1.5 are exact in binary, so plain equality holds through the round trip.
  EXPECT_EQ(json["volume"], 0.25f);
  EXPECT_EQ(json["playOnAwake"], false);

  auto* copy = GameObject::Create("copy").AddComponent<AudioSource>();
  Archive in(json, true, nullptr, "test");
  copy->Serialize(in);
  EXPECT_TRUE(copy->loop);
  EXPECT_EQ(copy->pitch, 1.5f);
  EXPECT_TRUE(copy->mute);
  EXPECT_FALSE(copy->playOnAwake);
  EXPECT_EQ(copy->rolloffMode, AudioRolloffMode::Linear);
  EXPECT_EQ(copy->maxDistance, 30);
  EXPECT_EQ(copy->clip, nullptr);
}

TEST(Media, ComponentsAreRegisteredByName) {
  Engine e;
  for (const char* name :
       {"Animator", "ParticleSystem", "AudioSource", "AudioLowPassFilter", "AudioListener"})
    EXPECT_TRUE(ComponentRegistry::Has(name)) << name;
  auto filter = ComponentRegistry::Create("AudioLowPassFilter");
  ASSERT_TRUE(filter);
  Json json = {{"cutoffFrequency", 800}};
  Archive in(json, true, nullptr, "test");
  filter->Serialize(in);
  // The cast is valid because the registry made the object under this very name. It is used
  // without belonging to any GameObject.
  EXPECT_EQ(static_cast<AudioLowPassFilter&>(*filter).cutoffFrequency, 800);
}

TEST(Media, AnimatorTriggersStaySetUntilConsumed) {
  Engine e;
  auto* anim = GameObject::Create("lock").AddComponent<Animator>();
  anim->SetTrigger("open");
  e.RunFrames(10);
  EXPECT_TRUE(anim->GetTrigger("open"));
  // Consuming returns true once and clears the trigger; frames passing do not clear it.
  EXPECT_TRUE(anim->ConsumeTrigger("open"));
  EXPECT_FALSE(anim->GetTrigger("open"));
  EXPECT_FALSE(anim->ConsumeTrigger("open"));
  anim->SetTrigger("close");
  anim->ResetTrigger("close");
  EXPECT_FALSE(anim->GetTrigger("close"));

  // Parameters that were never set read as false or zero.
  EXPECT_FALSE(anim->GetBool("b"));
  EXPECT_EQ(anim->GetFloat("f"), 0.0f);
  EXPECT_EQ(anim->GetInteger("i"), 0);
  anim->SetBool("b", true);
  anim->SetFloat("f", 0.5f);
  anim->SetInteger("i", 3);
  EXPECT_TRUE(anim->GetBool("b"));
  EXPECT_EQ(anim->GetFloat("f"), 0.5f);
  EXPECT_EQ(anim->GetInteger("i"), 3);

  anim->speed = 4;
  anim->Play("Unlock");
  EXPECT_EQ(anim->currentStateName(), "Unlock");
  EXPECT_EQ(anim->playCount(), 1);
  anim->runtimeControllerPath = "Animations/lock";
  Json json = Json::object();
  Archive out(json, false, nullptr, "test");
  anim->Serialize(out);
  // Comparing the whole object also shows that parameters, triggers and the current state are not
  // written.
  EXPECT_EQ(json, (Json{{"runtimeControllerPath", "Animations/lock"}, {"speed", 4.0f}}));
}

class MediaParticles : public ::testing::Test {
 protected:
  // The new system is already playing on return, before any Step, so settings made afterwards
  // apply to a running system.
  ParticleSystem* Make(const char* name, Transform* parent = nullptr) {
    return GameObject::Create(name, parent).AddComponent<ParticleSystem>();
  }
  Engine e;
};

TEST_F(MediaParticles, PlaysOnAwakeAndStopsAfterItsLastParticle) {
  ParticleSystem* ps = Make("burst");
  EXPECT_TRUE(ps->isPlaying());
  ps->main.loop = false;
  ps->main.duration = 1;
  ps->main.startLifetime = 0.5f;
  // Emission lasts 1 s, or 60 frames. Particles born at its end live another 0.5 s, so the system
  // keeps playing for 29 more frames and stops on the 30th, its time back at 0.
  e.RunFrames(59);
  EXPECT_TRUE(ps->isEmitting());
  e.Step();
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_TRUE(ps->isPlaying());
  e.RunFrames(29);
  EXPECT_TRUE(ps->isPlaying());
  e.Step();
  EXPECT_TRUE(ps->isStopped());
  EXPECT_EQ(ps->time(), 0.0f);
}

TEST_F(MediaParticles, LoopingWrapsTimeAndPauseHoldsIt) {
  ParticleSystem* ps = Make("glow");
  ps->main.duration = 0.5f;
  // 0.75 s into a 0.5 s loop gives a time of 0.25 s. The 20 paused frames add nothing, and Play
  // goes on from there rather than restarting.
  e.RunFrames(45);
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_NEAR(ps->time(), 0.25f, 1e-3f);
  ps->Pause();
  e.RunFrames(20);
  EXPECT_TRUE(ps->isPaused());
  EXPECT_NEAR(ps->time(), 0.25f, 1e-3f);
  ps->Play();
  e.Step();
  EXPECT_NEAR(ps->time(), 0.25f + 1.0f / 60, 1e-3f);
}

TEST_F(MediaParticles, ChildrenFollowUnlessAskedNotTo) {
  ParticleSystem* root = Make("root");
  root->main.playOnAwake = false;
  ParticleSystem* child = Make("child", &root->transform());
  // Both systems began playing inside Make, so they are stopped and cleared by hand to give the
  // test a known start.
  child->Stop(false, ParticleSystem::StopBehavior::StopEmittingAndClear);
  root->Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
  EXPECT_TRUE(child->isStopped());

  root->Play(false);
  EXPECT_TRUE(root->isPlaying());
  EXPECT_FALSE(child->isPlaying());
  // Children are included by default; the Play(false) above reached the root alone.
  root->Play();
  EXPECT_TRUE(child->isPlaying());

  // Stop lets particles live out; Clear then removes them at once.
  root->Stop();
  EXPECT_FALSE(root->isEmitting());
  EXPECT_TRUE(root->IsAlive());
  root->Clear();
  EXPECT_TRUE(root->isStopped());
  EXPECT_TRUE(child->isStopped());
}

TEST_F(MediaParticles, DeactivationStopsAndReactivationReplays) {
  ParticleSystem* ps = Make("effect");
  e.RunFrames(30);
  // Takes effect without a Step, and the replay begins at time 0 instead of going on from the 0.5
  // s reached.
  ps->gameObject().SetActive(false);
  EXPECT_TRUE(ps->isStopped());
  ps->gameObject().SetActive(true);
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_EQ(ps->time(), 0.0f);
}

}  // namespace
