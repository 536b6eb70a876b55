// Tween handles, sequence building and the global DOTween / DOVirtual calls.
#include <limits>

#include "engine/log.h"
#include "engine/tween_internal.h"

namespace engine {
namespace {

using Impl = TweenManager::Impl;

// Resolves a handle to its data, or null when no manager is current or the slot no longer answers
// to this serial. The handle methods below all depend on this lookup or on the same Find, which is
// what makes a stale or default handle inert instead of reaching another tween.
TweenData* Live(const Tween& h) {
  Impl* m = detail::CurrentTweens();
  return m ? m->Find(h.slot(), h.serial()) : nullptr;
}

// An empty function becomes a null pointer, so a null TweenCallback means "no callback". AddItem
// relies on that to tell a callback item from a tween item.
TweenCallback Wrap(std::function<void()> fn) {
  return fn ? std::make_shared<const std::function<void()>>(std::move(fn)) : nullptr;
}

// `which` selects the callback field. Assigning replaces what was there: a second OnComplete drops
// the first, and passing an empty function clears it.
void SetCallback(const Tween& h, TweenCallback TweenExtras::*which, std::function<void()> fn) {
  if (TweenData* t = Live(h)) t->Extras().*which = Wrap(std::move(fn));
}

// Property of DOTween::To tweens: the tween's own getter and setter.
detail::TweenValue ReadCustom(Object*, const detail::TweenCustom* c) { return c->get(); }
// The mask is ignored because a setter takes the whole value at once.
void WriteCustom(Object*, const detail::TweenCustom* c, const detail::TweenValue& v, uint8_t) { c->set(v); }
// Tweens keep a pointer to this pair, so it needs static lifetime. DOVirtual::Float shares it.
constexpr detail::TweenProperty kCustomProperty{&ReadCustom, &WriteCustom};

// Erases the value type: getter and setter are wrapped to speak TweenValue, so one property serves
// floats, vectors and colours. A Vector2 end of (3, 4) is packed as {3, 4, 0, 0}, and the setter
// receives (3, 4) back through `unpack`.
template <class V>
Tween MakeTo(std::function<V()> getter, std::function<void(V)> setter, V end, float duration,
             V (*unpack)(const detail::TweenValue&)) {
  // Calling an empty std::function throws, so it is refused here rather than in the middle of a
  // frame. The returned default handle still accepts chained setters, which do nothing.
  if (!getter || !setter) {
    Debug::LogError("DOTween.To needs a getter and a setter");
    return {};
  }
  detail::TweenSpec spec;
  spec.property = &kCustomProperty;
  spec.end = detail::Pack(end);
  spec.duration = duration;
  spec.custom = std::make_unique<detail::TweenCustom>();
  spec.custom->get = [g = std::move(getter)] { return detail::Pack(g()); };
  spec.custom->set = [s = std::move(setter), unpack](const detail::TweenValue& v) { s(unpack(v)); };
  return detail::CreateTween(std::move(spec));
}

float UnpackFloat(const detail::TweenValue& v) { return v.v[0]; }

// With `complete` set, each match is sent to its end before it is killed; the other order would
// leave nothing to complete. Returns the count reported by ForEach.
template <class Match>
int KillWhere(Match match, bool complete) {
  Impl* m = detail::CurrentTweens();
  if (!m) return 0;
  return m->ForEach(match, [&](uint32_t s) {
    if (complete) m->Complete(s);
    m->Kill(s, true);
  });
}

template <class Match>
int CompleteWhere(Match match) {
  Impl* m = detail::CurrentTweens();
  if (!m) return 0;
  // Leaves out children, which their sequence drives, endless tweens (loops is -1), which have no
  // end to jump to, and tweens already complete. None of these are counted.
  return m->ForEach([&](const TweenData& t) { return !t.nested && t.loops > 0 && !t.complete && match(t); },
                    [&](uint32_t s) { m->Complete(s); });
}

// Unlike CompleteWhere, this also looks at tweens inside sequences. Killed entries met in `order`
// are passed over.
template <class Match>
bool AnyWhere(Match match, bool alsoCheckIfPlaying) {
  Impl* m = detail::CurrentTweens();
  if (!m) return false;
  for (uint32_t s : m->order) {
    const TweenData& t = m->slots[s];
    if (!t.killed && match(t) && (!alsoCheckIfPlaying || (t.playing && !t.complete))) return true;
  }
  return false;
}

// Captures the id by value, so the predicate doesn't need the object. Without the hasTarget test,
// a tween with no target would be compared by its default id.
auto ByTarget(const Object& o) {
  return [id = o.id()](const TweenData& t) { return t.hasTarget && t.target == id; };
}
// Holds a reference, so the predicate must not outlive the caller's string; the callers here use
// it within one call. An empty id matches nothing, otherwise it would select every tween that was
// never given an id.
auto ById(const std::string& id) {
  return [&id](const TweenData& t) { return !id.empty() && t.id == id; };
}

}  // namespace

// ---------------------------------------------------------------- creation

namespace detail {
// Copies the spec into a newly allocated slot and returns the handle for it. Only the target's id
// is kept, not its pointer, so the tween holds no address that could dangle once the object is
// destroyed.
Tween CreateTween(TweenSpec spec) {
  Impl* m = CurrentTweens();
  if (!m) {
    Debug::LogError("A tween was created with no engine running; it does nothing");
    return {};
  }
  uint32_t s = m->Allocate();
  TweenData& t = m->slots[s];
  t.hasTarget = spec.target != nullptr;
  if (spec.target) t.target = spec.target->id();
  t.property = spec.property;
  t.blend = spec.blend;
  t.mask = spec.mask;
  t.end = spec.end;
  t.extra = spec.extra;
  t.duration = spec.duration > 0 ? spec.duration : 0;  // NaN too
  t.fixedStart = spec.fixedStart;
  t.start = spec.start;
  t.seed = spec.seed;
  if (spec.custom) t.Extras().custom = std::move(spec.custom);
  return m->Handle(s);
}
}  // namespace detail

// ---------------------------------------------------------------- Tween

Tween& Tween::SetEase(Ease ease) {
  if (TweenData* t = Live(*this)) t->ease = ease;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  // Ignored once the tween has started. The comparison turns negative and NaN delays into 0.
  if (TweenData* t = Live(*this); t && !t->started) t->delay = seconds > 0 ? seconds : 0;
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (TweenData* t = Live(*this)) {
    // Any negative count becomes -1 (endless) and 0 becomes 1, so a count set here is never 0.
    // Duration and Elapsed multiply by it, and `loops > 0` serves as the test for "has an end".
    t->loops = loops < 0 ? -1 : std::max(loops, 1);
    t->loopType = type;
  }
  return *this;
}

Tween& Tween::SetId(std::string id) {
  if (TweenData* t = Live(*this)) t->id = std::move(id);
  return *this;
}

// Numeric ids are stored as decimal text, so SetId(7) and SetId("7") give the same id, and
// DOTween::Kill(7) finds both.
Tween& Tween::SetId(int id) { return SetId(std::to_string(id)); }

Tween& Tween::SetTarget(Object& target) { return SetTarget(&target); }

// Null detaches the tween from its object: it is then no longer found by target.
Tween& Tween::SetTarget(Object* target) {
  if (TweenData* t = Live(*this)) {
    t->hasTarget = target != nullptr;
    t->target = target ? target->id() : ObjectId{};
  }
  return *this;
}

Tween& Tween::SetUpdate(bool ignoreTimeScale) {
  if (TweenData* t = Live(*this)) t->ignoreTimeScale = ignoreTimeScale;
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  if (TweenData* t = Live(*this); t && !t->started) t->relative = relative;
  return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
  if (TweenData* t = Live(*this)) t->autoKill = autoKill;
  return *this;
}

Tween& Tween::OnStart(std::function<void()> fn) {
  SetCallback(*this, &TweenExtras::onStart, std::move(fn));
  return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
  SetCallback(*this, &TweenExtras::onUpdate, std::move(fn));
  return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> fn) {
  SetCallback(*this, &TweenExtras::onStepComplete, std::move(fn));
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
  SetCallback(*this, &TweenExtras::onComplete, std::move(fn));
  return *this;
}
Tween& Tween::OnKill(std::function<void()> fn) {
  SetCallback(*this, &TweenExtras::onKill, std::move(fn));
  return *this;
}

bool Tween::IsActive() const { return Live(*this) != nullptr; }

bool Tween::IsPlaying() const {
  const TweenData* t = Live(*this);
  return t && t->playing && !t->complete;
}

bool Tween::IsComplete() const {
  // A finished tween that has been auto-killed answers false here, because its handle is dead.
  // SetAutoKill(false) keeps the answer true.
  const TweenData* t = Live(*this);
  return t && t->complete;
}

const std::string& Tween::id() const {
  // Static, so that a dead handle can return a reference that stays valid. For a live tween the
  // reference points into the tween's own data; copy it if it must outlast the tween.
  static const std::string kNone;
  const TweenData* t = Live(*this);
  return t ? t->id : kNone;
}

void Tween::Kill(bool complete) {
  Impl* m = detail::CurrentTweens();
  if (!m || !m->Find(slot_, serial_)) return;
  if (complete) m->Complete(slot_);
  // Completing may already have killed the tween, through auto-kill or a callback. Looking it up
  // again by serial avoids killing it twice or hitting a new tween in the same slot.
  if (m->Find(slot_, serial_)) m->Kill(slot_, true);
}

void Tween::Complete() {
  if (Live(*this)) detail::CurrentTweens()->Complete(slot_);
}

void Tween::Pause() {
  if (TweenData* t = Live(*this)) t->playing = false;
}

void Tween::Play() {
  // Only lifts a pause. A tween that is complete stays complete and needs Restart.
  if (TweenData* t = Live(*this)) t->playing = true;
}

void Tween::Restart() {
  if (Live(*this)) detail::CurrentTweens()->Restart(slot_);
}

float Tween::Elapsed(bool includeLoops) const {
  const TweenData* t = Live(*this);
  if (!t) return 0;
  // `elapsed` includes the delay, so that is taken off first. With delay 1, duration 2, 3 loops
  // and elapsed 6, 5 seconds are played; after 2 completed loops the current loop is at 5 - 4 = 1.
  // A complete tween reports the full duration, as subtracting all its loops would give 0.
  double played = std::max(0.0, t->elapsed - t->delay);
  if (t->loops > 0) played = std::min(played, static_cast<double>(t->duration) * t->loops);
  if (!includeLoops && t->duration > 0)
    played = t->complete ? t->duration : played - static_cast<double>(t->duration) * t->completedLoops;
  return static_cast<float>(played);
}

float Tween::Duration(bool includeLoops) const {
  const TweenData* t = Live(*this);
  if (!t) return 0;
  if (!includeLoops) return t->duration;
  // The delay is not included: 2 seconds with 3 loops gives 6. Endless is tested first, since
  // multiplying by -1 would give a negative length.
  return t->loops < 0 ? std::numeric_limits<float>::infinity() : t->duration * static_cast<float>(t->loops);
}

// ---------------------------------------------------------------- Sequence

namespace {
// Adds a tween or a callback to a sequence at `at`.
void AddItem(Sequence& seq, double at, Tween child, TweenCallback callback) {
  // A non-null callback makes a callback item and `child` is ignored; otherwise `child` is added.
  // The isSequence test matters because a Sequence handle can be constructed from any Tween.
  Impl* m = detail::CurrentTweens();
  TweenData* sq = m ? m->Find(seq.slot(), seq.serial()) : nullptr;
  if (!sq || !sq->isSequence) return;
  SequenceData& sd = *sq->extras->sequence;
  SequenceItem item;
  item.at = std::max(at, 0.0);
  if (!callback) {
    TweenData* c = m->Find(child.slot(), child.serial());
    if (!c) {
      Debug::LogWarning("Sequence: the tween to add is no longer active");
      return;
    }
    // A child may have only one driver, and it must not have begun on its own clock.
    if (c->nested || child.slot() == seq.slot() || c->started) {
      Debug::LogWarning("Sequence: a tween that runs on its own or in another sequence cannot be added");
      return;
    }
    // An endless child would have no finite end, and the timeline's length is computed from that
    // end.
    if (c->loops < 0) {
      Debug::LogWarning("Sequence: endless loops inside a sequence play once");
      c->loops = 1;
    }
    c->nested = true;
    item.slot = child.slot();
    item.serial = child.serial();
    // The span is read once, here. Changing the child's duration-related settings afterwards does
    // not move the timeline's end, so configure it first.
    item.span = c->Span();
  } else {
    item.callback = std::move(callback);
  }
  // Join reads this. Insert and InsertCallback set it too, so a Join after InsertCallback(5, fn)
  // starts at 5.
  sd.lastAt = item.at;
  // Grows only when the item ends later: on a 3 second timeline, an item at 1 with span 1 leaves
  // 3, with span 4 it gives 5.
  sq->duration = static_cast<float>(std::max<double>(sq->duration, item.at + item.span));
  sd.items.push_back(std::move(item));
}

double SequenceEnd(const Sequence& seq) {
  const TweenData* t = Live(seq);
  return t ? t->duration : 0;
}
}  // namespace

Sequence& Sequence::Append(Tween tween) {
  AddItem(*this, SequenceEnd(*this), tween, nullptr);
  return *this;
}

Sequence& Sequence::Join(Tween tween) {
  TweenData* t = Live(*this);
  // After appending A (2 seconds) and B, lastAt is 2, so the joined tween starts together with B.
  AddItem(*this, t && t->isSequence ? t->extras->sequence->lastAt : 0, tween, nullptr);
  return *this;
}

Sequence& Sequence::Insert(float atSeconds, Tween tween) {
  AddItem(*this, atSeconds, tween, nullptr);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  TweenData* t = Live(*this);
  if (t && t->isSequence && seconds > 0) {
    // A gap adds no item, it only moves the end. On a 2 second timeline, an interval of 1 sets
    // lastAt to 2 and the duration to 3: a following Join starts at 2, an Append at 3.
    t->extras->sequence->lastAt = t->duration;
    t->duration += seconds;
  }
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  // An empty function must stop here: Wrap would return null and AddItem would take the item for a
  // tween.
  if (fn) AddItem(*this, SequenceEnd(*this), {}, Wrap(std::move(fn)));
  return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> fn) {
  if (fn) AddItem(*this, atSeconds, {}, Wrap(std::move(fn)));
  return *this;
}

// ---------------------------------------------------------------- DOTween

namespace DOTween {

Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration) {
  return MakeTo<float>(std::move(getter), std::move(setter), end, duration, &UnpackFloat);
}
Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end, float duration) {
  return MakeTo<Vector2>(std::move(getter), std::move(setter), end, duration, &detail::UnpackVector2);
}
Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end, float duration) {
  return MakeTo<Vector3>(std::move(getter), std::move(setter), end, duration, &detail::UnpackVector3);
}
Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration) {
  return MakeTo<Color>(std::move(getter), std::move(setter), end, duration, &detail::UnpackColor);
}

