// The success screen from its prefab: opening, the gauge fill with its stars
// and stored records, the order in which the reward buttons appear, and the
// multiplier arrow.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>

#include "core/ui_event.h"
#include "engine/game_object.h"
#include "engine/player_prefs.h"
#include "engine/transform.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/stored_keys.h"
#include "game/success.h"
#include "success_fixture.h"

namespace {

using engine::PlayerPrefs::GetInt;
using engine::PlayerPrefs::HasKey;
using engine::PlayerPrefs::SetInt;
using success_fixture::SuccessTest;

// The record key of the level the fixture displays, used both to seed an earlier record and to
// read back the new one.
const std::string kStarKey = kStarRecord.For(SuccessTest::kDisplayedLevel).key;

bool Lit(const Success& s, int i) { return s.stars[i]->activeSelf(); }
float ScaleOf(const engine::Component& c) { return c.transform().localScale().x; }

using SuccessOpenTest = SuccessTest;

TEST_F(SuccessOpenTest, StartsEmptyStopsTheCountdownAndBringsTheCashBarForward) {
  // Starts at 1 so that the 0 read back below must have been written by the opening screen; the
  // fallback of -1 would expose a missing key.
  SetInt(kCuntDown.key, 1);
  Success& s = Open(0.5f);
  const engine::RectTransform& wave = *s.wave;
  EXPECT_FLOAT_EQ(wave.sizeDelta().y, 0);
  EXPECT_EQ(s.text->text(), "0%");
  EXPECT_EQ(GetInt(kCuntDown.key, -1), 0);
  EXPECT_EQ(gm_->cashBar->transform().GetSiblingIndex(), ui_->childCount() - 1)
      << "the cash bar is drawn above the popup";
  EXPECT_EQ(Success::Instance.get(), &s);
  ASSERT_EQ(s.stars.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(Lit(s, i));
  EXPECT_FLOAT_EQ(ScaleOf(*s.bar), 0);
  EXPECT_FLOAT_EQ(ScaleOf(*s.rvCash), 0);
  EXPECT_FLOAT_EQ(ScaleOf(*s.getCash), 0);

  // The instance is checked after a step, which lets the destruction run its course.
  engine::Destroy(s.gameObject());
  e().Step();
  EXPECT_FALSE(Success::Instance);
}

// One row per fill rate. starRecord is the zero-based index of the highest star lit, so one star
// stores 0 and three stars store 2; nullopt means the key must not exist at all.
struct FillCase {
  const char* name;
  float rate;
  bool stars[3];
  int32_t cash;
  const char* label;
  std::optional<int32_t> starRecord;  // "start{n}" after the fill
};
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

class SuccessFillTest : public SuccessTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(SuccessFillTest, GaugeStarsRewardAndRecords) {
  const FillCase& c = GetParam();
  Success& s = Open(c.rate);
  // Height and bottom edge are read before the fill runs, so the final gauge is measured against
  // its starting geometry.
  const float fullHeight = s.height;
  const float bottom = s.pos.y;
  Run(kFillDone);

  for (int i = 0; i < 3; ++i) EXPECT_EQ(Lit(s, i), c.stars[i]) << "star " << i;
  EXPECT_EQ(s.cashCount, c.cash);
  EXPECT_EQ(s.text->text(), c.label);
  EXPECT_EQ(GetInt(kProgress.key, -1), c.cash);
  if (c.starRecord) {
    EXPECT_EQ(GetInt(kStarKey, -1), *c.starRecord);
  } else {
    EXPECT_FALSE(HasKey(kStarKey));
  }
  // The gauge grew upwards from where it started.
  const engine::RectTransform& wave = *s.wave;
  // A rate above 1 fills the gauge to its full height and no further, so 1.7 expects the same
  // height as 1.0.
  EXPECT_NEAR(wave.sizeDelta().y, fullHeight * std::min(c.rate, 1.0f), 1e-3);
  // The centre minus half the height is the bottom edge. For this to stay put, a gauge that grows
  // by 100 units must move its centre up by 50.
  EXPECT_NEAR(wave.localPosition().y - wave.sizeDelta().y / 2, bottom, 1e-3);
}

// The star thresholds are inclusive: 0.55 lights the first star and stores 0, while 0.8 lights the
// second and stores 1. The reward is the rate in percent, so 0.55 pays 55, and 1.7 is capped at
// 100.
INSTANTIATE_TEST_SUITE_P(
    Rates, SuccessFillTest,
    ::testing::Values(FillCase{"Half", 0.5f, {false, false, false}, 50, "50%", std::nullopt},
                      FillCase{"FirstStarExactly", 0.55f, {true, false, false}, 55, "55%", 0},
                      FillCase{"SecondStarExactly", 0.8f, {true, true, false}, 80, "80%", 1},
                      FillCase{"Full", 1.0f, {true, true, true}, 100, "100%", 2},
                      FillCase{"Nothing", 0.0f, {false, false, false}, 0, "0%", std::nullopt},
                      FillCase{"OverfullIsFull", 1.7f, {true, true, true}, 100, "100%", 2}),
    [](const auto& info) { return std::string(info.param.name); });

// A replay keeps the best star won on the level.
struct RecordCase {
  const char* name;
  std::optional<int32_t> before;  // "start{n}" before the screen opens
  float rate;
  int32_t after;
};
void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }

class SuccessStarRecordTest : public SuccessTest, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(SuccessStarRecordTest, TheRecordNeverGoesDown) {
  const RecordCase& c = GetParam();
  // Without an earlier value the key stays absent, which is how a level that was never won looks.
  if (c.before) SetInt(kStarKey, *c.before);
  Open(c.rate);
  Run(kFillDone);
  EXPECT_EQ(GetInt(kStarKey, -1), c.after);
}

// In the first row the stored 2 stands for three stars. A rate of 0.6 lights just the first star,
// index 0, so the 2 must survive. In the third row a full gauge earns index 2 and replaces the
// stored 0.
INSTANTIATE_TEST_SUITE_P(Replays, SuccessStarRecordTest,
                         ::testing::Values(RecordCase{"FewerStarsKeepTheBest", 2, 0.6f, 2},
                                           RecordCase{"TheSameStarsKeepIt", 1, 0.85f, 1},
                                           RecordCase{"MoreStarsRaiseIt", 0, 1.0f, 2},
                                           RecordCase{"TheFirstWinWritesIt", std::nullopt, 0.8f, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The second star's threshold equals the final rate here, so the star can light only as the fill
// ends. At 2.2 s the count is still below 80, and 0.1 s later the star must be on.
TEST_F(SuccessOpenTest, SecondStarAtRate08WaitsForTheFillToReachIt) {
  Success& s = Open(0.8f);
  Run(2.2);  // the fill started at 1.25 s and is not over yet
  EXPECT_TRUE(Lit(s, 0));
  EXPECT_FALSE(Lit(s, 1));
  EXPECT_LT(s.cashCount, 80);
  Run(0.1);
  EXPECT_TRUE(Lit(s, 1));
}

struct RevealCase {
  const char* name;
  bool firstScreenEver;
};
void PrintTo(const RevealCase& c, std::ostream* os) { *os << c.name; }

class SuccessRevealTest : public SuccessTest, public ::testing::WithParamInterface<RevealCase> {};

TEST_P(SuccessRevealTest, ButtonsAppearInTurn) {
  // An absent key marks the first screen ever, so the first case leaves the store untouched and
  // the later one writes 1.
  if (!GetParam().firstScreenEver) SetInt(kFirstGetMultiple.key, 1);
  Success& s = Open(0.5f);
  EXPECT_EQ(s.firstGet, GetParam().firstScreenEver);
  EXPECT_EQ(s.rvIcon->activeSelf(), !GetParam().firstScreenEver)
      << "the first multiplied reward needs no video";

  // By now both labels are written although the arrow has not started: 50 for the plain reward and
  // 50 times the starting multiple of 5, which is 250.
  Run(2.8);
  EXPECT_EQ(s.cashText->text(), "GET +50");
  EXPECT_EQ(s.rvCashText->text(), "+250") << "five times the reward before the arrow moves";
  EXPECT_FALSE(s.begin);

  // Run takes a duration, while kRvShown and kGetShown count from the opening, so the time already
  // run is subtracted.
  Run(kRvShown - 2.8);
  EXPECT_FLOAT_EQ(ScaleOf(*s.bar), 1);
  EXPECT_TRUE(s.begin);
  EXPECT_FLOAT_EQ(ScaleOf(*s.rvCash), 1);
  EXPECT_FLOAT_EQ(ScaleOf(*s.getCash), 0);

  Run(kGetShown - kRvShown);
  EXPECT_FLOAT_EQ(ScaleOf(*s.getCash), GetParam().firstScreenEver ? 0.0f : 1.0f)
      << "the very first screen never offers the plain reward";
}

INSTANTIATE_TEST_SUITE_P(Screens, SuccessRevealTest,
                         ::testing::Values(RevealCase{"FirstEver", true}, RevealCase{"Later", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The x and moveLeft fields are the state put in before the step; the expect fields are what one
// step must leave behind.
struct ArrowCase {
  const char* name;
  float x;
  bool moveLeft;
  float expectX;
  bool expectMoveLeft;
  int32_t expectMultiple;
};
void PrintTo(const ArrowCase& c, std::ostream* os) { *os << c.name; }

class SuccessArrowTest : public SuccessTest, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(SuccessArrowTest, OneFixedStep) {
  const ArrowCase& c = GetParam();
  Success& s = Open(0.5f);
  // The fill has to finish first so that the reward stands at 50, the base of the sums checked
  // below.
  Run(kFillDone);
  // Setting begin by hand and calling FixedUpdate directly gives exactly one step. Waiting for the
  // reveal would let the engine's own fixed steps move the arrow as well.
  s.begin = true;
  engine::Vector3 p = s.arrow->localPosition();
  p.x = c.x;
  s.arrow->SetLocalPosition(p);
  s.moveLeft = c.moveLeft;

  s.FixedUpdate();
  EXPECT_FLOAT_EQ(s.arrow->localPosition().x, c.expectX);
  EXPECT_EQ(s.moveLeft, c.expectMoveLeft);
  EXPECT_EQ(s.multiple, c.expectMultiple);
  EXPECT_EQ(s.lastCashCount, c.expectMultiple * 50);
  EXPECT_EQ(s.rvCashText->text(), "+" + std::to_string(c.expectMultiple * 50));
}

// Each step moves 5 units and is clamped at 270 on either side, where the direction flips. From
// 266 moving right, 271 is past the limit, so the arrow lands on 270 and turns left. From -270
// moving left it stays at -270 and turns right. The multiple falls from 5 through 3 to 2 away from
// the centre, on both sides.
INSTANTIATE_TEST_SUITE_P(Bands, SuccessArrowTest,
                         ::testing::Values(ArrowCase{"Centre", 50, true, 45, true, 5},
                                           ArrowCase{"Middle", 150, true, 145, true, 3},
                                           ArrowCase{"Outer", 250, true, 245, true, 2},
                                           ArrowCase{"CentreEdge", -80, false, -75, false, 5},
                                           ArrowCase{"MiddleEdge", 190, false, 195, false, 3},
                                           ArrowCase{"LeftTurn", -268, true, -270, false, 2},
                                           ArrowCase{"RightTurn", 266, false, 270, true, 2},
                                           ArrowCase{"StartsOnTheTurn", -270, true, -270, false, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SuccessOpenTest, ArrowSweepsWithTheEnginesFixedStep) {
  Success& s = Open(0.5f);
  ASSERT_TRUE(e().RunUntil([&] { return s.begin; }, 600));
  const float startX = s.arrow->localPosition().x;
  // The tolerance of 10 units below equals two fixed steps.
  Run(1.0);
  // 50 fixed steps of 5 units a second, give or take the frame at either end.
  EXPECT_NEAR(startX - s.arrow->localPosition().x, 250, 10);
  Run(1.0);  // past the left turning point and back
  EXPECT_FALSE(s.moveLeft);
  // The clamp keeps the arrow from overshooting the limit even at the turn.
  EXPECT_GE(s.arrow->localPosition().x, -Success::kArrowLimit);
}

// Fractions are cut off, not rounded: 2900 ms gives 2. The order of the arguments does not matter,
// so 3500 ms backwards gives 3 and not -3.
TEST(SuccessSubSeconds, WholeSecondsEitherWay) {
  using namespace std::chrono;
  const system_clock::time_point t0{};
  EXPECT_EQ(Success::GetSubSeconds(t0, t0), 0);
  EXPECT_EQ(Success::GetSubSeconds(t0, t0 + milliseconds(2900)), 2);
  EXPECT_EQ(Success::GetSubSeconds(t0 + milliseconds(3500), t0), 3);
}

}  // namespace
