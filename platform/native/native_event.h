// A multicast listener of the native bridge: handlers are added and removed
// from any thread, raised on the main thread.
//
// The handler list is an immutable snapshot behind an atomic shared pointer;
// Add and Remove build a new list and swap it in by compare-and-swap, retrying
// until the swap succeeds. Raise calls the handlers of the snapshot it loaded,
// so a handler added or removed during a raise takes effect from the next one.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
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
    auto list = handlers_.load();
    return list && !list->empty();
  }
  int count() const {
    auto list = handlers_.load();
    return list ? static_cast<int>(list->size()) : 0;
  }
  void Raise(Args... args) const {
    auto list = handlers_.load();
    if (!list) return;
    for (const auto& entry : *list) entry.second(args...);
  }

 private:
  using List = std::vector<std::pair<int, Handler>>;

  template <class Edit>
  void Update(Edit edit) {
    std::shared_ptr<const List> current = handlers_.load();
    for (;;) {
      auto next = current ? std::make_shared<List>(*current) : std::make_shared<List>();
      edit(*next);
      std::shared_ptr<const List> desired = std::move(next);
      if (handlers_.compare_exchange_weak(current, desired)) return;
    }
  }

  std::atomic<std::shared_ptr<const List>> handlers_;
  std::atomic<int> nextId_{1};
};