// Starts as a tween without a value and with zero duration, which AddItem and AppendInterval
// extend. The ease is set to linear so that the timeline runs at an even pace by default.
// SequenceData must exist before the handle is returned, because AddItem dereferences it
// unchecked.
engine::Sequence Sequence() {
  detail::TweenSpec spec;
  spec.blend = detail::TweenBlend::None;
  Tween h = detail::CreateTween(std::move(spec));
  if (TweenData* t = Live(h)) {
    t->isSequence = true;
    t->ease = Ease::Linear;
    t->Extras().sequence = std::make_unique<SequenceData>();
  }
  return engine::Sequence(h);
}

int Kill(const Object& target, bool complete) { return KillWhere(ByTarget(target), complete); }
int Kill(const std::string& id, bool complete) { return KillWhere(ById(id), complete); }
int Kill(int id, bool complete) { return Kill(std::to_string(id), complete); }
int KillAll(bool complete) {
  // Counts a sequence as one; its children are killed with it.
  return KillWhere([](const TweenData& t) { return !t.nested; }, complete);
}

int Complete(const Object& target) { return CompleteWhere(ByTarget(target)); }
int Complete(const std::string& id) { return CompleteWhere(ById(id)); }
int Complete(int id) { return Complete(std::to_string(id)); }

