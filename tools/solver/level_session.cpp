/*
 * Builds a level from its prefab in the running engine, under a main camera made for it, and
 * drives it by calling its controller and letting game time pass. Open comes first, then Start,
 * which leaves the level Idle; the lookups, raycasts and MoveBack work on that scene. The scene
 * objects are held through engine references, and the accessors for the controller and camera use
 * them unchecked, so the level must still exist when they are called. Waiting is done by running
 * frames, so a call such as WaitForState or MoveBack returns with the scene already moved on.
 */
#include "tools/solver/level_session.h"

#include <fstream>
#include <sstream>

#include "core/basket_controller.h"
#include "core/item_base.h"
#include "core/item_basket.h"
#include "core/level_controller.h"
#include "core/wardrobe_base.h"
#include "engine/camera.h"
#include "engine/collider.h"
#include "engine/engine.h"
#include "engine/event_system.h"
#include "engine/execute_events.h"
#include "engine/instantiate.h"
#include "engine/physics_raycaster.h"
#include "engine/player_prefs.h"
#include "engine/prefab.h"
#include "engine/tween.h"

using engine::Vector2;
using engine::Vector3;

namespace solver {

namespace {

// The row, the camera's position, its rotation and its focal length all take this long, so they
// arrive together.
constexpr float kBackMove = 0.7f;    // the game manager's move back to the closet
// Shorter than the 0.6 s of kRowSettleSeconds that is waited afterwards, which leaves 0.1 s to
// spare.
constexpr float kRowIn = 0.5f;       // the row coming back in after it
constexpr int kMaxWaitFrames = 900;  // 15 s of game time

// The main camera draws the screen above the basket row's strip.
constexpr engine::Rect kMainViewport{0, 0.25f, 1, 0.75f};

}  // namespace

// Keys that are not in the list keep the value they have; nothing is cleared first.
void OwnSkins(const std::vector<std::string>& skins) {
  for (const std::string& key : skins) engine::PlayerPrefs::SetInt(key, 1);
}

// Each failure sets `error` and returns nullptr. Once the session object exists, an early return
// also destroys it, and its destructor removes the camera and whatever was built of the level.
std::unique_ptr<LevelSession> LevelSession::Open(const std::filesystem::path& levelFile, std::string& error) {
  std::ifstream in(levelFile, std::ios::binary);
  if (!in) {
    error = levelFile.string() + ": cannot be read";
    return nullptr;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::string parseError;
  std::shared_ptr<engine::Prefab> prefab = engine::Prefab::Parse(text.str(), "", parseError);
  if (!prefab) {
    error = levelFile.string() + ": " + parseError;
    return nullptr;
  }

  // The constructor is private, so std::make_unique could not reach it.
  std::unique_ptr<LevelSession> session(new LevelSession());
  engine::GameObject& cam = engine::GameObject::Create("Main Camera");
  cam.SetTag("MainCamera");
  auto* camera = cam.AddComponent<engine::Camera>();
  camera->rect = kMainViewport;
  camera->cullingMask = ~(1u << kBasketLayer);
  cam.AddComponent<engine::PhysicsRaycaster>();
  // Stored before the level is built, so that a failure further down still removes the camera.
  session->cameraObject_ = &cam;
  session->camera_ = camera;

  engine::GameObject* level = engine::Instantiate(*prefab);
  if (!level) {
    error = levelFile.string() + ": the level cannot be built (see the log)";
    return nullptr;
  }
  // Stored before the controller is looked up, for the same reason: a level without one is removed
  // again.
  session->level_ = level;
  LevelController* controller = level->GetComponent<LevelController>();
  if (!controller) {
    error = levelFile.string() + ": the root object has no LevelController";
    return nullptr;
  }
  session->controller_ = controller;
  session->levelName_ = controller->LevelName();
  return session;
}

LevelSession::~LevelSession() {
  // The objects are destroyed only while an engine is running. Each reference is tested because
  // Open can give up before both are set.
  if (engine::Engine::CurrentOrNull()) {
    if (level_) engine::DestroyImmediate(level_.get());
    if (cameraObject_) engine::DestroyImmediate(cameraObject_.get());
  }
}

LevelController& LevelSession::controller() const { return *controller_; }
engine::Camera& LevelSession::camera() const { return *camera_; }
BasketController* LevelSession::basketRow() const { return controller_->basketController.get(); }

engine::Camera* LevelSession::basketCamera() const {
  BasketController* row = basketRow();
  return row ? row->basketCamera.get() : nullptr;
}

int LevelSession::wardrobeCount() const { return static_cast<int>(controller_->wardrobes.size()); }

// Number 1 is wardrobes[0]. A slot whose wardrobe is gone gives nullptr as well, so callers test
// the result even for numbers in range.
WardrobeBase* LevelSession::wardrobe(int number) const {
  if (number < 1 || number > wardrobeCount()) return nullptr;
  return controller_->wardrobes[static_cast<size_t>(number - 1)].get();
}

// Compares addresses. 0 is no wardrobe's number and means that `w` does not belong to this level.
int LevelSession::NumberOf(const WardrobeBase& w) const {
  for (int i = 1; i <= wardrobeCount(); ++i)
    if (wardrobe(i) == &w) return i;
  return 0;
}

int LevelSession::basketCount() const {
  BasketController* row = basketRow();
  return row ? static_cast<int>(row->baskets.size()) : 0;
}

ItemBasket* LevelSession::basket(int index) const {
  // Without a basket row the count is 0, so every index ends here and the row below is never null.
  if (index < 0 || index >= basketCount()) return nullptr;
  return basketRow()->baskets[static_cast<size_t>(index)].get();
}

bool LevelSession::Start() {
  engine::Engine& e = engine::Engine::Current();
  LevelController& c = controller();
  c.Init();
  c.SetCamera(camera());
  if (BasketController* row = basketRow()) row->Init();
  // Runs after the Inits and before the opening move, so the move begins on components that have
  // had their first frame.
  e.Step();
  c.OpenWardrobeDoor({});
  return WaitForState(LevelState::Idle);
}

bool LevelSession::WaitForState(LevelState state) {
  engine::Engine& e = engine::Engine::Current();
  // The condition holds its own reference and tests it, so a level destroyed while waiting makes
  // the wait run out instead of reading a dead object.
  engine::Ref<LevelController> c = controller_;
  if (!e.RunUntil([c, state] { return c && c->state == state; }, kMaxWaitFrames)) return false;
  // The state is not looked at again after this pause.
  e.RunSeconds(kRowSettleSeconds);
  return true;
}

void LevelSession::MoveBack() {
  engine::Engine& e = engine::Engine::Current();
  LevelController& c = controller();
  // PointerDriver::OpenWardrobe refuses to tap unless the level is Idle, so no wardrobe can be
  // opened through it during the move.
  c.SetState(LevelState::MoveCamera);
  if (WardrobeBase* cur = c.curWardrobe.get()) cur->OpenWardrobe(false);
  if (BasketController* row = basketRow()) row->MoveInOutScreen(false, kBackMove);

  engine::Transform& t = camera().transform();
  // Despite the name, the pose of the overview, with the wardrobes closed.
  const CameraSettings& to = c.closeSettings;
  engine::DOMove(t, to.cameraPos, kBackMove).SetEase(engine::Ease::Linear);
  engine::DOLocalRotate(t, to.cameraRot, kBackMove).SetEase(engine::Ease::Linear);
  // Captured as a reference that can be tested: a tween that outlives the camera then reads 0 and
  // writes nothing.
  engine::Ref<engine::Camera> cam = camera_;
  engine::DOTween::To([cam] { return cam ? cam->focalLength() : 0.0f; },
                      [cam](float v) {
                        if (cam) cam->SetFocalLength(v);
                      },
                      to.cameraFocalLength, kBackMove)
      .SetEase(engine::Ease::Linear)
      .SetTarget(camera());
  e.RunSeconds(kBackMove);
  // One frame beyond the 0.7 s of the moves before the level turns Idle.
  e.Step();

  c.SetState(LevelState::Idle);
  if (BasketController* row = basketRow()) row->MoveInOutScreen(true, kRowIn);
  e.RunSeconds(kRowSettleSeconds);
}

Vector2 LevelSession::ScreenOf(Vector3 world) const {
  Vector3 s = camera().WorldToScreenPoint(world);
  return {s.x, s.y};
}

Vector2 LevelSession::BasketScreenPoint(int index) const {
  ItemBasket* b = basket(index);
  engine::Camera* cam = basketCamera();
  // A missing basket or camera gives (0, 0), which is also a point of the screen; check
  // basket(index) first where the difference matters.
  if (!b || !cam) return {};
  Vector3 world = b->transform().position();
  // The centre of the hit box is preferred because the object's own position may lie at its edge
  // or outside it, where a tap would miss.
  if (engine::Collider* box = b->collider.get()) world = box->bounds().center;
  Vector3 s = cam->WorldToScreenPoint(world);
  return {s.x, s.y};
}

engine::RaycastResult LevelSession::HitAt(Vector2 screen) const {
  engine::EventSystem* events = engine::EventSystem::current();
  if (!events) return {};
  engine::PointerEventData data;
  data.position = screen;
  std::vector<engine::RaycastResult> results;
  events->RaycastAll(data, results);
  // Only the first result counts, so whatever lies in front hides the wardrobe behind it. An empty
  // result fails isValid(), which callers test.
  return results.empty() ? engine::RaycastResult{} : results.front();
}

WardrobeBase* LevelSession::ReceiverOf(const engine::RaycastResult& hit) const {
  engine::GameObject* handler =
      engine::ExecuteEvents::GetEventHandler<engine::IDragHandler>(hit.gameObject.get());
  if (!handler) return nullptr;
  if (auto* w = handler->GetComponent<WardrobeBase>()) return w;
  // Tested before the parents: a placed item names its wardrobe itself, whatever object it hangs
  // under.
  if (auto* item = handler->GetComponent<ItemBase>()) return item->wardrobeBase.get();
  return handler->GetComponentInParent<WardrobeBase>();
}

// Both halves are needed, since full wardrobes can leave items in a basket. Slots without an
// object are skipped and do not hold the level back.
bool LevelSession::Finished() const {
  for (int i = 1; i <= wardrobeCount(); ++i) {
    WardrobeBase* w = wardrobe(i);
    if (w && w->GetFillRate() < 1) return false;
  }
  for (int i = 0; i < basketCount(); ++i) {
    ItemBasket* b = basket(i);
    if (b && b->LastCount > 0) return false;
  }
  return true;
}

}  // namespace solver
