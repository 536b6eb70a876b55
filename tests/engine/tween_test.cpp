/*
 * Runs a real Engine frame by frame and checks what tweens do to the local position of a test
 * object. The fixture creates the engine and the object; a test builds a tween, runs a counted
 * number of frames, then compares position, callback counts and handle state. At time scale 1 a
 * frame is 1/60 second, so 30 frames are half a second and the frame numbers below follow from the
 * durations. Callbacks capture locals by reference, so those locals have to outlive the frames
 * being run.
 */
#include "engine/tween.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/time.h"

using namespace engine;

namespace {

class TweenTest : public ::testing::Test {
 protected:
  float X() const { return tr.localPosition().x; }
  // A linear tween of local x from the current value to `end`.
  Tween MoveX(float end, float duration) { return DOLocalMoveX(tr, end, duration).SetEase(Ease::Linear); }

  // Has to stay above tr: members are initialised in declaration order, and the object is created
  // with the engine running.
  Engine e;
  Transform& tr = GameObject::Create("mover").transform();
};

// ---------------------------------------------------------------- timing

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
  // OutQuad is 1 - (1 - t)^2, so at half time x is 1 - 0.25 = 0.75 while the linear y is at 0.5.
  DOLocalMoveX(tr, 1, 1);
  Tween linear = DOLocalMoveY(tr, 1, 1).SetEase(Ease::Linear);
  e.RunFrames(30);
  EXPECT_NEAR(X(), 0.75f, 1e-4f);
  EXPECT_NEAR(tr.localPosition().y, 0.5f, 1e-4f);
  EXPECT_TRUE(linear.IsPlaying());
}

// A duration d has to end in frame d * 60, so 0.15 s ends in frame 9 and 0.7 s in frame 42. Summed
// float frame times can land a hair short of the duration, and a strict comparison would then end
// the tween one frame late.
TEST_F(TweenTest, CompletesInTheFrameItsDurationIsReached) {
  struct Case {
    float duration;
    int frames;
  };
  for (Case c : {Case{0.15f, 9}, Case{0.7f, 42}, Case{0.5f, 30}, Case{1.0f / 60, 1}, Case{0.25f, 15}}) {
    // MoveX starts from the current position, so without the reset the later cases would run from
    // 2 to 2.
    tr.SetLocalPosition({});
    int completes = 0;
    MoveX(2, c.duration).OnComplete([&] { ++completes; });
    e.RunFrames(c.frames - 1);
    EXPECT_EQ(completes, 0) << c.duration;
    EXPECT_LT(X(), 2.0f) << c.duration;
    e.Step();
    EXPECT_EQ(completes, 1) << c.duration;
    EXPECT_EQ(X(), 2.0f) << c.duration;
    e.RunFrames(3);
    EXPECT_EQ(completes, 1) << c.duration;
  }
}

TEST_F(TweenTest, ZeroDurationCompletesOnItsFirstUpdate) {
  int completes = 0;
  Tween t = DOLocalMoveX(tr, 5, 0).OnComplete([&] { ++completes; });
  EXPECT_EQ(X(), 0.0f);  // nothing happens before the tween step
  e.Step();
  EXPECT_EQ(X(), 5.0f);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(t.IsActive());
}

// The delay of 0.5 s takes 30 frames. After 29 the tween has not touched x, which is still the 10
// set from outside. Frame 30 ends the delay and takes 10 as the start; 30 more frames are half the
// duration, so x is 10 + (20 - 10) / 2 = 15. A start read at creation would give 10.
TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
  int starts = 0;
  MoveX(20, 1).SetDelay(0.5f).OnStart([&] { ++starts; });
  e.RunFrames(15);
  tr.SetLocalPosition({10, 0, 0});  // moved by something else during the delay
  e.RunFrames(14);
  EXPECT_EQ(X(), 10.0f);
  EXPECT_EQ(starts, 0);
  e.RunFrames(1 + 30);
  EXPECT_EQ(starts, 1);
  EXPECT_NEAR(X(), 15.0f, 1e-3f);
}

