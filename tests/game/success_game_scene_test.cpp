// The success screen inside the real "GameScene": the end of a level opens
// it under the HUD, its reward is counted into the cash counter, and the fade
// leads into the next level.
#include <gtest/gtest.h>

#include "core/core_components.h"
#include "core/ui_event.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/player_prefs.h"
#include "engine/prefs.h"
#include "engine/run_state.h"
#include "engine/scene_manager.h"
#include "engine/transform.h"
#include "game/game_manager.h"
#include "game/screen_fade.h"
#include "game/skins_store.h"
#include "game/stored_keys.h"
#include "game/success.h"
#include "platform/sound/qs_sound2d.h"
#include "success_fixture.h"

namespace {

// Run state is reset on both sides of a test, and at the end only after the engine is gone, so
// nothing kept in it passes from one test to the next.
class SuccessInGameSceneTest : public ::testing::Test {
 protected:
  SuccessInGameSceneTest() {
    engine::EngineConfig config;
    config.assetsRoot = success_fixture::BuildAssets();
    engine_ = std::make_unique<engine::Engine>(config);
    engine_->SetPrefs(engine::PrefsStore::InMemory());
    RegisterCoreComponents();
    RegisterSoundComponents();
    RegisterGameComponents();
    engine::ResetRunState();
    GameManager::LoadTemplate();
  }
  ~SuccessInGameSceneTest() override {
    engine_.reset();
    engine::ResetRunState();
  }

  engine::Engine& e() { return *engine_; }
  // Taps at the target's world position and steps one frame, so the tap has been handled before
  // the caller checks its effect.
  void Tap(const engine::Transform& t) {
    const engine::Vector3 p = t.position();
    engine::Input::Tap({p.x, p.y});
    e().Step();
  }

  std::unique_ptr<engine::Engine> engine_;
};

TEST_F(SuccessInGameSceneTest, EndOfLevelRewardThenNextLevel) {
  engine::SceneManager::LoadScene("GameScene");
  ASSERT_TRUE(e().RunUntil([] { return GameManager::Instance.alive(); }, 30));
  GameManager* first = GameManager::Instance.get();
  // The Ref reads false once its object is destroyed, which the raw pointer cannot show. The wait
  // for the reload depends on it.
  const engine::Ref<GameManager> firstRef(first);
  const int32_t cashBefore = first->Cash;
  const int32_t levelBefore = GameManager::level;

  ASSERT_GT(first->total, 0) << "the level's baskets hold items";
  first->progress = first->total;  // every item placed
  first->LevelFinish();
  ASSERT_TRUE(e().RunUntil([] { return Success::Instance.alive(); }, 600))
      << "the end sequence opens the screen";
  Success& s = *Success::Instance;
  EXPECT_EQ(s.transform().parent(), first->ui.get()) << "opened under the HUD root";

  // The tap waits for the button to reach full scale, because it starts at zero and grows.
  ASSERT_TRUE(e().RunUntil([&] { return s.rvCash->transform().localScale().x >= 1.0f; }, 600));
  Tap(s.rvCash->transform());  // the first multiplied reward is free
  EXPECT_EQ(engine::PlayerPrefs::GetInt(kFirstGetMultiple.key, 0), 1);
  // Copied now, since the screen belongs to the scene that is about to be replaced and the sum is
  // compared after the reload.
  const int32_t paid = s.curCashCount;
  EXPECT_GT(paid, 0);

  // The level's skins are on offer: the store's continue button leads on.
  ASSERT_TRUE(e().RunUntil(
      [] { return SkinsStore::Instance && SkinsStore::Instance->next->transform().localScale().x >= 1; },
      600));
  Tap(SkinsStore::Instance->next->transform());
  // Both halves matter: Instance alone would still be true for the old manager, and a dead
  // firstRef alone would not prove that a new manager has taken its place.
  ASSERT_TRUE(e().RunUntil([&] { return !firstRef && GameManager::Instance; }, 600))
      << "the fade reloads the game scene";
  EXPECT_EQ(GameManager::level, levelBefore + 1);
  e().RunFrames(2);
  EXPECT_EQ(GameManager::Instance->Cash, cashBefore + paid);
  EXPECT_TRUE(e().RunUntil([] { return !ScreenFade::isScreenFade; }, 200));
}

}  // namespace
