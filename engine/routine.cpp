/*
 * Keeps each started routine as a shared state and drives it by resuming its innermost suspended
 * frame. A co_await records the wait and that leaf frame in the state, then control returns to the
 * scheduler, which polls the wait in later steps. Nested routines share their root's state and
 * hand control to and from their parent directly, so the scheduler sees one routine however deep
 * the nesting. Ended states stay in the list until the end of the frame step, since loops over it
 * may be under way.
 */
#include "engine/routine.h"

#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/time.h"

namespace engine {

// ---------------------------------------------------------------- waits

namespace detail {

void Wait::await_suspend(Routine::Handle h) {
  RoutineState* st = h.promise().state;
  st->wait = this;
  st->leaf = h;
  Begin();
}

// Returning the child's handle transfers control straight into its body. The no-op handle instead
// returns to Resume, which sees that the routine was stopped and ends it.
std::coroutine_handle<> ChildWait::await_suspend(Routine::Handle parent) noexcept {
  RoutineState* st = parent.promise().state;
  // A routine stopped from inside itself does not start anything new.
  if (!st || !st->running) return std::noop_coroutine();
  Routine::Handle child = child_.handle_;
  child.promise().state = st;
  child.promise().continuation = parent;
  st->leaf = child;
  return child;
}

// A nested routine's exception surfaces at the parent's co_await, where the parent can catch it;
// uncaught, it climbs level by level to the root.
void ChildWait::await_resume() const {
  if (child_.handle_ && child_.handle_.promise().error)
    std::rethrow_exception(child_.handle_.promise().error);
}

}  // namespace detail

// A finished nested routine continues its parent within the same resume. A root has no
// continuation, so control falls back to Resume, which finds it done.
std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
  promise_type& p = h.promise();
  if (p.continuation && p.state && p.state->running) {
    p.state->leaf = p.continuation;
    return p.continuation;
  }
  return std::noop_coroutine();
}

void NextFrame::Begin() { frame_ = Time::frameCount(); }
bool NextFrame::Over() const { return Time::frameCount() > frame_; }

// The clock sums float frame steps; the tolerance keeps "0.5 s" from
// slipping a frame through rounding.
constexpr double kTimeTolerance = 1e-9;

// For example, 0.5 s begun at 2.0 gives until_ 2.5, and a clock reading 2.4999999996 already
// counts as over.
void WaitForSeconds::Begin() { until_ = Time::timeAsDouble() + seconds_; }
bool WaitForSeconds::Over() const { return Time::timeAsDouble() + kTimeTolerance >= until_; }

void WaitForSecondsRealtime::Begin() { until_ = Time::realtimeSinceStartup() + seconds_; }
bool WaitForSecondsRealtime::Over() const { return Time::realtimeSinceStartup() + kTimeTolerance >= until_; }

// ---------------------------------------------------------------- scheduler

namespace {

void LogFailure(const detail::RoutineState& st, const std::exception_ptr& error) {
  std::string what;
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
    what = "unknown exception";
  }
  std::string where = std::string(st.ownerType) + " routine";
  if (Component* c = st.owner.get()) where += " on '" + c->gameObject().name() + "'";
  Debug::LogError("Exception in " + where + ": " + what);
}

}  // namespace

RoutineScheduler::RoutineScheduler() = default;

RoutineScheduler::~RoutineScheduler() {
  // Indexed, with the size read anew each time, because destroying a frame can run destructors
  // that append to routines_.
  for (size_t i = 0; i < routines_.size(); ++i) {
    detail::RoutineState& st = *routines_[i];
    st.running = false;
    DestroyFrame(st);
  }
}

Coroutine RoutineScheduler::Start(Component& owner, Routine routine) {
  if (!routine) return {};
  auto st = std::make_shared<detail::RoutineState>();
  st->root = std::exchange(routine.handle_, {});
  st->root.promise().state = st.get();
  st->leaf = st->root;
  st->owner = Ref<Component>(owner);
  st->ownerType = owner.TypeName();
  // Listed before its first run, so StopOwnedBy can find it even while that run is in progress.
  routines_.push_back(st);
  Resume(*st);
  return Coroutine(std::move(st));
}

