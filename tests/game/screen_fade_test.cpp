// The screen fade: its timing around the scene load it triggers, one fade at
// a time, and what happens without its black mask.
#include "game/screen_fade.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/ui/image.h"
#include "success_fixture.h"

namespace {

using success_fixture::ScreensTest;
// The slack in the timing checks: a completion runs within a frame, so it can come up to one frame
// after its exact time.
constexpr double kFrame = 1.0 / 60.0;

// Counts fades among the root objects only. Objects already marked for destruction are left out,
// since they can still be listed until they are really gone.
int FadeObjects() {
  int n = 0;
  for (engine::GameObject* go : engine::Engine::Current().RootObjects())
    if (go->GetComponent<ScreenFade>() && !go->isDestroying()) ++n;
  return n;
}

// Uses the same filter as FadeObjects, and returns null when no fade is running.
ScreenFade* FindFade() {
  for (engine::GameObject* go : engine::Engine::Current().RootObjects())
    if (auto* f = go->GetComponent<ScreenFade>(); f && !go->isDestroying()) return f;
  return nullptr;
}

// When each completion ran.
struct FadeLog {
  // -1 means that the completion hasn't run yet; the game time is never negative, so the waits
  // below test for 0 or more.
  double fadeAt = -1, overAt = -1;
  float alphaAtFade = -1;
  std::string sceneAtOver;
};

struct TimingCase {
  const char* name;
  float blackLastTime;
  // The hold plus one second of fading back: 0 + 1.0 = 1.0 and 0.5 + 1.0 = 1.5.
  double blackSeconds;  // from the load at black to the end of the fade
};
// Makes the test framework print the case's name instead of its raw bytes.
void PrintTo(const TimingCase& c, std::ostream* os) { *os << c.name; }

class ScreenFadeTimingTest : public ScreensTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(ScreenFadeTimingTest, ToBlackThenSceneLoadThenBackThenGone) {
  e().Step();
  const double start = Now();
  FadeLog log;
  ScreenFade::Show(
      GetParam().blackLastTime,
      [&](ScreenFade& f) {
        log.fadeAt = Now();
        // Without a mask the value is -1, so the check for near-black below fails instead of the
        // callback dereferencing null.
        log.alphaAtFade = f.mask ? f.mask->color().a : -1;
        engine::SceneManager::LoadScene("NextScene");
      },
      [&](ScreenFade&) {
        log.overAt = Now();
        log.sceneAtOver = engine::SceneManager::GetActiveScene().name;
      });

  ScreenFade* fade = FindFade();
  ASSERT_NE(fade, nullptr);
  // The raw pointer can't tell when its object is gone. The Ref turns false on destruction, which
  // the checks after the scene load and at the very end depend on.
  engine::Ref<ScreenFade> fadeRef(fade);
  ASSERT_TRUE(fade->mask);
  EXPECT_TRUE(ScreenFade::isScreenFade);
  EXPECT_TRUE(fade->gameObject().surviveSceneLoad());
  EXPECT_FLOAT_EQ(fade->mask->color().a, 0.0f);

  Run(0.5);
  EXPECT_LT(log.fadeAt, 0) << "the load waits for full black";
  // Halfway to black the alpha only has to lie between the ends, so the test doesn't fix the exact
  // curve.
  EXPECT_GT(fade->mask->color().a, 0.2f);
  EXPECT_LT(fade->mask->color().a, 1.0f);

  ASSERT_TRUE(e().RunUntil([&] { return log.fadeAt >= 0; }, 200));
  EXPECT_GE(log.fadeAt - start, 1.0 - 1e-6);
  // Reaching black takes one second, plus at most the frame in which it is noticed; the 1e-6
  // covers rounding in the summed frame times.
  EXPECT_LE(log.fadeAt - start, 1.0 + kFrame + 1e-6);
  EXPECT_GT(log.alphaAtFade, 0.95f);

  e().Step();  // the load happens at the end of the frame that asked for it
  EXPECT_TRUE(SceneIs("NextScene"));
  ASSERT_TRUE(fadeRef) << "the fade survives the scene load it triggers";
  EXPECT_NE(engine::GameObject::Find("StandInNextScene"), nullptr);
  EXPECT_GT(fadeRef->mask->color().a, 0.9f) << "still black right after the load";

