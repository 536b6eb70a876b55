// Small algorithms over the standard containers: emptiness tests, lookups,
// random picks, samples and array edits.
//
// A "missing" collection is a null pointer: the pointer overloads accept one
// and treat it as empty; the reference overloads take any range (vectors,
// arrays, maps, BetterList...). Results that may not exist are optionals.
#pragma once

#include <concepts>
#include <iterator>
#include <optional>
#include <ranges>
#include <set>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/my_common_constants.h"
#include "engine/log.h"
#include "engine/random.h"

namespace base::MyCollections {

namespace detail {
template <class C>
using Element = std::ranges::range_value_t<const C>;

template <class K>
concept Hashable = requires(const K& k) {
  { std::hash<K>{}(k) } -> std::convertible_to<size_t>;
};

template <class C>
int Count(const C& c) {
  return static_cast<int>(std::distance(std::ranges::begin(c), std::ranges::end(c)));
}
}  // namespace detail

// ---- Emptiness -------------------------------------------------------------

template <class C>
requires std::ranges::range<const C>
bool IsNullOrEmpty(const C* collection) { return collection == nullptr || std::ranges::empty(*collection); }
template <std::ranges::range C>
bool IsNullOrEmpty(const C& collection) {
  return std::ranges::empty(collection);
}
template <class C>
requires std::ranges::range<const C>
bool NotNullOrEmpty(const C* collection) { return !IsNullOrEmpty(collection); }
template <std::ranges::range C>
bool NotNullOrEmpty(const C& collection) {
  return !std::ranges::empty(collection);
}

// ---- Dictionaries ----------------------------------------------------------

// The value under `key`, storing `value` first when the key is absent.
template <class Map>
typename Map::mapped_type& GetOrAdd(Map& map, const typename Map::key_type& key,
                                    const typename Map::mapped_type& value) {
  auto it = map.find(key);
  if (it == map.end()) it = map.emplace(key, value).first;
  return it->second;
}
// The value under `key`, storing `factory(key)` first when the key is absent.
template <class Map, class F>
requires std::invocable<F&, const typename Map::key_type&> &&
    (!std::convertible_to<F, typename Map::mapped_type>)
        typename Map::mapped_type& GetOrAdd(Map& map, const typename Map::key_type& key, F&& factory) {
  auto it = map.find(key);
  if (it == map.end()) it = map.emplace(key, factory(key)).first;
  return it->second;
}
// The value under `key`, storing `factory(key, argument)` first when absent.
template <class Map, class F, class A>
requires std::invocable<F&, const typename Map::key_type&, const A&>
typename Map::mapped_type& GetOrAdd(Map& map, const typename Map::key_type& key, F&& factory,
                                    const A& argument) {
  auto it = map.find(key);
  if (it == map.end()) it = map.emplace(key, factory(key, argument)).first;
  return it->second;
}

// ---- Copies and filters ----------------------------------------------------

// A copy of `length` elements starting at `offset`; std::out_of_range when the
// span does not lie inside the array.
template <std::ranges::random_access_range C>
std::vector<detail::Element<C>> SubArray(const C& array, int offset, int length) {
  const int count = detail::Count(array);
  if (offset < 0 || length < 0 || offset > count - length)
    throw std::out_of_range("SubArray: the requested span lies outside the array");
  auto first = std::ranges::begin(array) + offset;
  return std::vector<detail::Element<C>>(first, first + length);
}

// The elements in order, skipping any whose key was already seen.
template <std::ranges::range C, class KeySelector>
std::vector<detail::Element<C>> DistinctBy(const C& source, KeySelector&& keySelector) {
  using Key = std::decay_t<std::invoke_result_t<KeySelector&, const detail::Element<C>&>>;
  std::conditional_t<detail::Hashable<Key>, std::unordered_set<Key>, std::set<Key>> seen;
  std::vector<detail::Element<C>> out;
  for (const auto& e : source)
    if (seen.insert(keySelector(e)).second) out.push_back(e);
  return out;
}

// ---- Comparisons -----------------------------------------------------------

// Both empty: true; one empty or different counts: false; otherwise true when
// every element of `first` occurs in `second` (order and repeats ignored).
template <class A, class B>
requires std::ranges::range<const A> && std::ranges::range<const B>
bool ContentsMatch(const A* first, const B* second) {
  const bool firstEmpty = IsNullOrEmpty(first), secondEmpty = IsNullOrEmpty(second);
  if (firstEmpty && secondEmpty) return true;
  if (firstEmpty || secondEmpty) return false;
  if (detail::Count(*first) != detail::Count(*second)) return false;
  for (const auto& e : *first)
    if (std::find(std::ranges::begin(*second), std::ranges::end(*second), e) == std::ranges::end(*second)) return false;
  return true;
}
template <std::ranges::range A, std::ranges::range B>
bool ContentsMatch(const A& first, const B& second) {
  return ContentsMatch(&first, &second);
}

template <class Map, std::ranges::range C>
bool ContentsMatchKeys(const Map& dict, const C& check) {
  std::vector<typename Map::key_type> keys;
  for (const auto& [k, v] : dict) keys.push_back(k);
  return ContentsMatch(keys, check);
}
template <class Map, std::ranges::range C>
bool ContentsMatchValues(const Map& dict, const C& check) {
  std::vector<typename Map::mapped_type> values;
  for (const auto& [k, v] : dict) values.push_back(v);
  return ContentsMatch(values, check);
}

// ---- Indexing --------------------------------------------------------------

// Sets element i to valueFactory(i) for every i.
template <std::ranges::range C, class F>
C& FillBy(C& list, F&& valueFactory) {
  int i = 0;
  for (auto& e : list) e = valueFactory(i++);
  return list;
}

template <std::ranges::range C, class Pred>
int FirstIndex(const C& source, Pred&& predicate) {
  int i = 0;
  for (const auto& e : source) {
    if (predicate(e)) return i;
    ++i;
  }
  return -1;
}

template <std::ranges::range C, class Pred>
int LastIndex(const C& source, Pred&& predicate) {
  int found = -1, i = 0;
  for (const auto& e : source) {
    if (predicate(e)) found = i;
    ++i;
  }
  return found;
}

// Index of the first element equal to `item`, -1 when none; a missing
// collection is logged and gives -1.
template <class C, class T>
requires std::ranges::range<const C>
int IndexOfItem(const C* source, const T& item) {
  if (source == nullptr) {
    engine::Debug::LogError("IndexOfItem Caused: source collection is null");
    return -1;
  }
  return FirstIndex(*source, [&](const auto& e) { return e == item; });
}
template <std::ranges::range C, class T>
int IndexOfItem(const C& source, const T& item) {
  return IndexOfItem(&source, item);
}

// Runs `action(element)` or `action(element, index)` on each element.
template <std::ranges::range C, class F>
C& ForEach(C& source, F&& action) {
  int i = 0;
  for (auto& e : source) {
    if constexpr (std::invocable<F&, decltype(e), int>)
      action(e, i);
    else
      action(e);
    ++i;
  }
  return source;
}

// ---- Random picks ----------------------------------------------------------

// The element at an engine random index in [0, count); std::out_of_range when empty.
template <std::ranges::range C>
decltype(auto) GetRandom(C& source) {
  const int count = detail::Count(source);
  if (count == 0) throw std::out_of_range("GetRandom: the source collection is empty");
  return *std::ranges::next(std::ranges::begin(source), engine::Random::Range(0, count));
}

// Picks an index with probability proportional to its weight (weights <= 0
// count as 0), using the shared generator; -1 when every weight is 0.
template <std::ranges::range C, class WeightSelector>
int GetWeightedRandomIndex(const C& source, WeightSelector&& weightSelector) {
  std::vector<double> weights;
  double sum = 0;
  for (const auto& e : source) {
    const double w = static_cast<double>(weightSelector(e));
    weights.push_back(w > 0 ? w : 0);
    sum += weights.back();
  }
  const double roll = MyCommonConstants::SystemRandom().NextDouble() * sum;
  double running = 0;
  for (size_t i = 0; i < weights.size(); ++i) {
    running += weights[i];
    if (running > roll) return static_cast<int>(i);
  }
  return -1;
}

template <std::ranges::range C, class WeightSelector>
std::optional<detail::Element<C>> GetWeightedRandom(const C& source, WeightSelector&& weightSelector) {
  const int index = GetWeightedRandomIndex(source, weightSelector);
  if (index < 0) return std::nullopt;
  return *std::ranges::next(std::ranges::begin(source), index);
}

// `sampleNumber` distinct elements in list order (selection sampling with the
// shared generator); std::out_of_range when asked for more than the list holds.
template <std::ranges::range C>
std::vector<detail::Element<C>> ExclusiveSample(const C& list, int sampleNumber) {
  const int count = detail::Count(list);
  if (sampleNumber > count)
    throw std::out_of_range("Cannot sample more elements than what the source collection contains");
  std::vector<detail::Element<C>> out;
  int chosen = 0, i = 0;
  for (const auto& e : list) {
    if (chosen >= sampleNumber) break;
    const double p = static_cast<double>(sampleNumber - chosen) / (count - i);
    if (MyCommonConstants::SystemRandom().NextDouble() < p) {
      out.push_back(e);
      ++chosen;
    }
    ++i;
  }
  return out;
}

// Fisher-Yates with the engine random source.
template <std::ranges::random_access_range C>
C& Shuffle(C& list) {
  const int count = detail::Count(list);
  auto first = std::ranges::begin(list);
  for (int i = 0; i < count - 1; ++i)
    std::ranges::iter_swap(first + i, first + engine::Random::Range(i, count));
  return list;
}

template <std::ranges::random_access_range C>
void SwapInPlace(C& list, int i, int j) {
  auto first = std::ranges::begin(list);
  std::ranges::iter_swap(first + i, first + j);
}

// ---- Array edits -----------------------------------------------------------

// A copy one longer with a default-valued slot at `index`; an index outside
// [0, length] is logged and the array comes back unchanged.
template <class T>
std::vector<T> InsertAt(const std::vector<T>& array, int index) {
  if (index < 0) {
    engine::Debug::LogError("Index is less than zero. Array is not modified");
    return array;
  }
  if (index > static_cast<int>(array.size())) {
    engine::Debug::LogError("Index exceeds array length. Array is not modified");
    return array;
  }
  std::vector<T> out;
  out.reserve(array.size() + 1);
  out.insert(out.end(), array.begin(), array.begin() + index);
  out.emplace_back();
  out.insert(out.end(), array.begin() + index, array.end());
  return out;
}

// A copy without element `index`; an index outside [0, length) is logged and
// the array comes back unchanged.
template <class T>
std::vector<T> RemoveAt(const std::vector<T>& array, int index) {
  if (index < 0) {
    engine::Debug::LogError("Index is less than zero. Array is not modified");
    return array;
  }
  if (index >= static_cast<int>(array.size())) {
    engine::Debug::LogError("Index exceeds array length. Array is not modified");
    return array;
  }
  std::vector<T> out;
  out.reserve(array.size() - 1);
  out.insert(out.end(), array.begin(), array.begin() + index);
  out.insert(out.end(), array.begin() + index + 1, array.end());
  return out;
}

// ---- Extremes --------------------------------------------------------------

namespace detail {
template <class C, class Selector, class Better>
std::optional<Element<C>> PickBy(const C* source, Selector& selector, Better better, const char* error) {
  if (IsNullOrEmpty(source)) {
    engine::Debug::LogError(error);
    return std::nullopt;
  }
  auto it = std::ranges::begin(*source);
  auto best = it;
  auto bestValue = selector(*it);
  for (++it; it != std::ranges::end(*source); ++it) {
    auto value = selector(*it);
    if (better(value, bestValue)) {  // ties go to the later element
      best = it;
      bestValue = std::move(value);
    }
  }
  return *best;
}
}  // namespace detail

// The element whose selected value is largest; the last of equal ones wins.
template <class C, class Selector>
requires std::ranges::range<const C> std::optional<detail::Element<C>> MaxBy(const C* source,
                                                                             Selector&& selector) {
  return detail::PickBy(
      source, selector, [](const auto& a, const auto& b) { return !(a < b); },
      "MaxBy Caused: source collection is null or empty");
}
template <std::ranges::range C, class Selector>
std::optional<detail::Element<C>> MaxBy(const C& source, Selector&& selector) {
  return MaxBy(&source, selector);
}
// The element whose selected value is smallest; the last of equal ones wins.
template <class C, class Selector>
requires std::ranges::range<const C> std::optional<detail::Element<C>> MinBy(const C* source,
                                                                             Selector&& selector) {
  return detail::PickBy(
      source, selector, [](const auto& a, const auto& b) { return !(b < a); },
      "MinBy Caused: source collection is null or empty");
}
template <std::ranges::range C, class Selector>
std::optional<detail::Element<C>> MinBy(const C& source, Selector&& selector) {
  return MinBy(&source, selector);
}

// `desiredPosition` wrapped into [0, length), negative positions included; a
// missing or empty array is logged and gives -1.
template <class C>
requires std::ranges::range<const C>
int NextIndexInCircle(const C* array, int desiredPosition) {
  if (IsNullOrEmpty(array)) {
    engine::Debug::LogError("NextIndexInCircle Caused: source array is null or empty");
    return -1;
  }
  const int length = detail::Count(*array);
  if (length == 1) return 0;
  const int r = desiredPosition % length;
  return r < 0 ? r + length : r;
}
template <std::ranges::range C>
int NextIndexInCircle(const C& array, int desiredPosition) {
  return NextIndexInCircle(&array, desiredPosition);
}

template <class T>
std::vector<std::decay_t<T>> SingleToEnumerable(T&& item) {
  std::vector<std::decay_t<T>> out;
  out.push_back(std::forward<T>(item));
  return out;
}

}  // namespace base::MyCollections
