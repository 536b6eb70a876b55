// The heads-up display: progress bar and stars, cash counter, buttons, the
// tap hint, the curtain halves and the encouragement words.
#include <cmath>
#include <string>

#include "tools/sprite_gen/palette.h"
#include "tools/sprite_gen/pictograms.h"
#include "tools/sprite_gen/sprites.h"
#include "tools/sprite_gen/text.h"

namespace sprite_gen {
using namespace palette;

namespace {
constexpr float kPi = 3.14159265358979f;

// Flat style for pictograms that sit on a button: the button under them already brings the shadow
// and gloss, so both are 0 here. The outline is the button's own colour darkened, which ties the
// white shape to whatever face it lands on.
Look PictogramLook(Rgba button) {
  Look l;
  l.body = kWhite;
  l.outline = Shade(button, -0.45f);
  l.outlineWidth = 3;
  l.shadow = 0;
  l.gloss = 0;
  return l;
}

// Every measure is a fraction of `size`, so the star keeps its proportions at any resolution.
// `lit` changes only colours, shadow and gloss; both versions share one silhouette and can replace
// each other in place.
Image StarImage(int size, bool lit) {
  Image img(size, size);
  float c = size / 2.0f, r = size * 0.4f;
  // Growing the star is what rounds its points. At size 96 the outer radius is 38.4 and the offset
  // adds 3.36, so a tip reaches about 41.8 px from the centre.
  Shape star = Offset(Star(c, c - size * 0.02f, r, r * 0.48f), size * 0.035f);
  Look look = LookOf(lit ? kGold : Hex(0xddd5e6), size * 0.05f);
  look.outline = lit ? Hex(0xe07b22) : Hex(0xa69cb8);
  look.shadow = lit ? 0.2f : 0.1f;
  look.shadowOffset = size * 0.04f;
  look.gloss = lit ? 0.4f : 0.15f;
  DrawSoft(img, star, look);
  return img;
}

// The two states swap their colours: a cream disc with a green tick, or a green disc with a white
// tick. Geometry is identical, so switching sprites does not move the tick.
Image FinishButton(bool full) {
  const int n = 160;
  Image img(n, n);
  Rgba body = full ? kGreen : kCream;
  Look look = LookOf(body, 5);
  look.outline = full ? Hex(0x3f9a52) : kWood;
  DrawSoft(img, Circle(80, 78, 66), look);
  Look tick;
  tick.body = full ? kWhite : kGreen;
  tick.outline = full ? Hex(0x2f7a3f) : Hex(0x3f9a52);
  tick.outlineWidth = 4;
  tick.shadow = 0;
  tick.gloss = 0;
  DrawSoft(img, Tick(80, 80, 96), tick);
  return img;
}

// Curtain half: velvet folds, a scalloped hem and a gold trim; `left` puts
// the inner edge on the right.
Image Curtain(bool left) {
  // With folds 80 px wide, the 400 px width holds exactly five.
  const int w = 400, h = 1080;
  Image img(w, h);
  Rgba velvet = Hex(0xf29bb0), deep = Hex(0xc9657f);
  const float fold = 80;
  Paint folds = [=](float x, float y) {
    // One cosine period per fold: brightest at x = 0, 80, 160 and darkest halfway, at 40, 120,
    // 200. The mix weight below therefore runs from 0.35 to 1 and never reaches the pure deep
    // colour.
    float phase = std::cos((x / fold) * 2 * kPi);
    float t = 0.5f + 0.5f * phase;
    Rgba c = Mix(deep, velvet, 0.35f + 0.65f * t);
    return Shade(c, 0.06f * (1 - y / h));
  };
  // Spans x from -30 to 430 and y from 0 to 1040. The sides overhang the image, so no anti-aliased
  // side edge shows; the circles then hang below 1040 down to 1074.
  Shape body = RoundRect(w / 2.0f, h / 2.0f - 20, w / 2.0f + 30, h / 2.0f - 20, 0);
  // A scalloped bottom edge, one scallop per fold.
  for (float x = fold / 2; x < w + fold; x += fold)
    body = Union(std::move(body), Circle(x, h - 46, fold * 0.5f));
  img.Fill(body, folds);
  // The inner edge gets a soft shadow line so the two halves read apart.
  float edge = left ? w - 6.0f : 6.0f;
  // The line is 12 px wide and touches the image border: x from 388 to 400 for the left half, 0 to
  // 12 for the right. The softness of 8 fades it into the folds.
  img.Fill(RoundRect(edge, h / 2.0f, 6, h / 2.0f, 0), Hex(0x8d3e55, 0.35f), 8);
  // Gold trim along the hem.
  Shape trim = RoundRect(w / 2.0f, h - 70.0f, w / 2.0f + 10, 7, 3);
  // The gradient ends at y = 1003 and 1017 match the trim's own top and bottom (1010 plus or minus
  // 7). Move or resize the trim and these must follow.
  img.Fill(trim, VerticalGradient(Hex(0xffe08a), h - 77.0f, Hex(0xe0a53c), h - 63.0f));
  // Same x steps as the scallops, so one bead sits in the middle of each.
  for (float x = fold / 2; x < w + fold; x += fold) img.Fill(Circle(x, h - 22.0f, 9), Hex(0xf3c35a));
  return img;
}

// Stacks enlarged copies of one text shape, largest first, so each later fill leaves only a rim of
// the one below. With offsets 18 and 12 the dark rim shows 6 px wide and the white one 12 px.
// Reversing the order would bury the letters.
Image Encouragement(const std::string& word, Rgba top, Rgba bottom) {
  const int w = 640, h = 220;
  Image img(w, h);
  Shape text = TextShape(word, w / 2.0f, h / 2.0f, 96, w - 90.0f);
  Rgba dark = Shade(bottom, -0.55f);
  img.Fill(Translate(Offset(text, 18), 0, 8), Hex(0x5a3b2a, 0.25f), 8);
  img.Fill(Offset(text, 18), dark);
  img.Fill(Offset(text, 12), kWhite);
  // The gradient covers the 96 px around the middle, y from 62 to 158.
  img.Fill(text, VerticalGradient(Shade(top, 0.25f), h / 2.0f - 48, bottom, h / 2.0f + 48));
  // Shrinking the text by 5 keeps the shine off the letter edges, and the intersection limits it
  // to the band from y = 62 to 90.
  Shape shine = Intersect(Offset(text, -5), RoundRect(w / 2.0f, h / 2.0f - 34, w / 2.0f, 14, 0));
  img.Fill(shine, Hex(0xffffff, 0.35f), 2);
  // Sparkles at two corners.
  auto sparkle = [&](float x, float y, float r) {
    // The small inner radius makes a thin four-pointed star; the 1.5 offset blunts its tips. The
    // dark copy, 3 px larger, goes down first as an outline.
    Shape s = Offset(Star(x, y, r, r * 0.25f, 4), 1.5f);
    img.Fill(Offset(s, 3), dark);
    img.Fill(s, kWhite);
  };
  sparkle(40, 46, 26);
  sparkle(w - 44.0f, h - 52.0f, 22);
  sparkle(w - 86.0f, 40, 14);
  return img;
}

// Painted back to front: the note and its ring, then the coin overlapping them, then the dollar
// sign. The ring is turned about the same pivot and angle as the note, so the two stay aligned if
// both are changed together.
Image CashIcon() {
  const int n = 112;
  Image img(n, n);
  Shape note = Rotate(RoundRect(50, 46, 40, 24, 7), 50, 46, -14);
  Look noteLook = LookOf(Hex(0x9fdc9a), 3.5f);
  noteLook.outline = Hex(0x4b9a53);
  DrawSoft(img, note, noteLook);
  img.Fill(Rotate(Arc(50, 46, 12, 3, 0, 360), 50, 46, -14), Hex(0x4b9a53));
  Look coinLook = LookOf(kGold, 4);
  coinLook.outline = Hex(0xd08a1c);
  DrawSoft(img, Circle(68, 70, 30), coinLook);
  img.Fill(Arc(68, 70, 22, 2.5f, 0, 360), Hex(0xe9a52b));
  Shape dollar = TextShape("$", 68, 71, 30);
  img.Fill(Offset(dollar, 2), Hex(0xc47a12));
  img.Fill(dollar, Hex(0xfff3c4));
  return img;
}

Image TapHand() {
  const int w = 170, h = 200;
  Image img(w, h);
  // Ripple rings where the finger taps.
  img.Fill(Arc(68, 30, 24, 3, 0, 360), Hex(0xffffff, 0.85f), 1);
  img.Fill(Arc(68, 30, 36, 2.5f, 0, 360), Hex(0xffffff, 0.5f), 1);
  Look hand = LookOf(Hex(0xffe3cf), 5);
  hand.outline = Hex(0x7a4a35);
  hand.gloss = 0.2f;
  // Drawn after the ripple rings so that the hand covers them where they meet.
  DrawSoft(img, PointingHand(86, 112, 150), hand);
  return img;
}
}  // namespace

// The pictogram must already be in this image's pixels, since nothing here moves or scales it. The
// disc sits slightly above the middle to leave room for the shadow: at size 144 its centre is y =
// 69.84, which is why callers place pictograms at c - 2 = 70.
Image RoundButton(int size, Rgba color, const Shape& pictogram) {
  Image img(size, size);
  float c = size / 2.0f;
  Look look = LookOf(color, size * 0.035f);
  look.shadowOffset = size * 0.035f;
  DrawSoft(img, Circle(c, c - size * 0.015f, size * 0.42f), look);
  DrawSoft(img, pictogram, PictogramLook(color));
  return img;
}

// The corner radius equals the half height, which makes the ends full half circles. For 240 x 120
// the pill is 216 x 96, centred at y = 58.2. A null pictogram leaves the face blank, so a caller
// can draw several shapes on it.
Image PillButton(int w, int h, Rgba color, const Shape* pictogram) {
  Image img(w, h);
  float hh = h * 0.4f;
  Look look = LookOf(color, h * 0.04f);
  look.shadowOffset = h * 0.04f;
  DrawSoft(img, RoundRect(w / 2.0f, h / 2.0f - h * 0.015f, w / 2.0f - h * 0.1f, hh, hh), look);
  if (pictogram) DrawSoft(img, *pictogram, PictogramLook(color));
  return img;
}

void DrawHud(SpriteOut& out) {
  out.Save(StarImage(96, true), "UI/bar_xing");
  out.Save(StarImage(96, false), "UI/bar_xing2");
  out.Save(FinishButton(false), "UI/btn_gou");
  out.Save(FinishButton(true), "UI/btn_gou_2");

  struct Word {
    const char* text;
    uint32_t top, bottom;
  };
  // The order matters: a word's position gives its file number, from encourage_1 to encourage_5.
  // The loop bound is written out, so it has to change with the table.
  const Word words[] = {{"GREAT!", 0xffd66b, 0xff9a3c},
                        {"COOL!", 0x9fd8ff, 0x4f9be6},
                        {"NICE!", 0xa8edc4, 0x3fb879},
                        {"PERFECT!", 0xffb3c6, 0xf0627f},
                        {"AMAZING!", 0xd7c6ff, 0x9b72e0}};
  for (int i = 0; i < 5; ++i)
    out.Save(Encouragement(words[i].text, Hex(words[i].top), Hex(words[i].bottom)),
             "UI/encourage_" + std::to_string(i + 1));

  {  // Rounded white panel, sliced.
    Image img(96, 96);
    // Two concentric boxes, 2 px apart in both size and radius, leave an even 2 px border.
    img.Fill(RoundRect(48, 48, 46, 46, 26), Hex(0xe9ddd0));
    img.Fill(RoundRect(48, 48, 44, 44, 24), kWhite);
    out.Save(img, "UI/Hud/panel", std::array<float, 4>{24, 24, 24, 24});
  }
  {  // Vertical progress bar: the groove and its fill, both sliced.
    Image bg(64, 160);
    bg.Fill(RoundRect(32, 80, 30, 78, 30), kWoodDark);
    // Inset 4 px from the dark box on every side, which leaves the rim. The gradient runs from x =
    // 6 to 58, exactly the groove's edges.
    bg.Fill(RoundRect(32, 80, 26, 74, 26), HorizontalGradient(Hex(0xf1e3d2), 6, Hex(0xfff8ef), 58));
    bg.Fill(RoundRect(26, 80, 10, 64, 10), Hex(0xe4d2bf, 0.6f), 4);
    out.Save(bg, "UI/Hud/progress_bg", std::array<float, 4>{30, 30, 30, 30});
    Image fill(48, 120);
    fill.Fill(RoundRect(24, 60, 22, 58, 22), HorizontalGradient(Hex(0xff9db2), 2, Hex(0xf0708f), 46));
    fill.Fill(RoundRect(16, 60, 5, 40, 5), Hex(0xffffff, 0.55f), 2);
    // The 24 covers a whole round cap, 2 px of margin plus the radius of 22, so stretching the bar
    // leaves its ends undistorted.
    out.Save(fill, "UI/Hud/progress_fill", std::array<float, 4>{22, 24, 22, 24});
  }
  {  // The marker riding the bar, pointing at it from the right.
    Image img(72, 72);
    Look look = LookOf(kCoral, 4);
    DrawSoft(img, Arrow(36, 36, 60, 180), look);
    out.Save(img, "UI/Hud/arrow");
  }
  {  // Cash counter pill, sliced so it can widen.
    Image img(320, 96);
    Look look = LookOf(kCream, 5);
    look.outline = kWood;
    look.gloss = 0.2f;
    DrawSoft(img, RoundRect(160, 46, 150, 36, 36), look);
    // The round ends finish 46 px in from the left (10 + 36), so a border of 52 keeps them out of
    // the stretched middle.
    out.Save(img, "UI/Hud/cash_bar", std::array<float, 4>{52, 20, 52, 20});
  }
  out.Save(CashIcon(), "UI/Hud/cash_icon");

  const int b = 144;
  const float c = b / 2.0f;
  out.Save(RoundButton(b, kLavender, Gear(c, c - 2, 78)), "UI/Hud/btn_setting");
  out.Save(RoundButton(b, kCoral, NoAds(c, c - 2, 96)), "UI/Hud/btn_noads");
  out.Save(RoundButton(b, kSky, RestartArrow(c, c - 2, 82)), "UI/Hud/btn_restart");
  out.Save(RoundButton(b, kMint, UndoArrow(c, c - 2, 80)), "UI/Hud/btn_revert");
  out.Save(RoundButton(b, kButter, LevelGrid(c, c - 2, 80)), "UI/Hud/btn_level");
  out.Save(RoundButton(b, kPink, Hanger(c, c - 2, 84, false)), "UI/Hud/btn_achievement");
  {
    // A named variable because PillButton takes a pointer, and the shape has to live through the
    // call.
    Shape next = NextChevrons(120, 58, 90);
    out.Save(PillButton(240, 120, kOrange, &next), "UI/Hud/btn_next");
    // Passes no pictogram because this button carries two, the camera on the left and the chevrons
    // on the right, both added afterwards at the same height.
    Image rv = PillButton(240, 120, kGreen, nullptr);
    Shape chevrons = NextChevrons(150, 58, 80);
    DrawSoft(rv, chevrons, PictogramLook(kGreen));
    DrawSoft(rv, VideoCamera(72, 58, 70), PictogramLook(kGreen));
    out.Save(rv, "UI/Hud/btn_next_rv");
    Shape tick = Tick(120, 58, 80);
    out.Save(PillButton(240, 120, kGreen, &tick), "UI/Hud/btn_complete");
  }
  out.Save(TapHand(), "UI/Hud/tap_hand");
  out.Save(Curtain(true), "UI/Hud/door_l");
  out.Save(Curtain(false), "UI/Hud/door_r");
  out.Save(RoundButton(112, kButter, Stopwatch(56, 56, 70)), "UI/Hud/timer");
  {
    Image img(96, 72);
    Look look = LookOf(kGreen, 3);
    DrawSoft(img, RoundRect(48, 35, 42, 30, 14), look);
    DrawSoft(img, VideoCamera(48, 35, 56), PictogramLook(kGreen));
    out.Save(img, "UI/Hud/video_icon");
  }
  {
    Image img(16, 16);
    img.Clear(kWhite);
    out.Save(img, "UI/Hud/white");
  }
}

}  // namespace sprite_gen
