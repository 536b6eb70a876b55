// The thirty levels. A closet is built from columns of wardrobes standing on
// a plinth, side by side, fronts flush at z = -1; `Arrange` works
// out where each wardrobe stands from its column and its place in it.
// Fronts are flush, so that no wardrobe hangs over the one below it and
// hides it from a camera that looks down into it.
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
// A wardrobe's centre follows from its depth: z is -0.5 for a depth of 1, 0 for 2 and 0.5 for 3,
// so deeper ones grow backwards.
constexpr float kFront = -1.0f;  // where the wardrobes' grids begin: their fronts are flush

// The common base of R, S and D. What is not passed here keeps the defaults of WardrobeDesc, and
// the wrappers below change it afterwards.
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
  // The height is fixed at 1 to agree with the single layer the level builder gives this kind;
  // BoxHeight and Arrange read this field directly.
  WardrobeDesc w = Make(WardrobeKind::Celled, length, width, 1, std::move(accepts), inside);
  w.motion = Motion::Drawer;
  return w;
}
// Like the other wrappers, takes a copy and returns it changed, so that wrappers can be nested
// around R, S and D inside a recipe's list.
WardrobeDesc Panel(WardrobeDesc w) {
  w.panel = true;
  return w;
}
// Tray, Lift and D all set the same motion field, so the outermost one decides; wrapping a drawer
// in Tray would replace its own motion.
WardrobeDesc Tray(WardrobeDesc w) {
  w.motion = Motion::Tray;
  return w;
}
// Any value above 0 makes the wardrobe locked: the level builder then adds the lock to its front
// and writes the seconds into the table row.
WardrobeDesc Locked(WardrobeDesc w, int taskSeconds) {
  w.lockedTask = taskSeconds;
  return w;
}
// Meant for a rail high in its column: opening brings it 1.6 down and out in front of whatever
// stands below.
WardrobeDesc Lift(WardrobeDesc w) {
  w.motion = Motion::Lift;
  return w;
}
// The ids are those of decorations as they stand after Level() has made them unique. With two
// plants in a level, "plant" means the first one.
WardrobeDesc Hides(WardrobeDesc w, std::vector<std::string> ids) {
  w.hides = std::move(ids);
  return w;
}

float BoxHeight(const WardrobeDesc& w) {
  // The same height as the level builder's box around a wardrobe: grid, top board and base. If the
  // two drift apart, stacked wardrobes overlap or gape.
  return static_cast<float>(w.height) + kBoard + BaseThickness(w.kind);
}

// Stands the wardrobes in columns (wardrobe numbers, bottom to top), the
// columns side by side and centred on x = 0, the lowest wardrobes at y = 0.
// A column lower than the tallest gets a closed cupboard on top when there
// is room for one. Returns the cupboards.
std::vector<DecorDesc> Arrange(std::vector<WardrobeDesc>& ws, const std::vector<std::vector<int>>& columns) {
  // Two passes are needed: the cupboards and the starting x depend on the total width and on the
  // tallest column, which are known only when every column has been measured.
  std::vector<float> widths;
  float total = 0, tallest = 0;
  std::vector<float> heights;
  for (const auto& col : columns) {
    float w = 0, h = 0;
    for (int i : col) {
      // A column is as wide as its widest wardrobe with its side boards; narrower ones are centred
      // in it. In a column with lengths 4 and 3, the shorter one leaves half a unit free on either
      // side.
      w = std::max(w, static_cast<float>(ws[static_cast<size_t>(i - 1)].length) + 2 * kBoard);
      // Counts a gap above the topmost wardrobe as well. The placing pass adds up in the same way,
      // so `y` ends at exactly this height.
      h += BoxHeight(ws[static_cast<size_t>(i - 1)]) + kGap;
    }
    widths.push_back(w);
    heights.push_back(h);
    // A gap is counted after the last column too, so the centre of a lone column comes out at x =
    // -0.02.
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
      // `y` is the underside of the wardrobe's base, while the position is the centre of its grid,
      // hence the base thickness and half the height on top. Each wardrobe must appear in one
      // column, since this is where it gets its place.
      w.pos = Vector3(cx, y + BaseThickness(w.kind) + static_cast<float>(w.height) / 2,
                      kFront + static_cast<float>(w.width) / 2);
      y += BoxHeight(w) + kGap;
    }
    // A cupboard is 1.6 tall and stands directly on the column, so 1.7 leaves at least 0.1 below
    // the top of the tallest column.
    if (tallest - heights[c] >= 1.7f)
      cupboards.push_back(
          {"cupboard" + std::to_string(c + 1), DecorKind::Cabinet, {cx, y + 0.8f, 0.5f}, widths[c], 0});
    // A closet wider than tall gets a row of cupboards on its crown, so that
    // it stands as tall as the screen is.
    if (total > tallest + 1)
      cupboards.push_back({"top" + std::to_string(c + 1),
                           DecorKind::Cabinet,
                           {cx, tallest + 0.22f + 0.8f, 0.5f},
                           widths[c],
                           0});
    x += widths[c] + kGap;
  }
  return cupboards;
}

// What a level's author writes down. The recipes below fill it by position, so a new field belongs
// at the end or all of them shift.
struct Recipe {
  int number;
  // Handed on to LevelDesc unchanged; the recipes of the last levels derive it as number % 6,
  // which keeps it from 0 to 5.
  int wall;
  std::vector<WardrobeDesc> wardrobes;
  // Wardrobe numbers count from 1 in the order of `wardrobes`, each column from bottom to top: {3,
  // 2, 1} puts the first wardrobe on top.
  std::vector<std::vector<int>> columns;
  std::vector<BasketDesc> baskets;
  std::vector<std::pair<int, int>> related;  // pairs of wardrobe numbers
  std::vector<DecorDesc> decor;              // placed relative to the closet: see Level()
};

// The floor the plinth stands on, as the room builder lays it.
constexpr float kFloorY = -kBoard - 0.18f - 0.25f;

