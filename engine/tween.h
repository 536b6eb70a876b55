// Tweens: values that change over time with an ease, run by the engine once a
// frame (frame step 6, after routines). Game code creates them through the
// shortcuts (DOMove, DOScale, DOFade...), DOTween::To, DOVirtual and
// DOTween::Sequence, and keeps at most a Tween handle.
//
// Timing rules:
// - Durations and delays are in scaled game time unless SetUpdate(true).
// - A tween created during a frame's updates, input or routines gets that
//   frame's delta in the same frame's tween step; one created inside a tween
//   callback first advances in the next frame.
// - The start value is read when the tween starts playing, after its delay.
// - Callbacks run in this order: OnStart (once), the new value is written,
//   OnUpdate, OnStepComplete (per finished loop), OnComplete, OnKill.
// - Killing does not run OnComplete unless asked to complete. A tween whose
//   target is destroyed is killed without touching the target and without
//   running any of its callbacks.
// - A zero-duration tween completes in its first update.
// - Of two tweens on the same property, the one created later wins.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/tween_ease.h"

namespace engine {

enum class LoopType : uint8_t {
  Restart,      // each loop jumps back to the start value
  Yoyo,         // loops alternate direction (back and forth)
  Incremental,  // each loop continues from where the last one ended
};

class Sequence;

// A handle to a tween. Copyable and cheap; once the tween is killed (or has
// completed and was auto-killed) every call on the handle does nothing and
// every query answers "not active".
class Tween {
 public:
  Tween() = default;

  Tween& SetEase(Ease ease);
  // Only before the tween has started.
  Tween& SetDelay(float seconds);
  // loops = -1 runs endlessly.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  Tween& SetId(std::string id);
  Tween& SetId(int id);
  // The object the tween belongs to: killed with it, found by DOTween::Kill(target).
  Tween& SetTarget(Object& target);
  Tween& SetTarget(Object* target);
  // true: runs on unscaled time (ignores Time::timeScale).
  Tween& SetUpdate(bool ignoreTimeScale);
  // The end value counts from the start value (end = start + given); only
  // before the tween has started.
  Tween& SetRelative(bool relative = true);
  // false: the tween stays alive after completing, so that it can be restarted.
  Tween& SetAutoKill(bool autoKill);
  Tween& OnStart(std::function<void()> fn);
  Tween& OnUpdate(std::function<void()> fn);
  Tween& OnStepComplete(std::function<void()> fn);
  Tween& OnComplete(std::function<void()> fn);
  Tween& OnKill(std::function<void()> fn);

  // Alive (not killed).
  bool IsActive() const;
  // Alive, not paused and not complete.
  bool IsPlaying() const;
  bool IsComplete() const;
  const std::string& id() const;

  // complete = true sends it to its end first (running OnComplete).
  void Kill(bool complete = false);
  // Jumps to the end value and completes. Does nothing on endless tweens.
  void Complete();
  void Pause();
  void Play();
  // Back to the start (delay included) and playing.
  void Restart();
  // Seconds played, without the delay (all loops, or the current loop only).
  float Elapsed(bool includeLoops = true) const;
  // Seconds of one loop, or of all loops (infinity when endless).
  float Duration(bool includeLoops = true) const;

  friend bool operator==(const Tween& a, const Tween& b) {
    return a.slot_ == b.slot_ && a.serial_ == b.serial_;
  }

  // Internal: handles are made by the tween manager.
  Tween(uint32_t slot, uint32_t serial) : slot_(slot), serial_(serial) {}
  uint32_t slot() const { return slot_; }
  uint32_t serial() const { return serial_; }

 private:
  uint32_t slot_ = 0;
  uint32_t serial_ = 0;  // unique in the process; 0 is never a live tween
};

// A timeline of tweens and callbacks, itself a tween. A tween added to a
// sequence is driven by the sequence only (configure it before adding it).
// Callbacks placed in a sequence run when the timeline passes them going
// forward.
class Sequence : public Tween {
 public:
  Sequence() = default;
  // Internal: DOTween::Sequence() makes them.
  explicit Sequence(Tween t) : Tween(t) {}

  // At the end of the timeline.
  Sequence& Append(Tween tween);
  // At the start time of the item added last.
  Sequence& Join(Tween tween);
  // At `atSeconds` from the start of the timeline.
  Sequence& Insert(float atSeconds, Tween tween);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(float atSeconds, std::function<void()> fn);

  Sequence& SetEase(Ease e) {
    Tween::SetEase(e);
    return *this;
  }
  Sequence& SetDelay(float s) {
    Tween::SetDelay(s);
    return *this;
  }
  Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) {
    Tween::SetLoops(loops, type);
    return *this;
  }
  Sequence& SetId(std::string id) {
    Tween::SetId(std::move(id));
    return *this;
  }
  Sequence& SetId(int id) {
    Tween::SetId(id);
    return *this;
  }
  Sequence& SetTarget(Object& t) {
    Tween::SetTarget(t);
    return *this;
  }
  Sequence& SetUpdate(bool ignoreTimeScale) {
    Tween::SetUpdate(ignoreTimeScale);
    return *this;
  }
  Sequence& SetAutoKill(bool autoKill) {
    Tween::SetAutoKill(autoKill);
    return *this;
  }
  Sequence& OnStart(std::function<void()> fn) {
    Tween::OnStart(std::move(fn));
    return *this;
  }
  Sequence& OnUpdate(std::function<void()> fn) {
    Tween::OnUpdate(std::move(fn));
    return *this;
  }
  Sequence& OnStepComplete(std::function<void()> fn) {
    Tween::OnStepComplete(std::move(fn));
    return *this;
  }
  Sequence& OnComplete(std::function<void()> fn) {
    Tween::OnComplete(std::move(fn));
    return *this;
  }
  Sequence& OnKill(std::function<void()> fn) {
    Tween::OnKill(std::move(fn));
    return *this;
  }
};

