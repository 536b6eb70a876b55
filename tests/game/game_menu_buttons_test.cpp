// The level-selection and achievements buttons of the HUD: the common press
// feedback and the button sound, then each opens its panel.
#include <gtest/gtest.h>

#include "engine/input.h"
#include "engine/scene_manager.h"
#include "game/achievement_panel.h"
#include "game/level_panel.h"
#include "game_fixture.h"

namespace {

using game_fixture::GameTest;

class GameMenuButtonsTest : public GameTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(GameMenuButtonsTest, PressScalesDownReleaseScalesBackAndClickSounds) {
  GameManager& gm = Load(3);
  Tap(gm.tapToStart);
  engine::GameObject* button = Find(GetParam());
  ASSERT_NE(button, nullptr) << GetParam();
  const engine::Vector3 p = button->transform().position();
  const int scene = engine::SceneManager::GetActiveScene().handle;
  const int popups = gm.ui->childCount();

  engine::Input::InjectPointerDown({p.x, p.y});
  Run(0.3);
  EXPECT_NEAR(button->transform().localScale().x, 0.875f, 1e-3f);
  EXPECT_FALSE(GameManager::IsPlaySound("Common:button"));

  engine::Input::InjectPointerUp({p.x, p.y});
  e().Step();
  EXPECT_TRUE(GameManager::IsPlaySound("Common:button"));
  Run(0.3);
  EXPECT_NEAR(button->transform().localScale().x, 1.0f, 1e-3f);
  // The level stays as it was; each button opens its panel under the HUD.
  EXPECT_EQ(engine::SceneManager::GetActiveScene().handle, scene);
  const bool collection = std::string(GetParam()) == "Achievement";
  EXPECT_EQ(gm.ui->childCount(), popups + 1);
  EXPECT_EQ(AchievementPanel::Instance.alive(), collection);
  EXPECT_EQ(LevelPanel::Instance.alive(), !collection);
}

INSTANTIATE_TEST_SUITE_P(Buttons, GameMenuButtonsTest, ::testing::Values("LevelSelect", "Achievement"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param);
                         });

}  // namespace
