// A growable list whose backing arrays come from, and go back to, a pool
// shared by every BetterList<T> of the same T.
//
// Growth asks the pool for an array at least one longer than the current one
// (preferring twice the length, at least 32); the array left behind goes back
// to the pool under its exact length. Trim() moves to an array of exactly
// size() elements; Release() gives the array back. Pools of lengths that are
// not powers of two are emptied once they have not been used for 12000
// engine frames; one pool node is looked at per frame, at most.
//
// Unlike a std::vector, the capacity follows these rules exactly (see
// capacity()). Destroying a list frees its array without pooling it; call
// Release() to recycle. Slots beyond size() hold default values for types
// with destructors, so pooled arrays keep no resources alive.
// Main thread only.
#pragma once

#include <algorithm>
#include <cassert>
#include <climits>
#include <iterator>
#include <list>
#include <memory>
#include <optional>
#include <ranges>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/buffer_pool.h"

namespace base {

namespace detail {
// Frame count of the running engine, 0 without one.
int PoolFrameCount();
}  // namespace detail

template <class T>
class BetterList {
 public:
  BetterList() = default;
  ~BetterList() = default;
  BetterList(const BetterList&) = delete;
  BetterList& operator=(const BetterList&) = delete;
  BetterList(BetterList&& o) noexcept
      : buffer_(std::move(o.buffer_)),
        capacity_(std::exchange(o.capacity_, 0)),
        size_(std::exchange(o.size_, 0)) {}
  BetterList& operator=(BetterList&& o) noexcept {
    if (this == &o) return *this;
    buffer_ = std::move(o.buffer_);
    capacity_ = std::exchange(o.capacity_, 0);
    size_ = std::exchange(o.size_, 0);
    return *this;
  }

  int size() const { return size_; }
  // Length of the backing array (0 without one).
  int capacity() const { return capacity_; }
  T* data() { return buffer_.get(); }
  const T* data() const { return buffer_.get(); }
  T* begin() { return buffer_.get(); }
  T* end() { return buffer_.get() + size_; }
  const T* begin() const { return buffer_.get(); }
  const T* end() const { return buffer_.get() + size_; }
  // Any slot of the array, used or not.
  T& operator[](int i) {
    assert(i >= 0 && i < capacity_);
    return buffer_[i];
  }
  const T& operator[](int i) const {
    assert(i >= 0 && i < capacity_);
    return buffer_[i];
  }

  void Add(T item) {
    if (!buffer_ || size_ == capacity_) ResizeBuffer(true, 1);
    buffer_[size_++] = std::move(item);
  }
  // Inserts before `index` when it lies inside the list, otherwise appends.
  void Insert(int index, T item) {
    if (!buffer_ || size_ == capacity_) ResizeBuffer(true, 1);
    if (index >= 0 && index < size_) {
      for (int i = size_; i > index; --i) buffer_[i] = std::move(buffer_[i - 1]);
      buffer_[index] = std::move(item);
      ++size_;
    } else {
      buffer_[size_++] = std::move(item);
    }
  }
  template <std::ranges::sized_range C>
  void AddRange(const C& collection, int rangeCount = INT_MAX) {
    InsertRange(size_, 0, collection, rangeCount);
  }
  template <std::ranges::sized_range C>
  void InsertRange(int index, const C& collection, int rangeCount = INT_MAX) {
    InsertRange(index, 0, collection, rangeCount);
  }
  // Inserts up to `rangeCount` elements of `collection`, from `startIndex` on,
  // before `index`; std::out_of_range when index lies beyond size() or
  // startIndex beyond the collection.
  template <std::ranges::sized_range C>
  void InsertRange(int index, int startIndex, const C& collection, int rangeCount = INT_MAX) {
    const int total = static_cast<int>(std::ranges::size(collection));
    if (index < 0 || index > size_) throw std::out_of_range("InsertRange: index lies beyond the list");
    if (startIndex < 0 || startIndex > total)
      throw std::out_of_range("InsertRange: start lies beyond the collection");
    const int n = std::min(total - startIndex, rangeCount);
    if (n <= 0) return;
    if constexpr (std::is_same_v<C, BetterList>) {
      if (&collection == this) {  // copy first: growing would move the source
        std::vector<T> copy(collection.begin() + startIndex, collection.begin() + startIndex + n);
        InsertRange(index, 0, copy, n);
        return;
      }
    }
    if (!buffer_ || size_ + n > capacity_) ResizeBuffer(true, size_ + n);
    for (int i = size_ - 1; i >= index; --i) buffer_[i + n] = std::move(buffer_[i]);
    auto it = std::ranges::next(std::ranges::begin(collection), startIndex);
    for (int k = 0; k < n; ++k, ++it) buffer_[index + k] = *it;
    size_ += n;
  }

