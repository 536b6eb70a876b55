/*
 * Checks the container helpers in base::MyCollections and base::Extensions on small literal
 * containers, comparing results with values worked out by hand. Null collections are passed as
 * typed null pointers. Bad input is answered in different ways, and the tests pin down which: an
 * exception, a log line, or a result such as -1 or an empty optional. A LogCapture has to exist
 * before the call whose message it should see. The random helpers are run many times and their
 * frequencies compared with the expected share, within a margin.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/extensions.h"
#include "base/my_collections.h"
#include "base/my_common_constants.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace mc = base::MyCollections;
namespace ext = base::Extensions;

namespace {

TEST(MyCollections, EmptinessTreatsNullAsEmpty) {
  // A typed null pointer selects the pointer overloads; a bare nullptr would carry no element
  // type.
  const std::vector<int>* none = nullptr;
  const std::vector<int> empty, filled{1};
  const std::map<std::string, int> emptyMap, filledMap{{"a", 1}};
  const std::array<int, 2> array{1, 2};

  EXPECT_TRUE(mc::IsNullOrEmpty(none));
  EXPECT_TRUE(mc::IsNullOrEmpty(&empty));
  EXPECT_TRUE(mc::IsNullOrEmpty(empty));
  EXPECT_FALSE(mc::IsNullOrEmpty(filled));
  EXPECT_TRUE(mc::NotNullOrEmpty(&filled));
  EXPECT_FALSE(mc::NotNullOrEmpty(none));
  EXPECT_TRUE(mc::IsNullOrEmpty(emptyMap));
  EXPECT_TRUE(mc::NotNullOrEmpty(filledMap));
  // A fixed-size array goes through the same helper as the growing containers.
  EXPECT_TRUE(mc::NotNullOrEmpty(array));

  EXPECT_TRUE(ext::IsEmpty(none));
  EXPECT_TRUE(ext::IsEmpty(empty));
  EXPECT_FALSE(ext::IsNotEmpty(none));
  EXPECT_TRUE(ext::IsNotEmpty(&filledMap));
  EXPECT_FALSE(ext::IsEmpty(array));
}

TEST(MyCollections, GetOrAddStoresOnlyWhenAbsent) {
  std::unordered_map<std::string, int> map{{"kept", 7}};
  int factoryCalls = 0;
  // Counts its calls, to show that the factory runs only for a key that is absent: "four" is made
  // once from its length, 4, and then found.
  auto factory = [&](const std::string& key) {
    ++factoryCalls;
    return static_cast<int>(key.size());
  };

  EXPECT_EQ(mc::GetOrAdd(map, "kept", 1), 7);
  EXPECT_EQ(mc::GetOrAdd(map, "new", 2), 2);
  EXPECT_EQ(mc::GetOrAdd(map, "kept", factory), 7);
  EXPECT_EQ(mc::GetOrAdd(map, "four", factory), 4);
  EXPECT_EQ(mc::GetOrAdd(map, "four", factory), 4);
  EXPECT_EQ(factoryCalls, 1);
  // The extra argument is handed on to the factory: "ab" has 2 characters, plus 10 makes 12.
  EXPECT_EQ(ext::GetOrAdd(
                map, "ab", [](const std::string& k, const int& extra) { return int(k.size()) + extra; }, 10),
            12);
  mc::GetOrAdd(map, "new", 0) = 5;  // the stored value is handed out by reference
  EXPECT_EQ(map.at("new"), 5);
}

TEST(MyCollections, SubArrayCopiesAndRejectsOutsideSpans) {
  const std::vector<int> a{0, 1, 2, 3, 4};
  EXPECT_EQ(mc::SubArray(a, 1, 3), (std::vector<int>{1, 2, 3}));
  // A start equal to the length is allowed as long as nothing is taken.
  EXPECT_EQ(mc::SubArray(a, 5, 0), std::vector<int>{});
  // 3 + 3 = 6 reaches past the five elements; the span is rejected, not shortened.
  EXPECT_THROW(mc::SubArray(a, 3, 3), std::out_of_range);
  EXPECT_THROW(mc::SubArray(a, -1, 2), std::out_of_range);
}

TEST(MyCollections, DistinctByKeepsFirstOfEachKeyInOrder) {
  const std::vector<std::string> words{"apple", "avocado", "banana", "blueberry", "cherry", "apricot"};
  // The key is the first letter, so "avocado" and "apricot" fall to "apple", and "blueberry" to
  // "banana".
  EXPECT_EQ(mc::DistinctBy(words, [](const std::string& w) { return w[0]; }),
            (std::vector<std::string>{"apple", "banana", "cherry"}));
}

// Two lists and whether they count as matching, whatever the order of their elements.
struct MatchCase {
  std::vector<int> first, second;
  bool expected;
};

TEST(MyCollections, ContentsMatchCases) {
  const MatchCase cases[] = {
      {{}, {}, true},
      {{1}, {}, false},
      {{}, {1}, false},
      {{1, 2}, {1, 2, 3}, false},
      {{3, 1, 2}, {1, 2, 3}, true},
      {{1, 2, 4}, {1, 2, 3}, false},
      {{1, 1, 2}, {1, 2, 2}, true},  // only the count is compared, not repeats
  };
  for (const auto& c : cases)
    EXPECT_EQ(mc::ContentsMatch(c.first, c.second), c.expected)
        << ::testing::PrintToString(c.first) << " vs " << ::testing::PrintToString(c.second);

  const std::vector<int>* none = nullptr;
  const std::vector<int> empty, one{1};
  // Null and empty count as equal contents, while null against a filled list does not match.
  EXPECT_TRUE(mc::ContentsMatch(none, &empty));
  EXPECT_FALSE(mc::ContentsMatch(none, &one));

  const std::map<std::string, int> dict{{"a", 1}, {"b", 2}};
  // Keys and values are compared without regard to order, each against a plain list.
  EXPECT_TRUE(mc::ContentsMatchKeys(dict, std::vector<std::string>{"b", "a"}));
  EXPECT_FALSE(mc::ContentsMatchKeys(dict, std::vector<std::string>{"a", "c"}));
  EXPECT_TRUE(mc::ContentsMatchValues(dict, std::vector<int>{2, 1}));
  EXPECT_FALSE(mc::ContentsMatchValues(dict, std::vector<int>{1}));
}

TEST(MyCollections, IndexSearches) {
  const std::vector<int> v{4, 7, 4, 9};
  auto isFour = [](int x) { return x == 4; };
  // The value 4 stands at 0 and 2, so searching from the wrong end would give the other index.
  EXPECT_EQ(mc::FirstIndex(v, isFour), 0);
  EXPECT_EQ(mc::LastIndex(v, isFour), 2);
  EXPECT_EQ(mc::FirstIndex(v, [](int x) { return x > 100; }), -1);
  EXPECT_EQ(mc::LastIndex(v, [](int x) { return x > 100; }), -1);
  EXPECT_EQ(mc::IndexOfItem(v, 9), 3);
  EXPECT_EQ(mc::IndexOfItem(v, 5), -1);

  engine::LogCapture log;
  const std::vector<int>* none = nullptr;
  // A null source gives the same -1 as a missing item; only the log line tells them apart.
  EXPECT_EQ(mc::IndexOfItem(none, 4), -1);
  EXPECT_TRUE(log.Contains("IndexOfItem Caused: source collection is null"));
}

TEST(MyCollections, ForEachAndFillByVisitInOrder) {
  std::vector<int> v(4);
  // The callback receives the index, not the old element: 0, 1, 2, 3 become their squares.
  mc::FillBy(v, [](int i) { return i * i; });
  EXPECT_EQ(v, (std::vector<int>{0, 1, 4, 9}));

  std::vector<std::pair<int, int>> seen;
  // A callback with two parameters gets the element and its index. The call returns the very same
  // container, not a copy, as the address check shows.
  auto& same = mc::ForEach(v, [&](int& x, int i) { seen.emplace_back(x, i); });
  EXPECT_EQ(&same, &v);
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {4, 2}, {9, 3}}));
  // The element comes by reference, so the callback can change the container in place.
  mc::ForEach(v, [](int& x) { x += 1; });
  EXPECT_EQ(v, (std::vector<int>{1, 2, 5, 10}));
}

TEST(MyCollections, WeightedRandomFollowsWeights) {
  // A fixed seed makes the draws repeatable, so the frequency checks do not vary from run to run.
  base::MyCommonConstants::Seed(12345);
  // The weights add up to 4, so 40000 draws should give about 10000, 0 and 30000: a ratio of 3
  // between the last and the first.
  const std::vector<int> weights{1, 0, 3};
  int counts[3] = {0, 0, 0};
  constexpr int kDraws = 40000;
  for (int i = 0; i < kDraws; ++i) {
    const int index = mc::GetWeightedRandomIndex(weights, [](int w) { return w; });
    // Stops on a bad index before it is used to write into counts.
    ASSERT_GE(index, 0);
    ASSERT_LT(index, 3);
    ++counts[index];
  }
  EXPECT_EQ(counts[1], 0);
  EXPECT_NEAR(static_cast<double>(counts[2]) / counts[0], 3.0, 0.2);

  // Non-positive weights count as zero; nothing left to pick gives -1 / none.
  const std::vector<int> dead{0, -5, 0};
  EXPECT_EQ(mc::GetWeightedRandomIndex(dead, [](int w) { return w; }), -1);
  EXPECT_FALSE(mc::GetWeightedRandom(dead, [](int w) { return w; }).has_value());
  const std::vector<int> onlyLast{-3, 0, 2};
  // -3 adds nothing to the total, so the only possible pick is the last element. Its value, 2, is
  // also its weight; the index would be 2 as well.
  EXPECT_EQ(mc::GetWeightedRandom(onlyLast, [](int w) { return w; }), 2);
}

TEST(MyCollections, ExclusiveSampleKeepsOrderWithoutRepeats) {
  base::MyCommonConstants::Seed(7);
  const std::vector<int> list{10, 20, 30, 40, 50};
  // Taking all five leaves no choice, so the result must equal the list, order included.
  EXPECT_EQ(mc::ExclusiveSample(list, 5), list);
  EXPECT_TRUE(mc::ExclusiveSample(list, 0).empty());
  // Written as try/catch because the message is checked too; FAIL catches the case where nothing
  // is thrown.
  try {
    mc::ExclusiveSample(list, 6);
    FAIL() << "expected std::out_of_range";
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "Cannot sample more elements than what the source collection contains");
  }

  // Every element is equally likely to be chosen: 2 of 5 -> 0.4 each.
  int picked[5] = {};
  constexpr int kRuns = 20000;
  for (int run = 0; run < kRuns; ++run) {
    const auto sample = mc::ExclusiveSample(list, 2);
    ASSERT_EQ(sample.size(), 2u);
    ASSERT_LT(sample[0], sample[1]);  // list order, no element twice
    // Maps the values 10 to 50 to the slots 0 to 4.
    for (int x : sample) ++picked[x / 10 - 1];
  }
  // Each count should be near 8000 of 20000; the margin of 0.02 allows 400 either way.
  for (int count : picked) EXPECT_NEAR(static_cast<double>(count) / kRuns, 0.4, 0.02);
}

TEST(MyCollections, ShuffleIsAnUnbiasedPermutation) {
  engine::Engine e;
  std::map<std::vector<int>, int> outcomes;
  constexpr int kRuns = 6000;
  for (int run = 0; run < kRuns; ++run) {
    // Starts from the same order in each run; shuffling the previous result again could hide a
    // bias.
    std::vector<int> v{1, 2, 3};
    ++outcomes[mc::Shuffle(v)];
  }
  ASSERT_EQ(outcomes.size(), 6u);  // only permutations, all of them
  for (const auto& [perm, count] : outcomes)
    EXPECT_NEAR(count, kRuns / 6, 120) << ::testing::PrintToString(perm);

  std::vector<int> v{1, 2, 3};
  mc::SwapInPlace(v, 0, 2);
  EXPECT_EQ(v, (std::vector<int>{3, 2, 1}));
}

TEST(MyCollections, GetRandomStaysInRange) {
  engine::Engine e;
  const std::vector<char> v{'a', 'b', 'c'};
  std::set<char> seen;
  for (int i = 0; i < 200; ++i) seen.insert(mc::GetRandom(v));
  // With 200 draws from three letters, missing one of them by chance is practically impossible, so
  // the set shows both the range and that every element can be reached.
  EXPECT_EQ(seen, (std::set<char>{'a', 'b', 'c'}));
  const std::vector<char> empty;
  EXPECT_THROW(mc::GetRandom(empty), std::out_of_range);
}

// One edit of {1, 2, 3}, used for inserting as well as removing: the position, the resulting array
// and the expected message.
struct ArrayEditCase {
  int index;
  std::vector<int> expected;
  const char* log;  // nullptr: nothing logged
};

// The inserted element is the default value 0. An index equal to the length is still valid here
// and appends.
TEST(MyCollections, InsertAtBounds) {
  const std::vector<int> a{1, 2, 3};
  const ArrayEditCase cases[] = {
      {0, {0, 1, 2, 3}, nullptr},
      {2, {1, 2, 0, 3}, nullptr},
      {3, {1, 2, 3, 0}, nullptr},
      {-1, {1, 2, 3}, "Index is less than zero. Array is not modified"},
      {4, {1, 2, 3}, "Index exceeds array length. Array is not modified"},
  };
  for (const auto& c : cases) {
    // A new capture for each case, so that a message from an earlier row cannot satisfy this one.
    engine::LogCapture log;
    EXPECT_EQ(mc::InsertAt(a, c.index), c.expected) << "index " << c.index;
    if (c.log)
      EXPECT_TRUE(log.Contains(c.log)) << "index " << c.index;
    else
      EXPECT_TRUE(log.lines().empty()) << "index " << c.index;
  }
}

// In contrast to inserting, an index equal to the length is already outside: there is no element
// to remove. The array then comes back unchanged, with a log line.
TEST(MyCollections, RemoveAtBounds) {
  const std::vector<int> a{1, 2, 3};
  const ArrayEditCase cases[] = {
      {0, {2, 3}, nullptr},
      {2, {1, 2}, nullptr},
      {-1, {1, 2, 3}, "Index is less than zero. Array is not modified"},
      {3, {1, 2, 3}, "Index exceeds array length. Array is not modified"},
  };
  for (const auto& c : cases) {
    engine::LogCapture log;
    EXPECT_EQ(mc::RemoveAt(a, c.index), c.expected) << "index " << c.index;
    if (c.log)
      EXPECT_TRUE(log.Contains(c.log)) << "index " << c.index;
    else
      EXPECT_TRUE(log.lines().empty()) << "index " << c.index;
  }
}

TEST(MyCollections, MaxByAndMinByPreferTheLastOfEqualValues) {
  using Item = std::pair<int, char>;  // value, tag
  // The tags tell equal values apart: 3 occurs at 'a' and 'c', 1 at 'b' and 'd', and the later one
  // has to win.
  const std::vector<Item> items{{3, 'a'}, {1, 'b'}, {3, 'c'}, {1, 'd'}, {2, 'e'}};
  auto value = [](const Item& i) { return i.first; };
  EXPECT_EQ(mc::MaxBy(items, value)->second, 'c');
  EXPECT_EQ(mc::MinBy(items, value)->second, 'd');

  engine::LogCapture log;
  const std::vector<Item> empty;
  const std::vector<Item>* none = nullptr;
  // Null and empty sources both give no value and are logged under the name of the helper that was
  // called.
  EXPECT_FALSE(mc::MaxBy(empty, value).has_value());
  EXPECT_FALSE(mc::MinBy(none, value).has_value());
  EXPECT_TRUE(log.Contains("MaxBy Caused: source collection is null or empty"));
  EXPECT_TRUE(log.Contains("MinBy Caused: source collection is null or empty"));
}

TEST(MyCollections, NextIndexInCircleWraps) {
  const std::vector<int> five(5), one(1);
  // Positions wrap in both directions. -6 leaves a remainder of -1, and adding 5 gives 4; -10
  // leaves 0 and must stay 0, not become 5, which would be outside the array.
  const std::pair<int, int> fiveCases[] = {{-1, 4}, {0, 0}, {4, 4}, {5, 0}, {7, 2}, {-6, 4}, {-10, 0}};
  for (auto [position, expected] : fiveCases)
    EXPECT_EQ(mc::NextIndexInCircle(five, position), expected) << "position " << position;
  // With a single element every position leads to index 0.
  EXPECT_EQ(mc::NextIndexInCircle(one, 9), 0);
  EXPECT_EQ(mc::NextIndexInCircle(one, -3), 0);

  engine::LogCapture log;
  const std::vector<int> empty;
  const std::vector<int>* none = nullptr;
  EXPECT_EQ(mc::NextIndexInCircle(empty, 1), -1);
  EXPECT_EQ(mc::NextIndexInCircle(none, 1), -1);
  // Both the empty and the null array must log the message, hence two.
  EXPECT_EQ(log.Count("NextIndexInCircle Caused: source array is null or empty"), 2);
}

}  // namespace
