// One reset brings every piece of process-wide state back to a fresh start.
#include "engine/run_state.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/config_constants.h"
#include "engine/main_thread.h"
#include "game/game_manager.h"
#include "game/screen_fade.h"
#include "game/skins_store.h"
#include "game/voice.h"
#include "platform/consent/gdpr_init.h"
#include "platform/sound/qs_sound2d.h"

namespace {

// Sets statics of the game, sound, consent, config and store classes to non-default values, resets
// once and compares them with their fresh-start values. The values set differ from the ones
// expected afterwards, for example level 17 against 1 and loop 2 against 0, so a piece the reset
// skips makes its check fail. The second test reads only the list of registered names.
TEST(RunState, OneResetPutsBackTheStaticsOfTheGameAndItsServices) {
  GameManager::level = 17;
  GameManager::loop = 2;
  GameManager::Vibrate = false;
  GameManager::princessLevel = 5;
  ScreenFade::isScreenFade = true;
  ScreenFade::time = 3;
  Voice::IsPlayingBackMusic = true;
  GdprInit::GDPRChecked = true;
  QSSound2D::isLoadFromResources = true;
  ConfigConstants::customKey = "x";
  SkinsStore::purchasedItems.emplace_back();
  bool ran = false;
  // The flag turns true only if this task runs, so draining the queue after the reset shows
  // whether the reset dropped it.
  engine::MainThread::Post([&ran] { ran = true; });

  engine::ResetRunState();

  EXPECT_EQ(GameManager::level, 1);
  EXPECT_EQ(GameManager::loop, 0);
  EXPECT_TRUE(GameManager::Vibrate);
  EXPECT_EQ(GameManager::princessLevel, 0);
  EXPECT_FALSE(ScreenFade::isScreenFade);
  EXPECT_EQ(ScreenFade::time, 1);
  EXPECT_FALSE(Voice::IsPlayingBackMusic);
  EXPECT_FALSE(GdprInit::GDPRChecked);
  EXPECT_FALSE(QSSound2D::isLoadFromResources);
  EXPECT_TRUE(ConfigConstants::customKey.empty());
  EXPECT_TRUE(SkinsStore::purchasedItems.empty()) << "no skins carried into a new run";
  engine::MainThread::Drain();
  EXPECT_FALSE(ran);
}

TEST(RunState, EachPieceRegistersOnce) {
  std::vector<std::string> names = engine::RunStateNames();
  for (const char* expected : {"GameManager", "ScreenFade", "Success", "QSSound2D", "GdprInit", "MainThread",
                               "SkinsStore", "AchievementPanel"})
    EXPECT_TRUE(std::any_of(names.begin(), names.end(), [&](const std::string& n) {
      // A substring match is enough, so a registered name may hold more than the class name.
      return n.find(expected) != std::string::npos;
    })) << expected;
  // adjacent_find compares neighbours only, so equal names must be brought together first: A, B, A
  // sorts to A, A, B.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
}

}  // namespace
