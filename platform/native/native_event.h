// A multicast listener of the native bridge: handlers are added and removed
// from any thread, raised on the main thread.
//
// The handler list is an immutable snapshot behind a shared pointer that a
// small lock guards (only while the pointer is read or swapped; handlers
// never run under it). Add and Remove build a new list and swap it in. Raise
// calls the handlers of the snapshot it took, so a handler added or removed
// during a raise takes effect from the next one.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

template <class... Args>
class NativeEvent {
 public:
  using Handler = std::function<void(Args...)>;

  // Returns the id that Remove takes; 0 for an empty handler (not added).
  int Add(Handler handler) {
    if (!handler) return 0;
    int id = nextId_.fetch_add(1, std::memory_order_relaxed);
    Update([&](List& list) { list.push_back({id, handler}); });
    return id;
  }
  // False when no handler has this id.
  bool Remove(int id) {
    bool found = false;
    Update([&](List& list) {
      found = false;
      for (auto it = list.begin(); it != list.end(); ++it)
        if (it->first == id) {
          list.erase(it);
          found = true;
          return;
        }
    });
    return found;
  }
  void Clear() {
    Update([](List& list) { list.clear(); });
  }
  bool HasHandlers() const {
    auto list = Load();
    return list && !list->empty();
  }
  int count() const {
    auto list = Load();
    return list ? static_cast<int>(list->size()) : 0;
  }
  void Raise(Args... args) const {
    auto list = Load();
    if (!list) return;
    for (const auto& entry : *list) entry.second(args...);
  }

 private:
  using List = std::vector<std::pair<int, Handler>>;

  std::shared_ptr<const List> Load() const {
    std::lock_guard lock(mutex_);
    return handlers_;
  }
  template <class Edit>
  void Update(Edit edit) {
    std::lock_guard lock(mutex_);
    auto next = handlers_ ? std::make_shared<List>(*handlers_) : std::make_shared<List>();
    edit(*next);
    handlers_ = std::move(next);
  }

  mutable std::mutex mutex_;
  std::shared_ptr<const List> handlers_;
  std::atomic<int> nextId_{1};
};
