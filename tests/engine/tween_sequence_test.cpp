/*
 * Drives tween sequences with a live engine and checks positions, callbacks and handles after a
 * given number of frames. The numbers rest on 60 frames a second, so 15 frames are 0.25 s and a
 * tween of 0.5 s ends on frame 30. The fixture supplies one object to move and two linear move
 * helpers, which make a position directly proportional to elapsed time. The tests go from plain
 * timelines through looping, killing and pausing to tweens that a sequence must skip, refuse or
 * alter.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/tween.h"

using namespace engine;

namespace {

class TweenSequenceTest : public ::testing::Test {
 protected:
  float X() const { return tr.localPosition().x; }
  // Linear is set explicitly because the default ease is OutQuad, which would make the halfway
  // positions harder to predict.
  Tween MoveX(float end, float duration) { return DOLocalMoveX(tr, end, duration).SetEase(Ease::Linear); }
  Tween MoveY(float end, float duration) { return DOLocalMoveY(tr, end, duration).SetEase(Ease::Linear); }

  // Must be declared before tr: members are initialised in order, and creating the object needs an
  // engine.
  Engine e;
  Transform& tr = GameObject::Create("mover").transform();
};

TEST_F(TweenSequenceTest, AppendedTweensRunOneAfterAnother) {
  int completes = 0;
  Sequence s = DOTween::Sequence();
  s.Append(MoveX(1, 0.5f)).Append(MoveX(3, 0.5f)).OnComplete([&] { ++completes; });
  EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
  e.RunFrames(15);
  EXPECT_NEAR(X(), 0.5f, 1e-4f);
  e.RunFrames(30);
  EXPECT_NEAR(X(), 2.0f, 1e-4f);  // the second started from where the first ended
  // 15 + 30 + 14 = 59 frames, one short of the full second, so completion must come with the next
  // step.
  e.RunFrames(14);
  EXPECT_EQ(completes, 0);
  e.Step();
  EXPECT_EQ(X(), 3.0f);
  EXPECT_EQ(completes, 1);
  // A finished sequence is dropped, and its handle turns inactive.
  EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenSequenceTest, JoinAndInsertOverlapTheTimeline) {
  Sequence s = DOTween::Sequence();
  // Join starts with the tween appended last, here at 0, and Insert takes an absolute time. The
  // latest end is that of the first tween, so the whole lasts 1 s.
  s.Append(MoveX(2, 1)).Join(DOScale(tr, 3, 0.5f).SetEase(Ease::Linear)).Insert(0.25f, MoveY(1, 0.5f));
  EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
  e.RunFrames(15);
  // At 0.25 s the inserted tween is only just due, so y hasn't moved yet; at 0.5 s it is halfway
  // through its own 0.5 s.
  EXPECT_EQ(tr.localPosition().y, 0.0f);
  e.RunFrames(15);
  EXPECT_NEAR(X(), 1.0f, 1e-4f);
  EXPECT_EQ(tr.localScale(), (Vector3{3, 3, 3}));
  EXPECT_NEAR(tr.localPosition().y, 0.5f, 1e-4f);
}

TEST_F(TweenSequenceTest, CallbacksAndIntervalsRunInTimelineOrder) {
  std::vector<std::string> log;
  int begin = Time::frameCount();
  auto note = [&](const char* what) {
    // The text pointer is captured by value because the parameter is gone once note returns; the
    // log is shared by reference.
    return [&log, what, begin] {
      log.push_back(std::string(what) + "@" + std::to_string(Time::frameCount() - begin));
    };
  };
  DOTween::Sequence()
      .AppendCallback(note("a"))
      .AppendInterval(0.5f)
      .AppendCallback(note("b"))
      .Append(MoveX(1, 0.25f))
      .AppendCallback(note("c"))
      .InsertCallback(0.1f, note("d"))
      .OnComplete(note("done"));
  e.RunFrames(60);
  // Frames are time * 60: d at 0.1 s lands on frame 6 although it was added last, and c at 0.75 s
  // on frame 45, just ahead of the completion.
  EXPECT_EQ(log, (std::vector<std::string>{"a@1", "d@6", "b@30", "c@45", "done@45"}));
}

TEST_F(TweenSequenceTest, RestartLoopsRewindTheTweensYoyoPlaysThemBack) {
  struct Case {
    LoopType type;
    float xAt45, xAt60;
    int callbacks;
  };
  // The callback sits at the end of the timeline. Restart passes it in both loops; Yoyo meets it
  // once, at the turning point, and then plays back to 0.
  for (Case c : {Case{LoopType::Restart, 0.5f, 1, 2}, Case{LoopType::Yoyo, 0.5f, 0, 1}}) {
    tr.SetLocalPosition({});
    int callbacks = 0, steps = 0, completes = 0;
    DOTween::Sequence()
        .Append(MoveX(1, 0.5f))
        .AppendCallback([&] { ++callbacks; })
        .SetLoops(2, c.type)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { ++completes; });
    e.RunFrames(30);
    // On the frame that ends the first loop the end value is still shown, before any rewinding.
    EXPECT_EQ(X(), 1.0f);
    e.RunFrames(15);
    EXPECT_NEAR(X(), c.xAt45, 1e-4f) << int(c.type);
    e.RunFrames(15);
    EXPECT_NEAR(X(), c.xAt60, 1e-5f) << int(c.type);
    EXPECT_EQ(callbacks, c.callbacks) << int(c.type);
    EXPECT_EQ(steps, 2) << int(c.type);
    EXPECT_EQ(completes, 1) << int(c.type);
  }
}

TEST_F(TweenSequenceTest, KillingASequenceKillsItsTweens) {
  for (bool complete : {false, true}) {
    tr.SetLocalPosition({});
    int childCompletes = 0, childKills = 0, completes = 0, kills = 0;
    Tween child = MoveX(1, 1).OnComplete([&] { ++childCompletes; }).OnKill([&] { ++childKills; });
    Sequence s = DOTween::Sequence().Append(child).SetId("seq").OnComplete([&] { ++completes; }).OnKill([&] {
      ++kills;
    });
    e.RunFrames(15);
    // Only the sequence is counted, not the tween inside it.
    EXPECT_EQ(DOTween::Kill("seq", complete), 1);
    EXPECT_FALSE(s.IsActive());
    EXPECT_FALSE(child.IsActive());
    EXPECT_EQ(kills, 1);
    // The tween inside goes inactive with its sequence, but its own kill callback isn't run.
    EXPECT_EQ(childKills, 0);
    EXPECT_EQ(completes, complete ? 1 : 0);
    EXPECT_EQ(childCompletes, complete ? 1 : 0);
    // Without completion the object stays where 15 of 60 linear frames left it; with completion it
    // jumps to the end. The frames run afterwards show that nothing still drives it.
    EXPECT_EQ(X(), complete ? 1.0f : 0.25f);
    e.RunFrames(60);
    EXPECT_EQ(X(), complete ? 1.0f : 0.25f);
  }
}

TEST_F(TweenSequenceTest, TweensInASequenceAreDrivenByItOnly) {
  Tween child = MoveX(1, 0.5f);
  Sequence s = DOTween::Sequence().Append(child);
  s.Pause();
  e.RunFrames(30);
  EXPECT_EQ(X(), 0.0f);
  child.Complete();  // not on its own
  EXPECT_EQ(X(), 0.0f);
  // A paused sequence doesn't count as playing, and neither does the tween inside it.
  EXPECT_EQ(DOTween::TotalPlayingTweens(), 0);
  s.Play();
  e.RunFrames(30);
  EXPECT_EQ(X(), 1.0f);
}

TEST_F(TweenSequenceTest, ATweenWhoseTargetIsDestroyedLeavesTheRestRunning) {
  GameObject& doomed = GameObject::Create("doomed");
  int completes = 0;
  Tween gone = DOLocalMoveX(doomed.transform(), 5, 0.5f);
  DOTween::Sequence().Append(gone).Append(MoveY(2, 0.5f)).OnComplete([&] { ++completes; });
  e.RunFrames(10);
  // The target goes away while its tween is under way, yet the second tween must still run and the
  // sequence still complete by frame 60.
  Destroy(doomed);
  e.RunFrames(50);
  EXPECT_FALSE(gone.IsActive());
  EXPECT_EQ(tr.localPosition().y, 2.0f);
  EXPECT_EQ(completes, 1);
}

TEST_F(TweenSequenceTest, NestedSequencesAndRefusedTweens) {
  LogCapture logs;
  Tween running = MoveY(1, 1);
  // One step starts the tween, and a tween that has already started can't be put into a sequence.
  e.Step();
  Sequence inner = DOTween::Sequence().Append(MoveX(1, 0.5f));
  Sequence outer = DOTween::Sequence().Append(inner).Append(MoveX(2, 0.5f)).Append(running);
  EXPECT_EQ(logs.Count("cannot be added"), 1);
  // The refused tween adds nothing: 0.5 s from the inner sequence and 0.5 s from the move after
  // it.
  EXPECT_FLOAT_EQ(outer.Duration(), 1.0f);
  e.RunFrames(30);
  EXPECT_EQ(X(), 1.0f);
  e.RunFrames(30);
  EXPECT_EQ(X(), 2.0f);
  EXPECT_EQ(tr.localPosition().y, 1.0f);  // the running tween went on by itself
  EXPECT_FALSE(outer.IsActive());
}

TEST_F(TweenSequenceTest, EndlessTweenInASequencePlaysOnce) {
  LogCapture logs;
  // An endless loop would leave the sequence without a finite length, so it is cut to a single
  // pass with a warning.
  Sequence s = DOTween::Sequence().Append(MoveX(1, 0.5f).SetLoops(-1, LoopType::Yoyo));
  EXPECT_EQ(logs.Count("play once"), 1);
  EXPECT_FLOAT_EQ(s.Duration(), 0.5f);
  e.RunFrames(30);
  EXPECT_EQ(X(), 1.0f);
  EXPECT_FALSE(s.IsActive());
}

}  // namespace
