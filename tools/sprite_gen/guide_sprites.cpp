// The guidance's pointing hand: the index finger points up, its tip touches
// the point (kFingertipX, kFingertipY) of the picture, where a soft ring
// marks the touch. The hand's prefab puts its pivot there, so that a hand
// placed at a point touches that point, mirrored or not, and a tilt turns
// it about the fingertip.
#include "tools/sprite_gen/palette.h"
#include "tools/sprite_gen/pictograms.h"
#include "tools/sprite_gen/sprites.h"

namespace sprite_gen {

namespace {

using namespace palette;

constexpr int kWidth = 170, kHeight = 200;
// The top of the index finger of PointingHand(86, 112, 150).
constexpr float kFingertipX = 75.5f, kFingertipY = 40.0f;

Image GuideFinger() {
  Image img(kWidth, kHeight);
  img.Fill(Circle(kFingertipX, kFingertipY, 30), Hex(0xffffff, 0.35f), 6);
  img.Fill(Arc(kFingertipX, kFingertipY, 26, 3, 0, 360), Hex(0xffffff, 0.9f), 1);
  Look hand = LookOf(Hex(0xffe3cf), 5);
  hand.outline = Hex(0x7a4a35);
  hand.gloss = 0.2f;
  DrawSoft(img, PointingHand(86, 112, 150), hand);
  return img;
}

}  // namespace

void DrawGuide(SpriteOut& out) { out.Save(GuideFinger(), "UI/Guide/finger"); }

}  // namespace sprite_gen
