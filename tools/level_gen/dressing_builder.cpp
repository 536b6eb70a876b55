/*
 * Builds the dressing level's prefab as a JSON tree and, beside it, the numbers that describe how
 * it is seen: both camera poses and the forms' hit boxes. BuildDressing first works out the forms'
 * extent and frames it, then assembles the root, the forms, the wall, the floor and the basket
 * row. Components point at other nodes by id, so an id passed to Ref has to match the one given to
 * its node, here or in BasketNode.
 */
#include "tools/level_gen/dressing_builder.h"

#include <string>

#include "tools/level_gen/basket_builder.h"
#include "tools/level_gen/models.h"
#include "tools/level_gen/prefab_json.h"

namespace level_gen {

namespace {

// Wider than a hit box (2.1), which leaves a strip of 0.6 between neighbours where the pointer
// reaches the wall.
constexpr float kFormSpacing = 2.7f;
constexpr float kFormBottom = 2.0f;  // the hips' height above the floor
constexpr float kFormScale = 2.2f;   // hips to neck
constexpr float kWallZ = 1.6f;
// The hit box of a form, stand included (form-local).
const Vector3 kHitCentre{0, 2.2f, 0};
const Vector3 kHitSize{2.1f, 4.4f, 1.6f};

Json CameraJson(const Pose& p) {
  return Json{{"cameraFocalLength", p.focal}, {"cameraPos", Vec(p.pos)}, {"cameraRot", Vec(p.rot)}};
}

// A worn piece: drawn over the form, hidden until it is put on.
Json WornPiece(const std::string& name, const std::string& id, const std::string& mesh, int colour) {
  // Same position and scale as the bare "Form" piece, so the two stay aligned only while both use
  // kFormBottom and kFormScale.
  Json o = Piece(name, mesh, mat::Toy(colour), {0, kFormBottom, 0}, {kFormScale, kFormScale, kFormScale},
                 {0, 0, 0}, 0, id);
  o["active"] = false;
  return o;
}

Json Form(int i, int count) {
  const std::string id = "m" + std::to_string(i + 1);
  // Centres the row on x = 0: three forms stand at -2.7, 0 and 2.7. BuildDressing repeats this
  // formula for formBoxes, so change both together.
  const float x = kFormSpacing * (static_cast<float>(i) - static_cast<float>(count - 1) * 0.5f);
  Json o = Node("Manikin" + std::to_string(i + 1), id, Transform({x, 0, 0}));
  AddComponent(o, "Manikin",
               Json{{"uiEvent", Ref(id, "UIEvent")},
                    {"underpants", Ref(id + "Briefs", "MeshRenderer")},
                    {"underwear_1", Ref(id + "Bra", "MeshRenderer")},
                    {"underwear_2", Ref(id + "Top", "MeshRenderer")}});
  AddComponent(o, "UIEvent", Json{{"Interrupt", false}});
  Json hit = Node("Body", id + "Body", Transform({0, 0, 0}));
  AddComponent(hit, "BoxCollider", BoxColliderFields(kHitCentre, kHitSize));
  AddChild(o, std::move(hit));
  AddChild(o, Piece("Base", mesh::kBall, mat::kWoodDark, {0, 0.06f, 0}, {1.3f, 0.14f, 1.0f}));
  AddChild(o, Piece("Pole", mesh::kPostY, mat::kBrass, {0, 1.05f, 0}, {0.09f, 1.9f, 0.09f}));
  AddChild(
      o, Piece("Form", mesh::kForm, mat::kLinen, {0, kFormBottom, 0}, {kFormScale, kFormScale, kFormScale}));
  AddChild(o, Piece("Knob", mesh::kBall, mat::kWoodDark, {0, kFormBottom + kFormScale + 0.08f, 0},
                    {0.3f, 0.22f, 0.3f}));
  AddChild(o, WornPiece("Briefs", id + "Briefs", mesh::kFormBriefs, 0));
  AddChild(o, WornPiece("Bra", id + "Bra", mesh::kFormBra, 7));
  AddChild(o, WornPiece("Top", id + "Top", mesh::kFormTop, 1));
  return o;
}

}  // namespace

BuiltDressing BuildDressing(const DressingDesc& level, const SpriteSizes& sprites, const TokenLooks& looks) {
  BuiltDressing out;
  const int n = level.forms;
  // Half the row's width out to the outer hit boxes' edges: for three forms 2.7 + 1.05 = 3.75.
  const float half = kFormSpacing * static_cast<float>(n - 1) * 0.5f + kHitSize.x * 0.5f;
  for (int i = 0; i < n; ++i) {
    const float x = kFormSpacing * (static_cast<float>(i) - static_cast<float>(n - 1) * 0.5f);
    const Vector3 c = Vector3(x, 0, 0) + kHitCentre;
    out.formBoxes.push_back({c - kHitSize * 0.5f, c + kHitSize * 0.5f});
  }
  Framing f;
  f.rot = {6, 0, 0};
  f.screen = {0, 230};
  f.fill = 0.9f;
  // The box gets 0.2 of headroom above the hit boxes. Width fill 0.9 and height fill 0.8 compete,
  // and the one needing the greater distance sets the camera.
  out.view = FrameBox({{-half, 0, -kHitSize.z / 2}, {half, kHitSize.y + 0.2f, kHitSize.z / 2}}, f, 0.8f);

  LevelDesc row;
  row.number = level.number;
  row.baskets = level.baskets;
  row.basketPixelsPerUnit = level.basketPixelsPerUnit;
  out.rowCamera = RowCamera(row);

  Json root = Node("level" + std::to_string(level.number), "level", Transform({0, 0, 0}));
  Json c;
  // The ids "basketCamera" and "row" are created by BasketNode, "manikins" and "backdrop" further
  // down.
  c["basketCamera"] = Ref("basketCamera", "Camera");
  c["basketNode"] = Ref("row", "Transform");
  c["defaultSettings"] = CameraJson(out.view);
  c["manikinNode"] = Ref("manikins", "Transform");
  c["moveLimit"] = Json::array({0, 0});
  c["next"] = nullptr;
  c["revert"] = nullptr;
  c["uiEvent"] = Ref("backdrop", "UIEvent");
  AddComponent(root, "SpecialLevelController", std::move(c));

  Json forms = Node("Manikins", "manikins", Transform({0, 0, 0}));
  for (int i = 0; i < n; ++i) AddChild(forms, Form(i, n));
  AddChild(root, std::move(forms));

  // The wall takes the pointer between the forms, so that a drag can begin
  // beside them and sweep across.
  Json wall = Piece("Wall", mesh::kBox, mat::Wall(level.wall), {0, 4, kWallZ + 0.1f}, {24, 12, 0.2f},
                    {0, 0, 0}, 0, "backdrop");
  AddComponent(wall, "BoxCollider", BoxColliderFields({0, 0, 0}, {1, 1, 1}));
  AddComponent(wall, "UIEvent", Json{{"Interrupt", false}});
  AddChild(root, std::move(wall));
  AddChild(root, Piece("Floor", mesh::kBox, mat::kFloor, {0, -0.1f, -2}, {24, 0.2f, 7.4f}));
  AddChild(root, Piece("Skirting", mesh::kBox, mat::kSkirting, {0, 0.15f, kWallZ - 0.05f}, {24, 0.3f, 0.1f}));
  // With false the row gets no BasketController; the root's controller reaches it through
  // basketNode instead.
  AddChild(root, BasketNode(row, sprites, looks, false));
  out.prefab = std::move(root);
  return out;
}

}  // namespace level_gen
