#include "base/better_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"

namespace {

using base::BetterList;

// Every test starts and ends with an empty pool.
class BetterListTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    BetterList<int>::ResetPoolForTests();
    BetterList<std::shared_ptr<int>>::ResetPoolForTests();
  }
  static std::vector<int> Items(const BetterList<int>& list) { return {list.begin(), list.end()}; }
};

TEST_F(BetterListTest, GrowsOneElementAtATimeByDoubling) {
  BetterList<int> list;
  std::vector<int> capacities;
  for (int i = 0; i < 300; ++i) {
    list.Add(i);
    if (capacities.empty() || capacities.back() != list.capacity()) capacities.push_back(list.capacity());
  }
  EXPECT_EQ(capacities, (std::vector<int>{32, 64, 128, 256, 512}));
  EXPECT_EQ(list.size(), 300);
  for (int i = 0; i < 300; ++i) ASSERT_EQ(list[i], i);
  // Each outgrown array went back to the pool.
  EXPECT_EQ(BetterList<int>::FreeArrayCount(32), 1);
  EXPECT_EQ(BetterList<int>::FreeArrayCount(256), 1);
}

TEST_F(BetterListTest, NextListReusesReleasedArray) {
  BetterList<int> first;
  first.Add(1);
  const int* array = first.data();
  first.Release();
  EXPECT_EQ(first.capacity(), 0);
  EXPECT_EQ(BetterList<int>::FreeArrayCount(32), 1);

  BetterList<int> second;
  second.Add(2);
  EXPECT_EQ(second.data(), array);
  EXPECT_EQ(BetterList<int>::FreeArrayCount(32), 0);
}

TEST_F(BetterListTest, GrowthTakesAFreeLongerArrayFromThePool) {
  BetterList<int> big;
  for (int i = 0; i < 40; ++i) big.Add(i);  // 32 -> 64, the 32 goes to the pool
  const int* array64 = big.data();
  big.Release();

  BetterList<int> list;
  for (int i = 0; i < 33; ++i) list.Add(i);  // takes the pooled 32, then outgrows it
  EXPECT_EQ(list.data(), array64);
  EXPECT_EQ(list.capacity(), 64);
  EXPECT_EQ(list[32], 32);
}

TEST_F(BetterListTest, ReserveFollowsTheLengthRules) {
  // Without an array: at least 32; a request above the preferred 32 is rounded
  // down to a multiple of 32 and doubled.
  const std::pair<int, int> cases[] = {{0, 32}, {20, 32}, {32, 32}, {33, 64}, {64, 128}, {100, 192}};
  for (auto [request, expected] : cases) {
    BetterList<int>::ResetPoolForTests();
    BetterList<int> list;
    list.Reserve(request);
    EXPECT_EQ(list.capacity(), expected) << "Reserve(" << request << ")";
  }
  BetterList<int> list;
  list.Reserve(10);
  list.Reserve(20);  // already long enough: keeps the array
  EXPECT_EQ(list.capacity(), 32);
}

TEST_F(BetterListTest, TrimMovesToAnExactArray) {
  BetterList<int> list;
  for (int i = 0; i < 5; ++i) list.Add(i * 10);
  ASSERT_EQ(list.capacity(), 32);
  list.Trim();
  EXPECT_EQ(list.capacity(), 5);
  EXPECT_EQ(Items(list), (std::vector<int>{0, 10, 20, 30, 40}));
  EXPECT_EQ(BetterList<int>::FreeArrayCount(32), 1);

  EXPECT_EQ(list.ToArray(), (std::vector<int>{0, 10, 20, 30, 40}));
  list.Clear();
  EXPECT_EQ(list.capacity(), 5);  // Clear keeps the array
  list.Trim();                    // no elements: the array goes back
  EXPECT_EQ(list.capacity(), 0);
  EXPECT_EQ(BetterList<int>::FreeArrayCount(5), 1);
  EXPECT_TRUE(list.ToArray().empty());
}

