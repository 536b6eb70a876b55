// Images: a sprite stretched, sliced, tiled or partly filled over the
// rectangle; raw images: a whole texture (or a part of it). Saved pictures
// are content paths ("UI/bar_xing"), loaded through the resources.
#pragma once

#include <memory>

#include "engine/texture.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"

namespace engine {

class Image : public Graphic, public ILayoutElement, public ICanvasRaycastFilter {
  TN_COMPONENT(Image)
 public:
  enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
  enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
  // fillOrigin values, by method.
  enum class OriginHorizontal { Left = 0, Right = 1 };
  enum class OriginVertical { Bottom = 0, Top = 1 };
  enum class Origin90 { BottomLeft = 0, TopLeft = 1, TopRight = 2, BottomRight = 3 };
  enum class Origin180 { Bottom = 0, Left = 1, Top = 2, Right = 3 };
  enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> sprite);

  Type type = Type::Simple;
  bool preserveAspect = false;
  bool fillCenter = true;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  // Radial fills sweep clockwise from their origin (else anticlockwise).
  bool fillClockwise = true;
  float fillAmount() const { return fillAmount_; }
  // Clamped to [0, 1].
  void SetFillAmount(float amount);
  // Hits need at least this sprite alpha under the pointer (0: any).
  float alphaHitTestMinimumThreshold = 0;
  float pixelsPerUnitMultiplier = 1;

  // Sprite pixels per canvas unit (the sprite's pixels per unit over the
  // canvas's reference pixels per unit).
  float pixelsPerUnit() const;
  // The sprite's size in canvas units: its pixel size at 100 pixels per unit.
  void SetNativeSize() override;
  // Whether a point of the rectangle, given as fractions (0..1) of its width
  // and height from the lower-left corner, lies in the filled part.
  bool IsFilledAt(Vector2 normalizedPoint) const;

  float preferredWidth() const override;
  float preferredHeight() const override;
  bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const override;
  void Serialize(Archive& archive) override;

 private:
  std::shared_ptr<Sprite> sprite_;
  float fillAmount_ = 1;
};

class RawImage : public Graphic {
  TN_COMPONENT(RawImage)
 public:
  const std::shared_ptr<Texture>& texture() const { return texture_; }
  void SetTexture(std::shared_ptr<Texture> texture);
  // The part of the texture shown, in texture fractions.
  Rect uvRect{0, 0, 1, 1};

  // The texture's pixel size times the uv rectangle's size.
  void SetNativeSize() override;
  void Serialize(Archive& archive) override;

 private:
  std::shared_ptr<Texture> texture_;
};

}  // namespace engine