int Pause(const Object& target) {
  Impl* m = detail::CurrentTweens();
  if (!m) return 0;
  // Only the target is tested, so tweens already paused are counted as well.
  return m->ForEach(ByTarget(target), [&](uint32_t s) { m->slots[s].playing = false; });
}

int Play(const Object& target) {
  Impl* m = detail::CurrentTweens();
  if (!m) return 0;
  return m->ForEach(ByTarget(target), [&](uint32_t s) { m->slots[s].playing = true; });
}

bool IsTweening(const std::string& id, bool alsoCheckIfPlaying) {
  return AnyWhere(ById(id), alsoCheckIfPlaying);
}
bool IsTweening(int id, bool alsoCheckIfPlaying) {
  return IsTweening(std::to_string(id), alsoCheckIfPlaying);
}
bool IsTweening(const Object& target, bool alsoCheckIfPlaying) {
  return AnyWhere(ByTarget(target), alsoCheckIfPlaying);
}

int TotalPlayingTweens() {
  Impl* m = detail::CurrentTweens();
  if (!m) return 0;
  int n = 0;
  for (uint32_t s : m->order) {
    const TweenData& t = m->slots[s];
    if (!t.killed && !t.nested && t.playing && !t.complete) ++n;
  }
  return n;
}

}  // namespace DOTween

