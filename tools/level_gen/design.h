// The compact description of a level that the generator turns into a level
// prefab: where each wardrobe stands, its grid, what it takes and how it
// opens, what the baskets hold, and a few pieces of room decoration.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/item_type.h"
#include "engine/math.h"

namespace level_gen {

enum class WardrobeKind { Stacked, Arrayed, Celled };

// A wardrobe's boards: a stacked wardrobe stands on a thick base, as deep as
// the floor slab its pointer input needs under the grid.
inline constexpr float kBoard = 0.12f;
inline constexpr float kStackedBase = 0.5f;
inline float BaseThickness(WardrobeKind k) { return k == WardrobeKind::Stacked ? kStackedBase : kBoard; }

// How a wardrobe moves when it is opened.
enum class Motion {
  None,
  Drawer,  // slides out towards the camera and rises a little
  Lift,    // a high rail that comes down and forward
  Tray,    // a shelf that slides out towards the camera
};

// A camera pose as the level controller stores it.
struct Pose {
  engine::Vector3 pos;
  engine::Vector3 rot;
  float focal = 24;
};

// Where the camera frames a box: the box's front-face centre is put at a
// screen point (reference pixels, origin at the screen centre, 1080 x 2160)
// and its width fills `fill` of the screen's width.
struct Framing {
  engine::Vector3 rot{0, 0, 0};
  engine::Vector2 screen{0, 270};
  float fill = 0.92f;
  float focal = 24;
};

struct WardrobeDesc {
  WardrobeKind kind = WardrobeKind::Stacked;
  engine::Vector3 pos;  // centre of the grid, closed
  int length = 1, width = 1, height = 1;
  std::vector<ItemType> accepts;
  std::vector<int> related;  // 1-based wardrobe numbers
  Motion motion = Motion::None;
  bool panel = false;              // a front panel that fades when opened
  std::vector<std::string> hides;  // decoration ids hidden while it is filled
  int inside = 0;                  // pastel of the inside (index into the palette)
  std::optional<Framing> framing;  // default: chosen by kind
  std::optional<Pose> closeUp;     // an exact pose instead of a framing
  bool dividers = true;            // celled: compartment strips
  // > 0: locked behind a rewarded video, and once open a timed task of this
  // many seconds to fill it.
  int lockedTask = 0;
};

struct BasketDesc {
  ItemType kind;
  int count;
};

// A piece of room decoration (no input, no collider).
enum class DecorKind { Plant, Lamp, Bag, Mirror, Crate, Cabinet };
struct DecorDesc {
  std::string id;  // referenced by hide lists
  DecorKind kind;
  engine::Vector3 pos;
  float size = 1;
  int colour = 0;
};

struct LevelDesc {
  int number = 0;
  bool princess = false;  // a princess bonus level ("Prefabs/PrincessLevel/level{n}", its own table)
  std::vector<WardrobeDesc> wardrobes;
  std::vector<BasketDesc> baskets;
  std::vector<DecorDesc> decor;
  int wall = 0;                            // wallpaper pastel
  std::optional<Framing> overviewFraming;  // how the overview frames the closet
  std::optional<Pose> overview;            // exact overview pose instead
  // The row's camera: the first basket's hit-box centre at this point of the
  // row's strip (texture pixels over 1080 x 540, origin at its centre), at
  // this many pixels per unit; default: the row's middle at (0, -150).
  std::optional<engine::Vector2> firstBasketAt;
  float basketPixelsPerUnit = 30;
};

// The closets: every level but the dressing one.
std::vector<LevelDesc> AllLevels();
// The princess bonus levels' layouts 1 to 7: closets of the princess's own
// things (gowns, capes, crowns, crystal shoes ...).
std::vector<LevelDesc> PrincessLevels();

// The dressing level: a row of dress forms in front of a wall, and the
// baskets of the pieces they wear. It takes the place of one closet in the
// sequence of levels.
inline constexpr int kDressingLevel = 14;
struct DressingDesc {
  int number = kDressingLevel;
  int forms = 3;
  std::vector<BasketDesc> baskets;
  int wall = 0;
  float basketPixelsPerUnit = 30;
};
DressingDesc DressingLevel();

// The closets of the two ad-recording scenes (numbers 1 and 2).
std::vector<LevelDesc> AdSceneLevels();

}  // namespace level_gen
