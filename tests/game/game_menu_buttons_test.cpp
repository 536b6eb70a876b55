// The achievements button of the HUD: the common press feedback and the
// button sound, and nothing else yet (the level selection button's own
// test is with the level selection).
#include <gtest/gtest.h>

#include "engine/input.h"
#include "engine/scene_manager.h"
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
  // No panel exists yet: the click opens nothing and leaves the level as it was.
  EXPECT_EQ(engine::SceneManager::GetActiveScene().handle, scene);
  EXPECT_EQ(gm.ui->childCount(), popups);
}

INSTANTIATE_TEST_SUITE_P(Buttons, GameMenuButtonsTest, ::testing::Values("Achievement"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param);
                         });

}  // namespace
