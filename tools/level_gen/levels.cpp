// The thirty levels. Each wardrobe is placed by the centre of its grid; the
// closet's back is at z = 1 (a wardrobe of width W stands at z = 1 - W / 2).
#include <utility>

#include "tools/level_gen/design.h"

namespace level_gen {

namespace {

using K = ItemType;
using engine::Vector3;

WardrobeDesc Rail(Vector3 pos, int length, int width, int height, std::vector<K> accepts, int inside) {
  WardrobeDesc w;
  w.kind = WardrobeKind::Arrayed;
  w.pos = pos;
  w.length = length, w.width = width, w.height = height;
  w.accepts = std::move(accepts);
  w.inside = inside;
  return w;
}

WardrobeDesc Shelf(Vector3 pos, int length, int width, int height, std::vector<K> accepts, int inside) {
  WardrobeDesc w = Rail(pos, length, width, height, std::move(accepts), inside);
  w.kind = WardrobeKind::Stacked;
  return w;
}

WardrobeDesc Drawer(Vector3 pos, int length, int width, std::vector<K> accepts, int inside) {
  WardrobeDesc w = Rail(pos, length, width, 1, std::move(accepts), inside);
  w.kind = WardrobeKind::Celled;
  w.motion = Motion::Drawer;
  return w;
}

// Level 1 teaches the game: a hanging rail above a shelf, framed so that the
// guide's hand points at the rail at (180, 250) and at the shelf at
// (180, -450), drags across the rail at y 400 and across the shelf at y 25,
// and taps the first basket at (-75, -999).
LevelDesc Level1() {
  LevelDesc l;
  l.number = 1;
  l.wall = 0;
  l.wardrobes = {
      Rail({0, 4.5f, 0}, 4, 2, 4, {K::Dress}, 0),
      Shelf({0, 1.2f, 0.5f}, 4, 1, 2, {K::Towel, K::Box}, 4),
  };
  l.wardrobes[0].framing = Framing{{3, 0, 0}, {0, 330}, 0.95f, 24};
  l.wardrobes[1].framing = Framing{{28, 0, 0}, {0, 60}, 0.95f, 24};
  l.baskets = {{K::Dress, 4}, {K::Towel, 2}, {K::Box, 4}};
  l.decor = {
      {"plant", DecorKind::Plant, {-3.5f, -0.43f, 0.2f}, 1.2f, 0},
      {"mirror", DecorKind::Mirror, {-3.4f, 4.2f, 1.2f}, 1.3f, 0},
      {"cupboard", DecorKind::Cabinet, {0, 7.75f, 0.4f}, 4.6f, 0},
  };
  l.overviewFraming = Framing{{0, 0, 0}, {180, 0}, 0.64f, 24};
  l.firstBasketAt = engine::Vector2{-75, -150};
  l.basketPixelsPerUnit = 26;
  return l;
}

// Level 2: a rail, a drawer under it and a shelf beside them; five baskets,
// so that the row scrolls (the guide's last hint).
LevelDesc Level2() {
  LevelDesc l;
  l.number = 2;
  l.wall = 1;
  l.wardrobes = {
      Rail({0, 4.1f, 0}, 3, 2, 3, {K::Shirt}, 2),
      Shelf({3.45f, 3.1f, 0.5f}, 3, 1, 2, {K::Roll, K::Pillow}, 1),
      Drawer({0, 1.5f, 0}, 3, 2, {K::Shoes, K::Socks}, 3),
  };
  l.baskets = {{K::Shirt, 3}, {K::Roll, 2}, {K::Pillow, 2}, {K::Shoes, 2}, {K::Socks, 2}};
  l.decor = {
      {"lamp", DecorKind::Lamp, {3.45f, 1.45f, 0.5f}, 1.0f, 0},
  };
  return l;
}

}  // namespace

std::vector<LevelDesc> AllLevels() { return {Level1(), Level2()}; }

}  // namespace level_gen