TEST_F(TweenTest, RelativeEndCountsFromTheStartValue) {
  tr.SetLocalPosition({2, 0, 0});
  MoveX(3, 0.5f).SetRelative();
  e.RunFrames(30);
  EXPECT_EQ(X(), 5.0f);
}

// A component that starts a tween from its first update.
struct TweenStarter : Component {
  TN_COMPONENT(TweenStarter)
  Tween tween;
  void Update() override {
    if (!tween.IsActive() && !started) tween = DOLocalMoveX(transform(), 1, 1).SetEase(Ease::Linear);
    started = true;
  }
  // Needed besides the handle, which turns inactive when the tween ends and would then let Update
  // start another.
  bool started = false;
};

// The first Step runs Update and also advances the new tween by 1/60. That is why 59 more frames
// complete the full second.
TEST_F(TweenTest, CreatedDuringUpdatesItAdvancesInTheSameFrame) {
  tr.gameObject().AddComponent<TweenStarter>();
  e.Step();
  EXPECT_NEAR(X(), 1.0f / 60, 1e-5f);
  e.RunFrames(59);
  EXPECT_EQ(X(), 1.0f);
}

// OnComplete fires in frame 30, and the tween made there sits out that frame, so y is still 0. The
// next frame adds (1/60) / 0.5 = 1/30, and 29 more bring y to 1.
TEST_F(TweenTest, CreatedInsideACallbackItFirstAdvancesNextFrame) {
  Tween second;
  MoveX(1, 0.5f).OnComplete([&] { second = DOLocalMoveY(tr, 1, 0.5f).SetEase(Ease::Linear); });
  e.RunFrames(30);
  ASSERT_TRUE(second.IsActive());
  EXPECT_EQ(tr.localPosition().y, 0.0f);
  e.Step();
  EXPECT_NEAR(tr.localPosition().y, 1.0f / 30, 1e-5f);
  e.RunFrames(29);
  EXPECT_EQ(tr.localPosition().y, 1.0f);
}

// ---------------------------------------------------------------- loops

TEST_F(TweenTest, LoopsOfEveryKind) {
  struct Sample {
    int frame;  // frames since creation
    float x;
  };
  struct Case {
    LoopType type;
    int loops;
    std::vector<Sample> samples;
    int completeFrame;
  };
  // Each loop lasts 60 frames. Restart at frame 90 is halfway through the second loop, 0.5. Yoyo
  // at frame 75 is a quarter of the way back, 1 - 0.25 = 0.75; two loops end at the start value,
  // three at the end value. Incremental adds the whole distance per finished loop, so frame 150
  // gives 2 + 0.5 = 2.5.
  const Case cases[] = {
      {LoopType::Restart, 3, {{30, 0.5f}, {90, 0.5f}, {150, 0.5f}, {180, 1}}, 180},
      {LoopType::Yoyo, 2, {{30, 0.5f}, {60, 1}, {75, 0.75f}, {120, 0}}, 120},
      {LoopType::Yoyo, 3, {{90, 0.5f}, {150, 0.5f}, {180, 1}}, 180},
      {LoopType::Incremental, 3, {{30, 0.5f}, {90, 1.5f}, {150, 2.5f}, {180, 3}}, 180},
  };
  for (const Case& c : cases) {
    tr.SetLocalPosition({});
    int steps = 0, completes = 0, frame = 0;
    MoveX(1, 1).SetLoops(c.loops, c.type).OnStepComplete([&] { ++steps; }).OnComplete([&] { ++completes; });
    for (const Sample& s : c.samples) {
      e.RunFrames(s.frame - frame);
      frame = s.frame;
      EXPECT_NEAR(X(), s.x, 1e-4f) << int(c.type) << " x" << c.loops << " frame " << s.frame;
      EXPECT_EQ(completes, frame >= c.completeFrame ? 1 : 0) << int(c.type) << " frame " << frame;
    }
    // The last loop counts as a step as well, next to its OnComplete.
    EXPECT_EQ(steps, c.loops);
  }
}

