/*
 * Implements sprite and texture graphics: their natural sizes, the shape of partial fills and hit
 * testing by sprite alpha. Setters ignore an unchanged picture and otherwise mark both visuals and
 * layout, since a new picture can change the preferred size. Loading sends pictures through the
 * same setters. Fill tests work in fractions of the rectangle measured from its lower-left corner,
 * so angles of radial fills are taken in that unit square and not in the rectangle's real
 * proportions.
 */
#include "engine/ui/image.h"

#include <cmath>

#include "engine/asset_serializers.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"

namespace engine {
namespace {
// With y pointing up, (0, 1) turns anticlockwise into (-1, 0) and clockwise into (1, 0).
Vector2 Rotate90(Vector2 v, bool anticlockwise) {
  return anticlockwise ? Vector2{-v.y, v.x} : Vector2{v.y, -v.x};
}

// Keeps the length: the diagonal (1, 1) turns anticlockwise into about (0, 1.41), so callers
// wanting a direction must normalize.
Vector2 Rotate45(Vector2 v, bool anticlockwise) {
  const float c = std::sqrt(0.5f);
  return anticlockwise ? Vector2{c * (v.x - v.y), c * (v.x + v.y)}
                       : Vector2{c * (v.x + v.y), c * (v.y - v.x)};
}

// The sweep of a radial fill: its centre, the direction it starts from and
// how far it reaches at fill amount 1 (radians).
struct Sweep {
  Vector2 center, start;
  float extent;
};

Sweep RadialSweep(Image::FillMethod method, int origin, bool clockwise) {
  const float pi = Mathf::PI;
  switch (method) {
    // Covers the square from a corner. Bottom left, clockwise: the inward diagonal (1, 1) turns
    // back to (0, 1), and the sweep runs from straight up to straight right.
    case Image::FillMethod::Radial90: {
      static const Vector2 centers[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
      static const Vector2 inward[4] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};
      int o = Mathf::Clamp(origin, 0, 3);
      // Clockwise sweeps start 45 degrees anticlockwise of the inward diagonal.
      return {centers[o], Rotate45(inward[o], clockwise).normalized(), pi / 2};
    }
    // Covers the square from the middle of an edge. Bottom, clockwise: the inward direction (0, 1)
    // turns back to (-1, 0), and the sweep runs from left over the top to right.
    case Image::FillMethod::Radial180: {
      static const Vector2 centers[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
      static const Vector2 inward[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
      int o = Mathf::Clamp(origin, 0, 3);
      return {centers[o], Rotate90(inward[o], clockwise), pi};
    }
    // A full turn about the centre starts towards the origin's edge whichever way it runs, so the
    // direction of the sweep does not alter the start.
    default: {
      static const Vector2 outward[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
      return {{0.5f, 0.5f}, outward[Mathf::Clamp(origin, 0, 3)], 2 * pi};
    }
  }
}
}  // namespace

// ---------------------------------------------------------------- Image

void Image::SetSprite(std::shared_ptr<Sprite> sprite) {
  if (sprite == sprite_) return;
  sprite_ = std::move(sprite);
  SetVerticesDirty();
  SetLayoutDirty();
}

void Image::SetFillAmount(float amount) {
  fillAmount_ = Mathf::Clamp01(amount);
  SetVerticesDirty();
}

float Image::pixelsPerUnit() const {
  float spritePpu = sprite_ ? sprite_->pixelsPerUnit() : 100.0f;
  Canvas* c = canvas();
  float reference = c ? c->referencePixelsPerUnit : 100.0f;
  // A sprite of 200 pixels per unit on a canvas with reference 100 gives 2; a reference of zero or
  // less would break the division and gives 1.
  return reference > 0 ? spritePpu / reference : 1.0f;
}

void Image::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!sprite_ || !rt) return;
  float ppu = pixelsPerUnit();
  // Written as a negation so that NaN is caught along with zero and negative values.
  if (!(ppu > 0)) ppu = 1;
  Rect r = sprite_->rect();
  // Passing anchorMin for both anchors removes any stretching, so the last argument is the actual
  // size: 200 pixels at 2 per unit become 100 units.
  rt->SetPlacement(rt->anchorMin(), rt->anchorMin(), rt->pivot(), rt->anchoredPosition(),
                   {r.width / ppu, r.height / ppu});
}

float Image::preferredWidth() const {
  if (!sprite_) return 0;
  float ppu = pixelsPerUnit() * pixelsPerUnitMultiplier;
  if (!(ppu > 0)) return 0;
  // Stretchable types ask for no more than their borders, as the middle can shrink to nothing:
  // borders of 10 and 14 at 1 pixel per unit need 24.
  if (type == Type::Sliced || type == Type::Tiled) return (sprite_->border.x + sprite_->border.z) / ppu;
  return sprite_->rect().width / ppu;
}

float Image::preferredHeight() const {
  if (!sprite_) return 0;
  float ppu = pixelsPerUnit() * pixelsPerUnitMultiplier;
  if (!(ppu > 0)) return 0;
  if (type == Type::Sliced || type == Type::Tiled) return (sprite_->border.y + sprite_->border.w) / ppu;
  return sprite_->rect().height / ppu;
}

bool Image::IsFilledAt(Vector2 p) const {
  if (type != Type::Filled) return true;
  if (fillAmount_ <= 0) return false;
  if (fillAmount_ >= 1) return true;
  switch (fillMethod) {
    case FillMethod::Horizontal:
      // From the right at 0.25, points with x of 0.75 and above are filled.
      return fillOrigin == static_cast<int>(OriginHorizontal::Right) ? p.x >= 1 - fillAmount_
                                                                     : p.x <= fillAmount_;
    case FillMethod::Vertical:
      return fillOrigin == static_cast<int>(OriginVertical::Top) ? p.y >= 1 - fillAmount_
                                                                 : p.y <= fillAmount_;
    default: {
      Sweep s = RadialSweep(fillMethod, fillOrigin, fillClockwise);
      Vector2 d = p - s.center;
      // The centre has no angle, so it counts as filled at once.
      if (d.sqrMagnitude() < 1e-12f) return true;
      // Anticlockwise angle from the start direction, negated for clockwise sweeps.
      float angle = std::atan2(s.start.x * d.y - s.start.y * d.x, Vector2::Dot(s.start, d));
      if (fillClockwise) angle = -angle;
      // Brings atan2's range of -pi..pi to a distance travelled along the sweep, 0 up to a full
      // turn.
      if (angle < 0) angle += 2 * Mathf::PI;
      // Bottom-left Radial90, clockwise, at 0.5: the point (1, 1) lies 45 degrees from the start
      // and the limit is 45, so it is filled; the tolerance absorbs rounding on that edge.
      return angle <= fillAmount_ * s.extent + 1e-5f;
    }
  }
}

bool Image::IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const {
  if (alphaHitTestMinimumThreshold <= 0) return true;
  if (alphaHitTestMinimumThreshold > 1) return false;
  RectTransform* rt = rectTransform();
  // With no picture to sample, the rectangle alone decides.
  if (!sprite_ || !sprite_->texture() || !rt) return true;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, screenPoint, eventCamera, local))
    return false;
  Rect r = rt->rect();
  if (r.width <= 0 || r.height <= 0) return false;
  // The rectangle's origin depends on the pivot: with a centred pivot and width 100 it starts at
  // -50, so local x 0 becomes 0.5.
  Vector2 n{(local.x - r.x) / r.width, (local.y - r.y) / r.height};
  const Texture2D& tex = *sprite_->texture();
  if (tex.width() <= 0 || tex.height() <= 0) return true;
  Rect sr = sprite_->rect();
  // Maps into the sprite's part of the texture: a sprite at x 64, 32 wide, in a texture of 128
  // gives (64 + 16) / 128 = 0.625 at its middle.
  float u = (sr.x + n.x * sr.width) / tex.width();
  float v = (sr.y + n.y * sr.height) / tex.height();
  return tex.GetPixelBilinear(u, v).a >= alphaHitTestMinimumThreshold;
}

