// The finished-room pictures: a tidy open closet in a room, one per level,
// varied by wall, floor and closet colours and by what each column holds.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/sprite_gen/palette.h"
#include "tools/sprite_gen/pictograms.h"
#include "tools/sprite_gen/sprites.h"

namespace sprite_gen {
using namespace palette;

namespace {

// A small deterministic random source, so every build draws the same rooms.
class Dice {
 public:
  // The multiplier is odd, so different seeds give different starting states. The state must not
  // be zero, since the shifts in Next would then return zero for good.
  explicit Dice(uint32_t seed) : s_(seed * 2654435761u + 12345u) {}
  uint32_t Next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return s_;
  }
  // Gives 0 to n - 1, so `n` must be above zero. The remainder is taken unsigned, because a large
  // draw cast to int first could give a negative index.
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }
  // Keeps 24 bits, which a float holds exactly, so the result can be 0 but never reaches 1.
  float Unit() { return (Next() & 0xffffff) / float(0x1000000); }

 private:
  uint32_t s_;
};

// The lengths of these lists are written out at the calls (8, 7, 8 and 3), so adding or removing
// an entry means changing those too. Either change also alters the pictures drawn from a given
// seed.
const uint32_t kWalls[] = {0xfde7e1, 0xe4f3ea, 0xe3eefb, 0xf1e8fb, 0xfff3d6, 0xfbe4ee, 0xe6f6f6, 0xf6efe4};
const uint32_t kClosets[] = {0xfdf6ec, 0xe3b487, 0xc98e5c, 0xf7d7de, 0xd6ecdf, 0xdbe7f6, 0xf3e1c4};
const uint32_t kClothes[] = {0xf7a1b5, 0x8ec9f0, 0x8fd9b6, 0xffd96b, 0xc6b3ec, 0xf58a7a, 0xffb36b, 0x7fc8a9};
const char* const kHanging[] = {"Dress", "Shirt", "Tshirt"};

Rgba Pick(Dice& dice, const uint32_t* list, int n) { return Hex(list[dice.Below(n)]); }

Look Flat(Rgba c, float outline = 2.5f) {
  Look l = LookOf(c, outline);
  l.shadow = 0.12f;
  l.shadowOffset = 3;
  l.gloss = 0.15f;
  return l;
}

// Paints from back to front and takes four draws from `dice` whichever branches run, so a change
// to the wallpaper loops leaves the closet that follows as it was. An extra draw here would change
// everything after it.
void Room(Image& img, Dice& dice) {
  const float W = 512, H = 512, floorY = 400;
  Rgba wall = Pick(dice, kWalls, 8);
  img.Fill(RoundRect(W / 2, floorY / 2, W / 2, floorY / 2, 0),
           VerticalGradient(Shade(wall, 0.3f), 0, wall, floorY));
  // Wallpaper: soft stripes or dots.
  if (dice.Below(2))
    for (float x = 16; x < W; x += 40)
      img.Fill(RoundRect(x, floorY / 2, 7, floorY / 2, 0), Shade(wall, -0.04f));
  else
    for (float y = 24; y < floorY; y += 44)
      for (float x = (static_cast<int>(y) / 44 % 2) * 22 + 12; x < W; x += 44)
        img.Fill(Circle(x, y, 4), Shade(wall, -0.06f));
  // Wooden floor.
  Rgba wood = dice.Below(2) ? kWoodLight : Hex(0xe9c9a3);
  // RoundRect takes a centre and half sizes: centre y 456 and half height 56 cover the floor from
  // 400 to 512.
  img.Fill(RoundRect(W / 2, (floorY + H) / 2, W / 2, (H - floorY) / 2, 0),
           VerticalGradient(wood, floorY, Shade(wood, -0.12f), H));
  for (float y = floorY + 28; y < H; y += 28)
    img.Fill(RoundRect(W / 2, y, W / 2, 1.2f, 0), Shade(wood, -0.2f));
  // The skirting board straddles the line where wall and floor meet and hides the join.
  img.Fill(RoundRect(W / 2, floorY, W / 2, 6, 0), kOffWhite);
  // Rug.
  Rgba rug = Pick(dice, kClothes, 8);
  img.Fill(Ellipse(W / 2, 470, 190, 28), Shade(rug, 0.35f));
  img.Fill(Subtract(Ellipse(W / 2, 470, 174, 22), Ellipse(W / 2, 470, 164, 18)), Shade(rug, 0.1f));
}

