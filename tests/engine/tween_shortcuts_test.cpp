/*
 * Covers the ready-made tweens for transforms, the ones that work on any class with matching
 * accessors, and the generic getter and setter form. Tests create a tween, run the engine for a
 * number of frames at 60 a second, and compare the target with values worked out from the ease and
 * the elapsed time. Small fake classes take the place of UI elements and record what is written to
 * them. Destroyed targets, missing functions and seeded randomness are checked as well.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/tween.h"

using namespace engine;

namespace {

class TweenShortcutTest : public ::testing::Test {
 protected:
  // Must come before tr, whose initialiser creates an object in this engine.
  Engine e;
  Transform& tr = GameObject::Create("target").transform();
};

// ---------------------------------------------------------------- transforms

TEST_F(TweenShortcutTest, EulerRotationEndsOnTheRotationOfItsEndAngles) {
  struct Case {
    Vector3 start, end;
  };
  // The pairs cover crossing 0 in both directions, several axes at once and whole extra turns; {0,
  // 720, 0} has to end on the same rotation as no turn at all.
  const Case cases[] = {
      {{0, 0, 0}, {0, 90, 0}},      {{0, 350, 0}, {0, 10, 0}}, {{0, 10, 0}, {0, -30, 0}},
      {{30, 0, 0}, {-30, 200, 45}}, {{0, 0, 0}, {0, 720, 0}},  {{0, 0, 20}, {0, 0, -20}},
  };
  for (const Case& c : cases) {
    tr.SetLocalRotation(Quaternion::Euler(c.start));
    DOLocalRotate(tr, c.end, 0.5f);
    GameObject& parent = GameObject::Create("parent");
    // With a turned parent, local and world rotation differ, so the child ends correctly only if
    // DORotate works in world space.
    parent.transform().SetRotation(Quaternion::Euler(10, 20, 30));
    Transform& child = GameObject::Create("child", &parent.transform()).transform();
    child.SetRotation(Quaternion::Euler(c.start));
    DORotate(child, c.end, 0.5f);
    e.RunFrames(30);
    EXPECT_TRUE(tr.localRotation() == Quaternion::Euler(c.end)) << ToString(c.end);
    EXPECT_TRUE(child.rotation() == Quaternion::Euler(c.end)) << ToString(c.end);
  }
}

TEST_F(TweenShortcutTest, EulerRotationTakesTheShortWayUnlessRelative) {
  tr.SetLocalRotation(Quaternion::Euler(0, 350, 0));
  // From 350 to 10 the short way is 20 degrees, so the halfway point is 360, which equals 0.
  DOLocalRotate(tr, {0, 10, 0}, 1).SetEase(Ease::Linear);
  e.RunFrames(30);
  EXPECT_TRUE(tr.localRotation() == Quaternion::identity());  // through 0, not through 180
  // Ends the half-finished tween, which would otherwise keep writing the same rotation as the next
  // one.
  DOKill(tr);

  tr.SetLocalRotation(Quaternion::identity());
  // A relative turn adds its angles as given. As an absolute target, 360 would equal the start and
  // there would be nothing to turn; here half the time gives 180.
  DOLocalRotate(tr, {0, 0, 360}, 1).SetEase(Ease::Linear).SetRelative();
  e.RunFrames(30);
  EXPECT_TRUE(tr.localRotation() == Quaternion::Euler(0, 0, 180));
  e.RunFrames(30);
  EXPECT_TRUE(tr.localRotation() == Quaternion::identity());
}

TEST_F(TweenShortcutTest, QuaternionRotationSlerps) {
  DORotateQuaternion(tr, Quaternion::Euler(0, 90, 0), 1).SetEase(Ease::Linear);
  e.RunFrames(30);
  EXPECT_TRUE(tr.rotation() == Quaternion::Euler(0, 45, 0));
  e.RunFrames(30);
  EXPECT_TRUE(tr.rotation() == Quaternion::Euler(0, 90, 0));
}

TEST_F(TweenShortcutTest, WorldMoveUnderAParentAndAxisMovesTogether) {
  GameObject& parent = GameObject::Create("parent");
  parent.transform().SetPosition({10, 0, 0});
  Transform& child = GameObject::Create("child", &parent.transform()).transform();
  // The target is a world position; under a parent at (10, 0, 0) it becomes (-10, 5, 0) locally.
  DOMove(child, {0, 5, 0}, 0.5f);
  DOLocalMoveX(tr, 3, 0.5f);
  // Each axis tween must leave the other axis alone. This one ends after 15 frames, and its y has
  // to stay while x goes on.
  DOLocalMoveY(tr, 4, 0.25f);
  DOScale(tr, 2, 0.5f);
  DOScaleZ(tr, 5, 0.5f);  // created later: wins on z
  e.RunFrames(30);
  EXPECT_EQ(child.position(), (Vector3{0, 5, 0}));
  EXPECT_EQ(child.localPosition(), (Vector3{-10, 5, 0}));
  EXPECT_EQ(tr.localPosition(), (Vector3{3, 4, 0}));
  EXPECT_EQ(tr.localScale(), (Vector3{2, 2, 5}));
}

TEST_F(TweenShortcutTest, PunchOscillatesAroundTheStartAndEndsOnIt) {
  struct Case {
    float elasticity;
    int vibrato;
    bool swingsPastStart;
  };
  // At elasticity 0 the object must not swing past its start; the other cases vary how far and how
  // often it does.
  for (Case c : {Case{1, 10, true}, Case{0.5f, 10, true}, Case{0, 10, false}, Case{1, 4, true}}) {
    Vector3 start{1, 2, 3};
    tr.SetLocalPosition(start);
    DOPunchPosition(tr, {0, 0, 3}, 1, c.vibrato, c.elasticity);
    float lowest = 0, highest = 0;
    int crossings = 0;
    float last = 0;
    for (int i = 0; i < 60; ++i) {
      e.Step();
      float off = tr.localPosition().z - start.z;
      // The punch points along z only, so x must not move.
      EXPECT_NEAR(tr.localPosition().x, start.x, 1e-6f);
      lowest = std::min(lowest, off);
      highest = std::max(highest, off);
      // Counts a change of side only between offsets larger than 0.01. After 0.5, 0.005 and -0.4
      // the small value is skipped, last is still 0.5, and one crossing is counted.
      if ((off > 0.01f && last < -0.01f) || (off < -0.01f && last > 0.01f)) ++crossings;
      if (std::fabs(off) > 0.01f) last = off;
    }
    // The end is compared exactly: a punch must not leave the object slightly displaced.
    EXPECT_EQ(tr.localPosition(), start) << c.elasticity;
    EXPECT_LE(highest, 3.0f + 1e-4f);
    EXPECT_GT(highest, 2.0f);
    if (c.swingsPastStart) {
      // Scaled by elasticity: at 0.5 the lowest point must lie below -0.25 but not below -1.5.
      EXPECT_LT(lowest, -0.5f * c.elasticity) << c.elasticity;
      EXPECT_GE(lowest, -3.0f * c.elasticity);
      EXPECT_GE(crossings, c.vibrato - 3) << c.vibrato;  // the last swings are small
    } else {
      EXPECT_GE(lowest, -1e-5f);
    }
  }
}

TEST_F(TweenShortcutTest, PunchRotationEndsOnTheStartRotation) {
  Quaternion start = Quaternion::Euler(10, 20, 30);
  tr.SetLocalRotation(start);
  bool shaking = true;
  DOPunchRotation(tr, {0, 0, 3}, 1, 10, 0.5f).OnComplete([&] { shaking = false; });
  // Twenty frames is partway through the one-second punch; the 40 that follow complete it.
  e.RunFrames(20);
  EXPECT_FALSE(tr.localRotation() == start);
  e.RunFrames(40);
  EXPECT_FALSE(shaking);
  EXPECT_TRUE(tr.localRotation() == start);
}

// A shake in an engine of its own, seeded with `seed`; returns the path.
std::vector<Vector3> ShakePath(uint64_t seed) {
  EngineConfig config;
  // The seed is set before the engine is built, since the engine takes it from its config.
  config.seed = seed;
  Engine e(config);
  Transform& t = GameObject::Create("shaken").transform();
  DOShakePosition(t, 0.5f, Vector3{1, 2, 0});
  std::vector<Vector3> path;
  for (int i = 0; i < 30; ++i) {
    e.Step();
    Vector3 p = t.localPosition();
    // Strength is a limit per axis, and the zero on z means that axis must not move at all.
    EXPECT_LE(std::fabs(p.x), 1.0f + 1e-5f);
    EXPECT_LE(std::fabs(p.y), 2.0f + 1e-5f);
    EXPECT_EQ(p.z, 0.0f);
    path.push_back(p);
  }
  // The object started at the origin, and the last of the 30 frames has to bring it back exactly.
  EXPECT_EQ(path.back(), Vector3::zero());
  return path;
}

TEST(TweenShake, StaysWithinStrengthEndsOnStartAndFollowsTheSeed) {
  // Each call builds and destroys its own engine, so the runs share nothing but the code and, for
  // the first two, the seed.
  std::vector<Vector3> a = ShakePath(7), b = ShakePath(7), c = ShakePath(8);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

// ---------------------------------------------------------------- duck-typed targets

// Stand-ins for UI classes: only the accessors the shortcuts use.
struct FakeImage : Object {
  Color c = Color::white();
  float fill = 1;
  // Counts colour writes, so a test can tell how often a tween touched the object and not just the
  // final value.
  int writes = 0;
  Color color() const { return c; }
  void SetColor(Color v) {
    c = v;
    ++writes;
  }
  float fillAmount() const { return fill; }
  void SetFillAmount(float f) { fill = f; }
};

struct FakeCanvasGroup : Object {
  float a = 1;
  float alpha() const { return a; }
  void SetAlpha(float v) { a = v; }
  // A colour the fade must not use when alpha() exists.
  Color color() const { return Color::black(); }
  void SetColor(Color) { ADD_FAILURE() << "fade went through the colour"; }
};

struct FakeRect : Object {
  // The nonzero start values reveal a tween that resets a component it should leave alone.
  Vector2 pos{5, 6}, size{100, 50};
  Vector2 anchoredPosition() const { return pos; }
  void SetAnchoredPosition(Vector2 p) { pos = p; }
  Vector2 sizeDelta() const { return size; }
  void SetSizeDelta(Vector2 s) { size = s; }
};

TEST_F(TweenShortcutTest, DuckTypedShortcutsDriveTheirAccessors) {
  FakeImage image;
  image.c = {1, 0.5f, 0.25f, 1};
  FakeImage tinted;
  FakeCanvasGroup group;
  FakeRect rect;
  DOFade(image, 0.2f, 0.7f).SetEase(Ease::Linear);
  DOColor(tinted, Color{0, 0, 0, 0}, 1).SetEase(Ease::Linear);
  DOFillAmount(image, 0.2f, 0.3f);
  DOFade(group, 0, 1).SetEase(Ease::Linear);
  DOAnchorPosX(rect, 50, 0.5f);
  DOSizeDelta(rect, {10, 20}, 0.5f);
  e.RunFrames(30);
  // 30 frames are 0.5 s of the 0.7 s fade, so alpha has dropped by 0.8 * 5 / 7 to about 0.43,
  // while red, green and blue keep their values.
  EXPECT_EQ(image.c, (Color{1, 0.5f, 0.25f, 1 - 0.8f * (0.5f / 0.7f)}));
  EXPECT_EQ(tinted.c, (Color{0.5f, 0.5f, 0.5f, 0.5f}));
  EXPECT_NEAR(image.fill, 0.2f, 1e-6f);
  EXPECT_NEAR(group.a, 0.5f, 1e-5f);
  EXPECT_EQ(rect.pos, (Vector2{50, 6}));
  EXPECT_EQ(rect.size, (Vector2{10, 20}));
  // Brings the total to 42 frames, exactly the 0.7 s of the image's fade.
  e.RunFrames(12);
  EXPECT_EQ(image.c, (Color{1, 0.5f, 0.25f, 0.2f}));
  // The group's fade lasts a full second, so it is still running here and there is one tween to
  // kill.
  EXPECT_TRUE(DOTween::IsTweening(group));
  EXPECT_EQ(DOKill(group), 1);
}

TEST_F(TweenShortcutTest, DestroyedDuckTypedTargetIsNotTouched) {
  auto image = std::make_unique<FakeImage>();
  int calls = 0;
  Tween t = DOFade(*image, 0, 1).OnComplete([&] { ++calls; }).OnKill([&] { ++calls; });
  e.RunFrames(10);
  // One write for each frame run so far.
  EXPECT_EQ(image->writes, 10);
  image.reset();  // a freed target: any write would be a use after free
  e.RunFrames(60);
  EXPECT_FALSE(t.IsActive());
  // When the target is gone, neither the completion nor the kill callback runs.
  EXPECT_EQ(calls, 0);
}

// ---------------------------------------------------------------- generic tweens

TEST_F(TweenShortcutTest, GetterSetterTweenReadsItsStartWhenItStarts) {
  float focal = 20;
  std::vector<float> seen;
  GameObject& cam = GameObject::Create("camera");
  Tween t = DOTween::To([&] { return focal; },
                        [&](float v) {
                          focal = v;
                          seen.push_back(v);
                        },
                        50, 0.5f)
                .SetEase(Ease::Linear)
                .SetDelay(0.25f)
                .SetTarget(cam);
  focal = 30;  // changed before the tween starts
  // The first 15 frames use up the delay and the next 15 are half of the move, so from 30 to 50
  // the value has reached 40.
  e.RunFrames(15 + 15);
  EXPECT_NEAR(focal, 40, 1e-3f);
  // The first value written is near 30: the getter was read when the delay ended, not when the
  // tween was created at 20.
  EXPECT_NEAR(seen.front(), 30, 1e-4f);
  Destroy(cam);
  // Gives the destruction time to take effect before the handle is checked.
  e.RunFrames(2);
  EXPECT_FALSE(t.IsActive());
  float at = focal;
  e.RunFrames(30);
  EXPECT_EQ(focal, at);
}

TEST_F(TweenShortcutTest, GetterSetterTweensOfEveryValueType) {
  Vector2 v2;
  Vector3 v3;
  Color col = Color::white();
  // The value type follows from the getter, setter and end value, which have to agree; each tween
  // must finish exactly on its end value.
  DOTween::To([&] { return v2; }, [&](Vector2 v) { v2 = v; }, Vector2{2, 4}, 0.5f);
  DOTween::To([&] { return v3; }, [&](Vector3 v) { v3 = v; }, Vector3{1, 2, 3}, 0.5f);
  DOTween::To([&] { return col; }, [&](Color c) { col = c; }, Color::clear(), 0.5f);
  e.RunFrames(30);
  EXPECT_EQ(v2, (Vector2{2, 4}));
  EXPECT_EQ(v3, (Vector3{1, 2, 3}));
  EXPECT_EQ(col, Color::clear());
}

TEST_F(TweenShortcutTest, VirtualFloatGoesFromToAndMissingFunctionsAreRefused) {
  std::vector<float> values;
  DOVirtual::Float(10, 0, 0.1f, [&](float v) { values.push_back(v); }).SetEase(Ease::Linear);
  e.RunFrames(10);
  // 0.1 s is six frames, so the setter runs six times and not in the four frames left over.
  ASSERT_EQ(values.size(), 6u);
  // After one of six frames the value has fallen by a sixth, from 10 to about 8.33.
  EXPECT_NEAR(values[0], 10 - 10.0f / 6, 1e-4f);
  EXPECT_EQ(values.back(), 0.0f);

  LogCapture logs;
  // A missing getter or setter gives an inactive handle and one log line for each attempt.
  EXPECT_FALSE(DOTween::To(
                   nullptr, [](float) {}, 1.0f, 1)
                   .IsActive());
  EXPECT_FALSE(DOVirtual::Float(0, 1, 1, nullptr).IsActive());
  EXPECT_EQ(logs.lines().size(), 2u);
}

}  // namespace
