// Inside the tween manager: the slot table of tweens and the operations the
// handles, the global controls and the frame step share. Not for game code.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/tween.h"

namespace engine {

using TweenCallback = std::shared_ptr<const std::function<void()>>;

struct SequenceItem {
  double at = 0;
  double span = 0;
  uint32_t slot = 0;  // a tween item (serial != 0) or a callback
  uint32_t serial = 0;
  TweenCallback callback;
};

struct SequenceData {
  std::vector<SequenceItem> items;
  double lastAt = 0;  // where Join puts the next tween
  double local = -1;  // timeline position last driven to (-1: not begun)
  int loop = 0;       // loop the timeline is in
};

// Rarely used parts of a tween, allocated once when first needed. Kept apart
// so that the slot table stays small and so that they do not move while a
// callback runs.
struct TweenExtras {
  TweenCallback onStart, onUpdate, onStepComplete, onComplete, onKill;
  std::unique_ptr<detail::TweenCustom> custom;
  std::unique_ptr<SequenceData> sequence;
};

struct TweenData {
  uint32_t serial = 0;  // 0: free slot
  ObjectId target;
  bool hasTarget = false;
  bool killed = false;
  bool playing = true;
  bool started = false;  // start value read, OnStart run
  bool complete = false;
  bool completing = false;
  bool ignoreTimeScale = false;
  bool relative = false;
  bool autoKill = true;
  bool nested = false;  // driven by a sequence
  bool isSequence = false;
  bool fixedStart = false;
  Ease ease = Ease::Unset;
  LoopType loopType = LoopType::Restart;
  detail::TweenBlend blend = detail::TweenBlend::None;
  uint8_t mask = detail::kMaskAll;
  int loops = 1;
  int completedLoops = 0;
  float duration = 0;  // of one loop
  float delay = 0;
  uint32_t seed = 0;   // shakes
  double elapsed = 0;  // since creation or restart, delay included
  const detail::TweenProperty* property = nullptr;
  detail::TweenValue start, end, extra;
  std::string id;
  std::unique_ptr<TweenExtras> extras;

  TweenExtras& Extras() {
    if (!extras) extras = std::make_unique<TweenExtras>();
    return *extras;
  }
  // One pass of the timeline including its delay; endless counts one loop.
  double Span() const { return delay + static_cast<double>(duration) * (loops > 0 ? loops : 1); }
};

struct TweenManager::Impl {
  std::vector<TweenData> slots{1};  // slot 0 is never used
  std::vector<uint32_t> free;
  std::vector<uint32_t> order;  // live slots in creation order
  std::vector<std::unique_ptr<TweenExtras>> trash;
  bool advancing = false;
  bool anyKilled = false;
  int callbackDepth = 0;

  // The live tween behind a handle, or null.
  TweenData* Find(uint32_t slot, uint32_t serial);
  uint32_t Allocate();
  Tween Handle(uint32_t slot) const;

  // Moves a tween (or sequence) to `elapsed` seconds since it began, running
  // the callbacks it passes.
  void Goto(uint32_t slot, double elapsed);
  void GotoTweener(uint32_t slot, double elapsed);
  void GotoSequence(uint32_t slot, double elapsed);
  // Drives a sequence's items to timeline position `local`.
  void Drive(uint32_t slot, double local);
  bool Startup(uint32_t slot);
  detail::TweenValue Evaluate(const TweenData& t, int loop, float pos) const;

  void Complete(uint32_t slot);
  void Restart(uint32_t slot);
  // runOnKill false: a silent kill (target gone, owner sequence killed).
  void Kill(uint32_t slot, bool runOnKill);
  void Fire(uint32_t slot, TweenCallback TweenExtras::*which);
  void Reclaim();

  // Calls fn(slot) for every live tween outside sequences that matches.
  template <class Match, class Fn>
  int ForEach(Match match, Fn fn) {
    int count = 0;
    size_t n = order.size();
    for (size_t i = 0; i < n; ++i) {
      uint32_t s = order[i];
      if (slots[s].killed || !match(slots[s])) continue;
      ++count;
      fn(s);
    }
    return count;
  }
};

namespace detail {
// The running engine's tween manager, or null.
TweenManager::Impl* CurrentTweens();
}  // namespace detail

}  // namespace engine