// One column of the closet between x0 and x1, from top y0 to bottom y1.
void Column(Image& img, Dice& dice, float x0, float x1, float y0, float y1, Rgba closet) {
  float w = x1 - x0, cx = (x0 + x1) / 2;
  // Kind 0 is a rail, 1 and 2 are shelves. Only kind 1 can show bags or sunglasses; in kind 2 the
  // same draw gives folded clothes.
  int kind = dice.Below(3);
  Rgba back = Shade(closet, -0.12f);
  img.Fill(RoundRect(cx, (y0 + y1) / 2, w / 2, (y1 - y0) / 2, 4), back);
  if (kind == 0) {
    // A rail with hanging clothes, shoes below.
    float railY = y0 + 22;
    img.Fill(Capsule({x0 + 6, railY}, {x1 - 6, railY}, 3.5f), Hex(0xb9b2c4));
    int n = std::max(2, static_cast<int>(w / 44));
    const char* family = kHanging[dice.Below(3)];
    for (int i = 0; i < n; ++i) {
      float x = x0 + w * (i + 0.5f) / n;
      img.Fill(Hanger(x, railY + 10, 30, false), Hex(0x9c8f7e));
      Rgba c = Pick(dice, kClothes, 8);
      // Clothes are wider than their share of the rail, so neighbours overlap as in a full closet.
      // A column 129 wide with two hangers gives 64.5 * 1.6, about 103 pixels. The cap at half the
      // height leaves room for the shoes.
      float size = std::min(w / n * 1.6f, (y1 - y0) * 0.5f);
      // About two in three clothes keep the column's family and the rest are picked afresh, so a
      // column looks sorted but not uniform. They are painted after the hanger and cover its lower
      // part.
      DrawItemPictogram(img, dice.Below(3) ? family : kHanging[dice.Below(3)], x, railY + 12 + size * 0.5f,
                        size, c, dice.Below(4));
    }
    float shoeY = y1 - 20;
    for (int i = 0; i < n; ++i)
      DrawItemPictogram(img, "Shoes", x0 + w * (i + 0.5f) / n, shoeY, 30, Pick(dice, kClothes, 8), 0);
  } else {
    // Shelves holding folded stacks, boxes or bags.
    int shelves = 3 + dice.Below(2);
    float step = (y1 - y0) / shelves;
    for (int s = 0; s < shelves; ++s) {
      // `base` is the line things stand on; the board is drawn around a line just below it.
      float base = y0 + step * (s + 1) - 4;
      img.Fill(RoundRect(cx, base + 2, w / 2, 3.5f, 1), Shade(closet, -0.3f));
      // Drawn once per shelf, so a shelf holds one sort of thing, while colours change from item
      // to item.
      int what = dice.Below(4);
      int n = std::max(1, static_cast<int>(w / 48));
      for (int i = 0; i < n; ++i) {
        float x = x0 + w * (i + 0.5f) / n;
        Rgba c = Pick(dice, kClothes, 8);
        if (what == 0) {
          DrawItemPictogram(img, "Box", x, base - step * 0.36f, std::min(step * 0.75f, w / n * 0.95f), c, 0);
        } else if (what == 1 && kind == 1) {
          DrawItemPictogram(img, dice.Below(2) ? "Bag" : "Sunglasses", x, base - step * 0.34f,
                            std::min(step * 0.7f, w / n * 0.9f), c, 0);
        } else {
          // A neat stack of folded clothes.
          int layers = 2 + dice.Below(3);
          // A layer is at most 10 pixels high, and a whole stack takes at most 60% of the shelf's
          // height, so it cannot reach the board above.
          float lh = std::min(10.0f, step * 0.6f / layers), lw = w / n * 0.38f;
          for (int k = 0; k < layers; ++k) {
            // Every second layer is lighter, so the folds can be told apart.
            Rgba lc = k % 2 ? Shade(c, 0.25f) : c;
            DrawSoft(img, RoundRect(x, base - lh * (k + 0.5f) - 1, lw, lh * 0.5f, lh * 0.35f),
                     Flat(lc, 1.5f));
          }
        }
      }
    }
  }
}

