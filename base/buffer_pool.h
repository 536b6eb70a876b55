// The pieces of BetterList's array pool: one node per array length holding
// the free arrays of that length, and a small growable list of nodes.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <stdexcept>
#include <utility>

namespace base {

// Free arrays of exactly `bufferLength` elements of T.
template <class T>
struct BufferPoolNode {
  int32_t bufferLength = 0;
  int32_t lastUsedFrame = 0;  // engine frame in which the node was last handed out
  // Free arrays; a taken array's cell moves to the pool's spare cells and is
  // spliced back when an array is recycled, so recycling does not allocate.
  std::list<std::unique_ptr<T[]>> bufferPool;
};

// A growable array (doubling from 4) kept sorted by its user.
template <class T>
class BufferPoolNodeList {
 public:
  int Count() const { return size_; }
  int capacity() const { return capacity_; }
  T& operator[](int i) { return buffer_[i]; }
  const T& operator[](int i) const { return buffer_[i]; }

  void Add(T item) {
    if (size_ == capacity_) EnsureCapacity();
    buffer_[size_++] = std::move(item);
  }
  // Inserts before `index` when it lies inside, otherwise appends.
  void Insert(int index, T item) {
    if (index < 0 || index >= size_) {
      Add(std::move(item));
      return;
    }
    if (size_ == capacity_) EnsureCapacity();
    for (int i = size_; i > index; --i) buffer_[i] = std::move(buffer_[i - 1]);
    buffer_[index] = std::move(item);
    ++size_;
  }
  // Grows to twice the length (4 when empty), keeping the elements.
  void EnsureCapacity() {
    const int length = capacity_ == 0 ? 4 : capacity_ * 2;
    auto grown = std::make_unique<T[]>(length);
    for (int i = 0; i < size_; ++i) grown[i] = std::move(buffer_[i]);
    buffer_ = std::move(grown);
    capacity_ = length;
  }
  void Clear() {
    buffer_.reset();
    size_ = capacity_ = 0;
  }

  // Binary search over the elements with a three-way `compare(element, probe)`;
  // the index of a match, or the bitwise complement of the insertion point.
  template <class Compare>
  int BinarySearch(const T& probe, Compare&& compare) const {
    int lo = 0, hi = size_ - 1;
    while (lo <= hi) {
      const int mid = lo + (hi - lo) / 2;
      const int c = compare(buffer_[mid], probe);
      if (c == 0) return mid;
      if (c < 0)
        lo = mid + 1;
      else
        hi = mid - 1;
    }
    return ~lo;
  }

 private:
  std::unique_ptr<T[]> buffer_;
  int size_ = 0;
  int capacity_ = 0;
};

}  // namespace base
