// Base of everything that lives in a scene, and the handles that refer to it.
//
// Every engine object gets a slot in a process-wide table; a handle keeps the
// slot index and the generation the object had. Destroying the object bumps
// the generation, so every handle to it answers "gone" from then on and no
// code can reach freed memory through one.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

struct ObjectId {
  uint32_t index = 0;  // 0 is never a live slot
  uint32_t generation = 0;
  friend bool operator==(ObjectId, ObjectId) = default;
  explicit operator bool() const { return index != 0; }
};

class Object;

namespace detail {
ObjectId RegisterObject(Object* object);
void UnregisterObject(ObjectId id);
Object* LookupObject(ObjectId id);
}  // namespace detail

// Thrown when code dereferences a handle whose target is gone. The frame loop
// catches it, logs it and carries on with the next component.
class MissingReferenceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& name() const { return name_; }
  virtual void SetName(std::string n) { name_ = std::move(n); }
  ObjectId id() const { return id_; }
  // Requested destruction that has not taken effect yet.
  bool isDestroying() const { return destroying_; }

 protected:
  std::string name_;
  bool destroying_ = false;
  friend class Engine;
  friend class GameObject;

 private:
  ObjectId id_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : id_(p ? static_cast<const Object*>(p)->id() : ObjectId{}) {}
  Ref(T& p) : id_(static_cast<const Object&>(p).id()) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : Ref(o.get()) {}

  // The target, or nullptr once it is gone.
  T* get() const {
    Object* o = detail::LookupObject(id_);
    return o ? static_cast<T*>(o) : nullptr;
  }
  T* operator->() const {
    T* p = get();
    if (!p) throw MissingReferenceError("the object behind this reference has been destroyed");
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }
  bool alive() const { return get() != nullptr; }
  ObjectId id() const { return id_; }
  void reset() { id_ = {}; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.id_ == b.id_ || (!a && !b); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return !a; }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  ObjectId id_;
};

// A Ref that is checked with dynamic_cast, for fields typed by an interface.
template <class T>
Ref<T> RefCast(Object* o) {
  return Ref<T>(dynamic_cast<T*>(o));
}

}  // namespace engine