TEST_F(TweenTest, EndlessYoyoAlternatesDirectionEachDuration) {
  bool completed = false;
  Tween t = MoveX(1, 1).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { completed = true; });
  e.RunFrames(60);
  EXPECT_EQ(X(), 1.0f);
  e.RunFrames(30);
  EXPECT_NEAR(X(), 0.5f, 1e-4f);
  e.RunFrames(30);
  EXPECT_NEAR(X(), 0.0f, 1e-4f);
  e.RunFrames(15);
  EXPECT_NEAR(X(), 0.25f, 1e-4f);
  // These 100 seconds are 50 round trips, and the tween still has not completed.
  e.RunFrames(6000);
  EXPECT_TRUE(t.IsPlaying());
  EXPECT_FALSE(completed);
  t.Complete();  // endless tweens have no end
  EXPECT_TRUE(t.IsPlaying());
  EXPECT_EQ(t.Duration(), std::numeric_limits<float>::infinity());
}

TEST_F(TweenTest, EndlessRestartJumpsBackToTheStart) {
  MoveX(1, 1).SetLoops(-1);
  e.RunFrames(59);
  EXPECT_GT(X(), 0.98f);
  e.RunFrames(31);
  EXPECT_NEAR(X(), 0.5f, 1e-4f);
}

// ---------------------------------------------------------------- callbacks

TEST_F(TweenTest, CallbacksRunInOrderAndOnce) {
  // The delay takes 3 frames and the motion 6. Updates fire in frames 3 to 9 inclusive, which
  // makes 7, because the starting frame reports one before any time has passed.
  std::vector<std::string> log;
  float xAtComplete = -1;
  MoveX(1, 0.1f)
      .SetDelay(0.05f)
      .OnStart([&] { log.push_back("start"); })
      .OnUpdate([&] { log.push_back("update"); })
      .OnComplete([&] {
        log.push_back("complete");
        xAtComplete = X();
      })
      .OnKill([&] { log.push_back("kill"); });
  e.RunFrames(20);
  // It starts in frame 3, when the delay is over, and ends 6 frames later.
  std::vector<std::string> expected{"start"};
  for (int i = 0; i < 7; ++i) expected.push_back("update");
  expected.insert(expected.end(), {"complete", "kill"});
  EXPECT_EQ(log, expected);
  EXPECT_EQ(xAtComplete, 1.0f);
}

// Each case stops the tween after 15 of 60 frames, at x = 4 * 0.25 = 1. A plain kill leaves x
// there and skips OnComplete; completing moves x to 4 and calls it. OnKill runs once either way,
// since a tween that completes is killed by default.
TEST_F(TweenTest, KillingRunsCompletionOnlyWhenAsked) {
  struct Case {
    const char* name;
    std::function<void(Tween&, Transform&)> kill;
    bool completes;
  };
  const Case cases[] = {
      {"handle", [](Tween& t, Transform&) { t.Kill(); }, false},
      {"handle complete", [](Tween& t, Transform&) { t.Kill(true); }, true},
      {"handle Complete()", [](Tween& t, Transform&) { t.Complete(); }, true},
      {"by id", [](Tween&, Transform&) { EXPECT_EQ(DOTween::Kill("move"), 1); }, false},
      {"by id complete", [](Tween&, Transform&) { EXPECT_EQ(DOTween::Kill("move", true), 1); }, true},
      {"by target", [](Tween&, Transform& tr) { EXPECT_EQ(DOTween::Kill(tr), 1); }, false},
      {"by target complete", [](Tween&, Transform& tr) { EXPECT_EQ(DOKill(tr, true), 1); }, true},
      {"complete by id", [](Tween&, Transform&) { EXPECT_EQ(DOTween::Complete("move"), 1); }, true},
      {"complete by target", [](Tween&, Transform& tr) { EXPECT_EQ(DOTween::Complete(tr), 1); }, true},
      {"kill all", [](Tween&, Transform&) { EXPECT_EQ(DOTween::KillAll(), 1); }, false},
  };
  for (const Case& c : cases) {
    tr.SetLocalPosition({});
    int completes = 0, kills = 0;
    Tween t = MoveX(4, 1).SetId("move").OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
    e.RunFrames(15);
    c.kill(t, tr);
    EXPECT_FALSE(t.IsActive()) << c.name;
    EXPECT_EQ(completes, c.completes ? 1 : 0) << c.name;
    EXPECT_EQ(kills, 1) << c.name;
    EXPECT_EQ(X(), c.completes ? 4.0f : 1.0f) << c.name;
    // Runs past the original end to show that a stopped tween neither moves x nor completes later.
    e.RunFrames(60);
    EXPECT_EQ(X(), c.completes ? 4.0f : 1.0f) << c.name;
    EXPECT_EQ(completes, c.completes ? 1 : 0) << c.name;
  }
}

