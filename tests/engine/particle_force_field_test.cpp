// Force fields pulling particles: towards the field in either simulation
// space, only within range, settling with drag, and no longer once the
// field is gone.
#include "engine/particle_force_field.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/component_registry.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/instantiate.h"
#include "engine/particle_system.h"
#include "engine/prefab.h"
#include "engine/transform.h"

using namespace engine;

namespace {

// A system holding one resting particle at its origin, emitting no more.
ParticleSystem& Still(ParticleSystemSimulationSpace space, Vector3 pos = {}, Vector3 scale = {1, 1, 1},
                      Vector3 euler = {}) {
  // The simulation space is set before Emit, because a particle's position is kept in that space.
  // With no start speed and no shape it begins at rest on the system's origin, and with emission
  // off it stays the only one, so index 0 is always it. Its lifetime of 100 s far outlasts the
  // longest run here, 300 frames or 5 s.
  GameObject& obj = GameObject::Create("coins");
  obj.transform().SetPosition(pos);
  obj.transform().SetLocalScale(scale);
  obj.transform().SetLocalEulerAngles(euler);
  auto* ps = obj.AddComponent<ParticleSystem>();
  ps->main.simulationSpace = space;
  ps->main.startSpeed = 0;
  ps->main.startLifetime = 100;
  ps->emission.enabled = false;
  ps->shape.enabled = false;
  ps->Emit(1);
  return *ps;
}

// A range of 0 means no limit: tests that leave it out still pull particles from 5 units away and
// more. A drag of 0 lets particles keep their speed.
ParticleSystemForceField& Field(Vector3 pos, float gravity, float range = 0, float drag = 0) {
  GameObject& obj = GameObject::Create("fengcang");
  obj.transform().SetPosition(pos);
  auto* f = obj.AddComponent<ParticleSystemForceField>();
  f->gravity = gravity;
  f->range = range;
  f->drag = drag;
  return *f;
}

// Converts to world space, so systems simulating locally and in the world can be compared with the
// same target.
Vector3 Where(const ParticleSystem& ps) { return ps.WorldPosition(ps.particles().at(0)); }

class ParticleForceField : public ::testing::Test {
 protected:
  Engine e;
};

// The baseline for the other tests: with nothing pulling, the particle must not drift at all,
// hence the exact comparison.
TEST_F(ParticleForceField, WithoutAFieldAParticleStaysPut) {
  ParticleSystem& ps = Still(ParticleSystemSimulationSpace::World, {1, 2, 3});
  e.RunFrames(30);
  EXPECT_EQ(Where(ps), Vector3(1, 2, 3));
}

// The pull is towards the field wherever the system sits and however it is
// turned or scaled, in world and in local simulation space.
TEST(ParticleForceFieldSpaces, PullsParticlesTowardsTheField) {
  struct Case {
    const char* what;
    ParticleSystemSimulationSpace space;
    Vector3 pos, scale, euler;
  };
  const Case cases[] = {
      {"world", ParticleSystemSimulationSpace::World, {}, {1, 1, 1}, {}},
      {"local", ParticleSystemSimulationSpace::Local, {}, {1, 1, 1}, {}},
      {"local, moved and turned", ParticleSystemSimulationSpace::Local, {-3, 1, 0}, {1, 1, 1}, {0, 0, 90}},
      {"local, scaled up like a canvas",
       ParticleSystemSimulationSpace::Local,
       {2, 0, 0},
       {2, 2, 2},
       {0, 30, 0}},
  };
  const Vector3 target{6, 4, 0};
  for (const Case& c : cases) {
    Engine e;  // one engine per case
    ParticleSystem& ps = Still(c.space, c.pos, c.scale, c.euler);
    Field(target, 4);
    Vector3 start = Where(ps);
    // The numbers fit a pull of gravity times distance: gravity 4 gives a swing of 2 radians a
    // second, so after 20 frames, 1/3 s, about cos(0.667) = 0.79 of the distance is left, just
    // under the 0.8 checked below.
    e.RunFrames(20);
    Vector3 now = Where(ps);
    EXPECT_LT((now - target).magnitude(), (start - target).magnitude() * 0.8f) << c.what;
    // It moved along the line to the field, not off to a side.
    Vector3 moved = (now - start).normalized(), wanted = (target - start).normalized();
    // A dot product of 0.999 allows about 2.6 degrees between the two directions. A pull worked
    // out in world axes but applied unturned in a rotated local space would fail this, even if the
    // particle came nearer.
    EXPECT_GT(Vector3::Dot(moved, wanted), 0.999f) << c.what;
  }
}

TEST_F(ParticleForceField, ReachesOnlyWithinItsRange) {
  ParticleSystem& near = Still(ParticleSystemSimulationSpace::World, {4, 0, 0});
  ParticleSystem& far = Still(ParticleSystemSimulationSpace::World, {-20, 0, 0});
  // With range 5 the particle 4 units away is pulled, while the one 20 units away must stay
  // exactly where it was.
  Field({0, 0, 0}, 2, 5);
  e.RunFrames(10);
  EXPECT_LT(Where(near).x, 4.0f);
  EXPECT_EQ(Where(far), Vector3(-20, 0, 0));
}

TEST_F(ParticleForceField, RangeGrowsWithTheFieldsScale) {
  ParticleSystem& ps = Still(ParticleSystemSimulationSpace::World, {8, 0, 0});
  ParticleSystemForceField& f = Field({0, 0, 0}, 2, 5);
  e.RunFrames(5);
  EXPECT_EQ(Where(ps).x, 8.0f);
  // The particle sits 8 units off, beyond the plain range of 5; doubling the scale stretches the
  // reach to 10. The first five frames prove it was out of reach before.
  f.transform().SetLocalScale({2, 2, 2});
  e.RunFrames(5);
  EXPECT_LT(Where(ps).x, 8.0f);
}

// Drag settles the coins on the field; without it they swing through.
TEST_F(ParticleForceField, DragSettlesParticlesOnTheField) {
  ParticleSystem& damped = Still(ParticleSystemSimulationSpace::World);
  Field({5, 0, 0}, 4, 0, 4);  // critically damped: no overshoot
  // Tracks the peak over all frames, since the final position alone would hide an overshoot that
  // had already swung back.
  float furthest = 0;
  for (int i = 0; i < 300; ++i) {
    e.Step();
    furthest = std::max(furthest, damped.particles().at(0).position.x);
  }
  // Fetched after the last Step. By then, 5 s in, critical damping leaves about 5 * 11 * e^-10 =
  // 0.0025 units to go, well within the tolerance.
  const Particle& p = damped.particles().at(0);
  EXPECT_NEAR(p.position.x, 5.0f, 0.02f);
  EXPECT_LT(p.velocity.magnitude(), 0.05f);
  EXPECT_LT(furthest, 5.05f);
}

TEST_F(ParticleForceField, WithoutDragParticlesSwingThroughTheField) {
  ParticleSystem& ps = Still(ParticleSystemSimulationSpace::World);
  Field({5, 0, 0}, 4);
  float furthest = 0;
  // Undamped, the particle passes the field at 5 and turns near 10 after about 1.57 s, or 94
  // frames; 120 frames take in that peak.
  for (int i = 0; i < 120; ++i) {
    e.Step();
    furthest = std::max(furthest, ps.particles().at(0).position.x);
  }
  EXPECT_GT(furthest, 9.0f);
}

TEST_F(ParticleForceField, StopsPullingOnceDisabledOrDestroyed) {
  ParticleSystem& ps = Still(ParticleSystemSimulationSpace::World);
  ParticleSystemForceField& f = Field({5, 0, 0}, 4, 0, 4);
  e.RunFrames(5);
  f.gameObject().SetActive(false);
  // The old particle has gained speed from five frames of pull and would coast on without the
  // field. A fresh one at rest moves only if something still pulls it.
  ps.Clear();
  ps.Emit(1);
  e.RunFrames(10);
  EXPECT_EQ(ps.particles().at(0).position, Vector3(0, 0, 0));
  f.gameObject().SetActive(true);
  e.RunFrames(5);
  EXPECT_GT(ps.particles().at(0).position.x, 0.0f);
  e.Destroy(&f.gameObject());
  // Destroy is deferred, so one Step must pass before the field is gone; only then is the particle
  // replaced. f must not be used from here on.
  e.Step();
  ps.Clear();
  ps.Emit(1);
  e.RunFrames(10);
  EXPECT_EQ(ps.particles().at(0).position, Vector3(0, 0, 0));
}

TEST_F(ParticleForceField, PrefabsSetTheFieldByName) {
  // Prefab text names components by type, so the field has to be registered under exactly this
  // name for the parse below to build it.
  ASSERT_TRUE(ComponentRegistry::Has("ParticleSystemForceField"));
  const std::string text = R"({
    "name": "money",
    "children": [{
      "name": "fengcang",
      "components": [{"type": "ParticleSystemForceField",
                      "fields": {"gravity": 4.25, "range": 30, "drag": 3}}]
    }]
  })";
  std::string error;
  auto prefab = Prefab::Parse(text, "test", error);
  ASSERT_TRUE(prefab) << error;
  GameObject* made = Instantiate(*prefab);
  ASSERT_NE(made, nullptr);
  // The component sits on a nested child, so this also checks that Instantiate builds the
  // hierarchy and keeps the names.
  Transform* child = made->transform().Find("fengcang");
  ASSERT_NE(child, nullptr);
  auto* f = child->GetComponent<ParticleSystemForceField>();
  ASSERT_NE(f, nullptr);
  EXPECT_FLOAT_EQ(f->gravity, 4.25f);
  EXPECT_FLOAT_EQ(f->range, 30);
  EXPECT_FLOAT_EQ(f->drag, 3);
}

}  // namespace
