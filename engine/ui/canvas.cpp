/*
 * Keeps root screen-space canvases fitted to the screen or to a camera's view, and answers which
 * canvas governs sorting and scale in a nested hierarchy. Enabled canvases register in one shared
 * list. Each update, a canvas gathers its inputs into a Placement and rewrites its rectangle,
 * scale, rotation and position only when that differs from the last one. The scale comes from an
 * enabled CanvasScaler on the same object, or else from the stored factor. Geometry is refreshed
 * before dirty layouts are rebuilt, because layouts depend on the canvas's size.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/application.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/serialize.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {
// Built on first use, so it is ready whichever static initializer asks first. Entries stay in the
// order they were enabled, and the front one has the extra duty of rebuilding layouts in
// LateUpdate.
std::vector<Canvas*>& Canvases() {
  static std::vector<Canvas*> list;  // enabled canvases; each removes itself when disabled
  return list;
}

// Null when the object has no canvas or only disabled ones, so the walks up the hierarchy pass
// over disabled canvases.
const Canvas* EnabledCanvasOn(const Transform& t) {
  for (Canvas* c : t.gameObject().GetComponents<Canvas>())
    if (c->enabled()) return c;
  return nullptr;
}

// Depth-first, parent before children and siblings in order, so later entries draw over earlier
// ones. An inactive object cuts off its whole subtree.
void CollectGraphics(const Transform& t, std::vector<Graphic*>& out) {
  if (!t.gameObject().activeInHierarchy()) return;
  if (const std::vector<Graphic*>* on = Graphic::EnabledOn(t.gameObject()))
    out.insert(out.end(), on->begin(), on->end());
  for (Transform* child : t.children()) CollectGraphics(*child, out);
}
}  // namespace

// Null when the object has a plain Transform; RefreshGeometry then does nothing.
RectTransform* Canvas::rectTransform() const { return dynamic_cast<RectTransform*>(&transform()); }

bool Canvas::isRootCanvas() const {
  for (const Transform* t = transform().parent(); t; t = t->parent())
    if (EnabledCanvasOn(*t)) return false;
  return true;
}

// Doesn't stop at the first canvas found: each higher one replaces it, so the topmost enabled
// canvas wins. With no canvas above, the result is this one.
const Canvas* Canvas::rootCanvas() const {
  const Canvas* root = this;
  for (const Transform* t = transform().parent(); t; t = t->parent())
    if (const Canvas* c = EnabledCanvasOn(*t)) root = c;
  return root;
}

Canvas* Canvas::rootCanvas() { return const_cast<Canvas*>(static_cast<const Canvas*>(this)->rootCanvas()); }

// A missing or disabled camera gives null, which makes pixelSize and RefreshGeometry treat the
// canvas as an overlay.
Camera* Canvas::screenCamera() const {
  if (renderMode != RenderMode::ScreenSpaceCamera) return nullptr;
  Camera* cam = worldCamera.get();
  return cam && cam->isActiveAndEnabled() ? cam : nullptr;
}

Vector2 Canvas::pixelSize() const {
  if (Camera* cam = screenCamera())
    return {static_cast<float>(cam->pixelWidth()), static_cast<float>(cam->pixelHeight())};
  return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

float Canvas::scaleFactor() const {
  const Canvas* root = rootCanvas();
  // Goes only one level deep, because the topmost canvas is its own root.
  if (root != this) return root->scaleFactor();
  if (isScreenSpace())
    if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->enabled())
      return scaler->ComputeScaleFactor(pixelSize());
  return scaleFactor_;
}

// Takes effect at the next refresh, which notices the changed scale. While an enabled scaler
// drives a screen-space canvas, the value is stored but not used.
void Canvas::SetScaleFactor(float factor) { scaleFactor_ = factor; }

// Climbs one canvas at a time until one overrides sorting or is the root. A nested canvas with
// order 9 and no override, under a root with order 5, sorts at 5.
int Canvas::effectiveSortingOrder() const {
  if (overrideSorting) return sortingOrder;
  for (const Transform* t = transform().parent(); t; t = t->parent())
    if (const Canvas* c = EnabledCanvasOn(*t)) return c->effectiveSortingOrder();
  return sortingOrder;
}

// Compares exactly, without tolerance, so even a tiny camera move places the canvas again. A field
// added to Placement must be added here too, or its changes go unnoticed.
bool Canvas::Placement::operator==(const Placement& o) const {
  return pixels.x == o.pixels.x && pixels.y == o.pixels.y && scale == o.scale && camera == o.camera &&
         cameraPosition.x == o.cameraPosition.x && cameraPosition.y == o.cameraPosition.y &&
         cameraPosition.z == o.cameraPosition.z && cameraRotation.x == o.cameraRotation.x &&
         cameraRotation.y == o.cameraRotation.y && cameraRotation.z == o.cameraRotation.z &&
         cameraRotation.w == o.cameraRotation.w && view == o.view && orthographic == o.orthographic &&
         planeDistance == o.planeDistance;
}

void Canvas::RefreshGeometry(bool force) {
  if (!isScreenSpace() || !isRootCanvas()) return;
  RectTransform* rt = rectTransform();
  if (!rt) return;
  Placement p;
  p.pixels = pixelSize();
  p.scale = scaleFactor();
  // Written as a negation so that NaN is caught along with zero and negatives. The size below is
  // divided by this scale.
  if (!(p.scale > 0) || !std::isfinite(p.scale)) p.scale = 1;
  Camera* cam = screenCamera();
  if (cam) {
    p.camera = cam;
    p.cameraPosition = cam->transform().position();
    p.cameraRotation = cam->transform().rotation();
    p.orthographic = cam->orthographic;
    p.view = cam->orthographic ? cam->orthographicSize : cam->fieldOfView();
    p.planeDistance = planeDistance;
  }
  // Only the inputs are compared. Edits made directly to the rectangle, or a change in the
  // parent's scale, are not noticed until an input changes or a refresh is forced.
  if (!force && hasPlacement_ && p == placed_) return;
  placed_ = p;
  hasPlacement_ = true;

  // For example, 1080 x 2160 pixels at scale 2 give a canvas of 540 x 1080 units.
  Vector2 size{p.pixels.x / p.scale, p.pixels.y / p.scale};
  rt->SetPlacement({0, 0}, {0, 0}, {0.5f, 0.5f}, rt->anchoredPosition(), size);
  // World units per canvas unit, and where the canvas's centre goes.
  float unit = p.scale;
  Vector3 center{p.pixels.x * 0.5f, p.pixels.y * 0.5f, 0};
  Quaternion rotation = Quaternion::identity();
  if (cam) {
    // An orthographic size is half the view's height, hence the doubling. In perspective, a 60
    // degree field of view at distance 100 gives 2 * 100 * tan(30°), about 115.5 world units.
    float viewHeight =
        p.orthographic ? 2 * p.view : 2 * p.planeDistance * std::tan(p.view * 0.5f * Mathf::Deg2Rad);
    // Makes the canvas's height fill the view: 115.5 world units over 1080 canvas units is about
    // 0.107 per unit.
    unit = size.y > 0 ? viewHeight / size.y : 1;
    center = p.cameraPosition + (p.cameraRotation * Vector3::forward()) * p.planeDistance;
    rotation = p.cameraRotation;
  }
  // Local scale is multiplied by the parent's, so dividing by it first leaves the wanted world
  // scale: unit 1 under a parent scaled by 2 needs 0.5. A parent scale near zero is skipped to
  // avoid infinities.
  Vector3 ps = rt->parent() ? rt->parent()->lossyScale() : Vector3::one();
  auto div = [](float a, float b) { return std::fabs(b) > 1e-9f ? a / b : a; };
  rt->SetLocalScale({div(unit, ps.x), div(unit, ps.y), div(unit, ps.z)});
  rt->SetRotation(rotation);
  rt->SetPosition(center);
}

void Canvas::ForceUpdateCanvases() {
  // Loops over a copy, so a canvas enabled or disabled during a refresh can't invalidate the
  // iteration.
  std::vector<Canvas*> canvases = Canvases();
  for (Canvas* c : canvases) c->RefreshGeometry();
  LayoutRebuilder::RebuildDirty();
}

// This is the live list, not a copy: don't enable or disable canvases while looping over it.
const std::vector<Canvas*>& Canvas::All() { return Canvases(); }

std::vector<Graphic*> Canvas::GetGraphicsInDrawOrder() const {
  std::vector<Graphic*> out;
  CollectGraphics(transform(), out);
  return out;
}

void Canvas::OnEnable() {
  Canvases().push_back(this);
  RefreshGeometry(true);
}

// Removal keeps the order, so when the front canvas goes, the next one takes over rebuilding
// layouts.
void Canvas::OnDisable() {
  auto& l = Canvases();
  l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

void Canvas::Update() { RefreshGeometry(); }

// Refreshes again to pick up what other components changed during Update, before layouts are
// rebuilt.
void Canvas::LateUpdate() {
  RefreshGeometry();
  // One canvas rebuilds the layouts of all of them, once a frame.
  if (!Canvases().empty() && Canvases().front() == this) LayoutRebuilder::RebuildDirty();
}

void Canvas::Serialize(Archive& ar) {
  ar("renderMode", renderMode);
  ar("sortingOrder", sortingOrder);
  ar("sortingLayerID", sortingLayerID);
  ar("overrideSorting", overrideSorting);
  ar("worldCamera", worldCamera);
  ar("planeDistance", planeDistance);
  ar("pixelPerfect", pixelPerfect);
  ar("referencePixelsPerUnit", referencePixelsPerUnit);
  // Saves the stored factor, not the one a scaler computes. The placement is left out, as it is
  // derived again on enable.
  ar("scaleFactor", scaleFactor_);
}

// ---------------------------------------------------------------- CanvasScaler

float CanvasScaler::ComputeScaleFactor(Vector2 screen) const {
  switch (uiScaleMode) {
    case ScaleMode::ConstantPixelSize:
      return scaleFactor;
    case ScaleMode::ScaleWithScreenSize: {
      // Guards the divisions, and the logarithms below, against zero or negative sizes.
      if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
        return 1;
      float rx = screen.x / referenceResolution.x, ry = screen.y / referenceResolution.y;
      switch (screenMatchMode) {
        // With a 1080 x 2160 reference on a 1080 x 1920 screen the ratios are 1 and 0.889. Expand
        // takes 0.889, giving a 1215 x 2160 canvas, never smaller than the reference. Shrink takes
        // 1, giving 1080 x 1920, never larger.
        case ScreenMatchMode::Expand:
          return std::min(rx, ry);
        case ScreenMatchMode::Shrink:
          return std::max(rx, ry);
        case ScreenMatchMode::MatchWidthOrHeight:
        default: {
          // Blending logarithms treats doubling and halving as equal and opposite: ratios 2 and
          // 0.5 at a match of 0.5 give 1, where a linear blend would give 1.25.
          float blended =
              Mathf::LerpUnclamped(std::log2(rx), std::log2(ry), Mathf::Clamp01(matchWidthOrHeight));
          return std::pow(2.0f, blended);
        }
      }
    }
    case ScaleMode::ConstantPhysicalSize: {
      float dpi = Screen::dpi();
      // Also catches NaN. With the default fallback the factor is 96 / 72, about 1.33.
      if (!(dpi > 0)) dpi = fallbackScreenDPI;
      return physicalUnitDpi > 0 ? dpi / physicalUnitDpi : 1;
    }
  }
  return 1;
}

void CanvasScaler::OnEnable() {
  if (auto* c = GetComponent<Canvas>()) c->RefreshGeometry(true);
}

// Forces a placement at once instead of waiting for the canvas's next update.
void CanvasScaler::OnDisable() {
  if (auto* c = GetComponent<Canvas>()) c->RefreshGeometry(true);
}

void CanvasScaler::Serialize(Archive& ar) {
  ar("uiScaleMode", uiScaleMode);
  ar("referenceResolution", referenceResolution);
  ar("screenMatchMode", screenMatchMode);
  ar("matchWidthOrHeight", matchWidthOrHeight);
  ar("scaleFactor", scaleFactor);
  ar("referencePixelsPerUnit", referencePixelsPerUnit);
  ar("fallbackScreenDPI", fallbackScreenDPI);
}

}  // namespace engine