// Takes the recipe by value and empties it. The wardrobes must be placed before the closet's edges
// are measured, and the edges before any decoration is put beside them.
LevelDesc Level(Recipe r) {
  LevelDesc l;
  l.number = r.number;
  l.wall = r.wall;
  l.wardrobes = std::move(r.wardrobes);
  // The cupboards come first in the list, and the recipe's own decorations follow.
  l.decor = Arrange(l.wardrobes, r.columns);
  // A pair is written once in the recipe but recorded on both wardrobes, so that each one's
  // close-up is framed around the same group.
  for (auto [a, b] : r.related) {
    l.wardrobes[static_cast<size_t>(a - 1)].related.push_back(b);
    l.wardrobes[static_cast<size_t>(b - 1)].related.push_back(a);
  }
  l.baskets = std::move(r.baskets);
  float left = 0, right = 0;
  for (const WardrobeDesc& w : l.wardrobes) {
    // Boards are included, so decorations keep their distance from the outer face of the closet
    // and not from its cells.
    left = std::min(left, w.pos.x - static_cast<float>(w.length) / 2 - kBoard);
    right = std::max(right, w.pos.x + static_cast<float>(w.length) / 2 + kBoard);
  }
  // Decoration x is given from the closet's edge: negative values stand left
  // of it, positive ones right of it; y from the floor.
  for (DecorDesc d : r.decor) {
    for (const DecorDesc& other : l.decor)
      if (other.id == d.id) d.id += std::to_string(l.decor.size());
    // Adds a margin of 0.2: -0.9 stands 1.1 left of the closet and 0.6 stands 0.8 right of it.
    // Zero counts as right.
    d.pos.x = d.pos.x < 0 ? left - 0.2f + d.pos.x : right + 0.2f + d.pos.x;
    // Recipes give y from the floor, so 0 stands on it; the closet's own zero is higher, at the
    // underside of the lowest wardrobes.
    d.pos.y += kFloorY;
    l.decor.push_back(d);
  }
  return l;
}

// x is relative to the closet's edge, as Level() reads it. The fixed z lies behind the flush
// fronts at -1, so opening wardrobes do not run into the plant; levels that want one in front
// write it out in full.
DecorDesc Plant(float x, float size = 1.1f) { return {"plant", DecorKind::Plant, {x, 0, 0.2f}, size, 0}; }
DecorDesc Lamp(float x) { return {"lamp", DecorKind::Lamp, {x, 0, 0.3f}, 1.3f, 0}; }
// Unlike the plant and the lamp it hangs, so it takes a height above the floor as well.
DecorDesc Mirror(float x, float y) { return {"mirror", DecorKind::Mirror, {x, y, 1.2f}, 1.3f, 0}; }

// Level 1 teaches the game: a hanging rail above a shelf, framed so that the
// guide's hand points at the rail at (180, 250) and at the shelf at
// (180, -450), drags across the rail at y 400 and across the shelf at y 25,
// and taps the first basket at (-75, -999).
LevelDesc Level1() {
  // The column {2, 1} puts the shelf below and the rail above. The four dresses take the rail's
  // four slots, and the towels and boxes have to fill the shelf's 4 * 1 * 2 = 8 cells between
  // them.
  LevelDesc l = Level({1,
                       0,
                       {R(4, 2, 4, {K::Dress}, 0), S(4, 1, 2, {K::Towel, K::Box}, 4)},
                       {{2, 1}},
                       {{K::Dress, 4}, {K::Towel, 2}, {K::Box, 4}},
                       {},
                       {Plant(-1.3f, 1.2f), Mirror(-0.9f, 4.7f)}});
  const WardrobeDesc& rail = l.wardrobes[0];
  // The upper face of the rail's top board, from which the cupboard is placed.
  const float top = rail.pos.y + static_cast<float>(rail.height) / 2 + kBoard;
  // Added after Level() has run, so its position is in world units and not counted from the
  // closet's edge or the floor. Its underside ends 0.23 above the rail.
  l.decor.push_back({"cupboard", DecorKind::Cabinet, {0, top + 1.03f, 0.4f}, 4.6f, 0});
  // These framings and the rail's and shelf's places together decide where the guide's points
  // land; changing the grid sizes, the columns or the numbers here moves the wardrobes away from
  // the hand.
  l.wardrobes[0].framing = Framing{{3, 0, 0}, {0, 330}, 0.95f, 24};
  l.wardrobes[1].framing = Framing{{12, 0, 0}, {0, 60}, 0.95f, 24};
  // Setting this also makes the level builder leave cupboards out of the overview's box, so the
  // one added above does not shift the view.
  l.overviewFraming = Framing{{0, 0, 0}, {150, -40}, 0.6f, 24};
  l.firstBasketAt = engine::Vector2{-75, -150};
  l.basketPixelsPerUnit = 26;
  return l;
}

// Kinds grouped by the room they take, for the closets of the last levels.
const std::vector<K> kSmall = {K::Socks,       K::Underpants,  K::Underpants2, K::Underpants3, K::Belt,
                               K::Bowtie,      K::Bracelet,    K::Wristwatch,  K::Necklace,    K::Necklace2,
                               K::Sunglasses1, K::Sunglasses2, K::Gzhuangguan, K::Gzshoulian,  K::Gzxianglian,
                               K::Gzneiku,     K::Gzwa,        K::chaopiao,    K::yingbi,      K::zuanshi};
// The recipes put these beside small things: two of them and four small items share a drawer of 4
// by 2, so each must take two cells where a small one takes one.
const std::vector<K> kLong = {K::Underwear, K::Underwear2, K::Underwear3, K::Scarf, K::Gzneiyi, K::jintiao};
const std::vector<K> kFolded = {K::Towel, K::Shoes, K::Gzshuijingxie};
const std::vector<K> kCube = {K::Roll, K::Box};
// Two each of two kinds fill a shelf of 4 * 2 * 2 = 16 cells in ClosetOfNine, so a kind added here
// has to take four cells.
const std::vector<K> kFlat = {K::Tshirt, K::Vest,   K::Vest2,  K::Vest3,    K::Trousers2,
                              K::Shoes2, K::Shoes3, K::Shoes5, K::Gzduanxiu};
// Three each of two kinds must fill 3 * 2 * 2 = 12 cells, which means two cells apiece.
const std::vector<K> kTall = {K::Pillow, K::Camisole, K::Necktie, K::Gzwanou};
// ClosetOfNine picks four in a row from these five. With fewer than four the picks would wrap
// round and give two baskets of one kind, which CheckLevel reports.
const std::vector<K> kShirts = {K::Shirt, K::Shirt2, K::Dress3, K::Dress6, K::Gzqunduan};
// Hung on rails, where each takes one slot; only depth and height have to fit. The closets below
// hang them on rails 2 deep and 4 tall.
const std::vector<K> kDresses = {K::Dress,    K::Dress2, K::Dress4,    K::Dress5,
                                 K::Trousers, K::Gzqun,  K::Gzqunchang};
