/*
 * Coordinates the camera, the basket row and the wardrobes around curWardrobe, which is null while
 * the closet is shown and set while a wardrobe is open. OpenWardrobe sets it and starts the flight
 * in; the finish button starts MoveBack, which closes the wardrobe and clears it. Separately, the
 * row reports its selection through SetCurSelect, and the wardrobes read curBasket and curData
 * when placing. Awake has to come before all this, since it gives the row and the wardrobes their
 * reference to this controller.
 */
#include "core/ad_test_controller.h"

#include "core/ad_item_basket.h"
#include "core/ad_test_basket.h"
#include "core/ad_test_wardrobe.h"
#include "core/basket_row_view.h"
#include "core/config_tables.h"
#include "core/ui_event.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/scene_manager.h"
#include "engine/transform.h"
#include "engine/tween.h"
#include "engine/tween_shortcuts.h"
#include "engine/ui/image.h"

using engine::GameObject;
using engine::PointerEventData;

void AdTestController::Awake() {
  if (engine::Camera* cam = camera.get()) {
    cam->transform().SetPosition(defaultSettings.cameraPos);
    cam->transform().SetLocalEulerAngles(defaultSettings.cameraRot);
    cam->SetFocalLength(defaultSettings.cameraFocalLength);
  }
  // The row's camera draws into a texture of the row image's size.
  AdTestBasket* row = basketController.get();
  engine::Camera* rowCamera = row ? row->basketCamera.get() : nullptr;
  if (rowCamera && basketTex) {
    ConnectBasketRowView(*rowCamera, *basketTex);
    FitBasketRowTexture(*rowCamera, *basketTex, rowTexture_);
  }
  if (row) row->levelController = this;
  for (size_t i = 0; i < wardrobes.size(); ++i) {
    AdTestWardrobe* w = wardrobes[i].get();
    if (!w) continue;
    // Table keys count from 1: with level "level1", wardrobes[0] reads the row "level1_1". An
    // empty entry still uses up its number.
    w->InitData(level + "_" + std::to_string(i + 1));
    w->SetController(*this);
  }
  engine::Ref<AdTestController> self(this);
  if (UIEvent* b = restart.get())
    b->onPointerClick.AddListener([self](PointerEventData&, GameObject&) {
      if (self) self->OnRestart();
    });
  if (UIEvent* b = finish.get())
    b->onPointerClick.AddListener([self](PointerEventData&, GameObject&) {
      if (self) self->OnFinish();
    });
}

void AdTestController::Update() {
  AdTestBasket* row = basketController.get();
  engine::Camera* rowCamera = row ? row->basketCamera.get() : nullptr;
  if (rowCamera && basketTex) FitBasketRowTexture(*rowCamera, *basketTex, rowTexture_);
}

std::string AdTestController::RestartScene() const {
  if (level == "level1") return "AdScene1";
  if (level == "level2") return "AdScene2";
  return {};
}

void AdTestController::OnRestart() {
  const std::string scene = RestartScene();
  if (!scene.empty()) engine::SceneManager::LoadScene(scene);
}

void AdTestController::OnFinish() {
  // With no wardrobe open the camera is already at the closet, so the button does nothing.
  if (!curWardrobe) return;
  BlockAllWardrobes(true);
  StartCoroutine(MoveBack(0.5f, {}));
}

void AdTestController::SetCurSelect(AdItemBasket& basket) {
  curBasket = &basket;
  // The reload comes before the look-up, so that the row is read from the ad scenes' table. If the
  // kind has no row, an error is logged and curData keeps its former sizes.
  ItemsTemplateData::Reload("Config/AdItemData");
  if (auto row = ItemsTemplateData::Instance()->Tem(std::string_view(ToString(basket.type)))) {
    curData.Length = row->Length;
    curData.Width = row->Width;
    curData.Height = row->Height;
  } else {
    engine::Debug::LogError(std::string("AdTestController: no row '") + ToString(basket.type) +
                            "' in Config/AdItemData");
  }
}

