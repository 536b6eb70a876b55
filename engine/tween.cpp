// The tween manager: a slot table of tweens advanced once a frame.
//
// Slots are reused, so handles carry a process-wide serial as well as the
// slot. A killed tween keeps its slot (and its callbacks) until the end of the
// frame step or the next one, so that kills from inside callbacks never free
// anything that is still running.
#include <cmath>
#include <limits>

#include "engine/log.h"
#include "engine/tween_internal.h"

namespace engine {
namespace {

// Time tolerance when comparing elapsed time with loop and callback
// boundaries, so that 9 frames of 1/60 s finish a 0.15 s tween.
constexpr double kEps = 1e-5;
// Callbacks per step for loops passed in one frame (very short loops).
constexpr int kMaxLoopsPerStep = 1000;

uint32_t g_nextSerial = 1;
TweenManager* g_current = nullptr;

// Skips 0 when the counter wraps, because serial 0 marks a free slot and a sequence item that is a
// plain callback.
uint32_t NextSerial() {
  uint32_t s = g_nextSerial++;
  if (g_nextSerial == 0) g_nextSerial = 1;
  return s;
}

// Counts the callbacks in flight so that slots are never reclaimed under them.
struct CallbackScope {
  explicit CallbackScope(int& depth) : depth_(depth) { ++depth_; }
  ~CallbackScope() { --depth_; }
  int& depth_;
};

// Which loop a timeline is in and how far along (0..1) it is. A loop covers
// (k d, (k + 1) d], so the frame that reaches a loop's end shows its end value.
struct LoopState {
  bool done;
  int loop;       // the loop shown
  int completed;  // loops played to their end
  float pos;
};

// With duration 1 and 3 loops, time 1.0 gives loop 0 at pos 1 with 1 completed, and time 2.5 gives
// loop 2 at pos 0.5 with 2 completed. From time 3 on it is done and stays on loop 2 at pos 1. A
// duration of zero is done at once, even when looping forever.
LoopState LoopAt(const TweenData& t, double sinceStart) {
  const double d = t.duration;
  const int loops = t.loops;
  if (d <= 0 || (loops > 0 && sinceStart + kEps >= d * loops)) {
    int last = std::max(loops, 1);
    return {true, last - 1, last, 1};
  }
  // Caps the loop numbers so that the casts from double to int below stay in range on endless
  // tweens.
  constexpr double kMaxLoop = std::numeric_limits<int>::max() - 1;
  const double inv = 1.0 / d;
  const double x = std::max(sinceStart, 0.0) * inv;  // loops played, with the fraction
  const double epsX = kEps * inv;
  if (x < 1 - epsX) return {false, 0, 0, static_cast<float>(x)};  // the first loop: most tweens
  double shown = std::clamp(std::ceil(x - epsX) - 1, 0.0, kMaxLoop);
  double completed = std::min(std::floor(x + epsX), kMaxLoop);
  float pos = static_cast<float>(std::clamp(x - shown, 0.0, 1.0));
  return {false, static_cast<int>(shown), static_cast<int>(completed), pos};
}

// Punch: keyframes alternate around the start, decaying linearly; the odd ones
// swing back past the start by `elasticity`, the last one is the start.
float PunchKey(int k, int n, float elasticity) {
  // For n = 4 and elasticity 0.5 the keys are 1, -0.375, 0.5 and 0. Index -1 stands for the start,
  // where the first swing sets out.
  if (k < 0 || k >= n - 1) return 0;
  float decay = 1 - static_cast<float>(k) / static_cast<float>(n);
  return (k & 1) ? -elasticity * decay : decay;
}

// A reproducible number in [-1, 1] for shake keyframe k on one axis.
float ShakeUnit(uint32_t seed, uint32_t k, uint32_t axis) {
  // Hashes seed, keyframe and axis instead of drawing from a running generator, so a keyframe has
  // the same value whichever order or direction the tween is played in.
  uint32_t h = seed ^ (k * 0x9E3779B9u) ^ (axis * 0x85EBCA6Bu);
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  // The top 24 bits fit a float exactly and are scaled from 0..16777215 to -1 up to just below 1.
  return static_cast<float>(h >> 8) * (2.0f / 16777216.0f) - 1.0f;
}

// end holds the strength per axis here, not a destination. A non-zero extra.v[1] turns on the
// fade: key 5 of 10 is halved.
float ShakeKey(const TweenData& t, int k, int n, int axis) {
  if (k < 0 || k >= n - 1) return 0;
  float fade = t.extra.v[1] != 0 ? 1 - static_cast<float>(k) / static_cast<float>(n) : 1;
  return ShakeUnit(t.seed, static_cast<uint32_t>(k), static_cast<uint32_t>(axis)) * t.end.v[axis] * fade;
}

// Swings per second times duration, so 10 over 0.5 s makes 5. At least 2 are needed: one key away
// from the start and one back to it.
int Swings(const TweenData& t) {
  double n = std::round(static_cast<double>(t.extra.v[0]) * t.duration);
  return static_cast<int>(std::clamp(n, 2.0, 100000.0));
}

}  // namespace

namespace detail {
TweenManager::Impl* CurrentTweens() { return g_current ? &g_current->impl() : nullptr; }
}  // namespace detail

// ---------------------------------------------------------------- slots

TweenData* TweenManager::Impl::Find(uint32_t slot, uint32_t serial) {
  // A killed tween is treated as gone even while its slot still holds its data, and a handle from
  // an earlier use of the slot fails on the serial.
  if (serial == 0 || slot >= slots.size()) return nullptr;
  TweenData& t = slots[slot];
  return t.serial == serial && !t.killed ? &t : nullptr;
}

// May grow the slot table. Callbacks can create tweens and so end up here, which is why other
// methods index slots again after running one.
uint32_t TweenManager::Impl::Allocate() {
  uint32_t s;
  if (!free.empty()) {
    s = free.back();
    free.pop_back();
  } else {
    s = static_cast<uint32_t>(slots.size());
    slots.emplace_back();
  }
  slots[s] = TweenData{};
  slots[s].serial = NextSerial();
  order.push_back(s);
  return s;
}

Tween TweenManager::Impl::Handle(uint32_t slot) const { return Tween(slot, slots[slot].serial); }

// Compacts order in place, keeping the survivors in sequence: [4, 7, 2] with 7 killed becomes [4,
// 2], and 7 goes to the free list. When it returns early, anyKilled stays set, so a later call
// still does the work.
void TweenManager::Impl::Reclaim() {
  if (advancing || callbackDepth > 0 || !anyKilled) return;
  anyKilled = false;
  size_t w = 0;
  for (uint32_t s : order) {
    TweenData& t = slots[s];
    if (!t.killed) {
      order[w++] = s;
      continue;
    }
    if (t.extras) trash.push_back(std::move(t.extras));
    // Clearing the serial makes old handles and sequence items miss this slot from now on.
    t.serial = 0;
    free.push_back(s);
  }
  order.resize(w);
  // Callbacks are destroyed last: their captures may call back into tweens.
  std::vector<std::unique_ptr<TweenExtras>> garbage;
  // Moved to a local first, so a destructor that reenters Reclaim finds an empty trash and a
  // consistent table.
  garbage.swap(trash);
  garbage.clear();
  // Hands the emptied vector back to reuse its capacity, unless a nested call has put something in
  // trash.
  if (trash.empty()) trash.swap(garbage);
}

// ---------------------------------------------------------------- callbacks and kills

void TweenManager::Impl::Fire(uint32_t slot, TweenCallback TweenExtras::*which) {
  TweenExtras* ex = slots[slot].extras.get();
  if (!ex || !(ex->*which)) return;
  TweenCallback keep = ex->*which;  // survives the callback replacing itself
  // Holds Reclaim off while the callback runs, so the slot can't be reused under it.
  CallbackScope scope(callbackDepth);
  try {
    (*keep)();
  } catch (const std::exception& e) {
    Debug::LogError(std::string("Exception in a tween callback: ") + e.what());
  }
}

// Only marks the tween; Reclaim frees the slot later. Killing a sequence kills its children too,
// without their onKill.
void TweenManager::Impl::Kill(uint32_t slot, bool runOnKill) {
  TweenData& t = slots[slot];
  if (t.killed || t.serial == 0) return;
  // Set before the children and onKill run, so a second Kill from inside them returns at once.
  t.killed = true;
  t.playing = false;
  anyKilled = true;
  if (t.isSequence && t.extras && t.extras->sequence) {
    for (const SequenceItem& it : t.extras->sequence->items)
      if (it.serial && Find(it.slot, it.serial)) Kill(it.slot, false);
  }
  if (runOnKill) Fire(slot, &TweenExtras::onKill);
}

// ---------------------------------------------------------------- values

detail::TweenValue TweenManager::Impl::Evaluate(const TweenData& t, int loop, float pos) const {
  using detail::TweenBlend;
  // Odd yoyo loops run backwards: pos 0.25 in loop 1 is evaluated as 0.75.
  float p = (t.loopType == LoopType::Yoyo && (loop & 1)) ? 1 - pos : pos;
  detail::TweenValue out = t.start;
  switch (t.blend) {
    case TweenBlend::None:
      return out;
    case TweenBlend::Punch:
    case TweenBlend::Shake: {
      // Swing k runs from key k - 1 to key k, and the ease shapes each swing, not the whole tween.
      // With n = 5 and p = 0.5, x is 2.5, so this is halfway through swing 2, between keys 1 and
      // 2.
      int n = Swings(t);
      double x = static_cast<double>(p) * n;
      // At p = 1 the division would give swing n; staying on n - 1 with fraction 1 lands on the
      // last key, the start value.
      int k = std::min(static_cast<int>(x), n - 1);
      float e = EaseEvaluate(t.ease, static_cast<float>(x - k));
      for (int i = 0; i < 3; ++i) {
        float a, b;
        if (t.blend == TweenBlend::Punch) {
          a = PunchKey(k - 1, n, t.extra.v[1]) * t.end.v[i];
          b = PunchKey(k, n, t.extra.v[1]) * t.end.v[i];
        } else {
          a = ShakeKey(t, k - 1, n, i);
          b = ShakeKey(t, k, n, i);
        }
        out.v[i] = t.start.v[i] + (a * (1 - e) + b * e);
      }
      return out;
    }
    case TweenBlend::Quaternion: {
      float e = EaseEvaluate(t.ease, p);
      // Returns the stored end itself, free of slerp rounding.
      if (e >= 1) return t.end;
      return detail::Pack(
          Quaternion::SlerpUnclamped(detail::UnpackQuaternion(t.start), detail::UnpackQuaternion(t.end), e));
    }
    case TweenBlend::Lerp:
    case TweenBlend::Euler: {
      float e = EaseEvaluate(t.ease, p);
      // Each loop continues from where the last one ended: from 0 to 10, halfway through loop 2,
      // gives 25.
      if (t.loopType == LoopType::Incremental && loop > 0) {
        for (int i = 0; i < 4; ++i) out.v[i] = t.start.v[i] + (t.end.v[i] - t.start.v[i]) * (loop + e);
      } else {
        // Weighting both ends, rather than adding a fraction of the difference, hits the end value
        // exactly at e = 1.
        for (int i = 0; i < 4; ++i) out.v[i] = t.start.v[i] * (1 - e) + t.end.v[i] * e;
      }
      return out;
    }
  }
  return out;
}

// Reads the start value and settles the end value; runs OnStart.
bool TweenManager::Impl::Startup(uint32_t slot) {
  using detail::TweenBlend;
  TweenData* t = &slots[slot];
  // Set before any outside code runs, so a nested Goto doesn't start the tween twice.
  t->started = true;
  if (t->property && !t->fixedStart) {
    Object* target = nullptr;
    if (t->hasTarget && !(target = detail::LookupObject(t->target))) {
      Kill(slot, false);
      return false;
    }
    auto read = t->property->read;
    const detail::TweenCustom* custom = t->extras ? t->extras->custom.get() : nullptr;
    detail::TweenValue v;
    try {
      CallbackScope scope(callbackDepth);
      v = read(target, custom);
    } catch (const std::exception& e) {
      Debug::LogError(std::string("Exception reading a tween's start value: ") + e.what());
      Kill(slot, false);
      return false;
    }
    // The reader may have created or killed tweens, so the slot is looked up again and checked.
    t = &slots[slot];
    if (t->killed) return false;
    t->start = v;
  }
  switch (t->blend) {
    case TweenBlend::Lerp:
      for (int i = 0; i < 4; ++i) {
        // Components outside the mask get an end equal to their start, so they stay constant; a
        // relative end is an offset until this point.
        if (!(t->mask & (1u << i)))
          t->end.v[i] = t->start.v[i];
        else if (t->relative)
          t->end.v[i] += t->start.v[i];
      }
      break;
    case TweenBlend::Euler:
      for (int i = 0; i < 3; ++i) {
        float s = t->start.v[i];
        // An absolute target takes the short way round: from 350 to 10 the end becomes 370. A
        // relative one is added as given, so 360 makes a full turn.
        if (!(t->mask & (1u << i)))
          t->end.v[i] = s;
        else
          t->end.v[i] = s + (t->relative ? t->end.v[i] : Mathf::DeltaAngle(s, t->end.v[i]));
      }
      break;
    case TweenBlend::Quaternion:
      if (t->relative)
        t->end = detail::Pack(
            (detail::UnpackQuaternion(t->start) * detail::UnpackQuaternion(t->end)).normalized());
      break;
    default:
      break;
  }
  Fire(slot, &TweenExtras::onStart);
  return !slots[slot].killed;
}

// ---------------------------------------------------------------- time

void TweenManager::Impl::Goto(uint32_t slot, double elapsed) {
  if (slots[slot].isSequence)
    GotoSequence(slot, elapsed);
  else
    GotoTweener(slot, elapsed);
}

// elapsed counts from the beginning of the delay. The tween's state is updated first, then the
// value is written, then callbacks run in the order update, step, complete, with a stop as soon as
// one of them kills or moves the tween.
void TweenManager::Impl::GotoTweener(uint32_t slot, double elapsed) {
  TweenData* t = &slots[slot];
  Object* target = nullptr;
  if (t->hasTarget && !(target = detail::LookupObject(t->target))) {
    Kill(slot, false);
    return;
  }
  t->elapsed = elapsed;
  double sinceStart = elapsed - t->delay;
  if (!t->started) {
    if (sinceStart + kEps < 0) return;  // still waiting out the delay
    if (!Startup(slot)) return;
    t = &slots[slot];
    // The nested call has already shown the new position; carrying on would overwrite it with the
    // old one.
    if (t->elapsed != elapsed) return;  // OnStart moved it
  }
  LoopState ls = LoopAt(*t, sinceStart);
  detail::TweenValue value = Evaluate(*t, ls.loop, ls.pos);
  int before = t->completedLoops;
  int now = ls.completed;
  t->completedLoops = now;
  bool justCompleted = ls.done && !t->complete;
  t->complete = ls.done;

  // A callback may kill, restart or complete this tween: stop when it did.
  auto moved = [&] { return slots[slot].killed || slots[slot].elapsed != elapsed; };
  if (t->property) {
    auto write = t->property->write;
    const detail::TweenCustom* custom = t->extras ? t->extras->custom.get() : nullptr;
    uint8_t mask = t->mask;
    try {
      CallbackScope scope(callbackDepth);
      write(target, custom, value, mask);
    } catch (const std::exception& e) {
      Debug::LogError(std::string("Exception writing a tween's value: ") + e.what());
      Kill(slot, false);
      return;
    }
    if (moved()) return;
  }
  if (slots[slot].extras) {
    Fire(slot, &TweenExtras::onUpdate);
    if (moved()) return;
    // Going from 2 completed loops to 5 fires three times; going backwards fires none.
    for (int i = before; i < now && i < before + kMaxLoopsPerStep; ++i) {
      Fire(slot, &TweenExtras::onStepComplete);
      if (moved()) return;
    }
  }
  if (justCompleted) {
    Fire(slot, &TweenExtras::onComplete);
    t = &slots[slot];
    // Checked afresh because onComplete may have restarted the tween. Nested tweens are kept so
    // that their sequence can rewind or repeat them.
    if (!t->killed && t->complete && t->autoKill && !t->nested) Kill(slot, true);
  }
}

void TweenManager::Impl::GotoSequence(uint32_t slot, double elapsed) {
  TweenData* t = &slots[slot];
  if (t->hasTarget && !detail::LookupObject(t->target)) {
    Kill(slot, false);
    return;
  }
  t->elapsed = elapsed;
  double sinceStart = elapsed - t->delay;
  auto moved = [&] { return slots[slot].killed || slots[slot].elapsed != elapsed; };
  if (!t->started) {
    if (sinceStart + kEps < 0) return;
    t->started = true;
    Fire(slot, &TweenExtras::onStart);
    if (moved()) return;
    t = &slots[slot];
  }
  SequenceData* sd = t->extras->sequence.get();
  LoopState ls = LoopAt(*t, sinceStart);
  // Finish every loop left behind since the last step, then begin the next.
  int passed = 0;
  // Each loop left behind is played to its end so that no child or callback is skipped. For two
  // restarting loops of duration 1, the children are driven to 1, 0, 1, 0 and then to the current
  // position. Yoyo loops turn round in place and need no rewind.
  while (sd->loop < ls.loop) {
    bool backward = slots[slot].loopType == LoopType::Yoyo && (sd->loop & 1);
    Drive(slot, backward ? 0.0 : static_cast<double>(slots[slot].duration));
    if (moved()) return;
    ++sd->loop;
    if (slots[slot].loopType != LoopType::Yoyo) {
      Drive(slot, 0);
      if (moved()) return;
      sd->local = -1;  // callbacks at the start run again
    }
    Fire(slot, &TweenExtras::onStepComplete);
    if (moved()) return;
    // Past the limit the remaining loops are skipped in one jump.
    if (++passed >= kMaxLoopsPerStep) sd->loop = ls.loop;
  }
  if (sd->loop > ls.loop) sd->loop = ls.loop;  // driven backwards by an outer sequence
  t = &slots[slot];
  float p = (t->loopType == LoopType::Yoyo && (ls.loop & 1)) ? 1 - ls.pos : ls.pos;
  // The ease bends the sequence's own clock, so the children see eased time.
  Drive(slot, static_cast<double>(t->duration) * EaseEvaluate(t->ease, p));
  if (moved()) return;
  t = &slots[slot];
  t->completedLoops = ls.completed;
  bool justCompleted = ls.done && !t->complete;
  t->complete = ls.done;
  Fire(slot, &TweenExtras::onUpdate);
  if (moved()) return;
  if (justCompleted) {
    // The loop above fires only for loops before the shown one, so the final loop gets its step
    // callback here.
    Fire(slot, &TweenExtras::onStepComplete);
    if (moved()) return;
    Fire(slot, &TweenExtras::onComplete);
    t = &slots[slot];
    if (!t->killed && t->complete && t->autoKill && !t->nested) Kill(slot, true);
  }
}

void TweenManager::Impl::Drive(uint32_t slot, double local) {
  SequenceData* sd = slots[slot].extras->sequence.get();  // stays put while callbacks run
  double prev = sd->local;
  // Stored before the children run, so a nested Drive measures from the new position.
  sd->local = local;
  auto driveItem = [&](size_t i) {
    const SequenceItem& it = sd->items[i];
    double at = it.at, span = it.span;
    uint32_t child = it.slot;
    TweenData* c = Find(child, it.serial);
    // A child that hasn't begun is left alone until its time comes, so it reads its start value
    // then and not earlier.
    if (!c || (!c->started && local + kEps < at)) return;
    // A child at 2 with span 1 gets 0.4 when local is 2.4 and stays at 1 from 3 onwards.
    double ct = std::clamp(local - at, 0.0, span);
    // Skipping a child that is already there keeps a finished one from overwriting a later tween
    // of the same property.
    if (c->started && c->elapsed == ct) return;
    Goto(child, ct);
  };
  if (local >= prev) {
    for (size_t i = 0; i < sd->items.size() && !slots[slot].killed; ++i) {
      if (sd->items[i].serial) {
        driveItem(i);
      } else if (sd->items[i].at > prev + kEps && sd->items[i].at <= local + kEps) {
        // Runs when its time lies after the previous position and up to the new one. A step from
        // 0.9 to 1.1 fires a callback at 1.0, and the next step doesn't repeat it.
        TweenCallback cb = sd->items[i].callback;
        CallbackScope scope(callbackDepth);
        try {
          if (cb) (*cb)();
        } catch (const std::exception& e) {
          Debug::LogError(std::string("Exception in a sequence callback: ") + e.what());
        }
      }
    }
  } else {
    // Rewinds in reverse order, so among tweens of one property the earliest writes last and its
    // start value wins. Plain callbacks don't run backwards.
    for (size_t i = sd->items.size(); i-- > 0 && !slots[slot].killed;)
      if (sd->items[i].serial) driveItem(i);
  }
}

// ---------------------------------------------------------------- controls

void TweenManager::Impl::Complete(uint32_t slot) {
  TweenData& t = slots[slot];
  // Endless tweens have no end to jump to, and nested ones follow their sequence. completing stops
  // a callback from entering again.
  if (t.killed || t.nested || t.complete || t.completing || t.loops < 0) return;
  t.completing = true;
  // A delay of 0.5 with 3 loops of 2 s jumps to 6.5.
  Goto(slot, t.delay + static_cast<double>(t.duration) * t.loops);
  slots[slot].completing = false;
}

// Keeps started set, so the start value isn't read again and onStart doesn't fire twice. The delay
// is counted again from zero.
void TweenManager::Impl::Restart(uint32_t slot) {
  TweenData* t = &slots[slot];
  if (t->killed || t->nested) return;
  t->complete = false;
  t->completing = false;
  t->completedLoops = 0;
  t->playing = true;
  t->elapsed = 0;
  if (!t->started) return;
  if (t->isSequence) {
    SequenceData* sd = t->extras->sequence.get();
    Drive(slot, 0);
    // Puts the position before 0 again, so callbacks at the very start fire on the next step.
    sd->local = -1;
    sd->loop = 0;
  } else if (t->property) {
    Object* target = t->hasTarget ? detail::LookupObject(t->target) : nullptr;
    if (t->hasTarget && !target) return Kill(slot, false);
    // Shows the start value right away instead of waiting for the next frame.
    detail::TweenValue v = Evaluate(*t, 0, 0);
    const detail::TweenCustom* custom = t->extras ? t->extras->custom.get() : nullptr;
    try {
      CallbackScope scope(callbackDepth);
      t->property->write(target, custom, v, t->mask);
    } catch (const std::exception& e) {
      Debug::LogError(std::string("Exception writing a tween's value: ") + e.what());
      Kill(slot, false);
    }
  }
}

// ---------------------------------------------------------------- the manager

TweenManager::TweenManager() : impl_(std::make_unique<Impl>()), previous_(g_current) { g_current = this; }

TweenManager::~TweenManager() {
  // Restores the manager that was current before, unless a newer one has taken over.
  if (g_current == this) g_current = previous_;
}

void TweenManager::Advance(float deltaTime, float unscaledDeltaTime) {
  Impl& m = *impl_;
  struct AdvancingScope {
    explicit AdvancingScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~AdvancingScope() { flag_ = false; }
    bool& flag_;
  };
  {
    // While the flag is set Reclaim does nothing, so order isn't compacted under the index below.
    AdvancingScope scope(m.advancing);
    // Tweens created by callbacks during this pass first advance next frame.
    const size_t n = m.order.size();
    for (size_t i = 0; i < n; ++i) {
      uint32_t s = m.order[i];
      TweenData& t = m.slots[s];
      // Nested tweens are moved by their sequence's Drive; advancing them here would move them
      // twice.
      if (t.killed || t.nested) continue;
      if (!t.playing || t.complete) {
        // Idle tweens never reach the target check in Goto, so those whose target is gone are
        // killed here.
        if (t.hasTarget && !detail::LookupObject(t.target)) m.Kill(s, false);
        continue;
      }
      m.Goto(s, t.elapsed + (t.ignoreTimeScale ? unscaledDeltaTime : deltaTime));
    }
  }
  // Has to come after the inner block, once the flag is cleared, or it would return without
  // reclaiming anything.
  m.Reclaim();
}

}  // namespace engine
