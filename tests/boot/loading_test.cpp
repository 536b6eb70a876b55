// The boot scene as the game starts it: the application component boots
// while the loading screen fills its bar, and the game opens once both the
// ads layer and the boot are done.
#include "platform/boot/loading.h"

#include <gtest/gtest.h>

#include "boot_fixture.h"
#include "engine/scene_manager.h"
#include "engine/ui/image.h"

namespace {

using boot_test::BootTest;

class LoadingScreen : public BootTest {
 protected:
  void LoadBoot() {
    engine::SceneManager::LoadScene("Boot");
    engine_->Step();
    loading_ = engine::GameObject::Find("Loading")->GetComponent<Loading>();
    ASSERT_NE(loading_, nullptr);
    ASSERT_TRUE(loading_->bar);
  }
  float Fill() const { return loading_->bar->fillAmount(); }
  engine::Ref<Loading> loading_;
};

TEST_F(LoadingScreen, TheBarFillsInStepsAndTheGameOpensOnceTheBootIsDone) {
  LoadBoot();
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Boot");
  EXPECT_NE(engine::GameObject::Find("_VTLibraryHost_"), nullptr);
  EXPECT_FLOAT_EQ(Fill(), 0);

  engine_->RunSeconds(0.4);  // 0.05 s, then 0.3 s of fill
  EXPECT_NEAR(Fill(), 0.2f, 1e-3);
  engine_->RunSeconds(0.5);  // 0.5 s more, then the fill to 0.7 is under way
  EXPECT_GT(Fill(), 0.2f);
  engine_->RunSeconds(0.3);
  EXPECT_NEAR(Fill(), 0.7f, 1e-3);
  EXPECT_FALSE(ApplicationScene::AppInitializeOver);

  double doneAt = -1, openedAt = -1;
  float fillAtHandOver = 0;
  ASSERT_TRUE(engine_->RunUntil(
      [&] {
        if (doneAt < 0 && ApplicationScene::AppInitializeOver) doneAt = engine_->time().time;
        if (loading_) fillAtHandOver = Fill();
        if (engine::SceneManager::GetActiveScene().name == "GameScene") openedAt = engine_->time().time;
        return openedAt >= 0;
      },
      60 * 30));
  EXPECT_FLOAT_EQ(fillAtHandOver, 1.0f);
  // The loading screen's own polls use up the ads layer's false answers, so
  // the boot goes on at its third poll (2 s); without a server reporting is
  // on, and app-open and loading-start are 0.5 s apart. The game opens after
  // the last fill.
  EXPECT_NEAR(doneAt, 2.52, 0.05);
  EXPECT_NEAR(openedAt, doneAt + 0.3, 0.04);
  EXPECT_EQ(ApplicationScene::delayCount, 2);
  EXPECT_EQ(log_.Count("Loading: opening GameScene"), 1);
  // The application object came along.
  EXPECT_NE(engine::GameObject::Find("_VTLibraryHost_"), nullptr);
}

TEST_F(LoadingScreen, APendingPrincessLevelOpensThePrincessScene) {
  GameManager::princessLevel = 3;
  Loading::StartGame();
  EXPECT_EQ(log_.Count("Loading: opening PrincessScene"), 1);
}

}  // namespace
