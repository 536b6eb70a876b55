// The small promise: settles once, runs callbacks whenever they are added,
// and gathers several promises.
#include "content/promise.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

TEST(ContentPromise, SettlesOnceAndRunsCallbacksAddedBeforeOrAfter) {
  Promise<int> p;
  std::vector<std::string> seen;
  p.Then([&](const int& v) { seen.push_back("early " + std::to_string(v)); },
         [&](const std::string& e) { seen.push_back("early error " + e); });
  EXPECT_TRUE(p.pending());
  p.Resolve(7);
  // Both later settlements are ignored: the value stays 7 and the error callback never runs, so
  // `seen` gains nothing here.
  p.Resolve(8);
  p.Reject("late");
  p.Then([&](const int& v) { seen.push_back("late " + std::to_string(v)); });
  EXPECT_EQ(seen, (std::vector<std::string>{"early 7", "late 7"}));
  EXPECT_EQ(p.state(), PromiseState::Resolved);
  EXPECT_EQ(*p.value(), 7);
}

TEST(ContentPromise, BodyRunsAtOnceAndAThrowRejects) {
  // The body has finished when the constructor returns, so the value can be read on the next line.
  Promise<int> ok([](auto resolve, auto) { resolve(3); });
  EXPECT_EQ(*ok.value(), 3);
  // The exception does not leave the constructor; its what() text becomes the rejection error.
  Promise<int> thrown([](auto, auto) { throw std::runtime_error("boom"); });
  EXPECT_EQ(thrown.state(), PromiseState::Rejected);
  EXPECT_EQ(thrown.error(), "boom");
  std::string caught;
  thrown.Catch([&](const std::string& e) { caught = e; });
  EXPECT_EQ(caught, "boom");
}

TEST(ContentPromise, AllKeepsTheOrderGivenNotTheOrderSettled) {
  Promise<std::string> a, b;
  auto all = Promise<std::string>::All({a, b});
  // Settled in reverse: the combined promise must hold "b" back in second place until `a` arrives.
  b.Resolve("b");
  EXPECT_TRUE(all.pending());
  a.Resolve("a");
  ASSERT_EQ(all.state(), PromiseState::Resolved);
  EXPECT_EQ(*all.value(), (std::vector<std::string>{"a", "b"}));

  // An empty list has nothing to wait for, so it resolves at once.
  EXPECT_EQ(Promise<int>::All({}).state(), PromiseState::Resolved);

  Promise<int> c, d;
  auto failed = Promise<int>::All({c, d});
  // One rejection settles the whole, and resolving `c` afterwards cannot change that.
  d.Reject("d failed");
  c.Resolve(1);
  EXPECT_EQ(failed.state(), PromiseState::Rejected);
  EXPECT_EQ(failed.error(), "d failed");
}

}  // namespace