TEST_F(TweenTest, KillByTargetOrIdLeavesOtherTweensRunning) {
  Transform& other = GameObject::Create("other").transform();
  Tween mine = MoveX(1, 1).SetId(7);
  Tween theirs = DOLocalMoveX(other, 1, 1).SetId("other");
  EXPECT_EQ(DOTween::Kill(other), 1);
  EXPECT_TRUE(mine.IsActive());
  EXPECT_FALSE(theirs.IsActive());
  EXPECT_EQ(DOTween::Kill("nothing"), 0);
  EXPECT_EQ(DOTween::Kill("7"), 1);  // ids compare as strings
  EXPECT_FALSE(mine.IsActive());
}

TEST_F(TweenTest, CallbacksMayKillAndCreateTweens) {
  // Enough new tweens to move the slot table while callbacks run.
  std::vector<Tween> spawned;
  Tween victim = DOLocalMoveY(tr, 1, 1);
  // One callback kills another tween, adds 200 and then kills by target, which takes in the new
  // ones, later and the tween being updated. The spawned.empty() test keeps this from happening
  // twice.
  Tween self = MoveX(1, 0.5f).OnUpdate([&] {
    if (X() > 0.2f && spawned.empty()) {
      victim.Kill();
      for (int i = 0; i < 200; ++i) spawned.push_back(DOLocalMoveZ(tr, 1, 0.1f));
      DOTween::Kill(tr);  // kills the running tween too
    }
  });
  Tween later = MoveX(1, 0.5f).OnComplete([&] { DOTween::KillAll(); });
  e.RunFrames(40);
  EXPECT_FALSE(self.IsActive());
  EXPECT_FALSE(later.IsActive());
  EXPECT_FALSE(victim.IsActive());
  EXPECT_EQ(spawned.size(), 200u);
  for (const Tween& t : spawned) EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(DOTween::TotalPlayingTweens(), 0);
}

TEST_F(TweenTest, CallbackReplacingItselfOrCompletingItsTweenIsSafe) {
  int first = 0, second = 0, completes = 0;
  Tween t;
  // The handle is declared first so that the lambda can capture it. The callback replaces itself
  // while it is executing: the first frame runs the old one, the other four the new one.
  t = MoveX(1, 0.5f).OnUpdate([&] {
    ++first;
    t.OnUpdate([&] { ++second; });
  });
  Tween c;
  // Completing from inside the tween's own update must not lead to a second completion once the
  // update returns.
  c = DOLocalMoveY(tr, 1, 0.5f).OnUpdate([&] { c.Complete(); }).OnComplete([&] { ++completes; });
  e.RunFrames(5);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 4);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(tr.localPosition().y, 1.0f);
}

TEST_F(TweenTest, ExceptionInACallbackIsLoggedAndTheTweenGoesOn) {
  LogCapture logs;
  int completes = 0;
  MoveX(1, 0.1f).OnUpdate([] { throw std::runtime_error("bad"); }).OnComplete([&] { ++completes; });
  e.RunFrames(6);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(logs.Count("Exception in a tween callback: bad"), 6);
}

