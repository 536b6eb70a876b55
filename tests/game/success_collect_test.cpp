// Collecting the success screen's reward by tapping its buttons: the free
// first multiplied reward, only one payment whatever is tapped after it, and
// the way back into "GameScene" through the fade.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/config_tables.h"
#include "core/ui_event.h"
#include "engine/player_prefs.h"
#include "game/game_manager.h"
#include "game/screen_fade.h"
#include "game/stored_keys.h"
#include "game/success.h"
#include "success_fixture.h"

namespace {

using engine::PlayerPrefs::GetInt;
using engine::PlayerPrefs::SetInt;
using success_fixture::SuccessTest;

// Long enough for any count-up (20 frames after half a second).
constexpr double kCountedIn = 1.0;

using SuccessCollectTest = SuccessTest;

TEST_F(SuccessCollectTest, FirstMultipliedRewardIsFreeAndStoredAsTaken) {
  // The settings store is fresh and in memory, so nothing is stored for kFirstGetMultiple yet and
  // this counts as the first multiplied reward.
  Success& s = Open(0.5f);
  Run(kRvShown);
  HoldArrowAt(s, 0);  // the 5x band
  // Read after the waits and just before the tap, so the difference holds nothing but this reward:
  // 50 * 5 = 250.
  const int32_t before = Cash();

  Tap(s.rvCash->transform());
  EXPECT_EQ(GetInt(kFirstGetMultiple.key, 0), 1);
  // Both buttons are blocked as soon as one is tapped, before the cash has counted in; otherwise
  // the other could still be tapped during the count-up.
  EXPECT_TRUE(s.rvCash->Interrupt);
  EXPECT_TRUE(s.getCash->Interrupt);
  Run(kCountedIn);
  EXPECT_EQ(s.curCashCount, 250);
  EXPECT_EQ(Cash() - before, 250);
}

// One order of taps and the total it may pay. When firstScreenEver is false the test stores the
// free reward as already taken before opening the screen.
struct TapCase {
  const char* name;
  bool firstScreenEver;
  std::vector<const char*> taps;  // "rv", "get" or "late reward" (the dispatcher's call)
  int32_t paid;                   // with the arrow held in the 3x band and a reward of 50
};
void PrintTo(const TapCase& c, std::ostream* os) { *os << c.name; }

class SuccessOneRewardTest : public SuccessTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(SuccessOneRewardTest, OnlyTheFirstCollectPays) {
  const TapCase& c = GetParam();
  if (!c.firstScreenEver) SetInt(kFirstGetMultiple.key, 1);
  Success& s = Open(0.5f);
  Run(kGetShown);
  // Here 150 is a position of the arrow, not an amount. It lies in the 3x band, so the multiplied
  // reward is 50 * 3 = 150 and the plain one 50.
  HoldArrowAt(s, 150);
  const int32_t before = Cash();

  // The copy into a std::string makes the comparisons below compare text; two const char* would
  // compare addresses.
  for (const std::string tap : c.taps) {
    if (tap == "rv") Tap(s.rvCash->transform());
    if (tap == "get") Tap(s.getCash->transform());
    // Calls the reward handler directly, as a video finishing after the payment would, so the
    // blocked buttons cannot be what stops it.
    if (tap == "late reward") s.RewardedWatchedv();
    // Short against the half second before the count-up starts, so the next tap arrives while the
    // first payment is still pending.
    Run(0.1);
  }
  Run(kCountedIn);
  EXPECT_EQ(Cash() - before, c.paid);
}

// Each total is that of the first entry alone. If both paid, the mixed orders would give 200, two
// plain taps 100 and two multiplied ones 300.
INSTANTIATE_TEST_SUITE_P(
    Taps, SuccessOneRewardTest,
    ::testing::Values(TapCase{"PlainThenMultiplied", false, {"get", "rv"}, 50},
                      TapCase{"MultipliedThenPlain", false, {"rv", "get"}, 150},
                      TapCase{"PlainTwice", false, {"get", "get"}, 50},
                      TapCase{"PlainThenLateVideoReward", false, {"get", "late reward"}, 50},
                      TapCase{"MultipliedThenLateVideoReward", false, {"rv", "late reward"}, 150},
                      TapCase{"FreeMultipliedTwice", true, {"rv", "rv"}, 150}),
    [](const auto& info) { return std::string(info.param.name); });

// ownEveryOffer makes the test mark the level's three skins as owned first; without it the level
// must have nothing to offer by itself.
struct WayBackCase {
  const char* name;
  int32_t level;
  bool ownEveryOffer;
};
void PrintTo(const WayBackCase& c, std::ostream* os) { *os << c.name; }

class SuccessWayBackTest : public SuccessTest, public ::testing::WithParamInterface<WayBackCase> {};

TEST_P(SuccessWayBackTest, NothingToOfferFadesBackIntoGameScene) {
  const WayBackCase& c = GetParam();
  if (c.ownEveryOffer) {
    auto table = ItemsStoreTemplateData::Instance();
    for (int slot = 1; slot <= 3; ++slot) {
      auto row = table->Tem("level" + std::to_string(c.level) + "_" + std::to_string(slot));
      ASSERT_TRUE(row) << "the content offers three skins after level " << c.level;
      // The key is the item and type joined by an underscore. It is written before the screen
      // opens, so all three offers are already owned when they are looked at.
      SetInt(row->item + "_" + std::to_string(row->type), 1);
    }
  }
  SetInt(kFirstGetMultiple.key, 1);
  Success& s = Open(0.5f, c.level);
  Run(kGetShown);
  Tap(s.getCash->transform());

  Run(1.5);  // counted in, and half a second later the offers are looked at
  EXPECT_TRUE(ScreenFade::isScreenFade);
  // The fixture sets level to 4 and tempLevel to 5, so equality shows that closing has happened.
  EXPECT_EQ(GameManager::level, gm_->tempLevel) << "the level is closed before the fade";
  EXPECT_FALSE(SceneIs("GameScene")) << "the scene changes only at full black";

  // Once the scene has changed the old screen is gone and s must not be used, so the checks go by
  // object name and static state.
  ASSERT_TRUE(e().RunUntil([] { return SceneIs("GameScene"); }, 120));
  EXPECT_NE(engine::GameObject::Find("StandInGameScene"), nullptr);
  EXPECT_FALSE(Success::Instance) << "the screen went with the old scene";
  // The fade has to end as well: the flag must drop again after the new scene is in.
  ASSERT_TRUE(e().RunUntil([] { return !ScreenFade::isScreenFade; }, 120));
}

// Two ways to have nothing to offer: level 3 has three offers, all owned, while level 0 reaches
// the fade without any skin being marked.
INSTANTIATE_TEST_SUITE_P(Levels, SuccessWayBackTest,
                         ::testing::Values(WayBackCase{"EveryOfferOwned", 3, true},
                                           WayBackCase{"PrincessSceneHasNoOffers", 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