// ---------------------------------------------------------------- wardrobes

void AdTestController::OpenWardrobe(AdTestWardrobe& target) {
  curWardrobe = &target;
  // The flag is true for the wardrobe that keeps its input, so only the target can be touched from
  // here on.
  for (const auto& w : wardrobes)
    if (w) w->BlockRaycast(w.get() == &target);
  SlideFinish(kFinishShownX);
  StartCoroutine(MoveCameraRoutine(target.cameraSettings));
  for (const auto& w : wardrobes)
    if (w) w->BlockEvent(false);
}

void AdTestController::BlockAllWardrobes(bool value) {
  for (const auto& w : wardrobes)
    if (w) {
      w->BlockRaycast(value);
      w->BlockEvent(value);
    }
}

void AdTestController::SlideFinish(float x) {
  if (UIEvent* b = finish.get()) engine::DOLocalMoveX(b->transform(), x, 0.25f);
}

void AdTestController::TweenCameraTo(const CameraSettings& settings, float duration) {
  engine::Camera* cam = camera.get();
  if (!cam) return;
  engine::Transform& t = cam->transform();
  // Position, rotation and focal length share one duration and a linear ease, so the three stay in
  // step during the flight.
  engine::DOMove(t, settings.cameraPos, duration).SetEase(engine::Ease::Linear);
  engine::DOLocalRotate(t, settings.cameraRot, duration).SetEase(engine::Ease::Linear);
  engine::Ref<engine::Camera> ref(cam);
  engine::DOTween::To([ref] { return ref ? ref->focalLength() : 0.0f; },
                      [ref](float v) {
                        if (ref) ref->SetFocalLength(v);
                      },
                      settings.cameraFocalLength, duration)
      .SetEase(engine::Ease::Linear)
      .SetTarget(*cam);
}

// The settings are passed by value, so the coroutine keeps its own copy across the wait.
engine::Routine AdTestController::MoveCameraRoutine(CameraSettings settings) {
  if (AdTestBasket* row = basketController.get()) row->MoveInOutScreen(false, kCameraMove);
  TweenCameraTo(settings, kCameraMove);
  co_await engine::WaitForSeconds(kCameraMove);
  if (AdTestBasket* row = basketController.get()) row->MoveInOutScreen(true, kRowIn);
  // curWardrobe is read after the wait, not before it: if MoveBack has cleared it meanwhile, the
  // hide list is left alone.
  if (AdTestWardrobe* w = curWardrobe.get()) w->ActiveHideWardrobes(false);
}

engine::Routine AdTestController::MoveBack(float delay, std::function<void()> callBack) {
  SlideFinish(kFinishHiddenX);
  // Closing has to come before the next line, because the wardrobe is reached through curWardrobe.
  if (AdTestWardrobe* w = curWardrobe.get()) w->OpenWardrobe(false);
  curWardrobe = nullptr;
  if (AdTestBasket* row = basketController.get()) row->MoveInOutScreen(false, kCameraMove);
  TweenCameraTo(closeSettings, kCameraMove);
  co_await engine::WaitForSeconds(kCameraMove);
  if (AdTestBasket* row = basketController.get()) row->MoveInOutScreen(true, kRowIn);
  // OnFinish passes a delay of 0.5, the same as kRowIn, so the routine ends about when the row is
  // back in place, 1.2 seconds after the start. An empty callBack is skipped.
  co_await engine::WaitForSeconds(delay);
  if (callBack) callBack();
}

void AdTestController::Serialize(engine::Archive& ar) {
  ar("camera", camera);
  ar("restart", restart);
  ar("finish", finish);
  ar("level", level);
  ar("wardrobes", wardrobes);
  ar("basketController", basketController);
  ar("basketTex", basketTex);
  ar("defaultSettings", defaultSettings);
  ar("closeSettings", closeSettings);
}
