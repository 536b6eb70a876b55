/*
 * Runs particle effects from emission to removal. Update passes the scaled frame time to Advance,
 * which moves the clock, steps the particles already alive and then emits those that fell due
 * during the step. Emission is worked out from elapsed_, startDelay and stoppedAt_, while time_
 * only reports the place in the cycle, so SetTime doesn't shift emission. Restart must run before
 * Advance has any effect on a stopped system.
 */
#include "engine/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/asset_serializers.h"
#include "engine/game_object.h"
#include "engine/particle_force_field.h"
#include "engine/serialize.h"
#include "engine/time.h"
#include "engine/transform.h"

namespace engine {
namespace {
constexpr float kGravity = 9.81f;

std::vector<ParticleSystem*>& Systems() {
  static std::vector<ParticleSystem*> list;
  return list;
}

float Uniform(RandomSource& r) { return static_cast<float>(r.NextDouble()); }

// A uniform z with a uniform angle around the axis spreads directions evenly over the sphere. The
// max keeps rounding from putting a negative number under the root.
Vector3 RandomDirection(RandomSource& r) {
  float z = 2 * Uniform(r) - 1;
  float phi = 2 * Mathf::PI * Uniform(r);
  float s = std::sqrt(std::max(0.0f, 1 - z * z));
  return {s * std::cos(phi), s * std::sin(phi), z};
}

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The pull of every force field reaching the particle, in the system's
// simulation space (see engine/particle_force_field.h).
Vector3 FieldAcceleration(const ParticleSystem& ps, const Particle& p) {
  const auto& fields = ParticleSystemForceField::All();
  if (fields.empty()) return {};
  const bool local = ps.main.simulationSpace == ParticleSystemSimulationSpace::Local;
  Vector3 a;
  for (const ParticleSystemForceField* f : fields) {
    // Testing the range first spares unlimited fields the conversion of the particle to world
    // space.
    if (f->range > 0 && !f->Reaches(ps.WorldPosition(p))) continue;
    Vector3 at = f->transform().position();
    // Particle positions and velocities are local here, so the field's position has to be brought
    // into the same space before subtracting.
    if (local) at = ps.transform().InverseTransformPoint(at);
    a += (at - p.position) * f->gravity - p.velocity * f->drag;
  }
  return a;
}
}  // namespace

// ---------------------------------------------------------------- curves

float ParticleCurve::Evaluate(float t) const {
  // Keys must be in ascending time, since the first segment ending at or after t is used. With
  // keys (0, 1) and (1, 0), t = 0.25 gives 0.75. Outside the keys the nearest end value holds, and
  // two keys at the same time make a step.
  if (keys.empty()) return 1;
  if (t <= keys.front().time) return keys.front().value;
  for (size_t i = 1; i < keys.size(); ++i) {
    const Key &a = keys[i - 1], &b = keys[i];
    if (t <= b.time)
      return b.time > a.time ? Mathf::Lerp(a.value, b.value, (t - a.time) / (b.time - a.time)) : b.value;
  }
  return keys.back().value;
}

// Follows the same search as ParticleCurve::Evaluate, so these keys need ascending times too.
Color ParticleGradient::Evaluate(float t) const {
  if (keys.empty()) return Color::white();
  if (t <= keys.front().time) return keys.front().color;
  for (size_t i = 1; i < keys.size(); ++i) {
    const Key &a = keys[i - 1], &b = keys[i];
    if (t <= b.time)
      return b.time > a.time ? Color::Lerp(a.color, b.color, (t - a.time) / (b.time - a.time)) : b.color;
  }
  return keys.back().color;
}

void ParticleCurve::Key::Serialize(Archive& ar) {
  ar("time", time);
  ar("value", value);
}
void ParticleCurve::Serialize(Archive& ar) { ar("keys", keys); }
void ParticleGradient::Key::Serialize(Archive& ar) {
  ar("time", time);
  ar("color", color);
}
void ParticleGradient::Serialize(Archive& ar) { ar("keys", keys); }

void ParticleSystem::MainModule::Serialize(Archive& ar) {
  ar("duration", duration);
  ar("loop", loop);
  ar("playOnAwake", playOnAwake);
  ar("startDelay", startDelay);
  ar("startLifetime", startLifetime);
  ar("startSpeed", startSpeed);
  ar("startSize", startSize);
  ar("startColor", startColor);
  ar("simulationSpeed", simulationSpeed);
  ar("useUnscaledTime", useUnscaledTime);
  ar("maxParticles", maxParticles);
  ar("gravityModifier", gravityModifier);
  ar("startRotation", startRotation);
  ar("simulationSpace", simulationSpace);
}

void ParticleSystem::Burst::Serialize(Archive& ar) {
  ar("time", time);
  ar("count", count);
  ar("cycleCount", cycleCount);
  ar("repeatInterval", repeatInterval);
}

void ParticleSystem::EmissionModule::Serialize(Archive& ar) {
  ar("enabled", enabled);
  ar("rateOverTime", rateOverTime);
  ar("bursts", bursts);
}

void ParticleSystem::ShapeModule::Serialize(Archive& ar) {
  ar("enabled", enabled);
  ar("shapeType", shapeType);
  ar("angle", angle);
  ar("radius", radius);
  ar("scale", scale);
}

void ParticleSystem::SizeOverLifetimeModule::Serialize(Archive& ar) {
  ar("enabled", enabled);
  ar("size", size);
}

void ParticleSystem::ColorOverLifetimeModule::Serialize(Archive& ar) {
  ar("enabled", enabled);
  ar("color", color);
}

void ParticleSystem::RendererModule::Serialize(Archive& ar) {
  ar("texture", texture);
  ar("additive", additive);
}

// Only the settings pass through the archive; the play state, clocks and live particles do not.
void ParticleSystem::Serialize(Archive& ar) {
  ar("main", main);
  ar("emission", emission);
  ar("shape", shape);
  ar("sizeOverLifetime", sizeOverLifetime);
  ar("colorOverLifetime", colorOverLifetime);
  ar("renderer", renderer);
  ar("useAutoRandomSeed", useAutoRandomSeed);
  ar("randomSeed", randomSeed);
}

// With children, this system is reached only through the list from GetComponentsInChildren, so
// that list has to include it.
template <class F>
void ParticleSystem::ForEach(bool withChildren, F&& f) {
  if (!withChildren) {
    f(*this);
    return;
  }
  for (ParticleSystem* ps : GetComponentsInChildren<ParticleSystem>(true)) f(*ps);
}

void ParticleSystem::Play(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& ps) {
    // Resuming keeps the particles, the clock and any recorded end of emission.
    if (ps.state_ == State::Paused) {
      ps.state_ = State::Playing;
      return;
    }
    // A system still emitting is left alone. One that is only waiting for its last particles to
    // die starts over, which removes them.
    if (ps.state_ == State::Playing && ps.stoppedAt_ < 0) return;
    ps.Restart();
  });
}