// Deeper than the other hanging things are given: the recipes use them on a rail 3 deep and 4
// tall.
const std::vector<K> kCoats = {K::Jacket, K::LooseCoat, K::Windbreaker, K::Gzdoupeng};

// The i-th kind of a group, counting on from a level's own start.
K Pick(const std::vector<K>& group, int i) { return group[static_cast<size_t>(i) % group.size()]; }

// Three columns of three: drawers below, shelves in the middle, rails on top.
Recipe ClosetOfNine(int number, int seed) {
  // The seed only moves the picks along their groups; grids and counts stay fixed. The level
  // therefore stays exact as long as the kinds within one group take the same number of cells.
  const int n = seed;
  // Neighbouring picks from one group differ as long as the group is at least as long as the run.
  // With seed 0 these are the first five of kSmall.
  const K s1 = Pick(kSmall, n), s2 = Pick(kSmall, n + 1), s3 = Pick(kSmall, n + 2), s4 = Pick(kSmall, n + 3),
          s5 = Pick(kSmall, n + 4);
  const K h1 = Pick(kShirts, n), h2 = Pick(kShirts, n + 1), h3 = Pick(kShirts, n + 2),
          h4 = Pick(kShirts, n + 3);
  const K d1 = Pick(kDresses, n), d2 = Pick(kDresses, n + 1);
  const K q1 = Pick(kFlat, n), q2 = Pick(kFlat, n + 1);
  const K p1 = Pick(kTall, n), p2 = Pick(kTall, n + 1);
  const K t = Pick(kFolded, n), c = Pick(kCube, n), l = Pick(kLong, n);
  // Each wardrobe's items balance on their own here, since no kind is accepted twice: the first
  // drawer has 3 * 2 = 6 cells for three and three small things, the middle rail four slots for
  // two and two dresses.
  Recipe r{number,
           number % 6,
           {D(3, 2, {s1, s2}, n), S(3, 1, 3, {t, c}, n + 1), R(3, 2, 3, {h1, h2}, n + 2),
            D(4, 2, {l, s3}, n + 3), Panel(S(4, 2, 2, {q1, q2}, n + 4)), R(4, 2, 4, {d1, d2}, n + 5),
            D(3, 2, {s4, s5}, n + 6), Tray(S(3, 2, 2, {p1, p2}, n + 7)), R(3, 2, 3, {h3, h4}, n + 1)},
           {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}},
           {{s1, 3},
            {s2, 3},
            {t, 3},
            {c, 3},
            {h1, 2},
            {h2, 1},
            {l, 2},
            {s3, 4},
            {q1, 2},
            {q2, 2},
            {d1, 2},
            {d2, 2},
            {s4, 3},
            {s5, 3},
            {p1, 3},
            {p2, 3},
            {h3, 2},
            {h4, 1}},
           {},
           {Plant(-0.9f), Lamp(0.6f)}};
  return r;
}

// A deep coat column beside a long rail in two halves over drawers and shelves.
Recipe ClosetWithCoats(int number, int seed) {
  const int n = seed;
  // Starts 5 further along the group than ClosetOfNine does, so equal seeds would still give other
  // small things.
  const K s1 = Pick(kSmall, n + 5), s2 = Pick(kSmall, n + 6), s3 = Pick(kSmall, n + 7),
          s4 = Pick(kSmall, n + 8), s5 = Pick(kSmall, n + 9), s6 = Pick(kSmall, n + 10);
  const K co1 = Pick(kCoats, n), co2 = Pick(kCoats, n + 1);
  // Three different dresses shared by the two rails, numbers 6 and 9: two of each make six items
  // for 3 + 3 slots.
  const K d1 = Pick(kDresses, n + 2), d2 = Pick(kDresses, n + 3), d3 = Pick(kDresses, n + 4);
  const K q = Pick(kFlat, n + 2), c = Pick(kCube, n + 1), l = Pick(kLong, n + 1);
  const K p1 = Pick(kTall, n + 2), p2 = Pick(kTall, n + 3), t = Pick(kFolded, n + 1);
  // The first drawer hides the plant because it slides out where the plant stands, at z = -1.6 in
  // front of the fronts. The coats' rail comes down in front of the shelf below it.
  Recipe r{number,
           number % 6,
           {Hides(D(3, 3, {s1, s2, s3}, n), {"plant"}), S(3, 3, 2, {K::Shoes6, K::Box}, n + 1),
            Lift(R(3, 3, 4, {co1, co2}, n + 2)), D(3, 2, {s4, s5}, n + 3), S(3, 2, 2, {q, c}, n + 4),
            R(3, 2, 4, {d1, d2, d3}, n + 5), D(3, 2, {s6, l}, n + 6), Panel(S(3, 2, 2, {p1, p2, t}, n + 7)),
            R(3, 2, 4, {d1, d2, d3}, n + 5)},
           {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}},
           {{s1, 3},
            {s2, 3},
            {s3, 3},
            {K::Shoes6, 1},
            {K::Box, 6},
            {co1, 2},
            {co2, 1},
            {s4, 3},
            {s5, 3},
            {q, 2},
            {c, 4},
            {d1, 2},
            {d2, 2},
            {d3, 2},
            {s6, 2},
            {l, 2},
            {p1, 2},
            {p2, 2},
            {t, 2}},
           {{6, 9}},
           {{"plant", DecorKind::Plant, {-0.1f, 0, -1.6f}, 0.9f, 0}}};
  // The second shelf always holds boxes, so a picked Box would make two baskets of one kind and
  // join two wardrobes into one pool. Roll, the other cube, takes its place in shelf 5 and in
  // basket 11 alike; the count stays at 4. Of the seeds used, only 4 leads here.
  if (c == K::Box) r.wardrobes[4].accepts = {q, K::Roll}, r.baskets[10].kind = K::Roll;
  return r;
}

