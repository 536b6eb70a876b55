// Cash: the counter's cap, spending, the coin count-up and the cash bar.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "engine/particle_force_field.h"
#include "engine/ui/text.h"
#include "game/stored_keys.h"
#include "game_fixture.h"

namespace {

using game_fixture::GameTest;

// WithCash sets the starting balance and Stored reads back what was saved, so each test can
// compare the number on screen, the manager's Cash and the saved value, which may differ on
// purpose.
class GameCashTest : public GameTest {
 protected:
  GameManager& WithCash(int32_t cash) {
    engine::PlayerPrefs::SetInt(kFirstAward.key, 1);
    // Written before Load, because the manager takes its balance from storage when the scene
    // starts.
    engine::PlayerPrefs::SetInt(GameManager::CurrencySaveKey, cash);
    return Load(1);
  }
  static int32_t Stored() { return engine::PlayerPrefs::GetInt(GameManager::CurrencySaveKey); }
};

struct LabelCase {
  int32_t cash;
  const char* shown;
  friend void PrintTo(const LabelCase& c, std::ostream* os) { *os << c.cash; }
};

// Takes its parameters through WithParamInterface because the fixture already derives from Test;
// TestWithParam would bring in a second Test base.
class GameCashLabelTest : public GameCashTest, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(GameCashLabelTest, TheCounterShowsTheBalanceUpToSixNines) {
  EXPECT_EQ(WithCash(GetParam().cash).cashText->text(), GetParam().shown);
  EXPECT_EQ(GameManager::CashLabel(GetParam().cash), GetParam().shown);
}

// The label is held between 0 and 999999: 1000000 still prints six nines and -40 prints 0.
INSTANTIATE_TEST_SUITE_P(Balances, GameCashLabelTest,
                         ::testing::Values(LabelCase{0, "0"}, LabelCase{57, "57"},
                                           LabelCase{999999, "999999"}, LabelCase{1000000, "999999"},
                                           LabelCase{12345678, "999999"}, LabelCase{-40, "0"}));

TEST_F(GameCashTest, OneMoreAtTheCapStillShowsTheCapAndStoresTheTruth) {
  GameManager& gm = WithCash(999999);
  gm.RefreshCash(1);
  EXPECT_EQ(gm.cashText->text(), "999999");
  EXPECT_EQ(Stored(), 1000000);
}

TEST_F(GameCashTest, TheBalanceSaturatesInsteadOfWrappingAround) {
  // Five below the largest 32-bit value, so adding 100 would overflow; the sum must stop at the
  // maximum in memory and in storage alike.
  GameManager& gm = WithCash(INT32_MAX - 5);
  gm.RefreshCash(100);
  EXPECT_EQ(gm.Cash, INT32_MAX);
  EXPECT_EQ(Stored(), INT32_MAX);
}

TEST_F(GameCashTest, SpendingNeedsTheWholeAmount) {
  GameManager& gm = WithCash(299);
  // Refused as a whole, with nothing taken. One more cash makes exactly 300, which is enough and
  // leaves 0.
  EXPECT_FALSE(gm.TryConsumeCash(300));
  EXPECT_EQ(gm.Cash, 299);
  EXPECT_EQ(Stored(), 299);
  gm.RefreshCash(1);
  EXPECT_TRUE(gm.TryConsumeCash(300));
  EXPECT_EQ(gm.Cash, 0);
  EXPECT_EQ(Stored(), 0);
  EXPECT_EQ(gm.cashText->text(), "0");
}

struct CountUpCase {
  int32_t add;
  // The expected change of the balance in each frame that changes it, in order.
  std::vector<int32_t> increments;
  friend void PrintTo(const CountUpCase& c, std::ostream* os) { *os << "+" << c.add; }
};

class GameCountUpTest : public GameCashTest, public ::testing::WithParamInterface<CountUpCase> {};

TEST_P(GameCountUpTest, CountsInOncePerFrameInAtMostTwentySteps) {
  GameManager& gm = WithCash(10);
  bool finished = false;
  gm.ShowCashParticle(GetParam().add, "2", [&] { finished = true; });
  Run(0.45);
  EXPECT_EQ(gm.Cash, 10);  // the coins fly first
  std::vector<int32_t> increments;
  int32_t last = gm.Cash;
  // The limit of 40 frames, twice the most steps allowed, turns a callback that never comes into a
  // failure instead of an endless loop.
  for (int frame = 0; frame < 40 && !finished; ++frame) {
    e().Step();
    // Frames without a change are left out, while two steps in one frame would show up as one
    // larger increment and fail the comparison.
    if (gm.Cash != last) increments.push_back(gm.Cash - last);
    last = gm.Cash;
  }
  EXPECT_TRUE(finished);
  EXPECT_EQ(increments, GetParam().increments);
  EXPECT_EQ(Stored(), 10 + GetParam().add);
}

// The step is the amount divided by 20, rounded up, and the last step takes the rest: 150 / 20 =
// 7.5 gives 8, so 18 x 8 = 144 and then 6. 41 gives 3, so 13 x 3 = 39 and then 2. An amount of 0
// has no steps but must still call back.
INSTANTIATE_TEST_SUITE_P(
    Amounts, GameCountUpTest,
    ::testing::Values(CountUpCase{150, {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 6}},
                      CountUpCase{100, std::vector<int32_t>(20, 5)},
                      CountUpCase{7, std::vector<int32_t>(7, 1)},
                      CountUpCase{41, {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 2}}, CountUpCase{0, {}}));

TEST_F(GameCashTest, CoinsFlyToTheCounter) {
  GameManager& gm = WithCash(0);
  const float barY = gm.cashBar->transform().localPosition().y;
  struct Variant {
    const char* par;
    float b;
  };
  for (Variant v : {Variant{"", 2}, Variant{"2", 1}}) {
    const int before = gm.ui->childCount();
    gm.ShowCashParticle(10, v.par, {});
    ASSERT_EQ(gm.ui->childCount(), before + 1) << v.par;
    // The new effect is added as the last child, so its index is the child count from before.
    engine::Transform* fx = gm.ui->GetChild(before);
    EXPECT_FLOAT_EQ(fx->localScale().x, v.b);
    engine::Transform* field = fx->FindDeep("fengcang");
    ASSERT_TRUE(field);
    // The field sits inside the scaled effect, so its position is divided by that scale: 200 at
    // scale 2 and 400 at scale 1 both end up 400 from the effect's origin.
    EXPECT_FLOAT_EQ(field->localPosition().x, 400 / v.b);
    EXPECT_FLOAT_EQ(field->localPosition().y, (barY - 75) / v.b);
    auto* pull = field->gameObject().GetComponent<engine::ParticleSystemForceField>();
    ASSERT_TRUE(pull);
    // Checked as a range, since the pull is not expected to have one fixed value.
    EXPECT_GE(pull->gravity, 4.0f);
    EXPECT_LE(pull->gravity, 4.5f);
  }
}

TEST_F(GameCashTest, TheCashBarComesToTheFrontAndAnswersPresses) {
  GameManager& gm = WithCash(0);
  gm.SetCashBar();
  // The last sibling is drawn over the others, which puts the bar in front.
  EXPECT_EQ(gm.cashBar->transform().GetSiblingIndex(), gm.ui->childCount() - 1);

  const engine::Vector3 p = gm.cashBar->transform().position();
  engine::Input::InjectPointerDown({p.x, p.y});
  // Long enough for the icon to finish shrinking to 0.875; the same wait after the release brings
  // it back to full size.
  Run(0.2);
  EXPECT_NEAR(gm.cashIcon->localScale().x, 0.875f, 1e-3f);
  engine::Input::InjectPointerUp({p.x, p.y});
  Run(0.2);
  EXPECT_NEAR(gm.cashIcon->localScale().x, 1.0f, 1e-3f);
}

}  // namespace