uint64_t ParticleSystem::NextSeed() const {
  return useAutoRandomSeed ? Random::source().NextU64() : randomSeed;
}

void ParticleSystem::Restart() {
  state_ = State::Playing;
  time_ = 0;
  elapsed_ = 0;
  stoppedAt_ = -1;
  cleared_ = false;
  particles_.clear();
  // Reseeding on each start makes runs with a fixed randomSeed draw the same sequence.
  random_ = std::make_unique<RandomSource>(NextSeed());
}

void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
  ForEach(withChildren, [behavior](ParticleSystem& ps) {
    if (ps.state_ == State::Stopped) return;
    // Only the first stop is recorded, so stopping again doesn't prolong the wait for the last
    // particles. A paused system stays paused here, and its particles age again only after Play.
    if (ps.stoppedAt_ < 0) ps.stoppedAt_ = ps.elapsed_;
    if (behavior == StopBehavior::StopEmittingAndClear || ps.cleared_) {
      ps.state_ = State::Stopped;
      ps.time_ = 0;
      ps.particles_.clear();
    }
  });
}

void ParticleSystem::Pause(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& ps) {
    if (ps.state_ == State::Playing) ps.state_ = State::Paused;
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& ps) {
    ps.cleared_ = true;
    ps.particles_.clear();
    // A system that no longer emits has nothing left once cleared.
    if (ps.state_ != State::Stopped && ps.stoppedAt_ >= 0) {
      ps.state_ = State::Stopped;
      ps.time_ = 0;
    }
  });
}

void ParticleSystem::Simulate(float seconds, bool withChildren, bool restart) {
  ForEach(withChildren, [seconds, restart](ParticleSystem& ps) {
    if (restart || ps.state_ == State::Stopped) ps.Restart();
    ps.Advance(seconds);
    // A system that ran out inside Advance stays stopped; a playing one is held at the reached
    // moment, from which Play continues.
    if (ps.state_ == State::Playing) ps.state_ = State::Paused;
  });
}

bool ParticleSystem::isEmitting() const {
  return state_ != State::Stopped && stoppedAt_ < 0 && elapsed_ >= main.startDelay;
}

