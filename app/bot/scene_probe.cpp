/*
 * Finds objects in the running scene and works out screen points where a tap, press or drag would
 * reach them. Searches walk the object tree through VisitScene, whose callback returns true to
 * stop. A candidate point comes from projecting a UI rectangle, a collider or a world position;
 * functions that promise a reachable point then raycast it through the current EventSystem and
 * look at the front result, so anything lying on top makes the candidate fail. Nothing is kept
 * between calls: an answer holds for the scene as it stands, so ask again after things move.
 */
#include "app/bot/scene_probe.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "core/basket_controller.h"
#include "core/item_base.h"
#include "core/item_basket.h"
#include "core/level_controller.h"
#include "core/special_level_controller.h"
#include "core/ui_event.h"
#include "core/wardrobe_base.h"
#include "engine/application.h"
#include "engine/camera.h"
#include "engine/collider.h"
#include "engine/engine.h"
#include "engine/event_system.h"
#include "engine/game_object.h"
#include "engine/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image_raycast.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/text.h"

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace bot {

namespace {

// Visits every object of the scene, parents first; stops when `visit` says so.
bool VisitObjects(engine::Transform& t, const std::function<bool(GameObject&)>& visit) {
  // Active state is not looked at here, so callbacks that want active objects test
  // activeInHierarchy themselves.
  if (visit(t.gameObject())) return true;
  for (int i = 0; i < t.childCount(); ++i)
    if (VisitObjects(*t.GetChild(i), visit)) return true;
  return false;
}

// Returns true when a callback stopped the walk, false when the whole scene was visited; root
// entries may be null and are skipped.
bool VisitScene(const std::function<bool(GameObject&)>& visit) {
  for (GameObject* root : engine::Engine::Current().RootObjects())
    if (root && VisitObjects(root->transform(), visit)) return true;
  return false;
}

// The upper bounds are exclusive: on a screen 540 wide, x = 539.9 is on it and x = 540 is not.
bool OnScreen(Vector2 p) {
  return p.x >= 0 && p.y >= 0 && p.x < static_cast<float>(engine::Screen::width()) &&
         p.y < static_cast<float>(engine::Screen::height());
}

// The camera a canvas is seen through; nullptr for overlays.
const engine::Camera* CanvasCamera(const engine::Canvas* canvas) {
  // An object outside any canvas is treated like an overlay.
  if (!canvas) return nullptr;
  // The root canvas decides, so a nested canvas takes its render mode and camera from the top one.
  const engine::Canvas* root = canvas->rootCanvas();
  switch (root->renderMode) {
    case engine::RenderMode::ScreenSpaceOverlay:
      return nullptr;
    case engine::RenderMode::ScreenSpaceCamera:
      return root->screenCamera();
    case engine::RenderMode::WorldSpace:
      return root->worldCamera ? root->worldCamera.get() : engine::Camera::main();
  }
  return nullptr;
}

// The product of the local scales below the root canvas: how far a popping
// button has grown.
float GrownScale(const GameObject& go) {
  // Takes the smaller axis at each step, without its sign, so a mirrored button counts as full
  // size. A button scaled (0.9, 1) in a panel scaled 0.5 gives 0.9 * 0.5 = 0.45.
  float scale = 1;
  for (const engine::Transform* t = &go.transform(); t; t = t->parent()) {
    // Leaves out the scale of a canvas at the top of the tree; a canvas further down does not end
    // the climb, so its scale still counts.
    if (t->gameObject().GetComponent<engine::Canvas>() && !t->parent()) break;
    scale *= std::fabs(t->localScale().x) < std::fabs(t->localScale().y) ? std::fabs(t->localScale().x)
                                                                         : std::fabs(t->localScale().y);
  }
  return scale;
}

}  // namespace

LevelController* FindLevel() {
  LevelController* found = nullptr;
  VisitScene([&](GameObject& go) {
    // Returning false skips this object but lets the walk go on; the first active match in walk
    // order wins.
    if (!go.activeInHierarchy()) return false;
    found = go.GetComponent<LevelController>();
    return found != nullptr;
  });
  return found;
}

SpecialLevelController* FindDressingLevel() {
  SpecialLevelController* found = nullptr;
  VisitScene([&](GameObject& go) {
    if (!go.activeInHierarchy()) return false;
    found = go.GetComponent<SpecialLevelController>();
    return found != nullptr;
  });
  return found;
}

GameObject* FindActive(const std::string& name) {
  GameObject* found = nullptr;
  VisitScene([&](GameObject& go) {
    if (go.activeInHierarchy() && go.name() == name) found = &go;
    return found != nullptr;
  });
  return found;
}

// Without an event system, or with nothing under the point, the answer is false.
bool HitsObject(Vector2 screen, const GameObject& target) {
  engine::EventSystem* events = engine::EventSystem::current();
  if (!events) return false;
  engine::PointerEventData data;
  data.position = screen;
  std::vector<engine::RaycastResult> results;
  events->RaycastAll(data, results);
  // Only the front result counts. A hit on a label inside `target` passes, a hit on the panel that
  // holds `target` does not.
  if (results.empty() || !results.front().gameObject) return false;
  return results.front().gameObject->transform().IsChildOf(target.transform());
}

std::optional<Vector2> UiCenter(const GameObject& ui) {
  // An object with a plain Transform has no rectangle, hence no centre.
  auto* rt = dynamic_cast<engine::RectTransform*>(&ui.transform());
  if (!rt) return std::nullopt;
  engine::Canvas* canvas = ui.GetComponentInParent<engine::Canvas>();
  // Must come before GetWorldCorners, so that the corners are read from refreshed geometry.
  if (canvas) canvas->rootCanvas()->RefreshGeometry();
  Vector3 corners[4];
  rt->GetWorldCorners(corners);
  // Corners 0 and 2 lie diagonally opposite, so their midpoint is the centre even when the
  // rectangle is rotated.
  const Vector3 centre = (corners[0] + corners[2]) * 0.5f;
  return engine::RectTransformUtility::WorldToScreenPoint(CanvasCamera(canvas), centre);
}

// Tests run from cheap to costly, with the raycast last. An object without a UIEvent counts as not
// interrupted.
std::optional<Vector2> TapPointOf(const GameObject& go) {
  if (!go.activeInHierarchy()) return std::nullopt;
  if (const UIEvent* relay = go.GetComponent<UIEvent>(); relay && relay->Interrupt) return std::nullopt;
  // The scales multiply: a button at 0.94 in a panel at 0.95 comes to 0.893 and is still refused.
  if (GrownScale(go) < 0.9f) return std::nullopt;
  const std::optional<Vector2> centre = UiCenter(go);
  if (!centre || !OnScreen(*centre) || !HitsObject(*centre, go)) return std::nullopt;
  return centre;
}

std::optional<Vector2> TapPoint(const std::string& name) {
  std::optional<Vector2> point;
  VisitScene([&](GameObject& go) {
    // An object of the right name that cannot be tapped does not end the search, unlike in
    // FindActive: a later one of the same name may still give a point.
    if (go.name() != name) return false;
    point = TapPointOf(go);
    return point.has_value();
  });
  return point;
}

std::optional<Vector2> ScreenOf(const engine::Camera& camera, Vector3 world) {
  const Vector3 s = camera.WorldToScreenPoint(world);
  // With z at or below 0 the point is not in front of the camera, and its x and y say nothing
  // about where it would be seen.
  if (s.z <= 0) return std::nullopt;
  const Vector2 p(s.x, s.y);
  if (!OnScreen(p)) return std::nullopt;
  return p;
}

namespace {

// The screen point of a world point of the basket row: through the raw
// image that shows the row camera's texture when there is one, else through
// the row camera itself; on the screen or beside it.
std::optional<Vector2> RowScreenOf(const engine::Camera& camera, Vector3 world) {
  // This pixel is in the camera's own target, which is the screen only when no raw image relays
  // the camera.
  const Vector3 pixel = camera.WorldToScreenPoint(world);
  if (pixel.z <= 0) return std::nullopt;
  engine::RawImageRaycaster* relay = nullptr;
  VisitScene([&](GameObject& go) {
    auto* r = go.activeInHierarchy() ? go.GetComponent<engine::RawImageRaycaster>() : nullptr;
    // Matches by camera identity, so a raw image relaying another camera is passed over.
    if (r && r->targetCamera.get() == &camera) relay = r;
    return relay != nullptr;
  });
  if (!relay) return Vector2(pixel.x, pixel.y);
  auto* image = relay->GetComponent<engine::RawImage>();
  engine::RectTransform* rt = image ? image->rectTransform() : nullptr;
  // A relay without a raw image gives no point; falling back to the camera pixel would mix texture
  // and screen coordinates.
  if (!rt) return std::nullopt;
  if (engine::Canvas* canvas = image->canvas()) canvas->rootCanvas()->RefreshGeometry();
  // The pixel is measured against the texture's size, which need not be the screen's.
  const float w = camera.targetTexture ? static_cast<float>(camera.targetTexture->width())
                                       : static_cast<float>(engine::Screen::width());
  const float h = camera.targetTexture ? static_cast<float>(camera.targetTexture->height())
                                       : static_cast<float>(engine::Screen::height());
  const engine::Rect uv = image->uvRect;
  // Guards the divisions below.
  if (w <= 0 || h <= 0 || uv.width == 0 || uv.height == 0) return std::nullopt;
  // Turns the pixel into a fraction of the image, allowing for the part of the texture it shows.
  // Pixel 256 of 512 with uv.x 0.25 and uv.width 0.5 gives (0.5 - 0.25) / 0.5 = 0.5, the middle.
  // The fraction is not clamped, so a point outside the shown part lands beside the image.
  const float nx = (pixel.x / w - uv.x) / uv.width;
  const float ny = (pixel.y / h - uv.y) / uv.height;
  const engine::Rect r = rt->rect();
  // The rectangle's x and y are its lower corner relative to the pivot: with x = -100 and width
  // 200, a fraction of 0.75 gives 50.
  const Vector3 local(r.x + nx * r.width, r.y + ny * r.height, 0);
  return engine::RectTransformUtility::WorldToScreenPoint(CanvasCamera(image->canvas()),
                                                          rt->TransformPoint(local));
}

const ItemBasket* BasketOf(const LevelController& level, int index) { return PlannedBasket(level, index); }

}  // namespace

// With the list standing as A, C, B and sibling indices 0, 2, 1, index 1 yields B, the second
// child, and not C.
const ItemBasket* PlannedBasket(const LevelController& level, int index) {
  const BasketController* row = level.basketController.get();
  if (!row || index < 0 || index >= static_cast<int>(row->baskets.size())) return nullptr;
  std::vector<const ItemBasket*> laidOut;
  for (const auto& b : row->baskets) {
    // One empty slot makes sorting impossible without shifting the numbering, so the list's own
    // order is used; the result is then null if the slot asked for is the empty one.
    if (!b) return row->baskets[static_cast<size_t>(index)].get();
    laidOut.push_back(b.get());
  }
  // Skins bought for the level move their baskets to the middle of the row
  // (positions and list swapped); the objects keep their order as children.
  std::stable_sort(laidOut.begin(), laidOut.end(), [](const ItemBasket* a, const ItemBasket* b) {
    return a->transform().GetSiblingIndex() < b->transform().GetSiblingIndex();
  });
  return laidOut[static_cast<size_t>(index)];
}

// Does no on-screen test and no raycast, so the point may be covered or off the screen;
// BasketPoint is the one to tap by.
std::optional<Vector2> BasketScreen(const LevelController& level, int index) {
  const ItemBasket* basket = BasketOf(level, index);
  const engine::Camera* camera =
      level.basketController ? level.basketController->basketCamera.get() : nullptr;
  if (!basket || !camera) return std::nullopt;
  const engine::Collider* box = basket->collider.get();
  return RowScreenOf(*camera, box ? box->bounds().center : basket->transform().position());
}

// Resolves the planned index and the row camera, then leaves the search for a free spot to the
// overload that takes a basket.
std::optional<Vector2> BasketPoint(const LevelController& level, int index) {
  const ItemBasket* basket = BasketOf(level, index);
  const engine::Camera* camera =
      level.basketController ? level.basketController->basketCamera.get() : nullptr;
  if (!basket || !camera) return std::nullopt;
  return BasketPoint(*basket, *camera);
}

// Here the index goes straight into the level's list, without the sibling sort of PlannedBasket.
std::optional<Vector2> BasketPoint(const SpecialLevelController& level, int index) {
  if (index < 0 || index >= static_cast<int>(level.baskets.size())) return std::nullopt;
  const ItemBasket* basket = level.baskets[static_cast<size_t>(index)].get();
  const engine::Camera* camera = level.basketCamera.get();
  if (!basket || !camera) return std::nullopt;
  return BasketPoint(*basket, *camera);
}

std::optional<Vector2> BasketPoint(const ItemBasket& basket, const engine::Camera& camera) {
  const engine::Collider* box = basket.collider.get();
  // The collider may sit on an object outside the basket's own tree, so a hit on either counts.
  // OnScreen is tested as well because RowScreenOf also returns points beside the screen.
  auto reaches = [&](Vector2 p) {
    return OnScreen(p) && (HitsObject(p, basket.gameObject()) || (box && HitsObject(p, box->gameObject())));
  };
  if (!box) {
    const std::optional<Vector2> centre = RowScreenOf(camera, basket.transform().position());
    return centre && reaches(*centre) ? centre : std::nullopt;
  }
  // The centre first, then across the basket's width: a basket at the edge
  // of the screen is tapped on the part that shows.
  const engine::Bounds bounds = box->bounds();
  // Fractions of the width, working outwards from the middle on both sides: with bounds from x = 2
  // to 6, 0.35 aims at 3.4.
  for (float t : {0.5f, 0.35f, 0.65f, 0.2f, 0.8f, 0.1f, 0.9f}) {
    const Vector3 world(bounds.min().x + t * (bounds.max().x - bounds.min().x), bounds.center.y,
                        bounds.center.z);
    if (const std::optional<Vector2> p = RowScreenOf(camera, world); p && reaches(*p)) return p;
  }
  return std::nullopt;
}

std::optional<Vector2> WardrobePoint(const LevelController& level, int number, Vector3 world) {
  // Numbers start at 1, so 1 maps to slot 0 and 0 is refused.
  if (number < 1 || number > static_cast<int>(level.wardrobes.size())) return std::nullopt;
  WardrobeBase* w = level.wardrobes[static_cast<size_t>(number - 1)].get();
  const engine::Camera* camera = level.camera.get();
  if (!w || !camera) return std::nullopt;
  auto reaches = [w](Vector2 screen) {
    engine::EventSystem* events = engine::EventSystem::current();
    engine::PointerEventData data;
    data.position = screen;
    std::vector<engine::RaycastResult> results;
    if (events) events->RaycastAll(data, results);
    GameObject* hit = results.empty() ? nullptr : results.front().gameObject.get();
    if (!hit) return false;
    // A placed item in front of the wardrobe still leads to it. An item that names another
    // wardrobe does not settle the matter here: the parent test below may still match.
    if (const ItemBase* item = hit->GetComponentInParent<ItemBase>(); item && item->wardrobeBase.get() == w)
      return true;
    return hit->GetComponentInParent<WardrobeBase>() == w;
  };
  // Order is preference: the planned point is tried first, then the box centres, those under
  // eventCollider ahead of the wardrobe's own.
  std::vector<Vector3> aims{world};
  std::vector<engine::BoxCollider*> boxes;
  if (w->eventCollider) boxes = w->eventCollider->GetComponentsInChildren<engine::BoxCollider>();
  for (engine::BoxCollider* box : w->GetComponentsInChildren<engine::BoxCollider>()) boxes.push_back(box);
  for (engine::BoxCollider* box : boxes)
    if (box->isActiveAndEnabled()) aims.push_back(box->bounds().center);
  for (const Vector3& aim : aims)
    if (std::optional<Vector2> p = ScreenOf(*camera, aim); p && reaches(*p)) return p;
  return std::nullopt;
}

namespace {

// Null means either no event system or nothing under the point.
GameObject* FirstHit(Vector2 screen) {
  engine::EventSystem* events = engine::EventSystem::current();
  if (!events) return nullptr;
  engine::PointerEventData data;
  data.position = screen;
  std::vector<engine::RaycastResult> results;
  events->RaycastAll(data, results);
  return results.empty() ? nullptr : results.front().gameObject.get();
}

}  // namespace

WardrobeBase* WardrobeUnder(Vector2 screen) {
  GameObject* hit = FirstHit(screen);
  if (!hit) return nullptr;
  // An item settles the answer by itself, even when its wardrobeBase is null; the parents are
  // searched only for hits outside any item.
  if (const ItemBase* item = hit->GetComponentInParent<ItemBase>()) return item->wardrobeBase.get();
  return hit->GetComponentInParent<WardrobeBase>();
}

std::optional<Vector2> ItemPoint(const ItemBase& item, const engine::Camera& camera) {
  const engine::Collider* box = item.collider.get();
  // A disabled hit box cannot be hit by the pointer, so no aim is tried.
  if (!box || !box->isActiveAndEnabled()) return std::nullopt;
  const engine::Bounds b = box->bounds();
  // For a box centred at (0, 1, 0) with extents (0.5, 1, 0.5) the aims are (0, 2, 0), (0, 1,
  // -0.5), the centre and (0, 1.5, -0.25).
  const Vector3 aims[] = {b.center + Vector3(0, b.extents.y, 0), b.center - Vector3(0, 0, b.extents.z),
                          b.center, b.center + Vector3(0, b.extents.y * 0.5f, -b.extents.z * 0.5f)};
  // Stricter than HitsObject: the front hit must be the item's own object, and a child of it does
  // not count.
  for (const Vector3& aim : aims)
    if (const std::optional<Vector2> p = ScreenOf(camera, aim); p && FirstHit(*p) == &item.gameObject())
      return p;
  return std::nullopt;
}

std::optional<Vector2> PressPointNear(const LevelController& level, Vector2 target) {
  const WardrobeBase* open = level.curWardrobe.get();
  if (!open) return std::nullopt;
  const Vector2 directions[] = {{1, 0},       {-1, 0},       {0, 1},        {0, -1},
                                {0.7f, 0.7f}, {-0.7f, 0.7f}, {0.7f, -0.7f}, {-0.7f, -0.7f}};
  // Smaller rings first, so the press starts as near to `target` as it can. Diagonals use 0.7 to
  // keep about the same distance: at 40 the offset is (28, 28), some 39.6 away.
  for (float r : {40.0f, 80.0f, 160.0f, 240.0f})
    for (const Vector2& d : directions) {
      const Vector2 p(target.x + d.x * r, target.y + d.y * r);
      if (!OnScreen(p)) continue;
      const WardrobeBase* w = WardrobeUnder(p);
      if (w && open->IsOrRelates(*w)) return p;
    }
  return std::nullopt;
}

std::optional<Vector2> EmptyPoint() {
  engine::EventSystem* events = engine::EventSystem::current();
  if (!events) return std::nullopt;
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  // Spots close to the edges, tried in this order; on a 540x1080 screen the first is (16.2,
  // 1047.6).
  const Vector2 candidates[] = {{w * 0.03f, h * 0.97f},
                                {w * 0.97f, h * 0.97f},
                                {w * 0.5f, h * 0.97f},
                                {w * 0.03f, h * 0.5f},
                                {w * 0.97f, h * 0.5f}};
  for (const Vector2& p : candidates) {
    engine::PointerEventData data;
    data.position = p;
    std::vector<engine::RaycastResult> results;
    events->RaycastAll(data, results);
    // Only an empty result list will do: any object under the point could take the press.
    if (results.empty()) return p;
  }
  return std::nullopt;
}

// An empty result can mean no active object, no Text on it or below it, or a Text that is empty;
// callers cannot tell these apart.
std::string TextOf(const std::string& name) {
  GameObject* go = FindActive(name);
  if (!go) return "";
  const engine::Text* text = go->GetComponent<engine::Text>();
  // The object's own Text goes before one on a child, such as a button's label.
  if (!text) text = go->GetComponentInChildren<engine::Text>();
  return text ? text->text() : "";
}

}  // namespace bot
