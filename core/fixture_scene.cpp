/*
 * Start builds the level and stores its controller, which Update and FitRowTexture then work
 * through. Without a prefab or a LevelController it stays empty and Update does nothing. A missing
 * camera, basket row or row image only skips its own part of the set-up, so the opening tap still
 * works.
 */
#include "core/fixture_scene.h"

#include <cmath>

#include "core/basket_controller.h"
#include "core/basket_row_view.h"
#include "core/level_controller.h"
#include "core/wardrobe_base.h"
#include "engine/camera.h"
#include "engine/component_registry.h"
#include "engine/input.h"
#include "engine/instantiate.h"
#include "engine/log.h"
#include "engine/physics_raycaster.h"
#include "engine/prefab.h"
#include "engine/resources.h"
#include "engine/serialize.h"
#include "engine/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image_raycast.h"
#include "engine/ui/rect_transform.h"

void FixtureScene::Start() {
  std::shared_ptr<engine::Prefab> prefab = engine::Resources::Load<engine::Prefab>(level);
  if (!prefab) {
    engine::Debug::LogError("FixtureScene: no level prefab '" + level + "'");
    return;
  }
  engine::GameObject* root = engine::Instantiate(*prefab);
  LevelController* c = root ? root->GetComponent<LevelController>() : nullptr;
  if (!c) {
    engine::Debug::LogError("FixtureScene: '" + level + "' builds no level");
    return;
  }
  // Stored before the row is set up, because FitRowTexture finds the row through it.
  controller = c;
  c->Init();
  if (engine::Camera* cam = mainCamera.get()) c->SetCamera(*cam);
  BasketController* row = c->basketController.get();
  if (!row) return;
  row->Init();
  engine::RawImage* image = rowImage.get();
  if (!image) return;
  ConnectBasketRowView(*row, *image);
  FitRowTexture();
}

void FixtureScene::FitRowTexture() {
  LevelController* c = controller.get();
  BasketController* row = c ? c->basketController.get() : nullptr;
  if (row && rowImage) FitBasketRowTexture(*row, *rowImage.get(), rowTexture_);
}

void FixtureScene::Update() {
  LevelController* c = controller.get();
  if (!c) return;
  // Repeated each frame so that the texture follows a change in the image's size.
  FitRowTexture();
  if (!opened && engine::Input::GetMouseButtonDown(0)) {
    opened = true;
    c->OpenWardrobeDoor({});
    // Ends the frame here, so the opening tap and an Escape press are not handled together.
    return;
  }
  // In other level states the key is ignored, as it is before the opening move.
  if (opened && engine::Input::GetKeyDown(engine::KeyCode::Escape) &&
      (c->state == LevelState::Place || c->state == LevelState::Revert)) {
    if (WardrobeBase* cur = c->curWardrobe.get()) cur->OpenWardrobe(false);
    c->OpenWardrobeDoor({});
  }
}

void FixtureScene::Serialize(engine::Archive& ar) {
  ar("level", level);
  ar("mainCamera", mainCamera);
  ar("rowImage", rowImage);
}

void RegisterFixtureSceneComponents() { engine::ComponentRegistry::Register<FixtureScene>(); }