void Closet(Image& img, Dice& dice, bool royal) {
  // A royal closet takes no colour draw, so its later draws come one step earlier in the sequence
  // than an ordinary closet's.
  Rgba closet = royal ? Hex(0xfdf7fb) : Pick(dice, kClosets, 7);
  int columns = 2 + dice.Below(2);
  float width = columns == 2 ? 290.0f : 350.0f;
  // The centre moves up to 20 pixels either way. At the widest, 236 - 175 - 44 puts the left
  // door's edge at 17 and the right one mirrors it at 495, so both stay inside the 512 pixels.
  float cx = 256 + (dice.Unit() - 0.5f) * 40, top = 56, bottom = 404;
  float x0 = cx - width / 2, x1 = cx + width / 2;
  // Body, crown and feet.
  DrawSoft(img, RoundRect(cx, (top + bottom) / 2, width / 2, (bottom - top) / 2, 10), Flat(closet, 3.5f));
  DrawSoft(img, RoundRect(cx, top - 4, width / 2 + 12, 10, 6),
           Flat(royal ? kGold : Shade(closet, -0.06f), 3));
  if (royal) {
    // A crown on the closet.
    Shape crown = Polygon({{cx - 34, top - 14},
                           {cx - 38, top - 40},
                           {cx - 18, top - 26},
                           {cx, top - 47},
                           {cx + 18, top - 26},
                           {cx + 38, top - 40},
                           {cx + 34, top - 14}});
    DrawSoft(img, Offset(crown, 2), Flat(kGold, 3));
    // The middle point of the crown is higher than the outer two, so its ball sits at 48 instead
    // of 41.
    for (float dx : {-38.0f, 0.0f, 38.0f}) img.Fill(Circle(cx + dx, top - (dx == 0 ? 48 : 41), 5), kPink);
  }
  // Open doors folded back on both sides.
  Rgba door = Shade(closet, 0.1f);
  // The outer edge is shorter than the hinge side, which makes the door look turned. The smaller
  // panel on top leaves this darker shape showing as a rim.
  img.Fill(Polygon({{x0 - 2, top + 8}, {x0 - 44, top + 24}, {x0 - 44, bottom - 20}, {x0 - 2, bottom - 8}}),
           Shade(closet, -0.3f));
  img.Fill(
      Offset(
          Polygon({{x0 - 4, top + 11}, {x0 - 41, top + 26}, {x0 - 41, bottom - 22}, {x0 - 4, bottom - 11}}),
          -1),
      door);
  img.Fill(Polygon({{x1 + 2, top + 8}, {x1 + 44, top + 24}, {x1 + 44, bottom - 20}, {x1 + 2, bottom - 8}}),
           Shade(closet, -0.3f));
  img.Fill(
      Offset(
          Polygon({{x1 + 4, top + 11}, {x1 + 41, top + 26}, {x1 + 41, bottom - 22}, {x1 + 4, bottom - 11}}),
          -1),
      door);
  img.Fill(Circle(x0 - 34, (top + bottom) / 2, 4), kGold);
  img.Fill(Circle(x1 + 34, (top + bottom) / 2, 4), kGold);
  // Columns with partitions.
  float inner0 = x0 + 12, inner1 = x1 - 12, step = (inner1 - inner0) / columns;
  for (int c = 0; c < columns; ++c) {
    // Columns give up 4 pixels on each inner side, leaving a partition of 8. With two columns
    // centred on 256 they span 123 to 252 and 260 to 389.
    float a = inner0 + step * c + (c ? 4 : 0), b = inner0 + step * (c + 1) - (c + 1 < columns ? 4 : 0);
    // Stops 34 above the bottom to leave room for the drawers, whose top edge is at bottom - 29.
    Column(img, dice, a, b, top + 16, bottom - 34, closet);
  }
  // A drawer row at the bottom.
  for (int c = 0; c < columns; ++c) {
    float dx = inner0 + step * (c + 0.5f);
    DrawSoft(img, RoundRect(dx, bottom - 18, step / 2 - 6, 11, 4), Flat(Shade(closet, 0.05f), 2));
    img.Fill(Capsule({dx - 10, bottom - 18}, {dx + 10, bottom - 18}, 2.5f), Shade(closet, -0.4f));
  }
}

void Decor(Image& img, Dice& dice) {
  // A pot plant on one side and sparkles that say "tidy".
  bool left = dice.Below(2);
  float px = left ? 40 : 472;
  Rgba pot = Pick(dice, kClothes, 8);
  for (int i = 0; i < 5; ++i) {
    // Five leaves fan out from -60 to 60 degrees, turned about the middle of the pot's rim.
    float a = -60 + i * 30.0f;
    Shape leaf = Rotate(Ellipse(px, 330, 8, 26), px, 360, a);
    img.Fill(Offset(leaf, 2), Hex(0x3f8f5a));
    img.Fill(leaf, Hex(0x74c48b));
  }
  DrawSoft(img, Polygon({{px - 20, 360}, {px + 20, 360}, {px + 15, 400}, {px - 15, 400}}), Flat(pot, 2.5f));
  for (int i = 0; i < 3; ++i) {
    // Keeps the stars in the upper part of the picture: x from 60 to 452, y from 20 to 80.
    float x = 60 + dice.Unit() * 392, y = 20 + dice.Unit() * 60;
    float r = 8 + dice.Unit() * 8;
    Shape s = Offset(Star(x, y, r, r * 0.28f, 4), 1);
    img.Fill(Offset(s, 2), Hex(0xffffff, 0.6f), 2);
    img.Fill(s, Hex(0xffe27a));
  }
}

}  // namespace

void DrawRoomPictures(SpriteOut& out, int count) {
  for (int level = 1; level <= count; ++level) {
    Image img(512, 512);
    // The seed depends on the level alone, so raising `count` adds pictures without changing the
    // earlier ones. Room, Closet and Decor share the dice and paint over each other, so their
    // order matters twice.
    Dice dice(static_cast<uint32_t>(level));
    Room(img, dice);
    Closet(img, dice, false);
    Decor(img, dice);
    out.Save(img, "UI/Texture1/" + std::to_string(level));
  }
}

void DrawPrincessPictures(SpriteOut& out, int count) {
  for (int level = 1; level <= count; ++level) {
    Image img(512, 512);
    // The offset keeps these seeds apart from those of the ordinary rooms as long as there are no
    // more than 100 of them.
    Dice dice(static_cast<uint32_t>(100 + level));
    Room(img, dice);
    Closet(img, dice, true);
    Decor(img, dice);
    out.Save(img, "UI/Princess/" + std::to_string(level));
  }
}

}  // namespace sprite_gen