void Image::Serialize(Archive& ar) {
  Graphic::Serialize(ar);
  std::shared_ptr<Sprite> sprite = sprite_;
  ar("sprite", sprite);
  // Reading into a copy first lets SetSprite compare old and new and mark what changed.
  if (ar.reading()) SetSprite(std::move(sprite));
  ar("type", type);
  ar("preserveAspect", preserveAspect);
  ar("fillCenter", fillCenter);
  ar("fillMethod", fillMethod);
  ar("fillOrigin", fillOrigin);
  ar("fillClockwise", fillClockwise);
  ar("fillAmount", fillAmount_);
  ar("alphaHitTestMinimumThreshold", alphaHitTestMinimumThreshold);
  ar("pixelsPerUnitMultiplier", pixelsPerUnitMultiplier);
  // The archive fills the field without SetFillAmount, so the range is restored here.
  if (ar.reading()) fillAmount_ = Mathf::Clamp01(fillAmount_);
}

// ---------------------------------------------------------------- RawImage

void RawImage::SetTexture(std::shared_ptr<Texture> texture) {
  if (texture == texture_) return;
  texture_ = std::move(texture);
  SetVerticesDirty();
  SetLayoutDirty();
}

void RawImage::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!texture_ || !rt) return;
  // Anchors collapse as for Image, but pixels count one to one: half of a 256-pixel-wide texture
  // makes 128.
  rt->SetPlacement(rt->anchorMin(), rt->anchorMin(), rt->pivot(), rt->anchoredPosition(),
                   {texture_->width() * uvRect.width, texture_->height() * uvRect.height});
}

void RawImage::Serialize(Archive& ar) {
  Graphic::Serialize(ar);
  std::shared_ptr<Texture> texture = texture_;
  ar("texture", texture);
  if (ar.reading()) SetTexture(std::move(texture));
  ar("uvRect", uvRect);
}

}  // namespace engine