namespace detail {
// Up to four floats: a float, a vector, a colour (r, g, b, a) or a quaternion.
struct TweenValue {
  float v[4] = {0, 0, 0, 0};
};
// A getter/setter pair for tweens on arbitrary values.
struct TweenCustom {
  std::function<TweenValue()> get;
  std::function<void(const TweenValue&)> set;
};
// How a tween reads and writes its property. `target` is the live target (null
// for tweens without one); `custom` is the tween's getter/setter pair when it
// has one; `mask` says which components the tween drives (bit i: v[i]).
struct TweenProperty {
  TweenValue (*read)(Object* target, const TweenCustom* custom);
  void (*write)(Object* target, const TweenCustom* custom, const TweenValue& value, uint8_t mask);
};
// How the value between start and end is formed.
enum class TweenBlend : uint8_t {
  None,        // no value (delayed calls, intervals)
  Lerp,        // component-wise
  Euler,       // Euler angles, the shortest way round on each axis
  Quaternion,  // spherical
  Punch,       // decaying oscillation around the start
  Shake,       // decaying random offsets around the start
};
inline constexpr uint8_t kMaskAll = 0xF;

struct TweenSpec {
  Object* target = nullptr;
  const TweenProperty* property = nullptr;
  TweenBlend blend = TweenBlend::Lerp;
  uint8_t mask = kMaskAll;
  TweenValue end;    // end value; for punch and shake the strength
  TweenValue extra;  // punch: vibrato, elasticity; shake: vibrato, fade out
  float duration = 0;
  bool fixedStart = false;  // start with `start` instead of reading the property
  TweenValue start;
  uint32_t seed = 0;  // shakes
  std::unique_ptr<TweenCustom> custom;
};
// Creates a tween in the running engine (an inert handle when there is none).
Tween CreateTween(TweenSpec spec);

inline TweenValue Pack(float f) { return {{f, 0, 0, 0}}; }
inline TweenValue Pack(Vector2 v) { return {{v.x, v.y, 0, 0}}; }
inline TweenValue Pack(Vector3 v) { return {{v.x, v.y, v.z, 0}}; }
inline TweenValue Pack(Color c) { return {{c.r, c.g, c.b, c.a}}; }
inline TweenValue Pack(Quaternion q) { return {{q.x, q.y, q.z, q.w}}; }
inline Vector2 UnpackVector2(const TweenValue& t) { return {t.v[0], t.v[1]}; }
inline Vector3 UnpackVector3(const TweenValue& t) { return {t.v[0], t.v[1], t.v[2]}; }
inline Color UnpackColor(const TweenValue& t) { return {t.v[0], t.v[1], t.v[2], t.v[3]}; }
inline Quaternion UnpackQuaternion(const TweenValue& t) { return {t.v[0], t.v[1], t.v[2], t.v[3]}; }
// Copies the components named by mask from `value` into `into`.
inline void Merge(TweenValue& into, const TweenValue& value, uint8_t mask) {
  for (int i = 0; i < 4; ++i)
    if (mask & (1u << i)) into.v[i] = value.v[i];
}
}  // namespace detail

// Runs every tween of one engine.
class TweenManager {
 public:
  TweenManager();
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // Advances every running tween (frame step 6).
  void Advance(float deltaTime, float unscaledDeltaTime);

  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
  TweenManager* previous_ = nullptr;  // the manager that was current before this one
};

// Global control, DOTween style.
namespace DOTween {
// Tweens that change a value through a getter and a setter. SetTarget ties
// them to an object.
Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end, float duration);
Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end, float duration);
Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration);
// A new, empty sequence.
engine::Sequence Sequence();

// These return how many tweens they affected. A target matches the tweens
// whose target is exactly that object (a transform's tweens are not its game
// object's); tweens inside sequences are killed with them too.
int Kill(const Object& target, bool complete = false);
int Kill(const std::string& id, bool complete = false);
int Kill(int id, bool complete = false);
int KillAll(bool complete = false);
int Complete(const Object& target);
int Complete(const std::string& id);
int Complete(int id);
int Pause(const Object& target);
int Play(const Object& target);
// An alive tween with this id or target (and, when asked, one that is playing).
bool IsTweening(const std::string& id, bool alsoCheckIfPlaying = false);
bool IsTweening(int id, bool alsoCheckIfPlaying = false);
bool IsTweening(const Object& target, bool alsoCheckIfPlaying = false);
// Alive tweens outside sequences that are neither paused nor complete.
int TotalPlayingTweens();
}  // namespace DOTween

namespace DOVirtual {
// Calls onUpdate with a value going from `from` to `to`.
Tween Float(float from, float to, float duration, std::function<void(float)> onUpdate);
// Calls fn once, `delay` seconds from now.
Tween DelayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale = false);
}  // namespace DOVirtual

// Kills the tweens whose target is `target` (target.DOKill() in the design).
inline int DOKill(const Object& target, bool complete = false) { return DOTween::Kill(target, complete); }

}  // namespace engine

#include "engine/tween_shortcuts.h"