void RoutineScheduler::Resume(detail::RoutineState& st) {
  // The wait lives in the frame about to run and may be destroyed there, so the pointer is cleared
  // first.
  st.wait = nullptr;
  st.executing = true;
  st.leaf.resume();
  st.executing = false;
  if (!st.running || st.root.done()) End(st);
}

void RoutineScheduler::End(detail::RoutineState& st) {
  // A routine stopped while executing was already counted by StopState, so it is not counted again
  // here.
  if (st.running) {
    st.running = false;
    ++ended_;
  }
  if (st.root && st.root.done() && st.root.promise().error) LogFailure(st, st.root.promise().error);
  DestroyFrame(st);
}

void RoutineScheduler::StopState(detail::RoutineState& st) {
  if (!st.running) return;
  st.running = false;
  ++ended_;
  // A routine on the call stack is freed once it suspends (see Resume).
  if (!st.executing) DestroyFrame(st);
}

void RoutineScheduler::DestroyFrame(detail::RoutineState& st) {
  // The handle is taken out before destroy(), so a nested call reaching this state finds no frame
  // to free twice.
  Routine::Handle root = std::exchange(st.root, {});
  st.leaf = {};
  st.wait = nullptr;
  haveEnded_ = true;
  // Nested frames belong to their parents and go with the root. Their locals'
  // destructors may start or stop other routines.
  if (root) root.destroy();
}

void RoutineScheduler::Stop(const Coroutine& routine, const Component* onlyOwner) {
  if (!routine.state_) return;
  if (onlyOwner && routine.state_->owner.id() != onlyOwner->id()) return;
  StopState(*routine.state_);
}

void RoutineScheduler::StopOwnedBy(const Component& owner) {
  if (routines_.empty()) return;
  const ObjectId id = owner.id();
  for (size_t i = 0; i < routines_.size(); ++i) {
    detail::RoutineState& st = *routines_[i];
    if (st.running && st.owner.id() == id) StopState(st);
  }
}

void RoutineScheduler::Step(detail::RoutineState& st, bool onlyRoutineWaits) {
  if (!st.running || st.executing) return;
  if (onlyRoutineWaits && !(st.wait && st.wait->OnRoutine())) return;
  Component* owner = st.owner.get();
  // Checked before the wait is polled, so a predicate is not called for a routine whose owner is
  // gone or inactive.
  if (!owner || !owner->gameObject().activeInHierarchy()) {
    StopState(st);
    return;
  }
  bool due = true;
  if (st.wait) {
    try {
      due = st.wait->Over();
    } catch (...) {
      LogFailure(st, std::current_exception());
      StopState(st);
      return;
    }
  }
  if (due) Resume(st);
}

void RoutineScheduler::ResumeFrame() {
  uint64_t seen = ended_;
  // Routines started during this step join in the next frame.
  const size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) Step(*routines_[i], false);
  // A routine waiting on one that ended during this step goes on in this step.
  while (seen != ended_) {
    // If A waits on B and B on C, listed in that order, and C ends in the first pass, the next
    // pass ends B and the one after resumes A. The loop stops after a pass in which nothing ended.
    seen = ended_;
    for (size_t i = 0; i < routines_.size(); ++i) Step(*routines_[i], true);
  }
  Compact();
}

void RoutineScheduler::Compact() {
  if (!haveEnded_) return;
  // A routine stopped while executing still has its root, so it stays listed until Resume frees
  // the frame.
  std::erase_if(routines_,
                [](const std::shared_ptr<detail::RoutineState>& st) { return !st->running && !st->root; });
  haveEnded_ = false;
}

int RoutineScheduler::runningCount() const {
  int n = 0;
  for (auto& st : routines_) n += st->running ? 1 : 0;
  return n;
}

// ---------------------------------------------------------------- components

Coroutine Component::StartCoroutine(Routine routine) {
  // On refusal the routine is destroyed without running any of its body, and the caller gets a
  // handle that is not running.
  if (!gameObject().activeInHierarchy()) {
    Debug::LogError("Coroutine couldn't be started because the game object '" + gameObject().name() +
                    "' is inactive!");
    return {};
  }
  return Engine::Current().routines().Start(*this, std::move(routine));
}

void Component::StopCoroutine(const Coroutine& routine) { Engine::Current().routines().Stop(routine, this); }

void Component::StopAllCoroutines() { Engine::Current().routines().StopOwnedBy(*this); }

void RegisterRoutineComponents() {}

}  // namespace engine
