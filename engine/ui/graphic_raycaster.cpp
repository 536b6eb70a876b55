/*
 * Turns a pointer position into a list of hit graphics for one canvas. A raycast numbers the
 * graphics of the entire root canvas in draw order, keeps those this raycaster is responsible for,
 * filters them by geometry, clipping and vetoes, and appends the survivors with the topmost first.
 * Since numbering covers the whole root, depths reported by raycasters of nested canvases under it
 * can be compared with each other. Render mode and camera come from the root canvas, even when the
 * raycaster sits on a nested one.
 */
#include "engine/ui/graphic_raycaster.h"

#include <algorithm>
#include <climits>

#include "engine/camera.h"
#include "engine/serialize.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"

namespace engine {
namespace {

// A graphic with its draw number, counted over the whole root canvas and not just over this
// raycaster's share.
struct Candidate {
  Graphic* graphic;
  int depth;
};

// The enabled raycasters of nested canvases, by canvas object.
using Owners = std::vector<std::pair<const GameObject*, const GraphicRaycaster*>>;

// Numbers every drawn graphic below the root canvas in draw order and keeps
// the ones that belong to `self` (graphics of nested canvases with their own
// raycaster belong to that one).
void Collect(const Transform& t, const GraphicRaycaster* self, const Owners& owners, bool mine, int& depth,
             std::vector<Candidate>& out) {
  const GameObject& go = t.gameObject();
  // Leaves out the whole branch, so inactive objects use up no numbers.
  if (!go.activeInHierarchy()) return;
  // Ownership changes at a canvas with its own enabled raycaster and is passed down by value, so
  // siblings of that canvas keep the former owner.
  for (const auto& [canvasObject, raycaster] : owners)
    if (canvasObject == &go) mine = raycaster == self;
  if (const std::vector<Graphic*>* graphics = Graphic::EnabledOn(go))
    for (Graphic* g : *graphics) {
      // Counts graphics of other raycasters as well: if the second of three belongs to a nested
      // one, this raycaster keeps 0 and 2 and the nested one reports 1.
      int d = depth++;
      if (mine) out.push_back({g, d});
    }
  for (Transform* child : t.children()) Collect(*child, self, owners, mine, depth, out);
}

}  // namespace

Canvas* GraphicRaycaster::canvas() const { return GetComponent<Canvas>(); }

Camera* GraphicRaycaster::eventCamera() const {
  Canvas* c = canvas();
  if (!c) return nullptr;
  const Canvas* root = c->rootCanvas();
  switch (root->renderMode) {
    case RenderMode::ScreenSpaceOverlay:
      return nullptr;
    case RenderMode::ScreenSpaceCamera:
      return root->screenCamera();
    case RenderMode::WorldSpace: {
      Camera* cam = root->worldCamera.get();
      return cam ? cam : Camera::main();
    }
  }
  return nullptr;
}

int GraphicRaycaster::sortOrderPriority() const {
  Canvas* c = canvas();
  // The mode is the root's, but the order is that of the raycaster's own canvas, so a nested
  // canvas can rank differently from its root.
  if (c && c->rootCanvas()->renderMode == RenderMode::ScreenSpaceOverlay) return c->effectiveSortingOrder();
  return INT_MIN;
}

int GraphicRaycaster::renderOrderPriority() const {
  Canvas* c = canvas();
  if (c && c->rootCanvas()->renderMode == RenderMode::ScreenSpaceOverlay) return INT_MAX;
  return INT_MIN;
}

void GraphicRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
  Canvas* c = canvas();
  if (!c || !c->isActiveAndEnabled()) return;
  Canvas* root = c->rootCanvas();
  // Comes before the tests below, which read rectangles and world positions.
  root->RefreshGeometry();
  Camera* cam = eventCamera();
  Vector2 pos = eventData.position;
  if (cam && !cam->pixelRect().Contains(pos)) return;

  Owners owners;
  for (Canvas* canvasHere : Canvas::All())
    if (auto* r = canvasHere->GetComponent<GraphicRaycaster>(); r && r->enabled())
      owners.emplace_back(&canvasHere->gameObject(), r);
  std::vector<Candidate> candidates;
  int depth = 0;
  // Starts as not owned; ownership begins when the walk reaches this raycaster's object. A
  // disabled raycaster is missing from the owners and so collects nothing.
  Collect(root->transform(), this, owners, false, depth, candidates);

  Ray ray = RectTransformUtility::ScreenPointToRay(cam, pos);
  Vector3 viewDirection = cam ? cam->transform().forward() : Vector3::forward();
  struct Hit {
    Graphic* graphic;
    int depth;
    float distance;
    Vector3 point;
  };
  std::vector<Hit> hits;
  for (const Candidate& cand : candidates) {
    Graphic* g = cand.graphic;
    RectTransform* rt = g->rectTransform();
    if (!g->raycastTarget || !rt) continue;
    if (!RectTransformUtility::RectangleContainsScreenPoint(*rt, pos, cam, g->raycastPadding)) continue;
    // Judged by the rectangle's position alone, not by the point under the pointer.
    if (cam && cam->WorldToScreenPoint(rt->position()).z > cam->farClipPlane) continue;
    if (g->IsClipped() || !g->Raycast(pos, cam)) continue;
    Vector3 facing = rt->forward();
    // Graphics face along the view direction, so a positive product means seen from the front;
    // edge-on ones, at zero, are dropped too.
    if (ignoreReversedGraphics && Vector3::Dot(viewDirection, facing) <= 0) continue;
    float distance = 0;
    if (cam) {
      float along = Vector3::Dot(facing, ray.direction);
      // Ray and plane intersection: a plane 10 units straight ahead gives 10 / 1 = 10. A nearly
      // parallel ray counts as distance 0 to avoid dividing by almost nothing.
      distance = std::fabs(along) > 1e-6f ? Vector3::Dot(facing, rt->position() - ray.origin) / along : 0;
      // A negative distance means the plane is behind the ray's origin.
      if (distance < 0) continue;
    }
    Vector3 point;
    RectTransformUtility::ScreenPointToWorldPointInRectangle(*rt, pos, cam, point);
    hits.push_back({g, cand.depth, distance, point});
  }
  std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.depth > b.depth; });

  for (const Hit& h : hits) {
    RaycastResult r;
    r.gameObject = &h.graphic->gameObject();
    r.module = this;
    r.distance = h.distance;
    // The list may already hold hits from other raycasters, so the index continues from its
    // present size.
    r.index = static_cast<int>(results.size());
    r.depth = h.depth;
    // The nearest enabled canvas, which may be a nested one without a raycaster and with a sorting
    // order of its own.
    Canvas* own = h.graphic->canvas();
    r.sortingLayer = own ? own->sortingLayerID : 0;
    r.sortingOrder = own ? own->effectiveSortingOrder() : 0;
    r.worldPosition = h.point;
    r.worldNormal = -h.graphic->transform().forward();
    r.screenPosition = pos;
    results.push_back(r);
  }
}

void GraphicRaycaster::Serialize(Archive& ar) {
  ar("ignoreReversedGraphics", ignoreReversedGraphics);
  ar("blockingObjects", blockingObjects);
}

}  // namespace engine
