#include "engine/particle_system.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/serialize.h"
#include "engine/time.h"

namespace engine {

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
}

void ParticleSystem::Serialize(Archive& ar) { ar("main", main); }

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
    if (ps.state_ == State::Paused) {
      ps.state_ = State::Playing;
      return;
    }
    if (ps.state_ == State::Playing && ps.stoppedAt_ < 0) return;
    ps.state_ = State::Playing;
    ps.time_ = 0;
    ps.elapsed_ = 0;
    ps.stoppedAt_ = -1;
    ps.cleared_ = false;
  });
}

void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
  ForEach(withChildren, [behavior](ParticleSystem& ps) {
    if (ps.state_ == State::Stopped) return;
    if (ps.stoppedAt_ < 0) ps.stoppedAt_ = ps.elapsed_;
    if (behavior == StopBehavior::StopEmittingAndClear || ps.cleared_) {
      ps.state_ = State::Stopped;
      ps.time_ = 0;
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
    // A system that no longer emits has nothing left once cleared.
    if (ps.state_ != State::Stopped && ps.stoppedAt_ >= 0) {
      ps.state_ = State::Stopped;
      ps.time_ = 0;
    }
  });
}

void ParticleSystem::Simulate(float seconds, bool withChildren, bool restart) {
  ForEach(withChildren, [seconds, restart](ParticleSystem& ps) {
    if (restart || ps.state_ == State::Stopped) {
      ps.state_ = State::Playing;
      ps.time_ = ps.elapsed_ = 0;
      ps.stoppedAt_ = -1;
      ps.cleared_ = false;
    }
    ps.Advance(seconds);
    if (ps.state_ == State::Playing) ps.state_ = State::Paused;
  });
}

bool ParticleSystem::isEmitting() const {
  return state_ != State::Stopped && stoppedAt_ < 0 && elapsed_ >= main.startDelay;
}

void ParticleSystem::Advance(double dt) {
  if (state_ != State::Playing || dt <= 0) return;
  elapsed_ += dt;
  if (stoppedAt_ < 0) {
    double active = elapsed_ - main.startDelay;
    if (active > 0) {
      double d = std::max(main.duration, 1e-4f);
      if (main.loop) {
        time_ = std::fmod(active, d);
      } else if (active >= d) {
        time_ = d;
        stoppedAt_ = main.startDelay + d;
      } else {
        time_ = active;
      }
    }
  }
  // Particles emitted last live on for their lifetime.
  if (stoppedAt_ >= 0 && (cleared_ || elapsed_ >= stoppedAt_ + main.startLifetime - 1e-9)) {
    state_ = State::Stopped;
    time_ = 0;
  }
}

void ParticleSystem::Update() {
  float dt = main.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
  Advance(static_cast<double>(dt) * main.simulationSpeed);
}

void ParticleSystem::OnEnable() {
  if (main.playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() { Stop(false, StopBehavior::StopEmittingAndClear); }

}  // namespace engine
