/*
 * Checks that work posted to the main thread waits for the next frame and runs there before any
 * Update, in posting order, and that a throwing item does not block later ones. A last test checks
 * that seeded random sources repeat their sequence and keep to their ranges.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/engine.h"
#include "engine/main_thread.h"
#include "engine/random.h"

using namespace engine;

namespace {
struct FrameProbe : Component {
  TN_COMPONENT(FrameProbe)
  std::vector<std::string>* journal = nullptr;
  void Update() override { journal->push_back("update"); }
};
}  // namespace

TEST(MainThread, WorkPostedFromAnotherThreadRunsFirstInTheNextFrameInOrder) {
  Engine e;
  std::vector<std::string> journal;
  GameObject::Create("probe").AddComponent<FrameProbe>()->journal = &journal;
  std::thread worker([&journal] {
    for (int i = 0; i < 3; ++i) MainThread::Post([&journal, i] { journal.push_back("work" + std::to_string(i)); });
  });
  // Joining first means all three items are queued before the Step, and no other thread is left
  // running when the journal is read.
  worker.join();
  EXPECT_TRUE(journal.empty());  // nothing runs before the frame
  e.Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"work0", "work1", "work2", "update"}));
}

TEST(MainThread, WorkThatThrowsDoesNotStopTheRest) {
  Engine e;
  int ran = 0;
  MainThread::Post([] { throw std::runtime_error("bad"); });
  MainThread::Post([&ran] { ++ran; });
  e.Step();
  EXPECT_EQ(ran, 1);
}

TEST(Random, SameSeedSameSequenceAndRangesHold) {
  RandomSource a(42), b(42);
  for (int i = 0; i < 1000; ++i) {
    int x = a.Range(-3, 7);
    EXPECT_EQ(x, b.Range(-3, 7));
    EXPECT_GE(x, -3);
    EXPECT_LT(x, 7);
    double d = a.NextDouble();
    // Drawn only to keep b in step with a; otherwise the next Range comparison would differ.
    b.NextDouble();
    EXPECT_GE(d, 0.0);
    EXPECT_LT(d, 1.0);
  }
  EXPECT_EQ(a.Range(5, 5), 5);
  // The engine's source follows its configured seed.
  EngineConfig config;
  config.seed = 7;
  Engine e(config);
  RandomSource expected(7);
  EXPECT_EQ(Random::Range(0, 1000000), expected.Range(0, 1000000));
}
