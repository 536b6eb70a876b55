// The dressing level hosted by the game manager: the main camera stands
// where the level says, the basket row shows through the row image, the
// HUD's revert button is the level's when it brings none, progress counts
// pieces worn, and the level ends like any other once everyone is dressed.
#include "core/basket_controller.h"
#include "core/level_controller.h"
#include "core/special_level_controller.h"
#include "core/ui_event.h"
#include "engine/camera.h"
#include "engine/transform.h"
#include "game/game_manager.h"

engine::Camera* GameManager::RowCamera() const {
  if (const LevelController* c = levelController.get())
    if (const BasketController* row = c->basketController.get()) return row->basketCamera.get();
  if (const SpecialLevelController* s = specialLevel.get()) return s->basketCamera.get();
  return nullptr;
}

void GameManager::InitSpecialLevel() {
  SpecialLevelController* s = specialLevel.get();
  if (!s) return;
  if (engine::Camera* cam = camera.get()) {
    const CameraSettings& pose = s->defaultSettings;
    cam->transform().SetPosition(pose.cameraPos);
    cam->transform().SetLocalEulerAngles(pose.cameraRot);
    cam->SetFocalLength(pose.cameraFocalLength);
  }
  if (!s->revert)
    if (UIEvent* b = revert.get()) s->SetRevertButton(*b);
  SetUpBasketView();
}

void GameManager::StartSpecialLevel() {
  ShowProgressBar();
  // The game's revert button slides in; a level's own stays where it is.
  if (SpecialLevelController* s = specialLevel.get(); s && s->revert.get() == revert.get())
    ShowRevert(true, {});
}

void GameManager::EndSpecialLevel() {
  SpecialLevelController* s = specialLevel.get();
  if (!s) return;
  s->BlockInput(true);
  if (s->revert.get() == revert.get()) ShowRevert(false, {});
}
