/*
 * Checks that a level's items exactly fill its wardrobes, and turns a level description into a
 * JSON prefab, wardrobe table rows and camera poses. CheckLevel and BuildLevel do not call each
 * other, so building tests neither fit nor balance. BuildLevel computes the boxes of all wardrobes
 * first, then the close-ups from the open boxes, then the overview, and only then the nodes,
 * because a wardrobe's node carries its pose. Nodes refer to one another by ids derived from the
 * wardrobe number, so a reference can be written before its target exists. Wardrobe numbers count
 * from 1, while the vectors are indexed from 0.
 */
#include "tools/level_gen/level_builder.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>

#include "tools/level_gen/basket_builder.h"
#include "tools/level_gen/models.h"
#include "tools/level_gen/prefab_json.h"
#include "tools/level_gen/room_builder.h"

namespace level_gen {

namespace {

// The name serves both as the type of the component put on the wardrobe's node and as the type in
// references to it, so the two sides agree only while both come from here.
const char* KindName(WardrobeKind k) {
  switch (k) {
    case WardrobeKind::Stacked:
      return "StackedWardrobe";
    case WardrobeKind::Arrayed:
      return "ArrayedWardrobe";
    case WardrobeKind::Celled:
      return "CelledWardrobe";
  }
  return "";
}

// The grid's height in units: a celled wardrobe has one layer.
int GridHeight(const WardrobeDesc& w) { return w.kind == WardrobeKind::Celled ? 1 : w.height; }

// The grid's centre once the wardrobe is open. Opening moves it towards negative z by its own
// depth and a little more, so that it comes fully clear of its place: a drawer 2 deep at z = 0
// ends at z = -2.35.
Vector3 OpenPos(const WardrobeDesc& w) {
  switch (w.motion) {
    case Motion::None:
      return w.pos;
    case Motion::Drawer:
      return w.pos + Vector3(0, 0, -(static_cast<float>(w.width) + 0.35f));
    case Motion::Tray:
      return w.pos + Vector3(0, 0, -(static_cast<float>(w.width) + 0.3f));
    case Motion::Lift:
      // Down and out in front of the wardrobe below, whose items it must not touch.
      return w.pos + Vector3(0, -1.6f, -(static_cast<float>(w.width) + 0.3f));
  }
  return w.pos;
}

Box BoxAt(const WardrobeDesc& w, Vector3 centre) {
  const Vector3 half(w.length * 0.5f + kBoard, GridHeight(w) * 0.5f + kBoard, w.width * 0.5f + kBoard);
  Box b{centre - half, centre + half};
  // `half` already holds one board below the grid; this swaps it for the real base thickness, so
  // the box is as tall as the grid plus a top board plus the base.
  b.min.y -= BaseThickness(w.kind) - kBoard;
  return b;
}

Json CameraJson(const Pose& p) {
  return Json{{"cameraFocalLength", p.focal}, {"cameraPos", Vec(p.pos)}, {"cameraRot", Vec(p.rot)}};
}

// Takes length, width, height in that order, although the keys are written in another; swapping
// two arguments would compile without a word.
Json Size(float l, float w, float h) { return Json{{"Height", h}, {"Length", l}, {"Width", w}}; }

// Sets only the tilt and the screen position by kind; the other values stay at Framing's own
// defaults. A wardrobe with its own framing replaces the whole result in BuildLevel.
Framing DefaultFraming(WardrobeKind k) {
  Framing f;
  switch (k) {
    case WardrobeKind::Arrayed:
      f.rot = {4, 0, 0};
      f.screen = {0, 330};
      break;
    case WardrobeKind::Stacked:
      // Low enough that the wardrobe above does not hide the inside.
      f.rot = {12, 0, 0};
      f.screen = {0, 250};
      break;
    case WardrobeKind::Celled:
      f.rot = {60, 0, 0};
      f.screen = {0, 270};
      break;
  }
  return f;
}

// The drawn boards of a wardrobe (no colliders).
Json WardrobeModel(const WardrobeDesc& w) {
  const float L = static_cast<float>(w.length), W = static_cast<float>(w.width);
  const float H = static_cast<float>(GridHeight(w));
  const std::string inside = mat::Pastel(w.inside);
  Json model = Node("Model", "", Transform({0, 0, 0}));
  if (w.kind == WardrobeKind::Celled) {
    // A drawer: a pastel floor, low light-wood walls, a wooden front and knob.
    const float wallH = 0.75f, wallY = -0.5f + wallH / 2 - kBoard / 2;
    // The floor board lies under the cell layer: its upper face is at y = -0.5, the bottom of the
    // one unit high grid centred on 0.
    AddChild(model, Piece("Floor", mesh::kBox, inside, {0, -0.5f - kBoard / 2, 0}, {L, kBoard, W}));
    // With these numbers the walls reach from the underside of the floor board up to y = 0.25,
    // which leaves the upper quarter of the cell layer open to view.
    AddChild(model, Piece("Left", mesh::kBox, mat::kWoodLight, {-(L / 2 + kBoard / 2), wallY, 0},
                          {kBoard, wallH + kBoard, W + 2 * kBoard}));
    AddChild(model, Piece("Right", mesh::kBox, mat::kWoodLight, {L / 2 + kBoard / 2, wallY, 0},
                          {kBoard, wallH + kBoard, W + 2 * kBoard}));
    AddChild(model, Piece("Back", mesh::kBox, mat::kWoodLight, {0, wallY, W / 2 + kBoard / 2},
                          {L, wallH + kBoard, kBoard}));
    AddChild(model, Piece("Front", mesh::kBox, mat::kWood, {0, -0.05f, -(W / 2 + kBoard / 2)},
                          {L + 2 * kBoard + 0.06f, 1.0f, kBoard}));
    AddChild(model, Piece("Knob", mesh::kBall, mat::kBrass, {0, -0.05f, -(W / 2 + kBoard + 0.08f)},
                          {0.4f, 0.22f, 0.18f}));
    if (w.dividers) {
      // Dividers stand between cells, so there is one fewer than there are cells: a length of 3
      // gives x = -0.5 and x = 0.5. They rise from the floor at -0.5 to -0.3.
      for (int i = 1; i < w.length; ++i)
        AddChild(model, Piece("Divider", mesh::kBox, mat::kWoodLight,
                              {-L / 2 + static_cast<float>(i), -0.4f, 0}, {0.05f, 0.2f, W}));
      for (int j = 1; j < w.width; ++j)
        AddChild(model, Piece("Divider", mesh::kBox, mat::kWoodLight,
                              {0, -0.4f, -W / 2 + static_cast<float>(j)}, {L, 0.2f, 0.05f}));
    }
    return model;
  }
  // A cubby or a hanging space: pastel back, wooden sides, top and bottom.
  AddChild(model, Piece("Back", mesh::kBox, inside, {0, kBoard / 2, W / 2 + kBoard / 2},
                        {L + 2 * kBoard, H + kBoard, kBoard}));
  // The sides start at the grid's bottom and rise past it by one board, meeting the top board
  // between them; the bottom piece is the wider one and carries both sides.
  AddChild(model, Piece("Left", mesh::kBox, mat::kWood, {-(L / 2 + kBoard / 2), kBoard / 2, 0},
                        {kBoard, H + kBoard, W}));
  AddChild(model, Piece("Right", mesh::kBox, mat::kWood, {L / 2 + kBoard / 2, kBoard / 2, 0},
                        {kBoard, H + kBoard, W}));
  AddChild(model, Piece("Top", mesh::kBox, mat::kWood, {0, H / 2 + kBoard / 2, 0}, {L, kBoard, W}));
  const float base = BaseThickness(w.kind);
  AddChild(model,
           Piece("Bottom", mesh::kBox, mat::kWood, {0, -(H / 2 + base / 2), 0}, {L + 2 * kBoard, base, W}));
  if (w.kind == WardrobeKind::Arrayed) {
    AddChild(model, Piece("Rail", mesh::kRodX, mat::kMetal, {0, H / 2 - 0.22f, 0}, {L, 0.09f, 0.09f}));
    // The holders reach from H/2 - 0.23 to H/2 - 0.01, which joins the rail at H/2 - 0.22 to the
    // top board.
    AddChild(model, Piece("RailHolder", mesh::kPostY, mat::kMetal, {-L / 2 + 0.05f, H / 2 - 0.12f, 0},
                          {0.1f, 0.22f, 0.1f}));
    AddChild(model, Piece("RailHolder", mesh::kPostY, mat::kMetal, {L / 2 - 0.05f, H / 2 - 0.12f, 0},
                          {0.1f, 0.22f, 0.1f}));
  }
  if (w.motion == Motion::Tray || w.motion == Motion::Lift) {
    // A pull handle on the front edge.
    const float y = w.motion == Motion::Tray ? -(H / 2 + base / 2) : H / 2 + kBoard / 2;
    // The handle takes 0.4 of the length but no more than 1.2: a length of 2 gives 0.8, while 3
    // and 4 both give 1.2.
    AddChild(model, Piece("Handle", mesh::kRodX, mat::kBrass, {0, y, -(W / 2 + 0.08f)},
                          {std::min(L * 0.4f, 1.2f), 0.09f, 0.09f}));
  }
  return model;
}

// The one place where a wardrobe's ids are formed from its number, counted from 1: number 3 gives
// "w3", "w3Items", "w3Touch" and so on. Related wardrobes and the level's controller build the
// same ids again to refer to it, so the scheme must stay free of anything but the number.
struct Ids {
  std::string self, items, touch, tap, panel;
  explicit Ids(int i) {
    self = "w" + std::to_string(i);
    items = self + "Items";
    touch = self + "Touch";
    tap = self + "Tap";
    panel = self + "Panel";
  }
};

// The video lock of a locked wardrobe, on its front: two crossed straps (the
// "money" tag the unlock hides) and a brass padlock (the lock the unlock
// removes; its Animator takes the "open" trigger).
void LockNodes(Json& node, float L, float H, float W) {
  // Far enough out to clear a glass panel, whose outer face is 0.08 in front of the boards; the
  // straps are centred at 0.16.
  const float front = -(W / 2 + kBoard + 0.16f);
  // The straps follow the diagonals of the front, and the factor turns radians into degrees. For L
  // = 3 and H = 2 the tilt is about 33.7 degrees and the diagonal about 3.61 before the boards are
  // added.
  const float tilt = std::atan2(H, L) * 57.2958f;
  const float strap = std::sqrt(L * L + H * H) + 2 * kBoard;
  Json money = Node("money", "", Transform({0, 0, front}));
  AddChild(money, Piece("StrapA", mesh::kBox, mat::kMetal, {0, 0, 0}, {strap, 0.22f, 0.05f}, {0, 0, tilt}));
  // Moved forward by 0.01 so that the two crossing straps do not have their faces in the same
  // plane.
  AddChild(money,
           Piece("StrapB", mesh::kBox, mat::kMetal, {0, 0, -0.01f}, {strap, 0.22f, 0.05f}, {0, 0, -tilt}));
  AddChild(node, std::move(money));
  Json lock = Node("ZEB310_princess_suo", "", Transform({0, -0.1f, front - 0.12f}));
  AddComponent(lock, "Animator", Json{{"runtimeControllerPath", ""}, {"speed", 1}});
  AddChild(lock, Piece("Body", mesh::kRounded, mat::kBrass, {0, 0, 0}, {0.8f, 0.65f, 0.3f}));
  AddChild(lock, Piece("ShackleL", mesh::kPostY, mat::kMetal, {-0.25f, 0.45f, 0}, {0.1f, 0.4f, 0.1f}));
  AddChild(lock, Piece("ShackleR", mesh::kPostY, mat::kMetal, {0.25f, 0.45f, 0}, {0.1f, 0.4f, 0.1f}));
  AddChild(lock, Piece("ShackleTop", mesh::kRodX, mat::kMetal, {0, 0.65f, 0}, {0.6f, 0.1f, 0.1f}));
  AddChild(lock, Piece("Keyhole", mesh::kBall, mat::kWoodDark, {0, -0.02f, -0.16f}, {0.14f, 0.14f, 0.04f}));
  AddChild(node, std::move(lock));
}

// Builds the whole node of wardrobe `i`, counted from 1. The component's fields gather in `f`, and
// the switch below adds the collider references that differ by kind, so `f` can be attached only
// after it.
Json WardrobeNode(const LevelDesc& level, int i, const Pose& closeUp) {
  const WardrobeDesc& w = level.wardrobes[static_cast<size_t>(i - 1)];
  const Ids id(i);
  const float L = static_cast<float>(w.length), W = static_cast<float>(w.width);
  const float H = static_cast<float>(GridHeight(w));
  const char* kind = KindName(w.kind);

  Json node = Node(std::to_string(i), id.self, Transform(w.pos));
  Json f;
  f["areaIndex"] = i;
  f["cameraSettings"] = CameraJson(closeUp);
  f["centerOffset"] = Vec({0, 0, 0});
  // The reference and the Panel node further down hang on the same flag, so the id is never
  // referred to without its node.
  f["clapboard"] = w.panel ? Ref(id.panel, "MeshRenderer") : Json(nullptr);
  f["clickCollider"] = Ref(id.tap, "BoxCollider");
  f["colliderObj"] = Ref(id.touch);
  f["containsItem"] = Json::array();
  for (ItemType k : w.accepts) f["containsItem"].push_back(static_cast<int>(k));
  f["eventCollider"] = Ref(id.tap);
  f["hideWardrobes"] = Json::array();
  for (const std::string& h : w.hides) f["hideWardrobes"].push_back(Ref(h));
  f["itemPlacePos"] = Ref(id.items, "Transform");
  f["lockObj"] = nullptr;
  // A hanging item takes a slot one unit long and the rail's full depth and height, whatever its
  // own size; elsewhere the smallest step is a single cell.
  f["minSize"] = w.kind == WardrobeKind::Arrayed ? Size(1, W, H) : Size(1, 1, 1);
  f["money"] = nullptr;
  f["move"] = w.motion != Motion::None;
  f["movePos"] = Vec(OpenPos(w));
  f["moveRot"] = Vec({0, 0, 0});
  f["relatedWardrobe"] = Json::array();
  // A related wardrobe may be of another kind, so the type in the reference is looked up from that
  // wardrobe and not taken from this one.
  for (int r : w.related)
    f["relatedWardrobe"].push_back(
        Ref(Ids(r).self, KindName(level.wardrobes[static_cast<size_t>(r - 1)].kind)));
  f["rvAnim"] = nullptr;
  f["rvAnim1"] = nullptr;
  f["rvAnim2"] = nullptr;
  f["settings"] = Size(L, W, H);
  f["uiEvent"] = Ref(id.self, "UIEvent");

  Json touch = Node("Touch", id.touch, Transform({0, 0, 0}));
  // Writes into `touch` by reference, so every call has to come before `touch` is moved into the
  // node.
  auto AddTouch = [&](const std::string& name, const std::string& cid, Vector3 centre, Vector3 size,
                      Vector3 offset = {0, 0, 0}) {
    Json c = Node(name, cid, Transform(offset));
    AddComponent(c, "BoxCollider", BoxColliderFields(centre, size));
    AddChild(touch, std::move(c));
  };
  switch (w.kind) {
    case WardrobeKind::Stacked:
      // The colliders lie outside the grid and touch it with their inner face: for W = 2 the
      // centre is 1.25 and the box runs from 1.0 to 1.5, leaving the cells free.
      AddTouch("Back", id.self + "Back", {0, 0, (W + 0.5f) * 0.5f}, {L, H, 0.5f});
      AddTouch("Down", id.self + "Down", {0, -(H + 0.5f) * 0.5f, 0}, {L, 0.5f, W});
      f["touchColliderBack"] = Ref(id.self + "Back", "BoxCollider");
      f["touchColliderDown"] = Ref(id.self + "Down", "BoxCollider");
      break;
    case WardrobeKind::Arrayed:
      AddTouch("Back", id.self + "Back", {0, 0, (W + 1) * 0.5f}, {L, H, 1});
      AddTouch("Left", id.self + "Left", {-(L + 0.1f) * 0.5f, 0, 0}, {0.1f, H, W});
      AddTouch("Right", id.self + "Right", {(L + 0.1f) * 0.5f, 0, 0}, {0.1f, H, W});
      f["touchCollider_back"] = Ref(id.self + "Back", "BoxCollider");
      f["touchCollider_left"] = Ref(id.self + "Left", "BoxCollider");
      f["touchCollider_right"] = Ref(id.self + "Right", "BoxCollider");
      break;
    case WardrobeKind::Celled:
      // The floor box fills the cell layer; set a little down and back, so
      // that a placed item (which fills its cells) is always nearer to the
      // pointer than the floor behind it and can be picked up in revert mode.
      AddTouch("Floor", id.self + "Floor", {0, 0, 0}, {L, 1, W}, {0, -0.05f, 0.05f});
      f["touchCollider"] = Ref(id.self + "Floor", "BoxCollider");
      break;
  }
  AddComponent(node, kind, std::move(f));
  AddComponent(node, "UIEvent", Json{{"Interrupt", false}});

  AddChild(node, Node("Items", id.items, Transform({0, 0, 0})));
  AddChild(node, std::move(touch));
  Json tap = Node("Tap", id.tap, Transform({0, 0, 0}));
  // Covers the grid alone, without boards; BuildLevel computes the same box in world space for
  // `tapBoxes`, so a change here belongs there too.
  AddComponent(tap, "BoxCollider", BoxColliderFields({0, 0, 0}, {L, H, W}));
  AddChild(node, std::move(tap));
  AddChild(node, WardrobeModel(w));
  if (w.panel)
    AddChild(node, Piece("Panel", mesh::kBox, mat::kDoor, {0, 0, -(W / 2 + kBoard + 0.04f)},
                         {L + 2 * kBoard, H + 2 * kBoard, 0.08f}, {0, 0, 0}, 0, id.panel));
  if (w.lockedTask > 0) LockNodes(node, L, H, W);
  return node;
}

}  // namespace

BuiltLevel BuildLevel(const LevelDesc& level, const SpriteSizes& sprites, const TokenLooks& looks) {
  BuiltLevel out;
  const int n = static_cast<int>(level.wardrobes.size());
  // Becomes the union of the closed boxes. It starts from the first box below and not from this
  // default, so that only wardrobes count towards it.
  Box all{};
  for (int i = 0; i < n; ++i) {
    const WardrobeDesc& w = level.wardrobes[static_cast<size_t>(i)];
    out.closedBoxes.push_back(BoxAt(w, w.pos));
    out.openBoxes.push_back(BoxAt(w, OpenPos(w)));
    const Vector3 tapHalf(w.length * 0.5f, GridHeight(w) * 0.5f, w.width * 0.5f);
    out.tapBoxes.push_back({w.pos - tapHalf, w.pos + tapHalf});
    if (i == 0)
      all = out.closedBoxes.back();
    else
      all.Add(out.closedBoxes.back());
  }
  // Close-ups: related wardrobes are opened and filled together, so they
  // share one pose that shows them all.
  for (int i = 0; i < n; ++i) {
    const WardrobeDesc& w = level.wardrobes[static_cast<size_t>(i)];
    // A fixed pose wins over any framing. Both ways through the loop push exactly one pose,
    // because the nodes later take theirs by wardrobe index.
    if (w.closeUp) {
      out.closeUps.push_back(*w.closeUp);
      continue;
    }
    Box group = out.openBoxes[static_cast<size_t>(i)];
    // The related wardrobe may come later in the list, which is why all open boxes were computed
    // in the loop before. The poses agree only when both wardrobes name each other and have the
    // same kind, motion and framing.
    for (int r : w.related) group.Add(out.openBoxes[static_cast<size_t>(r - 1)]);
    Framing f = DefaultFraming(w.kind);
    if (w.motion == Motion::Tray) f.rot = {26, 0, 0};  // pulled out in front of everything
    out.closeUps.push_back(FrameBox(group, w.framing.value_or(f), 0.9f));
  }
  if (level.overview) {
    out.overview = *level.overview;
  } else {
    // The closet with its outer frame, crown and plinth.
    Box closet = all;
    // The margins widen the closet at the sides, bottom and top only; its depth stays that of the
    // wardrobes.
    closet.min = closet.min - Vector3(0.35f, 0.45f, 0);
    closet.max = closet.max + Vector3(0.35f, 0.25f, 0);
    // Cupboards on the crown belong to the picture, unless the level frames
    // its wardrobes exactly (level 1, for the guide's points).
    for (const DecorDesc& d : level.decor)
      if (d.kind == DecorKind::Cabinet && !level.overviewFraming)
        closet.Add({d.pos - Vector3(d.size / 2, 0.8f, 0.5f), d.pos + Vector3(d.size / 2, 0.8f, 0.5f)});
    Framing f;
    f.rot = {4, 0, 0};
    f.screen = {0, 290};
    f.fill = 0.86f;
    out.overview = FrameBox(closet, level.overviewFraming.value_or(f), 0.8f);
  }
  // Shown before the start: the same view from a little farther back.
  out.shown = out.overview;
  // The step is turned by the camera's own rotation, so up 0.6 and back 3.5 are meant along the
  // camera's axes and the view direction does not change.
  out.shown.pos = out.overview.pos + engine::Quaternion::Euler(out.overview.rot) * Vector3(0, 0.6f, -3.5f);

  out.rowCamera = RowCamera(level);

  Json root = Node("level" + std::to_string(level.number), "level", Transform({0, 0, 0}));
  Json lc;
  lc["basketController"] = Ref("row", "BasketController");
  // The names cross over here: the overview goes into "closeSettings", and the view from farther
  // back into "defaultSettings".
  lc["closeSettings"] = CameraJson(out.overview);
  lc["defaultSettings"] = CameraJson(out.shown);
  lc["princess"] = level.princess;
  lc["wardrobe"] = Ref("wardrobes", "Transform");
  lc["wardrobes"] = Json::array();
  for (int i = 1; i <= n; ++i)
    lc["wardrobes"].push_back(Ref(Ids(i).self, KindName(level.wardrobes[static_cast<size_t>(i - 1)].kind)));
  AddComponent(root, "LevelController", std::move(lc));

  Json wardrobes = Node("Wardrobes", "wardrobes", Transform({0, 0, 0}));
  for (int i = 1; i <= n; ++i)
    AddChild(wardrobes, WardrobeNode(level, i, out.closeUps[static_cast<size_t>(i - 1)]));
  AddChild(root, std::move(wardrobes));
  AddChild(root, BasketNode(level, sprites, looks));
  // The room gets the union of the closed wardrobes, without the margins or the cupboards that
  // were added for the overview.
  AddChild(root, RoomNode(level, all));
  out.prefab = std::move(root);

  for (int i = 1; i <= n; ++i) {
    const WardrobeDesc& w = level.wardrobes[static_cast<size_t>(i - 1)];
    const bool arrayed = w.kind == WardrobeKind::Arrayed;
    // Level 3's second wardrobe gets the key "level3_2". Rails ignore width and height, in line
    // with the slot size written into their component.
    out.wardrobeRows.push_back(Json{{"key", "level" + std::to_string(level.number) + "_" + std::to_string(i)},
                                    {"Index", i},
                                    {"Length", w.length},
                                    {"Width", w.width},
                                    {"Height", GridHeight(w)},
                                    {"IgnoreWidth", arrayed},
                                    {"IgnoreHeight", arrayed},
                                    {"NeedRv", w.lockedTask > 0},
                                    {"CashHeight", 0},
                                    {"Task", w.lockedTask > 0},
                                    {"TaskTime", w.lockedTask},
                                    {"LockHeight", 0}});
  }
  return out;
}

// Collects the problems instead of stopping at the first; an empty result means the level passed.
// Footprints are compared as they are given, without trying turned items.
std::vector<std::string> CheckLevel(const LevelDesc& level, const Footprints& footprints) {
  std::vector<std::string> problems;
  const std::string name = "level" + std::to_string(level.number);
  const size_t n = level.wardrobes.size();
  // Wardrobes that share a basket kind are filled from one pool of items.
  std::vector<size_t> group(n);
  std::iota(group.begin(), group.end(), 0);
  // Finds the representative of a wardrobe's pool and shortens the path on the way, so later
  // lookups are quicker.
  auto Find = [&](size_t a) {
    while (group[a] != a) a = group[a] = group[group[a]];
    return a;
  };
  std::map<size_t, long> capacity, demand;
  std::set<ItemType> kinds;
  for (const BasketDesc& b : level.baskets)
    if (!kinds.insert(b.kind).second)
      problems.push_back(name + ": two baskets of kind " + std::to_string(static_cast<int>(b.kind)));
  for (const BasketDesc& b : level.baskets) {
    auto fp = footprints.find(b.kind);
    if (fp == footprints.end()) {
      problems.push_back(name + ": no footprint for basket kind " + std::to_string(static_cast<int>(b.kind)));
      continue;
    }
    std::vector<size_t> takers;
    for (size_t i = 0; i < n; ++i) {
      const WardrobeDesc& w = level.wardrobes[i];
      if (std::find(w.accepts.begin(), w.accepts.end(), b.kind) == w.accepts.end()) continue;
      const Footprint& f = fp->second;
      // A rail needs an item at most one slot long that is no deeper or taller than the rail. A
      // drawer does not look at height, since it has a single layer.
      bool fits = w.kind == WardrobeKind::Arrayed
                      ? f.length <= 1 && f.width <= w.width && f.height <= w.height
                      : f.length <= w.length && f.width <= w.width &&
                            (w.kind == WardrobeKind::Celled || f.height <= w.height);
      if (!fits)
        problems.push_back(name + ": wardrobe " + std::to_string(i + 1) + " takes kind " +
                           std::to_string(static_cast<int>(b.kind)) + " but it does not fit");
      // A wardrobe the item does not fit still counts as a taker, so the misfit is reported once
      // and the cell balance is still worked out.
      takers.push_back(i);
    }
    if (takers.empty()) {
      problems.push_back(name + ": no wardrobe takes basket kind " +
                         std::to_string(static_cast<int>(b.kind)));
      continue;
    }
    // Links representatives, not the wardrobes themselves, so pools that earlier baskets joined
    // are merged whole.
    for (size_t t : takers) group[Find(t)] = Find(takers.front());
  }
  // A second pass, because the representatives are final only after every basket has joined its
  // wardrobes.
  for (const BasketDesc& b : level.baskets) {
    auto fp = footprints.find(b.kind);
    if (fp == footprints.end()) continue;
    for (size_t i = 0; i < n; ++i) {
      const WardrobeDesc& w = level.wardrobes[i];
      if (std::find(w.accepts.begin(), w.accepts.end(), b.kind) == w.accepts.end()) continue;
      const Footprint& f = fp->second;
      // An item of 2 by 1 by 2 counts as one slot on a rail, 2 cells in a drawer and 4 on a shelf.
      long cells = w.kind == WardrobeKind::Arrayed  ? 1
                   : w.kind == WardrobeKind::Celled ? long(f.length) * f.width
                                                    : long(f.length) * f.width * f.height;
      demand[Find(i)] += cells * b.count;
      // All takers are in one pool by now, so the first stands for them all; going on would count
      // the basket once per wardrobe.
      break;
    }
  }
  for (size_t i = 0; i < n; ++i) {
    const WardrobeDesc& w = level.wardrobes[i];
    const long cells = w.kind == WardrobeKind::Arrayed ? w.length : long(w.length) * w.width * GridHeight(w);
    capacity[Find(i)] += cells;
  }
  // A pool no basket feeds is caught too: looking up its demand yields 0, which differs from its
  // cells. Two related rails of 4 and 3 slots balance with baskets of 3, 2 and 2.
  for (auto [g, cap] : capacity)
    if (demand[g] != cap)
      problems.push_back(name + ": the wardrobes around wardrobe " + std::to_string(g + 1) + " have " +
                         std::to_string(cap) + " cells for " + std::to_string(demand[g]) + " cells of items");
  return problems;
}

}  // namespace level_gen
