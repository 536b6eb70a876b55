// Routines: multi-step behaviour written as C++20 coroutines and resumed by
// the engine once per frame (frame step 5).
//
//   Routine Blink(Ref<Renderer> r) {
//     r->SetEnabled(false);
//     co_await WaitForSeconds(0.7f);
//     r->SetEnabled(true);
//   }
//   ...
//   Coroutine c = StartCoroutine(Blink(renderer));
//
// A Routine does nothing until a component starts it; it then runs at once up
// to its first wait and is resumed in the routine step of later frames. It
// belongs to the component that started it and ends when that component's
// object is destroyed or deactivated (disabling only the component does not
// stop it). Routine parameters are copied into the routine, so pass values or
// Refs, not references; a lambda coroutine must not rely on its captures.
//
// What a routine can wait for:
//   co_await NextFrame{};                 (or co_await nullptr) one frame
//   co_await WaitForSeconds(s);           scaled game time
//   co_await WaitForSecondsRealtime(s);   unscaled time
//   co_await WaitUntil(pred); co_await WaitWhile(pred);
//   co_await instruction;                 a CustomYieldInstruction& or a
//                                         shared_ptr to one (kept alive)
//   co_await coroutine;                   until that routine ends
//   co_await OtherRoutine();              a nested routine: runs at once as a
//                                         part of this one; this one goes on in
//                                         the frame in which it completes
// Waits are checked once per frame in the routine step; a wait that begins
// during the routine step is first checked in the next frame, except that a
// routine waiting on another resumes in the very step in which that one ends.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/object.h"

namespace engine {

class Component;
class RoutineScheduler;

// A wait object a routine can co_await; it resumes once keepWaiting() turns
// false (checked once per frame, in the routine step).
class CustomYieldInstruction {
 public:
  virtual ~CustomYieldInstruction() = default;
  virtual bool keepWaiting() const = 0;
};

namespace detail {
struct RoutineState;
class ChildWait;
class RoutineWait;
}  // namespace detail

// The return type of a routine. Move-only; destroying one that was never
// started frees it without running any of its body.
class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Routine() { Reset(); }

  // False for a moved-from or default-constructed routine.
  explicit operator bool() const { return static_cast<bool>(handle_); }

 private:
  friend class RoutineScheduler;
  friend class detail::ChildWait;
  explicit Routine(Handle h) : handle_(h) {}
  void Reset();
  Handle handle_;
};

namespace detail {

// What a suspended routine waits for. The wait object lives in the routine's
// frame while the routine waits on it.
class Wait {
 public:
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
  // Asked once per frame in the routine step.
  virtual bool Over() const = 0;
  // Waits on another routine; those are also asked when a routine ends.
  virtual bool OnRoutine() const { return false; }

 protected:
  Wait() = default;
  Wait(const Wait&) = default;
  Wait& operator=(const Wait&) = default;
  ~Wait() = default;
  // The wait begins (the routine suspends on it).
  virtual void Begin() {}
};

// One started routine: its frames, owner and current wait. Shared by the
// scheduler and the Coroutine handles.
struct RoutineState {
  Routine::Handle root;          // the started routine's frame (owned)
  std::coroutine_handle<> leaf;  // innermost nested frame, the one to resume
  Ref<Component> owner;
  const char* ownerType = "";
  const Wait* wait = nullptr;  // in the leaf frame while suspended
  bool running = true;
  bool executing = false;  // on the call stack right now
};

}  // namespace detail

// A handle to a started routine. Copyable; a default one is not running.
class Coroutine {
 public:
  Coroutine() = default;
  bool isRunning() const { return state_ && state_->running; }
  friend bool operator==(const Coroutine&, const Coroutine&) = default;

 private:
  friend class RoutineScheduler;
  friend class detail::RoutineWait;
  explicit Coroutine(std::shared_ptr<detail::RoutineState> state) : state_(std::move(state)) {}
  std::shared_ptr<detail::RoutineState> state_;
};

// Resumes in the next frame.
class NextFrame : public detail::Wait {
 public:
  bool Over() const override;

 private:
  void Begin() override;
  int frame_ = 0;
};

// Resumes in the first frame whose game time has reached the start plus
// `seconds` (scaled by the time scale).
class WaitForSeconds : public detail::Wait {
 public:
  explicit WaitForSeconds(float seconds) : seconds_(seconds) {}
  bool Over() const override;

 private:
  void Begin() override;
  float seconds_;
  double until_ = 0;
};

// As WaitForSeconds, in unscaled time.
class WaitForSecondsRealtime : public detail::Wait {
 public:
  explicit WaitForSecondsRealtime(float seconds) : seconds_(seconds) {}
  bool Over() const override;

 private:
  void Begin() override;
  float seconds_;
  double until_ = 0;
};

// Resumes once `predicate` holds.
class WaitUntil : public detail::Wait {
 public:
  explicit WaitUntil(std::function<bool()> predicate) : predicate_(std::move(predicate)) {}
  bool Over() const override { return !predicate_ || predicate_(); }

