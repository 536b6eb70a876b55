// The thirty levels. A closet is built from columns of wardrobes standing on
// a plinth, side by side, backs against the wall at z = 1; `Arrange` works
// out where each wardrobe stands from its column and its place in it.
// Every level is exact: its baskets hold as many cells of items as its
// wardrobes have cells (a rail's slot takes one item whatever its size).
#include <algorithm>
#include <utility>

#include "tools/level_gen/design.h"

namespace level_gen {

namespace {

using K = ItemType;
using engine::Vector3;

constexpr float kGap = 0.04f;    // between neighbouring wardrobes

WardrobeDesc Make(WardrobeKind kind, int length, int width, int height, std::vector<K> accepts, int inside) {
  WardrobeDesc w;
  w.kind = kind;
  w.length = length, w.width = width, w.height = height;
  w.accepts = std::move(accepts);
  w.inside = inside;
  return w;
}
// A hanging rail: `length` slots, each `width` deep and `height` tall.
WardrobeDesc R(int length, int width, int height, std::vector<K> accepts, int inside) {
  return Make(WardrobeKind::Arrayed, length, width, height, std::move(accepts), inside);
}
// A shelf or cubby where things stand on each other.
WardrobeDesc S(int length, int width, int height, std::vector<K> accepts, int inside) {
  return Make(WardrobeKind::Stacked, length, width, height, std::move(accepts), inside);
}
// A drawer with compartments; it slides out when opened.
WardrobeDesc D(int length, int width, std::vector<K> accepts, int inside) {
  WardrobeDesc w = Make(WardrobeKind::Celled, length, width, 1, std::move(accepts), inside);
  w.motion = Motion::Drawer;
  return w;
}
WardrobeDesc Panel(WardrobeDesc w) {
  w.panel = true;
  return w;
}
WardrobeDesc Tray(WardrobeDesc w) {
  w.motion = Motion::Tray;
  return w;
}
WardrobeDesc Lift(WardrobeDesc w) {
  w.motion = Motion::Lift;
  return w;
}
WardrobeDesc Hides(WardrobeDesc w, std::vector<std::string> ids) {
  w.hides = std::move(ids);
  return w;
}

float BoxHeight(const WardrobeDesc& w) { return static_cast<float>(w.height) + kBoard + BaseThickness(w.kind); }

// Stands the wardrobes in columns (wardrobe numbers, bottom to top), the
// columns side by side and centred on x = 0, the lowest wardrobes at y = 0.
// A column lower than the tallest gets a closed cupboard on top when there
// is room for one. Returns the cupboards.
std::vector<DecorDesc> Arrange(std::vector<WardrobeDesc>& ws, const std::vector<std::vector<int>>& columns) {
  std::vector<float> widths;
  float total = 0, tallest = 0;
  std::vector<float> heights;
  for (const auto& col : columns) {
    float w = 0, h = 0;
    for (int i : col) {
      w = std::max(w, static_cast<float>(ws[static_cast<size_t>(i - 1)].length) + 2 * kBoard);
      h += BoxHeight(ws[static_cast<size_t>(i - 1)]) + kGap;
    }
    widths.push_back(w);
    heights.push_back(h);
    total += w + kGap;
    tallest = std::max(tallest, h);
  }
  std::vector<DecorDesc> cupboards;
  float x = -total / 2;
  for (size_t c = 0; c < columns.size(); ++c) {
    const float cx = x + widths[c] / 2;
    float y = 0;
    for (int i : columns[c]) {
      WardrobeDesc& w = ws[static_cast<size_t>(i - 1)];
      w.pos = Vector3(cx, y + BaseThickness(w.kind) + static_cast<float>(w.height) / 2, 1 - static_cast<float>(w.width) / 2);
      y += BoxHeight(w) + kGap;
    }
    if (tallest - heights[c] >= 1.7f)
      cupboards.push_back({"cupboard" + std::to_string(c + 1), DecorKind::Cabinet,
                           {cx, y + 0.8f, 0.5f}, widths[c], 0});
    x += widths[c] + kGap;
  }
  return cupboards;
}

struct Recipe {
  int number;
  int wall;
  std::vector<WardrobeDesc> wardrobes;
  std::vector<std::vector<int>> columns;
  std::vector<BasketDesc> baskets;
  std::vector<std::pair<int, int>> related;  // pairs of wardrobe numbers
  std::vector<DecorDesc> decor;              // placed relative to the closet: see Level()
};

// The floor the plinth stands on, as the room builder lays it.
constexpr float kFloorY = -kBoard - 0.18f - 0.25f;

LevelDesc Level(Recipe r) {
  LevelDesc l;
  l.number = r.number;
  l.wall = r.wall;
  l.wardrobes = std::move(r.wardrobes);
  l.decor = Arrange(l.wardrobes, r.columns);
  for (auto [a, b] : r.related) {
    l.wardrobes[static_cast<size_t>(a - 1)].related.push_back(b);
    l.wardrobes[static_cast<size_t>(b - 1)].related.push_back(a);
  }
  l.baskets = std::move(r.baskets);
  float left = 0, right = 0;
  for (const WardrobeDesc& w : l.wardrobes) {
    left = std::min(left, w.pos.x - static_cast<float>(w.length) / 2 - kBoard);
    right = std::max(right, w.pos.x + static_cast<float>(w.length) / 2 + kBoard);
  }
  // Decoration x is given from the closet's edge: negative values stand left
  // of it, positive ones right of it; y from the floor.
  for (DecorDesc d : r.decor) {
    for (const DecorDesc& other : l.decor)
      if (other.id == d.id) d.id += std::to_string(l.decor.size());
    d.pos.x = d.pos.x < 0 ? left - 0.2f + d.pos.x : right + 0.2f + d.pos.x;
    d.pos.y += kFloorY;
    l.decor.push_back(d);
  }
  return l;
}

DecorDesc Plant(float x, float size = 1.1f) { return {"plant", DecorKind::Plant, {x, 0, 0.2f}, size, 0}; }
DecorDesc Lamp(float x) { return {"lamp", DecorKind::Lamp, {x, 0, 0.3f}, 1.3f, 0}; }
DecorDesc Mirror(float x, float y) { return {"mirror", DecorKind::Mirror, {x, y, 1.2f}, 1.3f, 0}; }

// Level 1 teaches the game: a hanging rail above a shelf, framed so that the
// guide's hand points at the rail at (180, 250) and at the shelf at
// (180, -450), drags across the rail at y 400 and across the shelf at y 25,
// and taps the first basket at (-75, -999).
LevelDesc Level1() {
  LevelDesc l = Level({1,
                       0,
                       {R(4, 2, 4, {K::Dress}, 0), S(4, 1, 2, {K::Towel, K::Box}, 4)},
                       {{2, 1}},
                       {{K::Dress, 4}, {K::Towel, 2}, {K::Box, 4}},
                       {},
                       {Plant(-1.3f, 1.2f), Mirror(-0.9f, 4.7f)}});
  const WardrobeDesc& rail = l.wardrobes[0];
  const float top = rail.pos.y + static_cast<float>(rail.height) / 2 + kBoard;
  l.decor.push_back({"cupboard", DecorKind::Cabinet, {0, top + 1.03f, 0.4f}, 4.6f, 0});
  l.wardrobes[0].framing = Framing{{3, 0, 0}, {0, 330}, 0.95f, 24};
  l.wardrobes[1].framing = Framing{{28, 0, 0}, {0, 60}, 0.95f, 24};
  l.overviewFraming = Framing{{0, 0, 0}, {180, -50}, 0.64f, 24};
  l.firstBasketAt = engine::Vector2{-75, -150};
  l.basketPixelsPerUnit = 26;
  return l;
}

std::vector<Recipe> Recipes() {
  std::vector<Recipe> r;
  // Level 2: one column (a rail, a shelf, a drawer) and five baskets, so
  // that the row scrolls for the guide's last hint.
  r.push_back({2,
               1,
               {R(3, 2, 3, {K::Shirt}, 2), S(3, 1, 2, {K::Roll, K::Pillow}, 1), D(3, 2, {K::Shoes, K::Socks}, 3)},
               {{3, 2, 1}},
               {{K::Shirt, 3}, {K::Roll, 2}, {K::Pillow, 2}, {K::Shoes, 2}, {K::Socks, 2}},
               {},
               {Plant(-0.9f), Lamp(0.6f)}});
  r.push_back({3,
               2,
               {R(3, 2, 4, {K::Dress, K::Shirt}, 0), S(3, 1, 2, {K::Towel, K::Roll}, 4),
                D(3, 2, {K::Socks, K::Underpants}, 1), S(2, 1, 3, {K::Shoes}, 5), Panel(S(2, 2, 2, {K::Tshirt}, 2))},
               {{3, 2, 1}, {4, 5}},
               {{K::Dress, 2}, {K::Shirt, 1}, {K::Towel, 2}, {K::Roll, 2}, {K::Socks, 3}, {K::Underpants, 3},
                {K::Shoes, 3}, {K::Tshirt, 2}},
               {},
               {Plant(-0.9f)}});
  r.push_back({4,
               3,
               {R(3, 2, 4, {K::Dress, K::Dress2}, 1), R(2, 2, 4, {K::Dress, K::Dress2}, 1),
                D(3, 2, {K::Underwear, K::Socks}, 0), D(2, 2, {K::Bracelet, K::Belt}, 3),
                Panel(S(3, 2, 2, {K::Pillow, K::Box}, 4)), S(2, 2, 2, {K::Shoes2}, 6)},
               {{3, 5, 1}, {4, 6, 2}},
               {{K::Dress, 3}, {K::Dress2, 2}, {K::Underwear, 2}, {K::Socks, 2}, {K::Bracelet, 2}, {K::Belt, 2},
                {K::Pillow, 4}, {K::Box, 4}, {K::Shoes2, 2}},
               {{1, 2}},
               {Lamp(0.6f)}});
  r.push_back({5,
               4,
               {Hides(D(4, 2, {K::Socks, K::Underpants2, K::Underwear}, 2), {"plant"}),
                S(4, 2, 2, {K::Tshirt, K::Vest}, 0), Lift(R(4, 2, 4, {K::Trousers, K::Dress}, 5)),
                S(2, 1, 4, {K::Shoes, K::Towel}, 3), S(2, 1, 2, {K::Pillow}, 6)},
               {{1, 2, 3}, {4, 5}},
               {{K::Socks, 2}, {K::Underpants2, 2}, {K::Underwear, 2}, {K::Tshirt, 2}, {K::Vest, 2},
                {K::Trousers, 2}, {K::Dress, 2}, {K::Shoes, 2}, {K::Towel, 2}, {K::Pillow, 2}},
               {},
               {{"plant", DecorKind::Plant, {-0.2f, 0, -1.6f}, 0.9f, 0}}});
  r.push_back({6,
               5,
               {D(3, 2, {K::Bracelet, K::Wristwatch, K::Necklace}, 7), Panel(S(3, 1, 3, {K::Towel, K::Roll}, 1)),
                R(3, 2, 3, {K::Shirt, K::Shirt2}, 4), Tray(S(3, 2, 2, {K::Bag2, K::Box}, 2)),
                R(3, 2, 4, {K::Dress3, K::Dress}, 0)},
               {{1, 2, 3}, {4, 5}},
               {{K::Bracelet, 2}, {K::Wristwatch, 2}, {K::Necklace, 2}, {K::Towel, 3}, {K::Roll, 3}, {K::Shirt, 2},
                {K::Shirt2, 1}, {K::Bag2, 2}, {K::Box, 4}, {K::Dress3, 1}, {K::Dress, 2}},
               {},
               {Plant(-0.9f), Mirror(0.6f, 3.5f)}});
  r.push_back({7,
               0,
               {R(3, 3, 4, {K::Jacket, K::LooseCoat}, 3), R(3, 3, 4, {K::Windbreaker}, 3), S(3, 3, 2, {K::Box2}, 5),
                S(2, 3, 2, {K::Shoes6}, 1), D(3, 3, {K::Underpants, K::Bowtie, K::Underpants3}, 2),
                D(2, 3, {K::Socks, K::Sunglasses1}, 6)},
               {{5, 3, 1}, {6, 4, 2}},
               {{K::Jacket, 2}, {K::LooseCoat, 1}, {K::Windbreaker, 3}, {K::Box2, 1}, {K::Shoes6, 1},
                {K::Underpants, 3}, {K::Bowtie, 3}, {K::Underpants3, 3}, {K::Socks, 3}, {K::Sunglasses1, 3}},
               {},
               {Lamp(0.5f)}});
  r.push_back({8,
               1,
               {D(4, 2, {K::Underwear2, K::Scarf}, 4), Panel(S(4, 2, 3, {K::Bag1, K::Tshirt}, 0)),
                R(4, 2, 4, {K::Dress4, K::Dress5, K::Trousers}, 2), D(3, 2, {K::Necklace2, K::Wristwatch}, 7),
                S(3, 1, 3, {K::Pillow, K::Roll}, 1), R(3, 2, 4, {K::Dress4, K::Dress5, K::Trousers}, 2)},
               {{1, 2, 3}, {4, 5, 6}},
               {{K::Underwear2, 2}, {K::Scarf, 2}, {K::Bag1, 2}, {K::Tshirt, 2}, {K::Dress4, 3}, {K::Dress5, 2},
                {K::Trousers, 2}, {K::Necklace2, 3}, {K::Wristwatch, 3}, {K::Pillow, 3}, {K::Roll, 3}},
               {{3, 6}},
               {Plant(-0.9f)}});
  r.push_back({9,
               2,
               {Tray(S(3, 2, 2, {K::Shoes3, K::Box}, 3)), S(3, 1, 2, {K::Towel, K::Socks}, 5),
                Lift(R(3, 2, 4, {K::Dress, K::Dress6}, 0)), D(4, 2, {K::Belt, K::Bowtie, K::Underwear3}, 6),
                Panel(S(4, 2, 2, {K::Vest2, K::Trousers2}, 2)), R(4, 2, 3, {K::Shirt, K::Dress3, K::Shirt2}, 4)},
               {{1, 2, 3}, {4, 5, 6}},
               {{K::Shoes3, 2}, {K::Box, 4}, {K::Towel, 2}, {K::Socks, 2}, {K::Dress, 2}, {K::Dress6, 1},
                {K::Belt, 2}, {K::Bowtie, 2}, {K::Underwear3, 2}, {K::Vest2, 2}, {K::Trousers2, 2}, {K::Shirt, 2},
                {K::Dress3, 1}, {K::Shirt2, 1}},
               {},
               {Lamp(0.5f)}});
  r.push_back({10,
               3,
               {D(3, 3, {K::Necklace, K::Bracelet, K::Sunglasses2}, 7), S(3, 2, 2, {K::Bag3}, 2),
                R(3, 2, 4, {K::Dress2, K::Dress5}, 0), D(2, 2, {K::Wristwatch}, 4), Panel(S(2, 2, 3, {K::Bag4}, 1)),
                R(2, 2, 3, {K::Shirt2}, 5)},
               {{1, 2, 3}, {4, 5, 6}},
               {{K::Necklace, 3}, {K::Bracelet, 3}, {K::Sunglasses2, 3}, {K::Bag3, 1}, {K::Dress2, 2},
                {K::Dress5, 1}, {K::Wristwatch, 4}, {K::Bag4, 1}, {K::Shirt2, 2}},
               {},
               {Plant(-0.9f), Plant(0.9f, 0.9f)}});
  return r;
}

}  // namespace

std::vector<LevelDesc> AllLevels() {
  std::vector<LevelDesc> levels = {Level1()};
  for (Recipe& r : Recipes()) levels.push_back(Level(std::move(r)));
  return levels;
}

}  // namespace level_gen
