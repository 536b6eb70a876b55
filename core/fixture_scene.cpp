#include "core/fixture_scene.h"

#include <cmath>

#include "core/basket_controller.h"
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
  controller = c;
  c->Init();
  if (engine::Camera* cam = mainCamera.get()) c->SetCamera(*cam);
  BasketController* row = c->basketController.get();
  if (!row) return;
  row->Init();
  engine::Camera* rowCamera = row->basketCamera.get();
  engine::RawImage* image = rowImage.get();
  if (!rowCamera || !image) return;
  // The row's camera draws the whole of its texture; the image takes its
  // pointer input, so its own raycaster (which would read screen points as
  // texture points) stands down.
  rowCamera->rect = engine::Rect{0, 0, 1, 1};
  if (auto* own = rowCamera->GetComponent<engine::PhysicsRaycaster>()) own->SetEnabled(false);
  engine::RawImageRaycaster* relay = image->GetComponent<engine::RawImageRaycaster>();
  if (!relay) relay = image->gameObject().AddComponent<engine::RawImageRaycaster>();
  relay->targetCamera = rowCamera;
  FitRowTexture();
}

void FixtureScene::FitRowTexture() {
  engine::RawImage* image = rowImage.get();
  LevelController* c = controller.get();
  BasketController* row = c ? c->basketController.get() : nullptr;
  engine::Camera* rowCamera = row ? row->basketCamera.get() : nullptr;
  engine::RectTransform* rt = image ? image->rectTransform() : nullptr;
  if (!rowCamera || !rt) return;
  if (engine::Canvas* canvas = image->canvas()) canvas->rootCanvas()->RefreshGeometry();
  engine::Vector3 corners[4];
  rt->GetWorldCorners(corners);
  // Overlay canvas units are screen pixels.
  const int w = static_cast<int>(std::lround(std::fabs(corners[2].x - corners[0].x)));
  const int h = static_cast<int>(std::lround(std::fabs(corners[2].y - corners[0].y)));
  if (w <= 0 || h <= 0) return;
  if (rowTexture_ && rowTexture_->width() == w && rowTexture_->height() == h) return;
  rowTexture_ = std::make_shared<engine::RenderTexture>(w, h);
  rowCamera->targetTexture = rowTexture_;
  image->SetTexture(rowTexture_);
}

void FixtureScene::Update() {
  LevelController* c = controller.get();
  if (!c) return;
  FitRowTexture();
  if (!opened && engine::Input::GetMouseButtonDown(0)) {
    opened = true;
    c->OpenWardrobeDoor({});
    return;
  }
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
