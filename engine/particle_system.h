// ParticleSystem: a particle effect. The play state runs on the engine
// clock (scaled or unscaled, times the simulation speed); while it plays the
// system emits particles (a rate over time and bursts), moves them with their
// start speed along the emission shape and with gravity, and lets them fade
// and resize over their lifetime. Drawing them (camera-facing billboards) is
// the renderer's. Randomness comes from a per-system source seeded when the
// system starts: from the engine's random source, or from randomSeed.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/random.h"

namespace engine {

class Texture2D;

enum class ParticleSystemSimulationSpace { Local = 0, World = 1 };

// A piecewise-linear curve over [0, 1]; no keys means a constant 1.
struct ParticleCurve {
  struct Key {
    float time = 0, value = 1;
    void Serialize(Archive& ar);
  };
  std::vector<Key> keys;
  float Evaluate(float t) const;
  void Serialize(Archive& ar);
};

// Colour keys over [0, 1], interpolated linearly; no keys means white.
struct ParticleGradient {
  struct Key {
    float time = 0;
    Color color = Color::white();
    void Serialize(Archive& ar);
  };
  std::vector<Key> keys;
  Color Evaluate(float t) const;
  void Serialize(Archive& ar);
};

struct Particle {
  Vector3 position;  // in the simulation space
  Vector3 velocity;
  float age = 0;
  float lifetime = 1;
  float startSize = 1;
  float size = 1;
  Color startColor = Color::white();
  Color color = Color::white();
  float rotation = 0;  // degrees, about the view axis
};

class ParticleSystem : public Component {
  TN_COMPONENT(ParticleSystem)
 public:
  struct MainModule {
    float duration = 5.0f;  // seconds of emission per cycle
    bool loop = true;
    bool playOnAwake = true;  // plays whenever the system is enabled
    float startDelay = 0.0f;
    float startLifetime = 5.0f;  // how long an emitted particle lives
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    Color startColor = Color::white();
    float simulationSpeed = 1.0f;
    bool useUnscaledTime = false;
    int maxParticles = 1000;
    // Multiplies the world's gravity (9.81 downwards).
    float gravityModifier = 0.0f;
    float startRotation = 0.0f;  // degrees
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    void Serialize(Archive& ar);
  };
  struct Burst {
    float time = 0;  // seconds into the cycle
    int count = 30;
    int cycleCount = 1;  // 0: repeats for the whole cycle
    float repeatInterval = 0.01f;
    void Serialize(Archive& ar);
  };
  struct EmissionModule {
    bool enabled = true;
    float rateOverTime = 10.0f;  // particles per second
    std::vector<Burst> bursts;
    void Serialize(Archive& ar);
  };
  // Where particles start and which way they fly (local space): a cone opens
  // along +z, a sphere or hemisphere (+z half) throws outwards from its
  // centre, a circle in the xy plane outwards from its centre, a box along +z.
  struct ShapeModule {
    enum class Shape { Sphere = 0, Hemisphere = 1, Cone = 4, Box = 5, Circle = 10 };
    bool enabled = true;
    Shape shapeType = Shape::Cone;
    float angle = 25.0f;  // cone half-angle, degrees
    float radius = 1.0f;
    Vector3 scale{1, 1, 1};  // box size
    void Serialize(Archive& ar);
  };
  struct SizeOverLifetimeModule {
    bool enabled = false;
    ParticleCurve size;  // multiplies the start size
    void Serialize(Archive& ar);
  };
  struct ColorOverLifetimeModule {
    bool enabled = false;
    ParticleGradient color;  // multiplies the start colour
    void Serialize(Archive& ar);
  };
  struct RendererModule {
    std::shared_ptr<Texture2D> texture;  // none: a soft round dot
    bool additive = false;
    void Serialize(Archive& ar);
  };
  enum class StopBehavior { StopEmittingAndClear, StopEmitting };

  MainModule main;
  EmissionModule emission;
  ShapeModule shape;
  SizeOverLifetimeModule sizeOverLifetime;
  ColorOverLifetimeModule colorOverLifetime;
  RendererModule renderer;
  bool useAutoRandomSeed = true;
  uint32_t randomSeed = 0;

  // Starts (or resumes when paused); with children, every particle system
  // below this object too.
  void Play(bool withChildren = true);
  // Ends emission; the system counts as stopped once its last particle has
  // died (at once when cleared).
  void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
  void Pause(bool withChildren = true);
  // Removes the particles alive now.
  void Clear(bool withChildren = true);
  // Restarts from the beginning, as a fresh Play.
  void Simulate(float seconds, bool withChildren = true, bool restart = true);

  bool isPlaying() const { return state_ == State::Playing; }
  bool isPaused() const { return state_ == State::Paused; }
  bool isStopped() const { return state_ == State::Stopped; }
  bool isEmitting() const;
  // Playing, paused, or stopped with particles still alive.
  bool IsAlive() const { return state_ != State::Stopped; }
  // Emits `count` particles now (as a burst would), playing or not.
  void Emit(int count);
  const std::vector<Particle>& particles() const { return particles_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  // Where a particle is in the world, and its size there.
  Vector3 WorldPosition(const Particle& p) const;
  float WorldSize(const Particle& p) const;
  // Enabled systems on active objects, in the order they were enabled.
  static const std::vector<ParticleSystem*>& All();

  // Seconds into the current cycle.
  float time() const { return static_cast<float>(time_); }
  void SetTime(float t) { time_ = t; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void Serialize(Archive& ar) override;

 private:
  enum class State { Stopped, Playing, Paused };
  template <class F>
  void ForEach(bool withChildren, F&& f);
  void Advance(double dt);
  void Restart();
  uint64_t NextSeed() const;
  void EmitBetween(double from, double to);
  void SpawnOne(float age);
  void StepParticles(float dt);
  // Gravity in the simulation space.
  Vector3 Gravity() const;
  void Integrate(Particle& p, float dt, Vector3 gravity) const;

  State state_ = State::Stopped;
  double time_ = 0;        // within the cycle
  double elapsed_ = 0;     // since Play, delay included
  double stoppedAt_ = -1;  // elapsed_ when emission stopped; -1 while emitting
  bool cleared_ = false;
  std::vector<Particle> particles_;
  std::unique_ptr<RandomSource> random_;
};

}  // namespace engine
