// ParticleSystem: the play state and main settings of a particle effect.
// Nothing is simulated or drawn yet; the clock runs so that game code sees
// a system play, finish and stop as it would with particles.
#pragma once

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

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
    void Serialize(Archive& ar);
  };
  enum class StopBehavior { StopEmittingAndClear, StopEmitting };

  MainModule main;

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

  State state_ = State::Stopped;
  double time_ = 0;        // within the cycle
  double elapsed_ = 0;     // since Play, delay included
  double stoppedAt_ = -1;  // elapsed_ when emission stopped; -1 while emitting
  bool cleared_ = false;
};

}  // namespace engine