// ---------------------------------------------------------------- targets

TEST_F(TweenTest, DestroyedTargetKillsItsTweensWithoutCallbacks) {
  // The three tweens are running, delayed and paused. Destroying the target has to end the two
  // that are not advancing as well.
  GameObject& doomed = GameObject::Create("doomed");
  int calls = 0;
  Tween t =
      DOScale(doomed.transform(), 3, 1).OnUpdate([&] { ++calls; }).OnComplete([&] { ++calls; }).OnKill([&] {
        ++calls;
      });
  Tween waiting = DOLocalMoveX(doomed.transform(), 3, 1).SetDelay(2);
  Tween paused = DOLocalMoveY(doomed.transform(), 3, 1);
  paused.Pause();
  e.RunFrames(10);
  calls = 0;
  Destroy(doomed);
  e.Step();  // the destroy takes effect at the end of this frame
  e.Step();
  EXPECT_FALSE(t.IsActive());
  EXPECT_FALSE(waiting.IsActive());
  EXPECT_FALSE(paused.IsActive());
  EXPECT_EQ(calls, 1);  // the update of the frame in which it was destroyed
  EXPECT_FALSE(DOTween::IsTweening(tr));
}

// SetUpdate(true) frees y from the time scale. At scale 0, 30 frames leave x at 0 and bring y to
// 0.5. At scale 2, the next 15 frames count as 0.5 s for x and 0.25 s for y, giving 0.5 and 0.75.
TEST_F(TweenTest, TimeScaleSlowsScaledTweensOnly) {
  MoveX(1, 1);
  DOLocalMoveY(tr, 1, 1).SetEase(Ease::Linear).SetUpdate(true);
  Time::SetTimeScale(0);
  e.RunFrames(30);
  EXPECT_EQ(X(), 0.0f);
  EXPECT_NEAR(tr.localPosition().y, 0.5f, 1e-4f);
  Time::SetTimeScale(2);
  e.RunFrames(15);
  EXPECT_NEAR(X(), 0.5f, 1e-4f);
  EXPECT_NEAR(tr.localPosition().y, 0.75f, 1e-4f);
}

// ---------------------------------------------------------------- handles and controls

TEST_F(TweenTest, HandlesOfGoneTweensAreInert) {
  Tween none;
  EXPECT_FALSE(none.IsActive());
  none.SetEase(Ease::InBack).SetLoops(3).OnComplete([] {}).Kill(true);
  none.Restart();
  EXPECT_EQ(none.Elapsed(), 0.0f);

  Tween old = MoveX(1, 1);
  old.Kill();
  e.Step();  // its slot is free again
  // The new tween may take over the freed slot, so calls through the old handle must not pause,
  // kill or rename it.
  Tween fresh = DOLocalMoveY(tr, 1, 1).SetId("fresh");
  old.Kill();
  old.Pause();
  old.SetId("stale");
  EXPECT_FALSE(old.IsActive());
  EXPECT_TRUE(fresh.IsPlaying());
  EXPECT_EQ(fresh.id(), "fresh");
  EXPECT_EQ(old.id(), "");
}

TEST_F(TweenTest, LaterTweenOnTheSamePropertyWins) {
  // Kill a few first so that the later tween may land in a lower slot.
  for (int i = 0; i < 4; ++i) MoveX(9, 1).Kill();
  e.Step();
  // Both tweens write x in the same frames, so the one applied last shows. Creation order has to
  // decide that, not slot order.
  MoveX(1, 0.5f);
  MoveX(2, 0.5f);
  e.RunFrames(30);
  EXPECT_EQ(X(), 2.0f);
}