  bool Contains(const T& item) const { return IndexOf(item) >= 0; }
  int IndexOf(const T& item) const {
    for (int i = 0; i < size_; ++i)
      if (buffer_[i] == item) return i;
    return -1;
  }
  // Removes the first equal element; false when there is none.
  bool Remove(const T& item) {
    const int i = IndexOf(item);
    if (i < 0) return false;
    RemoveAt(i);
    return true;
  }
  // Shifts the tail down; an index outside the list does nothing.
  void RemoveAt(int index) {
    if (index < 0 || index >= size_) return;
    --size_;
    for (int i = index; i < size_; ++i) buffer_[i] = std::move(buffer_[i + 1]);
    buffer_[size_] = T{};
  }
  // Removes and returns the last element; none when empty.
  std::optional<T> Pop() {
    if (size_ == 0) return std::nullopt;
    std::optional<T> last(std::move(buffer_[--size_]));
    buffer_[size_] = T{};
    return last;
  }
  // Empties the list and keeps the array.
  void Clear() {
    ResetSlots(buffer_.get(), 0, size_);
    size_ = 0;
  }
  // Empties the list and gives the array back to the pool.
  void Release() {
    Clear();
    if (buffer_) Recycle(std::move(buffer_), capacity_);
    capacity_ = 0;
  }
  // Makes room for `capacity` elements when the array is missing or shorter.
  void Reserve(int capacity) {
    if (!buffer_ || capacity > capacity_) ResizeBuffer(true, capacity);
  }
  // Without elements the array goes back to the pool; otherwise the list
  // moves to an array of exactly size() elements.
  void Trim() {
    if (size_ == 0) {
      if (buffer_) Recycle(std::move(buffer_), capacity_);
      capacity_ = 0;
    } else if (size_ < capacity_) {
      ResizeBuffer(false, size_);
    }
  }
  // Trims, then hands out the elements (a copy of the trimmed array).
  std::vector<T> ToArray() {
    Trim();
    return std::vector<T>(begin(), end());
  }

  // Exchange sort with a three-way comparer (> 0: first goes after second).
  // Each pass starts one before the first swap of the previous pass; equal
  // elements keep their order.
  template <class Compare>
  void Sort(Compare&& comparer) {
    int start = 0;
    bool changed = true;
    while (changed) {
      changed = false;
      int firstSwap = 0;
      for (int i = start; i < size_ - 1; ++i) {
        if (comparer(buffer_[i], buffer_[i + 1]) > 0) {
          std::swap(buffer_[i], buffer_[i + 1]);
          if (!changed) firstSwap = i;
          changed = true;
        }
      }
      start = std::max(0, firstSwap - 1);
    }
  }

  // ---- The pool, shared by every BetterList<T> ----
  static constexpr int collectCondition = 12000;  // frames unused before a pool is emptied

  // Free pooled arrays of exactly `length` elements.
  static int FreeArrayCount(int length) {
    Pool& p = pool();
    p.cachedSerchNode.bufferLength = length;
    const int i = p.bufferMap.BinarySearch(p.cachedSerchNode, poolCompare);
    return i < 0 ? 0 : static_cast<int>(p.bufferMap[i].bufferPool.size());
  }
  static int PoolNodeCount() { return pool().bufferMap.Count(); }
  // Forgets every pooled array and the trimming cursor.
  static void ResetPoolForTests() { pool() = Pool{}; }

 private:
  using Node = BufferPoolNode<T>;
  struct Pool {
    BufferPoolNodeList<Node> bufferMap;           // sorted by bufferLength
    Node cachedSerchNode;                         // probe for searches
    std::list<std::unique_ptr<T[]>> invalidNode;  // spare cells
    int collectIndex = 0;
    int lastCleanFrame = -1;
  };
  static Pool& pool() {
    static Pool p;
    return p;
  }
  static int poolCompare(const Node& a, const Node& b) { return a.bufferLength - b.bufferLength; }