 private:
  std::function<bool()> predicate_;
};

// Resumes once `predicate` no longer holds.
class WaitWhile : public detail::Wait {
 public:
  explicit WaitWhile(std::function<bool()> predicate) : predicate_(std::move(predicate)) {}
  bool Over() const override { return !predicate_ || !predicate_(); }

 private:
  std::function<bool()> predicate_;
};

namespace detail {

// A CustomYieldInstruction, held by reference or kept alive by a shared_ptr.
class CustomWait : public Wait {
 public:
  explicit CustomWait(const CustomYieldInstruction& instruction) : instruction_(&instruction) {}
  explicit CustomWait(std::shared_ptr<const CustomYieldInstruction> instruction)
      : instruction_(instruction.get()), keep_(std::move(instruction)) {}
  bool Over() const override { return !instruction_ || !instruction_->keepWaiting(); }

 private:
  const CustomYieldInstruction* instruction_;
  std::shared_ptr<const CustomYieldInstruction> keep_;
};

// Until another routine ends (completes or is stopped).
class RoutineWait : public Wait {
 public:
  explicit RoutineWait(const Coroutine& target) : target_(target.state_) {}
  bool await_ready() const noexcept { return !target_ || !target_->running; }
  bool Over() const override { return !target_->running; }
  bool OnRoutine() const override { return true; }

 private:
  std::shared_ptr<RoutineState> target_;
};

// A nested routine: started at once as part of the awaiting one.
class ChildWait {
 public:
  explicit ChildWait(Routine child) : child_(std::move(child)) {}
  bool await_ready() const noexcept { return !child_.handle_ || child_.handle_.done(); }
  std::coroutine_handle<> await_suspend(Routine::Handle parent) noexcept;
  void await_resume() const;  // passes on what the child threw

 private:
  Routine child_;
};

template <class T>
struct IsSharedInstruction : std::false_type {};
template <class T>
struct IsSharedInstruction<std::shared_ptr<T>>
    : std::is_base_of<CustomYieldInstruction, std::remove_cv_t<T>> {};
template <class>
inline constexpr bool kNotAWait = false;

}  // namespace detail

struct Routine::promise_type {
  detail::RoutineState* state = nullptr;  // set when started
  std::coroutine_handle<> continuation;   // the routine awaiting this nested one
  std::exception_ptr error;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() const noexcept {}
  };

  Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
  std::suspend_always initial_suspend() noexcept { return {}; }
  FinalAwaiter final_suspend() noexcept { return {}; }
  void return_void() noexcept {}
  void unhandled_exception() noexcept { error = std::current_exception(); }

  // Turns what the routine co_awaits into one of the waits above.
  template <class A>
  decltype(auto) await_transform(A&& a) {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_null_pointer_v<D>) {
      return NextFrame{};
    } else if constexpr (std::is_same_v<D, Routine>) {
      return detail::ChildWait(std::move(a));
    } else if constexpr (std::is_same_v<D, Coroutine>) {
      return detail::RoutineWait(a);
    } else if constexpr (std::is_base_of_v<CustomYieldInstruction, D>) {
      return detail::CustomWait(static_cast<const CustomYieldInstruction&>(a));
    } else if constexpr (detail::IsSharedInstruction<D>::value) {
      return detail::CustomWait(std::shared_ptr<const CustomYieldInstruction>(a));
    } else if constexpr (std::is_base_of_v<detail::Wait, D>) {
      return D(std::forward<A>(a));
    } else {
      static_assert(detail::kNotAWait<D>, "a routine can only co_await the engine's waits");
    }
  }
};

inline void Routine::Reset() {
  if (handle_) handle_.destroy();
  handle_ = {};
}

// Runs the routines of the running engine.
class RoutineScheduler {
 public:
  RoutineScheduler();
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Starts `routine` owned by `owner` and runs it up to its first wait.
  Coroutine Start(Component& owner, Routine routine);
  // Ends a routine (its frame goes at once, or at its next wait when it is
  // the one running now). With `onlyOwner`, only a routine that component
  // started.
  void Stop(const Coroutine& routine, const Component* onlyOwner = nullptr);
  // Resumes every routine whose wait is over (frame step 5).
  void ResumeFrame();
  // Ends every routine started by `owner` (deactivated or destroyed).
  void StopOwnedBy(const Component& owner);
  // Routines started and not yet ended.
  int runningCount() const;

 private:
  void Resume(detail::RoutineState& st);
  void StopState(detail::RoutineState& st);
  void Step(detail::RoutineState& st, bool onlyRoutineWaits);
  void End(detail::RoutineState& st);
  void DestroyFrame(detail::RoutineState& st);
  void Compact();

  std::vector<std::shared_ptr<detail::RoutineState>> routines_;
  uint64_t ended_ = 0;  // routines ended so far
  bool haveEnded_ = false;
};

}  // namespace engine
