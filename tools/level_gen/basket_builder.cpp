#include "tools/level_gen/basket_builder.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/item_basket.h"
#include "core/item_type.h"
#include "engine/camera.h"
#include "tools/level_gen/framing.h"
#include "tools/level_gen/models.h"
#include "tools/level_gen/prefab_json.h"

namespace level_gen {

namespace {

// The sprites a basket of `kind` starts with: the row's own choice for
// hanging kinds and trousers, the plain frame and sign for the rest.
const char* FramePath(ItemType kind) {
  const char* path = ItemBasket::FramePath(kind);
  return *path ? path : "UI/icon_tubiao_2";
}
const char* SignPath(ItemType kind) {
  const char* path = ItemBasket::SignPath(kind);
  return *path ? path : "UI/yijia2";
}
// The row's icon; the shoe box and the money kinds, which have none of their
// own, borrow the box's and the cash icon.
std::string IconPath(ItemType kind) {
  if (kind == ItemType::xiehe) return "UI/Icon/icon_Box";
  std::string path = ItemBasket::IconPath(kind);
  return path.empty() ? "UI/Hud/cash_icon" : path;
}

// How a basket's tokens stack: `size` is one token's scale.
struct TokenStyle {
  Vector3 size;
  float stepX, stepZ;  // spacing in a layer
  int cols, rows;      // per layer
  float lift;          // how much higher the next layer (or row behind) stands
};

constexpr float kTokenSpan = 6.4f;  // the width tokens may take inside the frame

TokenStyle StyleOf(Vector3 natural, bool hangs) {
  const float biggest = std::max({natural.x, natural.y, natural.z, 0.01f});
  const float s = std::min(2.0f, (hangs ? 4.6f : 3.4f) / biggest);
  TokenStyle st;
  st.size = natural * s;
  st.stepX = hangs ? st.size.x * 0.8f + 0.1f : st.size.x + 0.2f;
  st.cols = std::max(1, static_cast<int>((kTokenSpan - st.size.x) / st.stepX) + 1);
  st.rows = st.size.z <= 1.1f ? 2 : 1;
  st.stepZ = st.size.z + 0.25f;
  st.lift = hangs ? 0.35f : st.size.y * 0.9f;
  return st;
}

// Content paths are written in lower case, as the engine gives them back.
Json Sprite(const std::string& name, const std::string& id, std::string path, Vector3 pos, float scale) {
  for (char& c : path) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  Json o = Node(name, id, Transform(pos, {0, 0, 0}, {scale, scale, scale}), kBasketLayer);
  AddComponent(o, "BasketSprite", Json{{"color", Json::array({1, 1, 1, 1})}, {"sprite", path}});
  return o;
}

// The tokens of one basket, bottom layer first, so that the row hands out
// the top ones first. Without the kind's look, plain rounded blocks.
Json Tokens(const BasketDesc& b, const std::string& id, const TokenLooks& looks) {
  Json items = Node("Items", id, Transform({0, 0, 0}), kBasketLayer);
  std::optional<TokenLook> first = looks ? looks(b.kind, 1) : std::nullopt;
  const bool hangs = first && first->size.x > first->size.z * 1.01f && first->size.y >= 2.5f;
  const TokenStyle st = StyleOf(first ? first->size : Vector3(1, 1, 1), hangs);
  const int perLayer = st.cols * st.rows;
  for (int i = 0; i < b.count; ++i) {
    const int layer = i / perLayer, inLayer = i % perLayer;
    const int row = inLayer / st.cols, col = inLayer % st.cols;
    const int inRow = std::min(st.cols, b.count - layer * perLayer - row * st.cols);
    const float x = (static_cast<float>(col) - static_cast<float>(inRow - 1) * 0.5f) * st.stepX +
                    (layer % 2 ? st.stepX * 0.25f : 0.0f);
    const float z = (static_cast<float>(st.rows - 1) * 0.5f - static_cast<float>(row)) * st.stepZ;
    // Row 0 is the back row, a little higher so that it shows over the front one.
    const float y = 1.35f + st.size.y * 0.5f + static_cast<float>(layer) * st.lift +
                    (st.rows > 1 && row == 0 ? 0.4f : 0.0f);
    const float turn = hangs ? 0.0f : (i % 3 == 1 ? 8.0f : i % 3 == 2 ? -6.0f : 0.0f);
    const std::string name = std::to_string(i % kTokenNames + 1);
    std::optional<TokenLook> look = looks ? looks(b.kind, i % kTokenNames + 1) : std::nullopt;
    Json token = Node(name, "", Transform({x, y, z}, {0, turn, 0}, st.size), kBasketLayer);
    AddComponent(token, "MeshFilter", Json{{"mesh", look ? look->mesh : mesh::kRounded}});
    Json materials = Json::array();
    if (look)
      for (const std::string& m : look->materials) materials.push_back(m);
    else
      materials.push_back(mat::Toy(static_cast<int>(b.kind) * 7));
    AddComponent(token, "MeshRenderer", Json{{"materials", materials}});
    AddChild(items, std::move(token));
  }
  return items;
}

Json Basket(const BasketDesc& b, int index, int count, const SpriteSizes& sprites, const TokenLooks& looks) {
  const std::string id = "b" + std::to_string(index + 1);
  const float x = kBasketSpacing * (static_cast<float>(index) - static_cast<float>(count - 1) * 0.5f);
  const int k = static_cast<int>(b.kind);
  Json o = Node(std::string(ToString(b.kind)), id, Transform({x, 0, 0}), kBasketLayer);
  Json f;
  f["type"] = k;
  f["arrow"] = Ref(id + "Arrow", "Transform");
  f["collider"] = Ref(id + "Click", "BoxCollider");
  f["frame"] = Ref(id + "Frame", "BasketSprite");
  f["icon"] = Ref(id + "Icon", "BasketSprite");
  f["itemNode"] = Ref(id + "Items", "Transform");
  f["items"] = Json::array();
  f["particle"] = nullptr;
  f["sign"] = Ref(id + "Sign", "BasketSprite");
  f["states"] = Json::array();
  f["uiEvent"] = Ref(id + "Click", "UIEvent");
  f["weight"] = 1;
  AddComponent(o, "ItemBasket", std::move(f));

  auto Scale = [](float size, float want) { return size > 0 ? want / size : 1.0f; };
  // The frame is the basket's card, the sign hangs on its top edge and the
  // kind's icon sits in its top right corner, the tokens stand in front.
  AddChild(o, Sprite("Frame", id + "Frame", FramePath(b.kind), {0, 4.2f, 1.8f}, Scale(sprites.frame, 8.6f)));
  AddChild(o, Sprite("Sign", id + "Sign", SignPath(b.kind), {0, 8.4f, 1.5f}, Scale(sprites.sign, 3.0f)));
  AddChild(o, Sprite("Icon", id + "Icon", IconPath(b.kind), {2.9f, 7.2f, 1.4f}, Scale(sprites.icon, 1.8f)));
  Json arrow = Node("Arrow", id + "Arrow", Transform({0, 15, 10}), kBasketLayer);
  arrow["active"] = false;
  AddChild(arrow, Piece("Marker", mesh::kArrow, mat::kArrow, {0, 0, 0}, {2.2f, 3.0f, 2.2f}, {0, 0, 0},
                        kBasketLayer));
  AddChild(o, std::move(arrow));
  AddChild(o, Tokens(b, id + "Items", looks));
  Json click = Node("Click", id + "Click", Transform({0, 0, 0}), kBasketLayer);
  AddComponent(click, "BoxCollider", BoxColliderFields({0, 4, 0}, {8, 8, 4}));
  AddComponent(click, "UIEvent", Json{{"Interrupt", false}});
  AddChild(o, std::move(click));
  AddChild(o, Piece("Ledge", mesh::kRounded, mat::kWoodLight, {0, 1.2f, 0.2f}, {6.8f, 0.3f, 2.8f}, {0, 0, 0},
                    kBasketLayer));
  return o;
}

}  // namespace

Pose RowCamera(const LevelDesc& level) {
  const int count = static_cast<int>(level.baskets.size());
  const float firstX = -kBasketSpacing * static_cast<float>(count - 1) * 0.5f;
  return level.firstBasketAt
             ? FrameRow({firstX, 4, 0}, *level.firstBasketAt, level.basketPixelsPerUnit, {10, 0, 0}, 35)
             : FrameRow({0, 4, 0}, {0, -150}, level.basketPixelsPerUnit, {10, 0, 0}, 35);
}

Json BasketNode(const LevelDesc& level, const SpriteSizes& sprites, const TokenLooks& looks,
                bool rowController) {
  Json basket = Node("Basket", "", Transform({0, 0, 0}));
  const int count = static_cast<int>(level.baskets.size());
  const Pose cam = RowCamera(level);
  Json camera = Node("BasketCamera", "basketCamera", Transform(cam.pos, cam.rot));
  AddComponent(camera, "Camera",
               Json{{"backgroundColor", Json::array({0.98, 0.93, 0.88, 1})},
                    {"clearFlags", 2},
                    {"cullingMask", 1 << kBasketLayer},
                    {"depth", -1},
                    {"farClipPlane", 80},
                    {"fieldOfView", engine::Camera::FocalLengthToFieldOfView(cam.focal, 24)},
                    {"focalLength", cam.focal},
                    {"nearClipPlane", 0.3},
                    {"orthographic", false},
                    {"orthographicSize", 5},
                    {"rect", Json::array({0, 0, 1, 0.25})},
                    {"sensorSize", Json::array({36, 24})},
                    {"usePhysicalProperties", false}});
  AddComponent(camera, "PhysicsRaycaster", Json{{"eventMask", 4294967295u}});
  AddChild(basket, std::move(camera));

  // The row slides along its local z: in to 0, out to -25 (below the
  // picture) and up to 7 to make room for a banner. "Slide" turns that axis
  // to point up the screen; the row turns back, so the baskets face the
  // camera as they are.
  Json slide = Node("Slide", "", Transform({0, 0, 0}, {-90, 0, 0}));
  Json row = Node("Row", "row", Transform({0, 0, 0}, {90, 0, 0}));
  Json f;
  f["basketCamera"] = Ref("basketCamera", "Camera");
  f["baskets"] = Json::array();
  for (int i = 0; i < count; ++i) f["baskets"].push_back(Ref("b" + std::to_string(i + 1), "ItemBasket"));
  f["defaultPos"] = Vec({0, 0, 0});
  f["levelController"] = Ref("level", "LevelController");
  f["moveLimit"] = Json::array({0, 0});
  if (rowController) AddComponent(row, "BasketController", std::move(f));
  for (int i = 0; i < count; ++i)
    AddChild(row, Basket(level.baskets[static_cast<size_t>(i)], i, count, sprites, looks));
  AddChild(slide, std::move(row));
  AddChild(basket, std::move(slide));
  return basket;
}

}  // namespace level_gen