  ASSERT_TRUE(e().RunUntil([&] { return log.overAt >= 0; }, 400));
  EXPECT_GE(log.overAt - log.fadeAt, GetParam().blackSeconds - 1e-6);
  // Two frames of slack here, as the span covers the hold as well as the fade back. With the half
  // second hold the allowed range is 1.5 to about 1.533 seconds.
  EXPECT_LE(log.overAt - log.fadeAt, GetParam().blackSeconds + 2 * kFrame + 1e-6);
  EXPECT_EQ(log.sceneAtOver, "NextScene");
  // The flag is down as soon as the last completion has run, while the object itself may need one
  // more frame to go.
  EXPECT_FALSE(ScreenFade::isScreenFade);
  e().Step();
  EXPECT_FALSE(fadeRef) << "the fade object is destroyed once it is over";
}

INSTANTIATE_TEST_SUITE_P(BlackLastTime, ScreenFadeTimingTest,
                         ::testing::Values(TimingCase{"NoHold", 0, 1.0},
                                           TimingCase{"HalfSecondHold", 0.5f, 1.5}),
                         [](const auto& info) { return std::string(info.param.name); });

using ScreenFadeTest = ScreensTest;

TEST_F(ScreenFadeTest, SecondShowWhileOneRunsIsDropped) {
  std::vector<std::string> calls;
  ScreenFade::Show(
      0, [&](ScreenFade&) { calls.push_back("first fade"); },
      [&](ScreenFade&) { calls.push_back("first over"); });
  // 0.3 seconds is still on the way to black, so the next Show meets a running fade.
  Run(0.3);
  ScreenFade::Show(
      0, [&](ScreenFade&) { calls.push_back("second fade"); },
      [&](ScreenFade&) { calls.push_back("second over"); });
  EXPECT_EQ(FadeObjects(), 1);

  // This makes 2.5 seconds since the first Show, past its full length of 2. A second fade that had
  // been queued or started would have reached black by now and left its entry in calls.
  Run(2.2);
  EXPECT_EQ(calls, (std::vector<std::string>{"first fade", "first over"}));
  EXPECT_EQ(FadeObjects(), 0);

  // Once it is over the next fade runs.
  ScreenFade::Show(
      0, [&](ScreenFade&) { calls.push_back("third fade"); }, nullptr);
  // Just past the second it takes to reach black. The completion for the end may be null, as it is
  // here.
  Run(1.1);
  EXPECT_EQ(calls.back(), "third fade");
}

// A fade whose layout has no mask, and no layout at all.
constexpr const char* kFadeWithoutMask = R"({
  "name": "ScreenFade",
  "transform": {"type": "RectTransform"},
  "components": [
    {"type": "Canvas", "fields": {"renderMode": 0, "sortingOrder": 32000}},
    {"type": "ScreenFade", "fields": {}}
  ]
})";

struct MaskCase {
  const char* name;
  std::optional<std::string> prefab;  // none: no "Prefabs/ScreenFade" at all
};
void PrintTo(const MaskCase& c, std::ostream* os) { *os << c.name; }

// The layout must be replaced before the base class builds the content root, so it is passed to
// the base constructor. GetParam is static and can therefore be called before its own base is
// constructed.
class ScreenFadeMaskTest : public ScreensTest, public ::testing::WithParamInterface<MaskCase> {
 protected:
  ScreenFadeMaskTest() : ScreensTest({{"prefabs/screenfade.prefab", GetParam().prefab}}) {}
};

TEST_P(ScreenFadeMaskTest, LogsMaskIsNullAndStillChangesTheScene) {
  // Opened before Show, because the message is expected from that call itself: the count is
  // checked before any frame has run.
  engine::LogCapture capture;
  double fadeAt = -1, overAt = -1;
  const double start = Now();
  ScreenFade::Show(
      0,
      [&](ScreenFade&) {
        fadeAt = Now();
        engine::SceneManager::LoadScene("NextScene");
      },
      [&](ScreenFade&) { overAt = Now(); });
  EXPECT_EQ(capture.Count("mask is null!"), 1);

  ASSERT_TRUE(e().RunUntil([&] { return overAt >= 0; }, 400));
  // The times are those of a fade with a mask and no hold: one second until the load and one more
  // until the end.
  EXPECT_NEAR(fadeAt - start, 1.0, kFrame + 1e-6);
  EXPECT_NEAR(overAt - fadeAt, 1.0, kFrame + 1e-6);
  // One more frame lets the finished fade object go before the objects are counted.
  e().Step();
  EXPECT_TRUE(SceneIs("NextScene"));
  EXPECT_FALSE(ScreenFade::isScreenFade) << "a missing mask must not block every later scene change";
  EXPECT_EQ(FadeObjects(), 0);
}

INSTANTIATE_TEST_SUITE_P(Layouts, ScreenFadeMaskTest,
                         ::testing::Values(MaskCase{"FadeWithoutMask", std::string(kFadeWithoutMask)},
                                           MaskCase{"NoFadePrefab", std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