// ---------------------------------------------------------------- DOVirtual

namespace DOVirtual {

Tween Float(float from, float to, float duration, std::function<void(float)> onUpdate) {
  if (!onUpdate) {
    Debug::LogError("DOVirtual.Float needs an update callback");
    return {};
  }
  detail::TweenSpec spec;
  spec.property = &kCustomProperty;
  // There is no getter, so the start has to be fixed: reading the property would call an empty
  // function.
  spec.fixedStart = true;
  spec.start = detail::Pack(from);
  spec.end = detail::Pack(to);
  spec.duration = duration;
  spec.custom = std::make_unique<detail::TweenCustom>();
  spec.custom->set = [fn = std::move(onUpdate)](const detail::TweenValue& v) { fn(v.v[0]); };
  return detail::CreateTween(std::move(spec));
}

Tween DelayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale) {
  // A zero-duration tween that waits out its delay and then finishes its single loop. Setting
  // OnStepComplete on the returned handle replaces `fn`.
  detail::TweenSpec spec;
  spec.blend = detail::TweenBlend::None;
  Tween t = detail::CreateTween(std::move(spec));
  // The call is the tween's one step, so that OnComplete stays free for callers.
  return t.SetDelay(delay).SetUpdate(ignoreTimeScale).OnStepComplete(std::move(fn));
}

}  // namespace DOVirtual

}  // namespace engine
