// A small promise: a value that arrives later (resolved) or an error message
// (rejected). Handles are cheap copies of one shared state; the first Resolve
// or Reject settles it and later ones are ignored. Callbacks added with Then
// run when it settles, or at once when it already has. Main thread only.
//
//   ResourcesManager::LoadPromise<engine::Sprite>("UI/bar_xing")
//       .Then([](const std::shared_ptr<engine::Sprite>& s) { ... },
//             [](const std::string& error) { ... });
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

enum class PromiseState { Pending, Resolved, Rejected };

template <class T>
class Promise {
 public:
  using ResolveFn = std::function<void(T)>;
  using RejectFn = std::function<void(std::string)>;
  using Body = std::function<void(ResolveFn resolve, RejectFn reject)>;

  // A pending promise, settled later through Resolve / Reject.
  Promise() : state_(std::make_shared<State>()) {}
  // Runs `body` at once with this promise's resolve and reject; an exception
  // thrown by the body rejects with its message.
  explicit Promise(const Body& body) : Promise() {
    Promise self = *this;
    try {
      body([self](T value) { self.Resolve(std::move(value)); },
           [self](std::string error) { self.Reject(std::move(error)); });
    } catch (const std::exception& e) {
      Reject(e.what());
    }
  }

  static Promise Resolved(T value) {
    Promise p;
    p.Resolve(std::move(value));
    return p;
  }
  static Promise Rejected(std::string error) {
    Promise p;
    p.Reject(std::move(error));
    return p;
  }

  void Resolve(T value) const {
    if (state_->state != PromiseState::Pending) return;
    state_->value = std::move(value);
    state_->state = PromiseState::Resolved;
    Flush();
  }
  void Reject(std::string error) const {
    if (state_->state != PromiseState::Pending) return;
    state_->error = std::move(error);
    state_->state = PromiseState::Rejected;
    Flush();
  }

  PromiseState state() const { return state_->state; }
  bool pending() const { return state_->state == PromiseState::Pending; }
  // The value once resolved, otherwise nullptr.
  const T* value() const { return state_->value ? &*state_->value : nullptr; }
  // The rejection message ("" unless rejected).
  const std::string& error() const { return state_->error; }

  // Callbacks for either outcome; both may be empty.
  const Promise& Then(std::function<void(const T&)> onResolved,
                      std::function<void(const std::string&)> onRejected = {}) const {
    state_->callbacks.push_back({std::move(onResolved), std::move(onRejected)});
    if (!pending()) Flush();
    return *this;
  }
  const Promise& Catch(std::function<void(const std::string&)> onRejected) const {
    return Then({}, std::move(onRejected));
  }

  // Resolves with every value (in the order given) once all resolve; rejects
  // with the first rejection.
  static Promise<std::vector<T>> All(const std::vector<Promise>& promises) {
    Promise<std::vector<T>> all;
    if (promises.empty()) {
      all.Resolve({});
      return all;
    }
    struct Gather {
      std::vector<std::optional<T>> values;
      size_t left;
    };
    auto gather =
        std::make_shared<Gather>(Gather{std::vector<std::optional<T>>(promises.size()), promises.size()});
    for (size_t i = 0; i < promises.size(); ++i) {
      promises[i].Then(
          [all, gather, i](const T& v) {
            gather->values[i] = v;
            if (--gather->left > 0) return;
            std::vector<T> out;
            out.reserve(gather->values.size());
            for (auto& value : gather->values) out.push_back(std::move(*value));
            all.Resolve(std::move(out));
          },
          [all](const std::string& error) { all.Reject(error); });
    }
    return all;
  }

 private:
  struct Callback {
    std::function<void(const T&)> onResolved;
    std::function<void(const std::string&)> onRejected;
  };
  struct State {
    PromiseState state = PromiseState::Pending;
    std::optional<T> value;
    std::string error;
    std::vector<Callback> callbacks;
  };

  // Runs (and forgets) the waiting callbacks of a settled promise.
  void Flush() const {
    std::vector<Callback> run;
    run.swap(state_->callbacks);
    for (auto& cb : run) {
      if (state_->state == PromiseState::Resolved) {
        if (cb.onResolved) cb.onResolved(*state_->value);
      } else if (cb.onRejected) {
        cb.onRejected(state_->error);
      }
    }
  }

  std::shared_ptr<State> state_;
};