TEST_F(TweenTest, PausePlayAndRestart) {
  int completes = 0;
  // Without SetAutoKill(false) the tween would be gone once complete, and there would be nothing
  // left to restart.
  Tween t = MoveX(1, 1).SetAutoKill(false).OnComplete([&] { ++completes; });
  e.RunFrames(30);
  t.Pause();
  EXPECT_FALSE(t.IsPlaying());
  e.RunFrames(30);
  EXPECT_NEAR(X(), 0.5f, 1e-4f);
  EXPECT_NEAR(t.Elapsed(), 0.5f, 1e-4f);
  t.Play();
  e.RunFrames(30);
  EXPECT_EQ(X(), 1.0f);
  EXPECT_TRUE(t.IsComplete());
  EXPECT_TRUE(t.IsActive());  // kept alive for a restart
  EXPECT_EQ(completes, 1);
  // Restart puts x back to the start value at once, before another frame runs.
  t.Restart();
  EXPECT_EQ(X(), 0.0f);
  EXPECT_TRUE(t.IsPlaying());
  e.RunFrames(60);
  EXPECT_EQ(completes, 2);
}

TEST_F(TweenTest, IsTweeningAndPlayingCount) {
  EXPECT_FALSE(DOTween::IsTweening("common_button_rotate"));
  Tween t = DOScale(tr, 0.8f, 0.1f).SetId("common_button_rotate");
  Tween other = DOLocalMoveX(tr, 1, 1).SetId(3);
  EXPECT_TRUE(DOTween::IsTweening("common_button_rotate"));
  EXPECT_TRUE(DOTween::IsTweening(3));
  EXPECT_TRUE(DOTween::IsTweening(tr));
  EXPECT_EQ(DOTween::TotalPlayingTweens(), 2);
  other.Pause();
  EXPECT_TRUE(DOTween::IsTweening(3));
  // Passing true asks for playing tweens only; otherwise a paused tween still counts.
  EXPECT_FALSE(DOTween::IsTweening(3, true));
  EXPECT_EQ(DOTween::TotalPlayingTweens(), 1);
  e.RunFrames(6);
  EXPECT_FALSE(t.IsActive());
  EXPECT_FALSE(DOTween::IsTweening("common_button_rotate"));
}

// Duration includes the loops, 3 * 0.5 = 1.5, but not the delay. After 105 frames, 1.75 s, less
// the 1 s delay, Elapsed is 0.75 overall and 0.25 within the second loop.
TEST_F(TweenTest, ElapsedAndDuration) {
  Tween t = MoveX(1, 0.5f).SetLoops(3).SetDelay(1);
  EXPECT_FLOAT_EQ(t.Duration(), 1.5f);
  EXPECT_FLOAT_EQ(t.Duration(false), 0.5f);
  e.RunFrames(60 + 45);
  EXPECT_NEAR(t.Elapsed(), 0.75f, 1e-4f);
  EXPECT_NEAR(t.Elapsed(false), 0.25f, 1e-4f);
}

TEST_F(TweenTest, DelayedCallRunsOnceAfterItsDelay) {
  struct Case {
    bool ignoreTimeScale;
    int expectedFrame;
  };
  // At time scale 0.5 a scaled delay of 0.5 s lasts one real second, 60 frames; ignoring the scale
  // it lasts 30. Running 90 frames covers both.
  for (Case c : {Case{false, 60}, Case{true, 30}}) {
    Time::SetTimeScale(0.5f);
    int calls = 0, completes = 0, firedAt = 0;
    DOVirtual::DelayedCall(
        0.5f,
        [&] {
          ++calls;
          firedAt = Time::frameCount();
        },
        c.ignoreTimeScale)
        .OnComplete([&] { ++completes; });
    int begin = Time::frameCount();
    e.RunFrames(90);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(firedAt - begin, c.expectedFrame) << c.ignoreTimeScale;
  }
}

// Uses TEST, because the fixture would construct an Engine. Creating the tween and calling KillAll
// together log the message just once.
TEST(TweenNoEngine, CreatingWithoutAnEngineGivesAnInertHandle) {
  LogCapture logs;
  Tween t = DOVirtual::DelayedCall(1, [] {});
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(DOTween::KillAll(), 0);
  EXPECT_EQ(logs.Count("no engine running"), 1);
}

}  // namespace