// Two rail halves over shelves and drawers, and a narrow column of bags.
Recipe ClosetWithBags(int number, int seed) {
  const int n = seed;
  const K s1 = Pick(kSmall, n + 11), s2 = Pick(kSmall, n + 12), s3 = Pick(kSmall, n + 13),
          s4 = Pick(kSmall, n + 14);
  const K q1 = Pick(kFlat, n + 3), q2 = Pick(kFlat, n + 4);
  // The steps 1, 5 and 6 stay different in a group of seven whatever the seed is.
  const K d1 = Pick(kDresses, n + 1), d2 = Pick(kDresses, n + 5), d3 = Pick(kDresses, n + 6);
  const K p1 = Pick(kTall, n);
  // One bag has the whole shelf to itself, so either kind must fill all of its 2 * 2 * 2 = 8
  // cells.
  const K bag = n % 2 ? K::Bag1 : K::Shoes4;
  // The two rails take the same three kinds and are related, so they open together and share six
  // slots for two dresses of each kind.
  Recipe r{number,
           number % 6,
           {D(3, 2, {s1, s2}, n), Tray(S(3, 2, 2, {q1, K::Socks}, n + 1)), R(3, 2, 4, {d1, d2, d3}, n + 2),
            D(3, 2, {s3, s4}, n + 3), S(3, 2, 2, {q2, K::Roll}, n + 4), R(3, 2, 4, {d1, d2, d3}, n + 2),
            Panel(S(2, 1, 4, {p1, K::Box}, n + 5)), S(2, 2, 2, {bag}, n + 6),
            R(2, 1, 3, {K::Leggings, K::Gzquanzhang}, n + 7)},
           {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}},
           {{s1, 3},
            {s2, 3},
            {q1, 2},
            {K::Socks, 4},
            {d1, 2},
            {d2, 2},
            {d3, 2},
            {s3, 3},
            {s4, 3},
            {q2, 2},
            {K::Roll, 4},
            {p1, 2},
            {K::Box, 4},
            {bag, 1},
            {K::Leggings, 1},
            {K::Gzquanzhang, 1}},
           {{3, 6}},
           {Mirror(-0.8f, 4.2f)}};
  // Rolled socks are both a shelf and a drawer thing: keep them out of the drawers here.
  for (int w : {0, 3})
    for (K& k : r.wardrobes[static_cast<size_t>(w)].accepts)
      if (k == K::Socks) k = K::Underpants3;
  // The same change for the drawers' four baskets; basket 4, the shelf's own socks, must stay.
  // With seed 6 the fourth pick wraps round to Socks (20 % 20 = 0) and turns into Underpants3. A
  // seed whose picks hold both kinds would end with two equal baskets.
  for (size_t b : {size_t(0), size_t(1), size_t(7), size_t(8)})
    if (r.baskets[b].kind == K::Socks) r.baskets[b].kind = K::Underpants3;
  return r;
}