void ParticleSystem::Advance(double dt) {
  if (state_ != State::Playing || dt <= 0) return;
  // Emission time covered by this step: from the end of the delay until
  // emission stops.
  auto emissionClock = [this] {
    double t = elapsed_;
    if (stoppedAt_ >= 0) t = std::min(t, stoppedAt_);
    return std::max(0.0, t - main.startDelay);
  };
  // Must be read before elapsed_ moves, as it marks where the previous step's emission ended. With
  // a delay of 1, a step from 0.9 to 1.2 emits over 0 to 0.2.
  double emittedUntil = emissionClock();
  elapsed_ += dt;
  if (stoppedAt_ < 0) {
    double active = elapsed_ - main.startDelay;
    if (active > 0) {
      // The lower bound keeps fmod from dividing by a zero duration.
      double d = std::max(main.duration, 1e-4f);
      if (main.loop) {
        time_ = std::fmod(active, d);
      } else if (active >= d) {
        time_ = d;
        // Records the exact end of the cycle, not the end of the step, so nothing is emitted past
        // the duration. With delay 1 and duration 5, a step reaching 6.2 sets this to 6.
        stoppedAt_ = main.startDelay + d;
      } else {
        time_ = active;
      }
    }
  }
  // Runs before emission because SpawnOne already moves new particles by their own age; the other
  // order would move them twice.
  StepParticles(static_cast<float>(dt));
  EmitBetween(emittedUntil, emissionClock());
  // Particles emitted last live on for their lifetime.
  if (stoppedAt_ >= 0 && (cleared_ || elapsed_ >= stoppedAt_ + main.startLifetime - 1e-9)) {
    state_ = State::Stopped;
    time_ = 0;
    particles_.clear();
  }
}

// Covers the half-open span from `from` up to but excluding `to`, so an emission on the border of
// two steps happens once.
void ParticleSystem::EmitBetween(double from, double to) {
  if (!emission.enabled || to <= from) return;
  // The rate's particles fall at whole multiples of its interval.
  if (emission.rateOverTime > 0) {
    double rate = emission.rateOverTime;
    // At rate 10, a span of 0.25 to 0.45 gives k = 3 and 4: particles due at 0.3 and 0.4, with
    // ages 0.15 and 0.05.
    for (double k = std::ceil(from * rate); k < to * rate; ++k) SpawnOne(static_cast<float>(to - k / rate));
  }
  if (emission.bursts.empty()) return;
  double d = std::max(main.duration, 1e-4f);
  // Starts at the cycle containing `from`, and a step may cross into later ones. With duration 5,
  // a span of 9.9 to 10.2 visits cycles 1 and 2, and a burst at time 0 fires at 10.
  for (double cycle = std::floor(from / d); cycle * d < to; ++cycle) {
    for (const Burst& b : emission.bursts) {
      // A positive interval guarantees that a burst with no cycle limit reaches the end of the
      // cycle and leaves the loop.
      double interval = std::max(b.repeatInterval, 1e-3f);
      for (int i = 0; b.cycleCount <= 0 || i < b.cycleCount; ++i) {
        double inCycle = b.time + i * interval;
        if (inCycle >= d) break;
        double at = cycle * d + inCycle;
        if (at < from || at >= to) continue;
        for (int n = 0; n < b.count; ++n) SpawnOne(static_cast<float>(to - at));
      }
    }
    // Rounding can leave `to` slightly above the duration; without this, a one-shot system could
    // then fire its time 0 burst again.
    if (!main.loop) break;
  }
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) SpawnOne(0);
}

