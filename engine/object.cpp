#include "engine/object.h"

namespace engine {
namespace {
struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};
// Slot 0 stays empty so that a zero id never matches. The registry is never
// destroyed: objects kept by other statics (a bundle's loaded assets) may be
// destroyed while the process exits, after every function-local static.
std::vector<Slot>& Slots() {
  static auto* slots = new std::vector<Slot>(1);
  return *slots;
}
std::vector<uint32_t>& FreeSlots() {
  static auto* free = new std::vector<uint32_t>;
  return *free;
}
}  // namespace

namespace detail {
ObjectId RegisterObject(Object* object) {
  auto& slots = Slots();
  auto& free = FreeSlots();
  uint32_t index;
  if (!free.empty()) {
    index = free.back();
    free.pop_back();
  } else {
    index = static_cast<uint32_t>(slots.size());
    slots.push_back({});
  }
  slots[index].object = object;
  return {index, slots[index].generation};
}

void UnregisterObject(ObjectId id) {
  auto& slots = Slots();
  if (id.index == 0 || id.index >= slots.size()) return;
  Slot& s = slots[id.index];
  // An id released before no longer matches, which keeps its slot from entering the free list
  // twice.
  if (s.generation != id.generation) return;
  s.object = nullptr;
  ++s.generation;
  FreeSlots().push_back(id.index);
}

Object* LookupObject(ObjectId id) {
  auto& slots = Slots();
  if (id.index == 0 || id.index >= slots.size()) return nullptr;
  const Slot& s = slots[id.index];
  return s.generation == id.generation ? s.object : nullptr;
}
}  // namespace detail

Object::Object() : id_(detail::RegisterObject(this)) {}
Object::~Object() { detail::UnregisterObject(id_); }

}  // namespace engine