// The levels after the first, in playing order. A level's number comes from its recipe and not
// from its place in the list, and the numbers go from 13 straight to 15.
std::vector<Recipe> Recipes() {
  std::vector<Recipe> r;
  // Level 2: one column (a rail, a shelf, a drawer) and five baskets, so
  // that the row scrolls for the guide's last hint.
  r.push_back(
      {2,
       1,
       {R(3, 2, 3, {K::Shirt}, 2), S(3, 1, 2, {K::Roll, K::Pillow}, 1), D(3, 2, {K::Shoes, K::Socks}, 3)},
       {{3, 2, 1}},
       {{K::Shirt, 3}, {K::Roll, 2}, {K::Pillow, 2}, {K::Shoes, 2}, {K::Socks, 2}},
       {},
       {Plant(-0.9f), Lamp(0.6f)}});
  // The column of two stands beside one of three. No kind is taken by two wardrobes, so each
  // wardrobe has to balance by itself: the last drawer, 3 by 2, takes three socks and three
  // underpants.
  r.push_back(
      {3,
       2,
       {R(3, 2, 4, {K::Dress, K::Shirt}, 0), S(3, 1, 2, {K::Towel, K::Roll}, 4),
        D(3, 2, {K::Socks, K::Underpants}, 1), S(2, 1, 3, {K::Shoes}, 5), Panel(S(2, 2, 2, {K::Tshirt}, 2))},
       {{3, 2, 1}, {4, 5}},
       {{K::Dress, 2},
        {K::Shirt, 1},
        {K::Towel, 2},
        {K::Roll, 2},
        {K::Socks, 3},
        {K::Underpants, 3},
        {K::Shoes, 3},
        {K::Tshirt, 2}},
       {},
       {Plant(-0.9f)}});
  // The first level with related wardrobes. Both rails accept both dresses, so they are balanced
  // as one pool: 3 + 2 slots for three dresses of one kind and two of the other.
  r.push_back({4,
               3,
               {R(3, 2, 4, {K::Dress, K::Dress2}, 1), R(2, 2, 4, {K::Dress, K::Dress2}, 1),
                D(3, 2, {K::Underwear, K::Socks}, 0), D(2, 2, {K::Bracelet, K::Belt}, 3),
                Panel(S(3, 2, 2, {K::Pillow, K::Box}, 4)), S(2, 2, 2, {K::Shoes2}, 6)},
               {{3, 5, 1}, {4, 6, 2}},
               {{K::Dress, 3},
                {K::Dress2, 2},
                {K::Underwear, 2},
                {K::Socks, 2},
                {K::Bracelet, 2},
                {K::Belt, 2},
                {K::Pillow, 4},
                {K::Box, 4},
                {K::Shoes2, 2}},
               {{1, 2}},
               {Lamp(0.6f)}});
  // The plant stands left of the closet and in front of it, at the foot of the wide drawer, which
  // therefore has to hide it on opening. The rail above the shelf is a lift, so it comes down to
  // the player.
  r.push_back({5,
               4,
               {Hides(D(4, 2, {K::Socks, K::Underpants2, K::Underwear}, 2), {"plant"}),
                S(4, 2, 2, {K::Tshirt, K::Vest}, 0), Lift(R(4, 2, 4, {K::Trousers, K::Dress}, 5)),
                S(2, 1, 4, {K::Shoes, K::Towel}, 3), S(2, 1, 2, {K::Pillow}, 6)},
               {{1, 2, 3}, {4, 5}},
               {{K::Socks, 2},
                {K::Underpants2, 2},
                {K::Underwear, 2},
                {K::Tshirt, 2},
                {K::Vest, 2},
                {K::Trousers, 2},
                {K::Dress, 2},
                {K::Shoes, 2},
                {K::Towel, 2},
                {K::Pillow, 2}},
               {},
               {{"plant", DecorKind::Plant, {-0.2f, 0, -1.6f}, 0.9f, 0}}});
  // The two rails take different kinds and are not related, so each is filled and framed alone,
  // with three slots each.
  r.push_back({6,
               5,
               {D(3, 2, {K::Bracelet, K::Wristwatch, K::Necklace}, 7),
                Panel(S(3, 1, 3, {K::Towel, K::Roll}, 1)), R(3, 2, 3, {K::Shirt, K::Shirt2}, 4),
                Tray(S(3, 2, 2, {K::Bag2, K::Box}, 2)), R(3, 2, 4, {K::Dress3, K::Dress}, 0)},
               {{1, 2, 3}, {4, 5}},
               {{K::Bracelet, 2},
                {K::Wristwatch, 2},
                {K::Necklace, 2},
                {K::Towel, 3},
                {K::Roll, 3},
                {K::Shirt, 2},
                {K::Shirt2, 1},
                {K::Bag2, 2},
                {K::Box, 4},
                {K::Dress3, 1},
                {K::Dress, 2}},
               {},
               {Plant(-0.9f), Mirror(0.6f, 3.5f)}});
  // All wardrobes here are 3 deep to take coats and large boxes. One Box2 has to fill a shelf of 3
  // * 3 * 2 = 18 cells alone.
  r.push_back(
      {7,
       0,
       {R(3, 3, 4, {K::Jacket, K::LooseCoat}, 3), R(3, 3, 4, {K::Windbreaker}, 3), S(3, 3, 2, {K::Box2}, 5),
        S(2, 3, 2, {K::Shoes6}, 1), D(3, 3, {K::Underpants, K::Bowtie, K::Underpants3}, 2),
        D(2, 3, {K::Socks, K::Sunglasses1}, 6)},
       {{5, 3, 1}, {6, 4, 2}},
       {{K::Jacket, 2},
        {K::LooseCoat, 1},
        {K::Windbreaker, 3},
        {K::Box2, 1},
        {K::Shoes6, 1},
        {K::Underpants, 3},
        {K::Bowtie, 3},
        {K::Underpants3, 3},
        {K::Socks, 3},
        {K::Sunglasses1, 3}},
       {},
       {Lamp(0.5f)}});
  // The related rails differ in length, 4 and 3 slots, which is why the dresses count 3 + 2 + 2 =
  // 7 over both and not per rail.
  r.push_back({8,
               1,
               {D(4, 2, {K::Underwear2, K::Scarf}, 4), Panel(S(4, 2, 3, {K::Bag1, K::Tshirt}, 0)),
                R(4, 2, 4, {K::Dress4, K::Dress5, K::Trousers}, 2), D(3, 2, {K::Necklace2, K::Wristwatch}, 7),
                S(3, 1, 3, {K::Pillow, K::Roll}, 1), R(3, 2, 4, {K::Dress4, K::Dress5, K::Trousers}, 2)},
               {{1, 2, 3}, {4, 5, 6}},
               {{K::Underwear2, 2},
                {K::Scarf, 2},
                {K::Bag1, 2},
                {K::Tshirt, 2},
                {K::Dress4, 3},
                {K::Dress5, 2},
                {K::Trousers, 2},
                {K::Necklace2, 3},
                {K::Wristwatch, 3},
                {K::Pillow, 3},
                {K::Roll, 3}},
               {{3, 6}},
               {Plant(-0.9f)}});
  // A tray and a lift stand in the same column with a shelf between them; the lift comes down in
  // front of that shelf.
  r.push_back(
      {9,
       2,
       {Tray(S(3, 2, 2, {K::Shoes3, K::Box}, 3)), S(3, 1, 2, {K::Towel, K::Socks}, 5),
        Lift(R(3, 2, 4, {K::Dress, K::Dress6}, 0)), D(4, 2, {K::Belt, K::Bowtie, K::Underwear3}, 6),
        Panel(S(4, 2, 2, {K::Vest2, K::Trousers2}, 2)), R(4, 2, 3, {K::Shirt, K::Dress3, K::Shirt2}, 4)},
       {{1, 2, 3}, {4, 5, 6}},
       {{K::Shoes3, 2},
        {K::Box, 4},
        {K::Towel, 2},
        {K::Socks, 2},
        {K::Dress, 2},
        {K::Dress6, 1},
        {K::Belt, 2},
        {K::Bowtie, 2},
        {K::Underwear3, 2},
        {K::Vest2, 2},
        {K::Trousers2, 2},
        {K::Shirt, 2},
        {K::Dress3, 1},
        {K::Shirt2, 1}},
       {},
       {Lamp(0.5f)}});
  // Two shelves are filled by a single bag each, of 3 * 2 * 2 and 2 * 2 * 3 cells, so these bags
  // fit only one way. The second plant's id gets a number added in Level().
  r.push_back({10,
               3,
               {D(3, 3, {K::Necklace, K::Bracelet, K::Sunglasses2}, 7), S(3, 2, 2, {K::Bag3}, 2),
                R(3, 2, 4, {K::Dress2, K::Dress5}, 0), D(2, 2, {K::Wristwatch}, 4),
                Panel(S(2, 2, 3, {K::Bag4}, 1)), R(2, 2, 3, {K::Shirt2}, 5)},
               {{1, 2, 3}, {4, 5, 6}},
               {{K::Necklace, 3},
                {K::Bracelet, 3},
                {K::Sunglasses2, 3},
                {K::Bag3, 1},
                {K::Dress2, 2},
                {K::Dress5, 1},
                {K::Wristwatch, 4},
                {K::Bag4, 1},
                {K::Shirt2, 2}},
               {},
               {Plant(-0.9f), Plant(0.9f, 0.9f)}});
  // The last rail is only 1 deep, so it suits nothing but flat hanging things; CheckLevel compares
  // their width with it.
  r.push_back({11,
               4,
               {D(3, 2, {K::Socks, K::Gzwa}, 1), S(3, 2, 2, {K::Shoes4, K::Box}, 3),
                R(3, 2, 4, {K::Dress, K::Dress4}, 0), D(3, 2, {K::Underwear, K::Underpants}, 6),
                Panel(S(3, 1, 3, {K::Camisole, K::Roll}, 4)), R(3, 1, 3, {K::Leggings, K::Necktie}, 2)},
               {{1, 2, 3}, {4, 5, 6}},
               {{K::Socks, 3},
                {K::Gzwa, 3},
                {K::Shoes4, 1},
                {K::Box, 4},
                {K::Dress, 2},
                {K::Dress4, 1},
                {K::Underwear, 2},
                {K::Underpants, 2},
                {K::Camisole, 3},
                {K::Roll, 3},
                {K::Leggings, 2},
                {K::Necktie, 1}},
               {},
               {Plant(-0.9f), Lamp(0.5f)}});
  // The first level with a lock: shelf 5 stays shut behind a task of 45 seconds, and its bags and
  // pillows go nowhere else. The rails are related and share seven items.
  r.push_back(
      {12,
       5,
       {D(4, 2, {K::Scarf, K::Underwear2}, 7), Tray(S(4, 2, 2, {K::Tshirt, K::Vest3}, 1)),
        R(4, 2, 4, {K::Shirt, K::Shirt2, K::Dress3}, 2), D(3, 2, {K::Sunglasses1, K::Sunglasses2}, 5),
        Locked(S(3, 2, 2, {K::Bag2, K::Pillow}, 4), 45), R(3, 2, 4, {K::Shirt, K::Shirt2, K::Dress3}, 2)},
       {{1, 2, 3}, {4, 5, 6}},
       {{K::Scarf, 2},
        {K::Underwear2, 2},
        {K::Tshirt, 2},
        {K::Vest3, 2},
        {K::Shirt, 3},
        {K::Shirt2, 2},
        {K::Dress3, 2},
        {K::Sunglasses1, 3},
        {K::Sunglasses2, 3},
        {K::Bag2, 2},
        {K::Pillow, 2}},
       {{3, 6}},
       {Mirror(-0.8f, 4.0f), Plant(0.9f)}});
  // Here the plant stands right of the closet, since x is positive, in front of the last column,
  // whose bottom drawer is the one that hides it.
  r.push_back({13,
               0,
               {D(3, 2, {K::Bracelet, K::Necklace}, 2), R(3, 2, 4, {K::Dress2, K::Dress6}, 0),
                S(3, 1, 2, {K::Shoes, K::Socks}, 5), Panel(S(3, 2, 2, {K::Bag1, K::Box}, 3)),
                S(3, 1, 2, {K::Towel, K::Roll}, 1), Hides(D(3, 2, {K::Belt, K::Bowtie}, 6), {"plant"}),
                Lift(R(3, 2, 4, {K::Trousers, K::Dress5}, 4))},
               {{1, 2}, {3, 4, 5}, {6, 7}},
               {{K::Bracelet, 3},
                {K::Necklace, 3},
                {K::Dress2, 2},
                {K::Dress6, 1},
                {K::Shoes, 2},
                {K::Socks, 2},
                {K::Bag1, 1},
                {K::Box, 4},
                {K::Towel, 2},
                {K::Roll, 2},
                {K::Belt, 3},
                {K::Bowtie, 3},
                {K::Trousers, 2},
                {K::Dress5, 1}},
               {},
               {{"plant", DecorKind::Plant, {0.3f, 0, -1.2f}, 0.9f, 0}}});
  // Nine wardrobes in three columns. The rails of the first two columns are related and take six
  // dresses between them; the narrow third column balances shelf by shelf.
  r.push_back({15,
               2,
               {D(3, 2, {K::Wristwatch, K::Necklace2}, 7), S(3, 2, 2, {K::Shoes3, K::Socks}, 2),
                R(3, 2, 4, {K::Dress, K::Dress2, K::Dress4}, 0), D(3, 2, {K::Underpants2, K::Underpants3}, 4),
                S(3, 2, 2, {K::Vest, K::Roll}, 6), R(3, 2, 4, {K::Dress, K::Dress2, K::Dress4}, 0),
                Panel(S(2, 1, 4, {K::Pillow, K::Box}, 3)), S(2, 2, 2, {K::Bag1}, 5),
                R(2, 1, 2, {K::Necktie, K::Camisole}, 1)},
               {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}},
               {{K::Wristwatch, 3},
                {K::Necklace2, 3},
                {K::Shoes3, 2},
                {K::Socks, 4},
                {K::Dress, 2},
                {K::Dress2, 2},
                {K::Dress4, 2},
                {K::Underpants2, 3},
                {K::Underpants3, 3},
                {K::Vest, 2},
                {K::Roll, 4},
                {K::Pillow, 2},
                {K::Box, 4},
                {K::Bag1, 1},
                {K::Necktie, 1},
                {K::Camisole, 1}},
               {{3, 6}},
               {Plant(-0.9f)}});
  // The shelf of 4 * 2 * 3 = 24 cells takes three each of two kinds, so these must fill four cells
  // apiece.
  r.push_back(
      {16,
       3,
       {Hides(D(4, 2, {K::Scarf, K::Gzneiyi}, 7), {"plant"}), Tray(S(4, 2, 3, {K::Shoes5, K::Trousers2}, 0)),
        R(4, 2, 4, {K::Gzqun, K::Gzqunchang}, 2), D(3, 3, {K::Gzshoulian, K::Gzxianglian, K::Gzhuangguan}, 5),
        Panel(S(3, 1, 3, {K::Gzwanou, K::Gzneiku}, 4)), R(3, 2, 3, {K::Gzqunduan, K::Dress6}, 1)},
       {{1, 2, 3}, {4, 5, 6}},
       {{K::Scarf, 2},
        {K::Gzneiyi, 2},
        {K::Shoes5, 3},
        {K::Trousers2, 3},
        {K::Gzqun, 2},
        {K::Gzqunchang, 2},
        {K::Gzshoulian, 3},
        {K::Gzxianglian, 3},
        {K::Gzhuangguan, 3},
        {K::Gzwanou, 3},
        {K::Gzneiku, 3},
        {K::Gzqunduan, 2},
        {K::Dress6, 1}},
       {},
       {{"plant", DecorKind::Plant, {-0.2f, 0, -1.4f}, 0.9f, 0}, Mirror(0.7f, 3.8f)}});
  // The rail in the first column is 3 deep for the coats, the others 2; the fronts still line up,
  // because Arrange measures depth from the front.
  r.push_back({17,
               4,
               {D(3, 2, {K::chaopiao, K::yingbi}, 3), S(3, 3, 2, {K::Box2}, 1),
                R(3, 3, 4, {K::LooseCoat, K::Gzdoupeng}, 0), D(3, 2, {K::jintiao, K::zuanshi}, 4),
                Panel(S(3, 2, 2, {K::Bag3}, 6)), R(3, 2, 4, {K::Trousers, K::Dress}, 2),
                S(2, 2, 3, {K::Bag4}, 5), Lift(R(2, 2, 4, {K::Dress5}, 7))},
               {{1, 2, 3}, {4, 5, 6}, {7, 8}},
               {{K::chaopiao, 3},
                {K::yingbi, 3},
                {K::Box2, 1},
                {K::LooseCoat, 2},
                {K::Gzdoupeng, 1},
                {K::jintiao, 2},
                {K::zuanshi, 2},
                {K::Bag3, 1},
                {K::Trousers, 2},
                {K::Dress, 1},
                {K::Bag4, 1},
                {K::Dress5, 2}},
               {},
               {Lamp(-0.8f)}});
  // The locked wardrobe is a drawer this time, at the foot of the third column, and the shelf
  // directly above it pulls out as a tray.
  r.push_back({18,
               5,
               {D(3, 2, {K::Socks, K::Sunglasses1}, 1), S(3, 1, 3, {K::Towel, K::Roll}, 4),
                R(3, 2, 3, {K::Shirt, K::Shirt2}, 2), D(4, 2, {K::Underwear3, K::Bracelet}, 6),
                Panel(S(4, 2, 2, {K::Tshirt, K::Shoes2}, 0)), R(4, 2, 4, {K::Dress, K::Dress2, K::Dress3}, 3),
                Locked(D(3, 2, {K::Belt, K::Wristwatch}, 7), 45), Tray(S(3, 2, 2, {K::Bag2, K::Pillow}, 5)),
                R(3, 2, 3, {K::Dress6, K::Gzqunduan}, 2)},
               {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}},
               {{K::Socks, 3},
                {K::Sunglasses1, 3},
                {K::Towel, 3},
                {K::Roll, 3},
                {K::Shirt, 2},
                {K::Shirt2, 1},
                {K::Underwear3, 2},
                {K::Bracelet, 4},
                {K::Tshirt, 2},
                {K::Shoes2, 2},
                {K::Dress, 2},
                {K::Dress2, 1},
                {K::Dress3, 1},
                {K::Belt, 3},
                {K::Wristwatch, 3},
                {K::Bag2, 2},
                {K::Pillow, 2},
                {K::Dress6, 1},
                {K::Gzqunduan, 2}},
               {},
               {Plant(-0.9f)}});
  // The drawer at the bottom is 3 deep below wardrobes 2 deep, so it reaches further back and not
  // further forward. Its 4 * 3 = 12 cells take four each of three small kinds.
  r.push_back({19,
               0,
               {D(4, 3, {K::Underpants, K::Underpants2, K::Socks}, 2), S(4, 2, 2, {K::Shoes4}, 5),
                Lift(R(4, 2, 4, {K::Trousers, K::Dress4}, 1)), D(4, 2, {K::Scarf, K::Necklace}, 4),
                Panel(S(4, 2, 3, {K::Vest2, K::Vest3, K::Vest}, 0)), R(4, 2, 3, {K::Shirt2, K::Dress6}, 6)},
               {{1, 2, 3}, {4, 5, 6}},
               {{K::Underpants, 4},
                {K::Underpants2, 4},
                {K::Socks, 4},
                {K::Shoes4, 2},
                {K::Trousers, 2},
                {K::Dress4, 2},
                {K::Scarf, 2},
                {K::Necklace, 4},
                {K::Vest2, 2},
                {K::Vest3, 2},
                {K::Vest, 2},
                {K::Shirt2, 2},
                {K::Dress6, 2}},
               {},
               {Lamp(-0.8f), Plant(0.9f)}});
  // The same plan as ClosetWithCoats, with chosen kinds: plant and drawer at the left, rails 6 and
  // 9 related with two of each of three kinds for six slots.
  r.push_back(
      {20,
       1,
       {Hides(D(3, 3, {K::Bowtie, K::Belt, K::Gzwa}, 3), {"plant"}), S(3, 3, 2, {K::Shoes6, K::Box}, 1),
        R(3, 3, 4, {K::Jacket, K::Windbreaker}, 0), D(3, 2, {K::Wristwatch, K::Sunglasses2}, 6),
        S(3, 2, 2, {K::Shoes3, K::Roll}, 4), R(3, 2, 4, {K::Dress, K::Dress5, K::Trousers}, 2),
        D(3, 2, {K::Socks, K::Gzneiku}, 7), Panel(S(3, 2, 2, {K::Camisole, K::Necktie, K::Towel}, 5)),
        R(3, 2, 4, {K::Dress, K::Dress5, K::Trousers}, 2)},
       {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}},
       {{K::Bowtie, 3},
        {K::Belt, 3},
        {K::Gzwa, 3},
        {K::Shoes6, 1},
        {K::Box, 6},
        {K::Jacket, 2},
        {K::Windbreaker, 1},
        {K::Wristwatch, 3},
        {K::Sunglasses2, 3},
        {K::Shoes3, 2},
        {K::Roll, 4},
        {K::Dress, 2},
        {K::Dress5, 2},
        {K::Trousers, 2},
        {K::Socks, 3},
        {K::Gzneiku, 3},
        {K::Camisole, 2},
        {K::Necktie, 2},
        {K::Towel, 2}},
       {{6, 9}},
       {{"plant", DecorKind::Plant, {-0.1f, 0, -1.6f}, 0.9f, 0}}});
  // The starting points for the ten closets that follow; the multipliers below spread them, so
  // closets of one plan start at different places in the groups.
  const int seeds[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  for (int i = 0; i < 10; ++i) {
    const int number = 21 + i;
    // The three plans take turns. Levels 21, 24, 27 and 30 are ClosetOfNine with seeds 0, 6, 12
    // and 18; 22, 25 and 28 have coats, with 1, 4 and 7; 23, 26 and 29 have bags, with 6, 15 and
    // 24.
    Recipe recipe = i % 3 == 0   ? ClosetOfNine(number, seeds[i] * 2)
                    : i % 3 == 1 ? ClosetWithCoats(number, seeds[i])
                                 : ClosetWithBags(number, seeds[i] * 3);
    // Every other closet is mirrored: its columns stand the other way round.
    if (number % 2) std::reverse(recipe.columns.begin(), recipe.columns.end());
    r.push_back(std::move(recipe));
  }
  return r;
}

}  // namespace