  static void ResetSlots(T* array, int from, int to) {
    if constexpr (!std::is_trivially_destructible_v<T>)
      for (int i = from; i < to; ++i) array[i] = T{};
  }

  // The node of exactly `length`, created at its sorted place when missing.
  static Node& ExactNode(int length, int frame) {
    Pool& p = pool();
    p.cachedSerchNode.bufferLength = length;
    int i = p.bufferMap.BinarySearch(p.cachedSerchNode, poolCompare);
    if (i < 0) {
      i = ~i;
      Node node;
      node.bufferLength = length;
      node.lastUsedFrame = frame;
      p.bufferMap.Insert(i, std::move(node));
    }
    return p.bufferMap[i];
  }

  // Empties one stale pool of a length that is not a power of two; at most one
  // node per frame, round robin.
  static void TrimPool(int frame) {
    Pool& p = pool();
    if (frame == p.lastCleanFrame) return;
    p.lastCleanFrame = frame;
    const int count = p.bufferMap.Count();
    if (count == 0) return;
    if (p.collectIndex >= count) p.collectIndex = 0;
    Node& node = p.bufferMap[p.collectIndex++];
    const int length = node.bufferLength;
    const bool powerOfTwo = (length & (length - 1)) == 0;
    if (!powerOfTwo && frame - node.lastUsedFrame >= collectCondition) {
      for (auto& array : node.bufferPool) array.reset();
      p.invalidNode.splice(p.invalidNode.end(), node.bufferPool);
      node.lastUsedFrame = frame;
    }
  }

  // The node to take an array from. Not strict: the first node at or above
  // minLength with a free array (or the last node). Strict: only an exact
  // match. Otherwise the node of desiredLength.
  static Node& GetNode(int minLength, int desiredLength, bool strict) {
    Pool& p = pool();
    const int frame = detail::PoolFrameCount();
    TrimPool(frame);
    p.cachedSerchNode.bufferLength = minLength;
    int i = p.bufferMap.BinarySearch(p.cachedSerchNode, poolCompare);
    const int count = p.bufferMap.Count();
    if (!strict) {
      if (i < 0) i = ~i;
      if (i < count) {
        while (i < count - 1 && p.bufferMap[i].bufferPool.empty()) ++i;
        p.bufferMap[i].lastUsedFrame = frame;
        return p.bufferMap[i];
      }
    } else if (i >= 0) {
      p.bufferMap[i].lastUsedFrame = frame;
      return p.bufferMap[i];
    }
    Node& node = ExactNode(desiredLength, frame);
    node.lastUsedFrame = frame;
    return node;
  }

  static void Recycle(std::unique_ptr<T[]> array, int length) {
    Pool& p = pool();
    Node& node = ExactNode(length, detail::PoolFrameCount());
    if (p.invalidNode.empty()) {
      node.bufferPool.push_back(std::move(array));
    } else {
      p.invalidNode.front() = std::move(array);
      node.bufferPool.splice(node.bufferPool.end(), p.invalidNode, p.invalidNode.begin());
    }
  }

  void ResizeBuffer(bool expand, int min) {
    int minLength, desiredLength;
    if (expand) {
      minLength = std::max({capacity_ + 1, 32, min});
      desiredLength = buffer_ ? std::max(2 * capacity_, 32) : 32;
      if (desiredLength < min) desiredLength = std::max(32, min) / 32 * 32 * 2;
    } else {
      minLength = desiredLength = min;
    }
    Node& node = GetNode(minLength, desiredLength, !expand);
    std::unique_ptr<T[]> fresh;
    int freshLength;
    if (!node.bufferPool.empty()) {
      Pool& p = pool();
      fresh = std::move(node.bufferPool.front());
      freshLength = node.bufferLength;
      p.invalidNode.splice(p.invalidNode.end(), node.bufferPool, node.bufferPool.begin());
    } else {
      fresh = std::make_unique<T[]>(desiredLength);
      freshLength = desiredLength;
    }
    for (int i = 0; i < size_; ++i) fresh[i] = std::move(buffer_[i]);
    if (buffer_) {
      ResetSlots(buffer_.get(), 0, size_);
      Recycle(std::move(buffer_), capacity_);
    }
    buffer_ = std::move(fresh);
    capacity_ = freshLength;
  }

  std::unique_ptr<T[]> buffer_;
  int capacity_ = 0;
  int size_ = 0;
};

}  // namespace base