TEST_F(BetterListTest, InsertRemoveAndPop) {
  BetterList<int> list;
  for (int i : {1, 2, 3}) list.Add(i);
  list.Insert(0, 0);   // inside: shifts
  list.Insert(2, 9);   // inside: shifts
  list.Insert(5, 4);   // at the end: appends
  list.Insert(-1, 5);  // outside: appends
  EXPECT_EQ(Items(list), (std::vector<int>{0, 1, 9, 2, 3, 4, 5}));

  EXPECT_TRUE(list.Contains(9));
  EXPECT_EQ(list.IndexOf(3), 4);
  EXPECT_TRUE(list.Remove(9));
  EXPECT_FALSE(list.Remove(42));
  list.RemoveAt(0);
  list.RemoveAt(-1);  // outside: nothing
  list.RemoveAt(5);
  EXPECT_EQ(Items(list), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(list[5], 0);  // freed slots are cleared

  EXPECT_EQ(list.Pop(), 5);
  EXPECT_EQ(list.size(), 4);
  list.Clear();
  EXPECT_FALSE(list.Pop().has_value());
  EXPECT_EQ(list.IndexOf(1), -1);  // only the first size() elements count
}

TEST_F(BetterListTest, InsertRangeCopiesAndChecksBounds) {
  BetterList<int> list;
  list.AddRange(std::vector<int>{1, 2, 3});
  list.InsertRange(1, std::vector<int>{7, 8, 9}, 2);
  EXPECT_EQ(Items(list), (std::vector<int>{1, 7, 8, 2, 3}));
  list.InsertRange(5, 1, std::vector<int>{4, 5, 6});
  EXPECT_EQ(Items(list), (std::vector<int>{1, 7, 8, 2, 3, 5, 6}));

  EXPECT_THROW(list.InsertRange(8, std::vector<int>{1}), std::out_of_range);
  EXPECT_THROW(list.InsertRange(0, 2, std::vector<int>{1}), std::out_of_range);

  std::vector<int> many(100);
  for (int i = 0; i < 100; ++i) many[i] = i;
  list.InsertRange(0, many);  // grows to hold them all at once
  EXPECT_EQ(list.size(), 107);
  EXPECT_GE(list.capacity(), 107);
  EXPECT_EQ(list[99], 99);
  EXPECT_EQ(list[100], 1);

  BetterList<int> self;
  self.AddRange(std::vector<int>(32, 1));
  self.AddRange(self);  // its own elements, while it has to grow
  EXPECT_EQ(self.size(), 64);
  EXPECT_EQ(Items(self), std::vector<int>(64, 1));
}

TEST_F(BetterListTest, SortOrdersStably) {
  const std::vector<std::vector<int>> inputs{
      {}, {1}, {2, 1}, {5, 4, 3, 2, 1}, {3, 1, 2, 3, 1, 2}, {1, 2, 3, 4}, {9, 1, 8, 2, 7, 3, 6, 4, 5}};
  for (const auto& input : inputs) {
    BetterList<int> list;
    list.AddRange(input);
    list.Sort([](int a, int b) { return a - b; });
    std::vector<int> expected = input;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Items(list), expected) << ::testing::PrintToString(input);
  }

  using Item = std::pair<int, char>;  // key, tag
  BetterList<Item> items;
  items.AddRange(std::vector<Item>{{2, 'a'}, {1, 'b'}, {2, 'c'}, {1, 'd'}, {0, 'e'}});
  items.Sort([](const Item& x, const Item& y) { return x.first - y.first; });
  std::string tags;
  for (const auto& i : items) tags += i.second;
  EXPECT_EQ(tags, "ebdac");
  BetterList<Item>::ResetPoolForTests();
}

TEST_F(BetterListTest, SortResumesOneBeforeTheFirstSwap) {
  auto comparisons = [](std::vector<int> input) {
    BetterList<int> list;
    list.AddRange(input);
    int calls = 0;
    list.Sort([&](int a, int b) {
      ++calls;
      return a - b;
    });
    return calls;
  };
  EXPECT_EQ(comparisons({0, 1, 2, 3, 4, 5}), 5);  // one pass
  // First pass swaps at 4; the second pass compares only 3-4 and 4-5.
  EXPECT_EQ(comparisons({0, 1, 2, 3, 5, 4}), 7);
}

TEST_F(BetterListTest, PoolsKeepNoValuesAlive) {
  auto value = std::make_shared<int>(1);
  BetterList<std::shared_ptr<int>> list;
  for (int i = 0; i < 40; ++i) list.Add(value);  // the outgrown array is pooled
  EXPECT_EQ(value.use_count(), 41);
  list.Pop();
  list.RemoveAt(0);
  EXPECT_EQ(value.use_count(), 39);
  list.Release();
  EXPECT_EQ(value.use_count(), 1);
}

TEST_F(BetterListTest, UnusedOddLengthPoolsAreEmptiedAfter12000Frames) {
  engine::Engine e;
  e.Step();
  {
    BetterList<int> odd;
    for (int i = 0; i < 5; ++i) odd.Add(i);
    odd.Trim();  // a 5 array; the 32 goes back
    odd.Release();
    BetterList<int> wide;
    wide.Reserve(33);  // a 64 array
    wide.Release();
  }
  ASSERT_EQ(BetterList<int>::FreeArrayCount(5), 1);
  ASSERT_EQ(BetterList<int>::FreeArrayCount(64), 1);
  ASSERT_EQ(BetterList<int>::PoolNodeCount(), 3);

  // Every pool lookup lets the pool look at one node (at most one per frame).
  auto touch = [] {
    BetterList<int> l;
    l.Add(0);
    l.Release();
  };
  for (int f = 1; f < BetterList<int>::collectCondition; ++f) {
    e.Step();
    touch();
  }
  EXPECT_EQ(BetterList<int>::FreeArrayCount(5), 1) << "emptied before 12000 frames";

  for (int f = 0; f < 3; ++f) {  // three nodes: each is looked at within three frames
    e.Step();
    touch();
  }
  EXPECT_EQ(BetterList<int>::FreeArrayCount(5), 0);
  EXPECT_EQ(BetterList<int>::FreeArrayCount(64), 1);  // powers of two are kept
  EXPECT_EQ(BetterList<int>::FreeArrayCount(32), 1);
}

}  // namespace