// Numbers start again at 1 here, as they do in PrincessLevels, so a level's number alone does not
// tell which list it belongs to.
std::vector<LevelDesc> AdSceneLevels() {
  std::vector<LevelDesc> out;
  // Two wide shoe-box shelves side by side, behind glass.
  out.push_back(Level({1,
                       3,
                       {Panel(S(6, 2, 4, {K::xiehe}, 0)), Panel(S(6, 2, 4, {K::xiehe}, 2))},
                       {{1}, {2}},
                       {{K::xiehe, 8}},
                       {},
                       {}}));
  // Three narrow ones, the middle one taller.
  out.push_back(Level({2,
                       6,
                       {S(3, 2, 4, {K::xiehe}, 1), S(3, 2, 6, {K::xiehe}, 4), S(3, 2, 4, {K::xiehe}, 3)},
                       {{1}, {2}, {3}},
                       {{K::xiehe, 7}},
                       {},
                       {}}));
  // With a single kind all shelves of a level form one pool. The first has 2 * 48 = 96 cells for 8
  // pairs and the second 24 + 36 + 24 = 84 for 7, so both rest on 12 cells a pair.
  return out;
}

// Has a description type of its own and does not pass through Recipe, Arrange or Level, so nothing
// here is placed or made unique by them.
DressingDesc DressingLevel() {
  DressingDesc d;
  d.forms = 3;
  d.baskets = {{K::Underwear, 3}, {K::Underpants, 3}};
  d.wall = 5;
  return d;
}

