// The cloth swing: a kick swings the body about its hanging point and dies
// down within the settle time; motion of the hanging point kicks it; the
// colliders' radius bounds the tilt; the rest pose belongs to whoever sets it.
#include "engine/bone_physics.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/engine.h"
#include "engine/tween.h"
#include "engine/tween_shortcuts.h"

using namespace engine;

namespace {

bool SameBits(Quaternion a, Quaternion b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

// A hanger with a body on it that swings; the body carries the bone and its collider.
class BonePhysics : public ::testing::Test {
 protected:
  void SetUp() override {
    hanger = &GameObject::Create("hanger").transform();
    body = &GameObject::Create("body", hanger).transform();
    body->SetLocalPosition({0, 3, 0});
    bone = body->gameObject().AddComponent<DynamicBone>();
    bone->root = Ref<Transform>(body);
    collider = body->gameObject().AddComponent<DynamicBoneCollider>();
    collider->radius = 25;
    bone->colliders.push_back(Ref<DynamicBoneCollider>(collider));
    e.Step();
    rest = body->localRotation();
  }
  // Where the cloth's hem points (down at rest).
  Vector3 Hem() const { return body->rotation() * Vector3::down(); }
  float Tilt() const { return bone->swing().magnitude(); }
  // Runs `frames`, returning the largest tilt seen.
  float RunAndPeak(int frames) {
    float peak = 0;
    for (int i = 0; i < frames; ++i) {
      e.Step();
      peak = std::max(peak, Tilt());
    }
    return peak;
  }

  Engine e;
  Transform* hanger = nullptr;
  Transform* body = nullptr;
  DynamicBone* bone = nullptr;
  DynamicBoneCollider* collider = nullptr;
  Quaternion rest;
};

TEST_F(BonePhysics, AKickedBoneSwingsThenSettlesWithinItsSettleTime) {
  bone->Kick({100, 0, 0});
  float peak = 0;
  int crossings = 0;
  float last = 0;
  int frames = static_cast<int>(std::lround(bone->settleTime * 60));
  for (int i = 0; i < frames; ++i) {
    e.Step();
    float x = bone->swing().x;
    peak = std::max(peak, std::fabs(x));
    if (i > 0 && (x < 0) != (last < 0)) ++crossings;
    last = x;
  }
  EXPECT_GT(peak, 3.0f) << "a visible swing";
  EXPECT_GE(crossings, 2) << "it swings back and forth, not just creeps back";
  EXPECT_LT(Tilt(), 0.03f * peak) << "all but gone after the settle time";

  e.RunFrames(static_cast<int>(bone->settleTime * 30));
  EXPECT_FALSE(bone->isSwinging());
  EXPECT_TRUE(SameBits(body->localRotation(), rest)) << "the rest pose comes back exactly";
}

TEST_F(BonePhysics, NothingMovesWithoutAKick) {
  body->SetLocalRotation(Quaternion::Euler(0, 30, 0));
  Quaternion set = body->localRotation();
  e.RunFrames(120);
  EXPECT_FALSE(bone->isSwinging());
  EXPECT_EQ(Tilt(), 0.0f);
  EXPECT_TRUE(SameBits(body->localRotation(), set));
}

TEST_F(BonePhysics, TheHemLagsBehindTheHangerAsItStartsToMove) {
  struct Case {
    const char* name;
    Vector3 direction;
  } cases[] = {{"right", {1, 0, 0}}, {"left", {-1, 0, 0}}, {"forward", {0, 0, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int i = 0; i < 6; ++i) {  // 0.1 s at 3 units/s
      hanger->SetLocalPosition(hanger->localPosition() + c.direction * (3.0f / 60));
      e.Step();
    }
    EXPECT_LT(Vector3::Dot(Hem(), c.direction), -0.01f) << "the hem trails";
    EXPECT_NEAR(Hem().y, -1, 0.05f) << "a small sway";
    e.RunFrames(120);
    EXPECT_FALSE(bone->isSwinging());
  }
}

TEST_F(BonePhysics, ALandingTipsItAboutXAndAJumpDoesNot) {
  // Dropping 3 units into place over 0.3 s (out-back, as items land) and stopping.
  DOLocalMoveY(*body, 0, 0.3f).SetEase(Ease::OutBack);
  float peak = RunAndPeak(24);
  EXPECT_GT(peak, 1.0f);
  EXPECT_NE(bone->swing().x, 0.0f);
  EXPECT_EQ(bone->swing().z, 0.0f);
  e.RunFrames(90);
  EXPECT_FALSE(bone->isSwinging()) << "settled within about a second of landing";

  body->SetLocalPosition({0, 100, 0});  // placed somewhere else in one frame
  e.Step();
  body->SetLocalPosition({2, 0, 1});
  EXPECT_EQ(RunAndPeak(30), 0.0f);
}

TEST_F(BonePhysics, TheCollidersRadiusBoundsTheTilt) {
  struct Case {
    const char* name;
    float radius;
    bool withCollider, enabled;
    float limit;
  } cases[] = {
      {"a template's small radius", 1, true, true, 1},
      {"a dress", 25, true, true, 25},
      {"trousers", 20, true, true, 20},
      {"huge", 90, true, true, 45},
      {"disabled collider", 25, true, false, 10},
      {"no collider", 0, false, true, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    collider->radius = c.radius;
    collider->SetEnabled(c.enabled);
    bone->colliders.clear();
    if (c.withCollider) bone->colliders.push_back(Ref<DynamicBoneCollider>(collider));
    EXPECT_EQ(bone->limitAngle(), c.limit);
    bone->Kick({0, 0, 5000});
    float peak = RunAndPeak(60);
    EXPECT_NEAR(peak, c.limit, 1e-3f);
    e.RunFrames(120);
    EXPECT_FALSE(bone->isSwinging());
  }
}

TEST_F(BonePhysics, TheRestPoseIsWhateverElseSetsTheRotation) {
  // A wobble tween on the body's yaw while it swings.
  DOLocalRotate(*body, {0, 20, 0}, 0.5f);
  bone->Kick({0, 0, 200});
  e.RunFrames(30);
  EXPECT_NEAR(body->localEulerAngles().y, 20, 1.0f) << "the swing tilts, it does not turn";
  EXPECT_GT(Tilt(), 0.05f);
  e.RunFrames(90);
  EXPECT_FALSE(bone->isSwinging());
  EXPECT_TRUE(SameBits(body->localRotation(), Quaternion::Euler(0, 20, 0).normalized()));
}

TEST_F(BonePhysics, DisablingGivesTheRotationBack) {
  bone->Kick({150, 0, 0});
  e.RunFrames(10);
  ASSERT_TRUE(body->localRotation() != rest);
  bone->SetEnabled(false);
  EXPECT_TRUE(SameBits(body->localRotation(), rest));
  EXPECT_FALSE(bone->isSwinging());
}

}  // namespace
