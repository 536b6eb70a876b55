// Particle simulation on the CPU: emission by rate and bursts, lifetime,
// gravity, simulation space, curves over lifetime and seeded randomness.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/particle_system.h"
#include "engine/serialize.h"
#include "engine/transform.h"

namespace {

using namespace engine;

// Each case gets a fresh fixture, and so its own engine and frame count. A case takes a system
// from Make, changes its settings before the first frame, then advances the engine; a frame is
// 1/60 s, so 30 frames are half a second.
class Particles : public ::testing::Test {
 protected:
  // A system that emits nothing until a case adds its emission.
  ParticleSystem& Make(const char* name = "fx") {
    auto* ps = GameObject::Create(name).AddComponent<ParticleSystem>();
    ps->emission.rateOverTime = 0;
    // Longer than the runs of the cases that keep this value, so their counts lose no particle to
    // old age.
    ps->main.startLifetime = 10;
    ps->main.duration = 2;
    ps->main.loop = false;
    return *ps;
  }
  Engine e;
};

// One row of the emission table: the settings to apply, how long to run and the count to find.
struct EmissionCase {
  const char* name;
  float rate;
  // Braces read as time, count, cycles, interval: {0, 10, 3, 0.1f} fires 10 particles at 0, 0.1
  // and 0.2 s.
  std::vector<ParticleSystem::Burst> bursts;
  bool loop;
  int maxParticles;
  int frames;
  // Particles alive after the last frame, which the cap can hold below the number asked for.
  int expected;
};
void PrintTo(const EmissionCase& c, std::ostream* os) { *os << c.name; }

class ParticlesEmission : public Particles, public ::testing::WithParamInterface<EmissionCase> {};

TEST_P(ParticlesEmission, EmitsTheExpectedCount) {
  const EmissionCase& c = GetParam();
  ParticleSystem& ps = Make();
  ps.emission.rateOverTime = c.rate;
  ps.emission.bursts = c.bursts;
  ps.main.loop = c.loop;
  // The looping case needs a short pass: its 36 frames last 0.6 s, so the burst at 0 fires again
  // at 0.5 s and makes 20. The others stay inside a single two-second pass.
  ps.main.duration = c.loop ? 0.5f : 2.0f;
  ps.main.maxParticles = c.maxParticles;
  e.RunFrames(c.frames);
  EXPECT_EQ(ps.particleCount(), c.expected) << c.name;
}

// The late burst is due at 0.5 s, or frame 30, and is checked one frame either side, at 29 and 31,
// so that rounding in the clock cannot decide the result.
INSTANTIATE_TEST_SUITE_P(
    Particles, ParticlesEmission,
    ::testing::Values(EmissionCase{"burst at start, first frame", 0, {{0, 12, 1, 0.01f}}, false, 1000, 1, 12},
                      EmissionCase{"burst at start fires once", 0, {{0, 12, 1, 0.01f}}, false, 1000, 60, 12},
                      EmissionCase{"late burst not yet", 0, {{0.5f, 10, 1, 0.01f}}, false, 1000, 29, 0},
                      EmissionCase{"late burst fired", 0, {{0.5f, 10, 1, 0.01f}}, false, 1000, 31, 10},
                      EmissionCase{"repeated burst", 0, {{0, 10, 3, 0.1f}}, false, 1000, 21, 30},
                      EmissionCase{"burst again each loop", 0, {{0, 10, 1, 0.01f}}, true, 1000, 36, 20},
                      EmissionCase{"rate over one second", 30, {}, false, 1000, 59, 30},
                      EmissionCase{"cap on live particles", 0, {{0, 10, 1, 0.01f}}, false, 5, 1, 5}),
    [](const auto& info) {
      // Test names take only letters, digits and underscores, so "late burst fired" becomes
      // "late_burst_fired". Two names that differ only in punctuation would collide.
      std::string n = info.param.name;
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST_F(Particles, ParticlesDieAtTheEndOfTheirLifetime) {
  ParticleSystem& ps = Make();
  ps.main.startLifetime = 0.5f;
  ps.main.duration = 0.1f;
  ps.emission.bursts = {{0, 8, 1, 0.01f}};
  // 28 frames are 0.47 s, just short of the 0.5 s lifetime; the 3 frames that follow bring the
  // total to 0.52 s, just past it.
  e.RunFrames(28);
  ASSERT_EQ(ps.particleCount(), 8);
  for (const Particle& p : ps.particles()) EXPECT_LT(p.age, p.lifetime);
  e.RunFrames(3);
  EXPECT_EQ(ps.particleCount(), 0);
  e.RunFrames(10);
  // By now the 0.1 s duration is over and no particle is left, so the system must report itself
  // stopped without a call to Stop.
  EXPECT_TRUE(ps.isStopped());
}

TEST_F(Particles, PauseFreezesAndClearEmpties) {
  ParticleSystem& ps = Make();
  ps.main.startSpeed = 2;
  ps.emission.bursts = {{0, 4, 1, 0.01f}};
  e.RunFrames(5);
  // A copy, since the comparisons below need the old position after the particle has moved on.
  Vector3 before = ps.particles()[0].position;
  ps.Pause();
  e.RunFrames(5);
  EXPECT_EQ(ps.particles()[0].position, before);
  ps.Play();
  e.Step();
  EXPECT_NE(ps.particles()[0].position, before);
  // No frame runs between this call and the count, so Clear has to take effect at once.
  ps.Clear();
  EXPECT_EQ(ps.particleCount(), 0);
}

struct GravityCase {
  const char* name;
  Vector3 euler;  // the system's rotation
  ParticleSystemSimulationSpace space;
  // Scales gravity: 1 is the full 9.81 downwards, a negative value lifts and 0 switches it off.
  float modifier;
  float expectedVy;  // world velocity after half a second
};
void PrintTo(const GravityCase& c, std::ostream* os) { *os << c.name; }

class ParticlesGravity : public Particles, public ::testing::WithParamInterface<GravityCase> {};

// Whatever way the system is turned, particles must fall along the world's y axis. Positions and
// velocities are therefore compared in world space, even when the system simulates in its own
// rotated space.
TEST_P(ParticlesGravity, PullsAlongWorldDown) {
  const GravityCase& c = GetParam();
  ParticleSystem& ps = Make();
  ps.transform().SetEulerAngles(c.euler);
  ps.main.simulationSpace = c.space;
  // With no starting speed, gravity is the only source of movement.
  ps.main.startSpeed = 0;
  ps.main.gravityModifier = c.modifier;
  ps.emission.bursts = {{0, 3, 1, 0.01f}};
  // The burst fires in this frame, so the positions noted next already exist. With the 30 frames
  // below that makes 31, hence the 31 / 60 in the expected velocities, about -5.07 at full
  // gravity.
  e.Step();
  std::vector<Vector3> start;
  for (const Particle& p : ps.particles()) start.push_back(ps.WorldPosition(p));
  e.RunFrames(30);
  // Particles are matched to their starts by index, which holds only while none has died or been
  // added.
  ASSERT_EQ(ps.particleCount(), 3);
  for (size_t i = 0; i < start.size(); ++i) {
    Vector3 moved = ps.WorldPosition(ps.particles()[i]) - start[i];
    EXPECT_NEAR(moved.x, 0, 1e-3f) << c.name;
    EXPECT_NEAR(moved.z, 0, 1e-3f) << c.name;
    // For full gravity this is -5.07 * 0.25, a drop of about 1.27.
    EXPECT_NEAR(moved.y, c.expectedVy * 0.5f * 0.5f, 0.1f) << c.name;  // about v t / 2
    // In local space the stored velocity is relative to the system, so it is turned to world axes
    // before its y is read.
    Vector3 v = c.space == ParticleSystemSimulationSpace::Local
                    ? ps.transform().TransformDirection(ps.particles()[i].velocity)
                    : ps.particles()[i].velocity;
    EXPECT_NEAR(v.y, c.expectedVy, 0.2f) << c.name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Particles, ParticlesGravity,
    ::testing::Values(
        GravityCase{"local", {0, 0, 0}, ParticleSystemSimulationSpace::Local, 1, -9.81f * 31 / 60},
        GravityCase{
            "local tipped over", {90, 0, 30}, ParticleSystemSimulationSpace::Local, 1, -9.81f * 31 / 60},
        GravityCase{
            "world tipped over", {-90, 0, 0}, ParticleSystemSimulationSpace::World, 1, -9.81f * 31 / 60},
        GravityCase{"negative floats up",
                    {0, 0, 0},
                    ParticleSystemSimulationSpace::Local,
                    -0.5f,
                    9.81f * 0.5f * 31 / 60},
        GravityCase{"none", {0, 0, 0}, ParticleSystemSimulationSpace::Local, 0, 0}));

TEST_F(Particles, LocalParticlesFollowTheSystemWorldOnesStay) {
  ParticleSystem& local = Make("local");
  ParticleSystem& world = Make("world");
  world.main.simulationSpace = ParticleSystemSimulationSpace::World;
  for (ParticleSystem* ps : {&local, &world}) {
    ps->main.startSpeed = 0;
    // Without a shape the particle starts exactly at the system's origin, which allows the exact
    // comparisons below.
    ps->shape.enabled = false;
    ps->emission.bursts = {{0, 1, 1, 0.01f}};
  }
  // Both particles must be born at the origin before the systems move; emitted afterwards, the
  // world one would start at x = 5 too.
  e.Step();
  local.transform().SetPosition({5, 0, 0});
  world.transform().SetPosition({5, 0, 0});
  e.Step();
  EXPECT_EQ(local.WorldPosition(local.particles()[0]), Vector3(5, 0, 0));
  EXPECT_EQ(world.WorldPosition(world.particles()[0]), Vector3(0, 0, 0));
}

TEST_F(Particles, ConeOfZeroAngleFliesAlongForward) {
  ParticleSystem& ps = Make();
  ps.transform().SetEulerAngles({0, 90, 0});  // forward is +x
  // Zero angle and radius leave no spread in direction or starting point, so the five particles
  // share one path.
  ps.shape.angle = 0;
  ps.shape.radius = 0;
  ps.main.startSpeed = 3;
  ps.emission.bursts = {{0, 5, 1, 0.01f}};
  e.RunFrames(31);
  for (const Particle& p : ps.particles()) {
    Vector3 w = ps.WorldPosition(p);
    // 31 frames at speed 3 give 1.55, so a particle already moves a full step in the frame that
    // emits it.
    EXPECT_NEAR(w.x, 3 * 31 / 60.0f, 1e-3f);
    EXPECT_NEAR(w.y, 0, 1e-4f);
    EXPECT_NEAR(w.z, 0, 1e-4f);
  }
}

TEST_F(Particles, SizeAndColourFollowTheirCurves) {
  ParticleSystem& ps = Make();
  ps.main.startLifetime = 1;
  ps.main.startSize = 2;
  ps.main.startColor = Color(1, 0.5f, 0, 1);
  ps.sizeOverLifetime.enabled = true;
  ps.sizeOverLifetime.size.keys = {{0, 1}, {1, 0}};
  ps.colorOverLifetime.enabled = true;
  ps.colorOverLifetime.color.keys = {{0, Color::white()}, {1, Color(1, 1, 1, 0)}};
  ps.emission.bursts = {{0, 1, 1, 0.01f}};
  e.RunFrames(30);  // half its life
  const Particle& p = ps.particles().at(0);
  // The curve multiplies the start size: 2 * 0.5 = 1 at half life. One frame shifts the size by
  // 0.033 and the alpha by 0.017, so both tolerances forgive one frame but not two.
  EXPECT_NEAR(p.size, 1, 0.05f);
  EXPECT_NEAR(p.color.a, 0.5f, 0.03f);
  // Start green 0.5 times a gradient green that stays 1; time plays no part, so the tolerance is
  // tight.
  EXPECT_NEAR(p.color.g, 0.5f, 1e-4f);
}

// The positions of a run of particles from one system.
std::vector<Vector3> Simulated(uint64_t engineSeed, bool autoSeed, uint32_t seed) {
  EngineConfig config;
  config.seed = engineSeed;
  // Each call builds and drops its own engine, so two runs share no random state and only the
  // arguments can make them differ.
  Engine e(config);
  auto* ps = GameObject::Create("fx").AddComponent<ParticleSystem>();
  ps->useAutoRandomSeed = autoSeed;
  ps->randomSeed = seed;
  // A sphere scatters the particles, which makes the random draws visible in their positions.
  ps->shape.shapeType = ParticleSystem::ShapeModule::Shape::Sphere;
  // Restart so that the seed settings above take effect.
  ps->Stop(false, ParticleSystem::StopBehavior::StopEmittingAndClear);
  ps->Play();
  e.RunFrames(40);
  std::vector<Vector3> out;
  for (const Particle& p : ps->particles()) out.push_back(p.position);
  return out;
}

TEST(ParticlesRandom, SameSeedSameParticles) {
  std::vector<Vector3> a = Simulated(7, true, 0);
  // Guards the comparisons below, since two empty lists would also be equal.
  ASSERT_GT(a.size(), 3u);
  // Compared exactly, not within a tolerance: one seed must reproduce the very same floats.
  EXPECT_EQ(a, Simulated(7, true, 0));
  EXPECT_NE(a, Simulated(8, true, 0));
  // A fixed seed ignores the engine's.
  EXPECT_EQ(Simulated(7, false, 99), Simulated(8, false, 99));
  EXPECT_NE(Simulated(7, false, 99), Simulated(7, false, 100));
}

TEST_F(Particles, ModulesReadFromTheirFields) {
  ParticleSystem& ps = Make();
  // Enums are stored as numbers, here 1 for World and 0 for Sphere, so renumbering them would
  // change the meaning of saved data. The extra braces around the burst and the curve key make
  // lists of one.
  Json json = {{"main", {{"gravityModifier", 0.5}, {"simulationSpace", 1}}},
               {"emission", {{"rateOverTime", 0}, {"bursts", {{{"time", 0.25}, {"count", 7}}}}}},
               {"shape", {{"shapeType", 0}, {"radius", 2}}},
               {"sizeOverLifetime", {{"enabled", true}, {"size", {{"keys", {{{"time", 0}, {"value", 2}}}}}}}},
               {"useAutoRandomSeed", false},
               {"randomSeed", 5}};
  Archive in(json, true, nullptr, "test");
  ps.Serialize(in);
  EXPECT_EQ(ps.main.gravityModifier, 0.5f);
  EXPECT_EQ(ps.main.simulationSpace, ParticleSystemSimulationSpace::World);
  ASSERT_EQ(ps.emission.bursts.size(), 1u);
  EXPECT_EQ(ps.emission.bursts[0].count, 7);
  EXPECT_EQ(ps.emission.bursts[0].time, 0.25f);
  EXPECT_EQ(ps.shape.shapeType, ParticleSystem::ShapeModule::Shape::Sphere);
  // The only key sits at time 0, so its value has to hold for later times as well.
  EXPECT_EQ(ps.sizeOverLifetime.size.Evaluate(0.7f), 2.0f);
  EXPECT_FALSE(ps.useAutoRandomSeed);
  EXPECT_EQ(ps.randomSeed, 5u);
  EXPECT_EQ(ps.main.startSpeed, 5.0f);  // absent fields keep their values
}

}  // namespace