// Built from recipes like the main levels, and held to the same balance of cells and items.
std::vector<LevelDesc> PrincessLevels() {
  std::vector<Recipe> recipes;
  recipes.push_back({1,
                     3,
                     {R(4, 2, 4, {K::Gzqun}, 0), S(4, 1, 2, {K::Gzshuijingxie, K::Gzhuangguan}, 4)},
                     {{2, 1}},
                     {{K::Gzqun, 4}, {K::Gzshuijingxie, 2}, {K::Gzhuangguan, 4}},
                     {},
                     {Plant(-1.1f), Mirror(0.7f, 3.6f)}});
  recipes.push_back({2,
                     5,
                     {R(3, 2, 4, {K::Gzqunchang}, 1), S(3, 1, 2, {K::Gzwanou}, 2),
                      D(3, 2, {K::Gzxianglian, K::Gzshoulian}, 3)},
                     {{3, 2, 1}},
                     {{K::Gzqunchang, 3}, {K::Gzwanou, 3}, {K::Gzxianglian, 3}, {K::Gzshoulian, 3}},
                     {},
                     {Lamp(0.6f)}});
  // The rail in the first column is 3 long on a shelf 4 long; Arrange centres it, so half a unit
  // stays free on each side.
  recipes.push_back({3,
                     1,
                     {R(3, 3, 4, {K::Gzdoupeng}, 5), S(4, 1, 2, {K::Gzshuijingxie, K::Gzneiyi}, 0),
                      R(3, 2, 2, {K::Gzqunduan}, 2), D(3, 2, {K::Gzwa, K::Gzneiku}, 1)},
                     {{2, 1}, {4, 3}},
                     {{K::Gzdoupeng, 3},
                      {K::Gzshuijingxie, 2},
                      {K::Gzneiyi, 2},
                      {K::Gzqunduan, 3},
                      {K::Gzwa, 3},
                      {K::Gzneiku, 3}},
                     {},
                     {Plant(-0.9f)}});
  recipes.push_back({4,
                     2,
                     {R(4, 2, 4, {K::Gzqun, K::Gzqunchang}, 4), S(4, 2, 1, {K::Gzduanxiu}, 1),
                      D(4, 2, {K::Gzhuangguan, K::Gzxianglian, K::Gzshoulian}, 0)},
                     {{3, 2, 1}},
                     {{K::Gzqun, 2},
                      {K::Gzqunchang, 2},
                      {K::Gzduanxiu, 2},
                      {K::Gzhuangguan, 3},
                      {K::Gzxianglian, 3},
                      {K::Gzshoulian, 2}},
                     {},
                     {Mirror(-0.9f, 3.4f), Lamp(0.6f)}});
  // The second column is a single rail standing directly on the plinth, one grid unit lower than
  // the rail and shelf beside it.
  recipes.push_back({5,
                     4,
                     {R(3, 1, 3, {K::Gzquanzhang}, 3), S(3, 1, 2, {K::Gzwanou, K::Gzhuangguan}, 5),
                      R(3, 2, 4, {K::Gzqun}, 0)},
                     {{2, 1}, {3}},
                     {{K::Gzquanzhang, 3}, {K::Gzwanou, 2}, {K::Gzhuangguan, 2}, {K::Gzqun, 3}},
                     {},
                     {Plant(-0.9f)}});
  recipes.push_back(
      {6,
       0,
       {R(3, 2, 4, {K::Gzqunchang}, 2), S(4, 1, 2, {K::Gzshuijingxie}, 4), D(3, 2, {K::Gzneiku, K::Gzwa}, 1),
        R(2, 3, 4, {K::Gzdoupeng}, 3), S(2, 2, 2, {K::Gzduanxiu}, 5)},
       {{3, 2, 1}, {5, 4}},
       {{K::Gzqunchang, 3},
        {K::Gzshuijingxie, 4},
        {K::Gzneiku, 3},
        {K::Gzwa, 3},
        {K::Gzdoupeng, 2},
        {K::Gzduanxiu, 2}},
       {},
       {Lamp(0.6f)}});
  // Three columns, each 2 long throughout, so all wardrobes in a column share their side edges.
  // The drawers below hold four small things each.
  recipes.push_back({7,
                     5,
                     {R(2, 2, 4, {K::Gzqun}, 0), D(2, 2, {K::Gzhuangguan}, 3), R(2, 2, 2, {K::Gzqunduan}, 1),
                      S(2, 1, 2, {K::Gzwanou}, 4), R(2, 1, 3, {K::Gzquanzhang}, 5),
                      D(2, 2, {K::Gzxianglian, K::Gzshoulian}, 2)},
                     {{2, 1}, {4, 3}, {6, 5}},
                     {{K::Gzqun, 2},
                      {K::Gzhuangguan, 4},
                      {K::Gzqunduan, 2},
                      {K::Gzwanou, 2},
                      {K::Gzquanzhang, 2},
                      {K::Gzxianglian, 2},
                      {K::Gzshoulian, 2}},
                     {},
                     {Plant(-0.9f), Mirror(0.7f, 3.4f)}});
  std::vector<LevelDesc> levels;
  for (Recipe& r : recipes) {
    LevelDesc l = Level(std::move(r));
    // Set after Level() because a recipe has no field for it; the level builder writes it into the
    // level's controller.
    l.princess = true;
    levels.push_back(std::move(l));
  }
  return levels;
}

std::vector<LevelDesc> AllLevels() {
  // The first level is built apart because its framings and basket placing have no place in a
  // Recipe.
  std::vector<LevelDesc> levels = {Level1()};
  // The temporary list lives until the loop ends, so its recipes can be moved out one by one.
  for (Recipe& r : Recipes()) levels.push_back(Level(std::move(r)));
  return levels;
}

}  // namespace level_gen