void ParticleSystem::SpawnOne(float age) {
  // When the system is full the particle is dropped, not postponed.
  if (static_cast<int>(particles_.size()) >= main.maxParticles) return;
  // It would already be dead by now. A startLifetime of 0 therefore spawns nothing, even at age 0.
  if (age >= main.startLifetime) return;
  // Emit can be called before the first Restart, when there is no random source yet.
  if (!random_)
    random_ = std::make_unique<RandomSource>(useAutoRandomSeed ? Random::source().NextU64() : randomSeed);
  RandomSource& r = *random_;
  // Boxes and a disabled shape keep this +z direction.
  Vector3 pos, dir{0, 0, 1};
  if (shape.enabled) {
    switch (shape.shapeType) {
      case ShapeModule::Shape::Sphere:
      case ShapeModule::Shape::Hemisphere:
        dir = RandomDirection(r);
        if (shape.shapeType == ShapeModule::Shape::Hemisphere) dir.z = std::fabs(dir.z);
        // Volume grows with the cube of the radius, so the cube root fills the ball evenly: a draw
        // of 0.125 lands at half the radius, which encloses an eighth of the volume.
        pos = dir * (shape.radius * std::cbrt(Uniform(r)));
        break;
      case ShapeModule::Shape::Circle: {
        float a = 2 * Mathf::PI * Uniform(r);
        dir = {std::cos(a), std::sin(a), 0};
        // Area grows with the square of the radius, hence the square root: a draw of 0.25 lands at
        // half the radius.
        pos = dir * (shape.radius * std::sqrt(Uniform(r)));
        break;
      }
      case ShapeModule::Shape::Box:
        pos = {(Uniform(r) - 0.5f) * shape.scale.x, (Uniform(r) - 0.5f) * shape.scale.y,
               (Uniform(r) - 0.5f) * shape.scale.z};
        break;
      case ShapeModule::Shape::Cone:
      default: {
        float a = 2 * Mathf::PI * Uniform(r), rr = std::sqrt(Uniform(r));
        Vector2 u{rr * std::cos(a), rr * std::sin(a)};
        // The lean grows from none at the centre to the full angle at the rim. Clamping to 89
        // degrees keeps the tangent finite.
        float spread = std::tan(Mathf::Clamp(shape.angle, 0.0f, 89.0f) * Mathf::Deg2Rad);
        pos = {u.x * shape.radius, u.y * shape.radius, 0};
        dir = Vector3(u.x * spread, u.y * spread, 1).normalized();
        break;
      }
    }
  }
  Particle p;
  p.velocity = dir * main.startSpeed;
  p.position = pos;
  // World-space particles take the transform's pose once, at birth, and don't follow it
  // afterwards.
  if (main.simulationSpace == ParticleSystemSimulationSpace::World) {
    p.position = transform().TransformPoint(pos);
    p.velocity = transform().TransformDirection(p.velocity);
  }
  p.lifetime = std::max(main.startLifetime, 1e-4f);
  p.startSize = p.size = main.startSize;
  p.startColor = p.color = main.startColor;
  p.rotation = main.startRotation;
  // Emitted part-way through a step: catch up with the rest of it.
  if (age > 0) Integrate(p, age, Gravity());
  particles_.push_back(p);
}

Vector3 ParticleSystem::Gravity() const {
  Vector3 g{0, -kGravity * main.gravityModifier, 0};
  // Turned into local axes so that particles still fall towards the world's down when the object
  // is rotated.
  if (main.simulationSpace == ParticleSystemSimulationSpace::Local && main.gravityModifier != 0)
    g = transform().worldToLocalMatrix().MultiplyVector(g);
  return g;
}

// Updates velocity before position, so the move uses the new velocity: from rest under -9.81, a
// step of 0.1 gives speed -0.981 and a move of -0.0981. Size and colour are recomputed from their
// start values each time, so the multipliers don't pile up.
void ParticleSystem::Integrate(Particle& p, float dt, Vector3 g) const {
  p.age += dt;
  p.velocity += (g + FieldAcceleration(*this, p)) * dt;
  p.position += p.velocity * dt;
  float t = Mathf::Clamp01(p.age / p.lifetime);
  p.size = p.startSize * (sizeOverLifetime.enabled ? sizeOverLifetime.size.Evaluate(t) : 1.0f);
  p.color =
      colorOverLifetime.enabled ? Multiply(p.startColor, colorOverLifetime.color.Evaluate(t)) : p.startColor;
}

void ParticleSystem::StepParticles(float dt) {
  if (particles_.empty()) return;
  Vector3 g = Gravity();
  for (Particle& p : particles_) Integrate(p, dt, g);
  // Removal comes after the move, and the small tolerance keeps rounding from granting a particle
  // an extra step.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime - 1e-6f; });
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
  if (main.simulationSpace == ParticleSystemSimulationSpace::World) return p.position;
  return transform().TransformPoint(p.position);
}

float ParticleSystem::WorldSize(const Particle& p) const {
  if (main.simulationSpace == ParticleSystemSimulationSpace::World) return p.size;
  Vector3 s = transform().lossyScale();
  // A particle has a single size, so the largest absolute axis scale applies: size 0.5 under scale
  // (1, 2, 1) becomes 1.
  return p.size * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

const std::vector<ParticleSystem*>& ParticleSystem::All() { return Systems(); }

void ParticleSystem::Update() {
  float dt = main.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
  Advance(static_cast<double>(dt) * main.simulationSpeed);
}

void ParticleSystem::OnEnable() {
  Systems().push_back(this);
  // Starts this system alone; child systems follow their own playOnAwake when they are enabled.
  if (main.playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
  std::erase(Systems(), this);
  // Clearing leaves the system stopped, so a later Play begins a fresh run instead of resuming.
  Stop(false, StopBehavior::StopEmittingAndClear);
}

}  // namespace engine
