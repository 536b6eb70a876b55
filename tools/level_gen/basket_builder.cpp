#include "tools/level_gen/basket_builder.h"

#include <algorithm>
#include <cmath>

#include "core/item_type.h"
#include "engine/camera.h"
#include "tools/level_gen/framing.h"
#include "tools/level_gen/models.h"
#include "tools/level_gen/prefab_json.h"

namespace level_gen {

namespace {

bool In(int k, std::initializer_list<int> ks) { return std::find(ks.begin(), ks.end(), k) != ks.end(); }
bool IsHanging(int k) { return In(k, {0, 1, 11, 12, 13, 14, 15, 25, 26, 27, 28, 29, 30, 31, 55, 56}); }
bool IsTrousers(int k) { return In(k, {9, 24, 32, 60}); }

// The sprites a basket of `kind` starts with; the row re-dresses hanging
// kinds and trousers itself, and keeps these for the rest.
const char* FramePath(int k) {
  if (IsHanging(k)) return "UI/icon_tubiao_1";
  if (IsTrousers(k)) return "UI/icon_tubiao_3";
  return "UI/icon_tubiao_2";
}
const char* SignPath(int k) {
  if (IsHanging(k)) return "UI/yijia";
  if (IsTrousers(k)) return "UI/yijia3";
  return "UI/yijia2";
}
std::string IconPath(ItemType kind) {
  static const char* const kIcons[66] = {
      "Dress",      "Shirt",     "Towel",       nullptr,      "Box",       "Shoes",     "Socks",
      "Underpants", "Underwear", "Trousers",    "Tshirt",     "Dress",     "Dress",     "Shirt",
      "Shirt",      "Shirt",     "Bracelet",    "Bracelet",   "Bracelet",  "Underwear", nullptr,
      "Shoes",      "Tshirt",    "Underpants2", "Trousers",   "Shirt",     "Shirt",     "Dress",
      "Shirt",      "Dress",     "Dress",       "Shirt",      "Trousers",  nullptr,     "Underpants2",
      "Bracelet",   "Bracelet",  "Sunglasses",  "Sunglasses", "Underwear", "Bag",       "Bag",
      "Bag",        "Box",       "Shoes",       "Shoes",      "Shoes",     "Shoes",     nullptr,
      "Towel",      "Bag",       "Bracelet",    "Bracelet",   "Bracelet",  "Shoes",     "Dress",
      "Dress",      "Box",       "Bracelet",    "Bracelet",   "Trousers",  "Underwear", "Underpants",
      "Towel",      "Tshirt",    "Socks",
  };
  const int k = static_cast<int>(kind);
  if (k == static_cast<int>(ItemType::xiehe)) return "UI/Icon/icon_Box";
  if (k > 65) return "UI/Hud/cash_icon";  // banknotes, gold, coins, diamonds
  return std::string("UI/Icon/icon_") + (kIcons[k] ? kIcons[k] : std::string(ToString(kind)));
}

// How a basket's tokens look and stack.
struct TokenStyle {
  std::string mesh;
  Vector3 size;        // scale of one token
  float stepX, stepZ;  // spacing in a layer
  int cols, rows;      // per layer
  float lift;          // height of a layer
};

TokenStyle StyleOf(ItemType kind) {
  const int k = static_cast<int>(kind);
  if (IsHanging(k) || IsTrousers(k) || In(k, {26, 28, 31, 63}))
    return {mesh::kGarment, {1.6f, 3.0f, 1.2f}, 1.25f, 0.8f, 5, 2, 0.5f};
  if (In(k, {5, 21, 44, 45, 46, 47, 54})) return {mesh::kShoe, {2.2f, 1.1f, 1.0f}, 2.4f, 1.2f, 3, 2, 1.0f};
  if (In(k, {4, 43, 57, 66})) return {mesh::kRounded, {1.7f, 1.5f, 1.5f}, 2.0f, 1.6f, 3, 1, 1.4f};
  if (In(k, {3, 6, 65})) return {mesh::kRodX, {2.0f, 0.95f, 0.95f}, 2.2f, 1.0f, 3, 2, 0.9f};
  if (In(k, {40, 41, 42, 50})) return {mesh::kRounded, {2.0f, 1.8f, 1.0f}, 2.3f, 1.1f, 3, 2, 1.6f};
  if (k == 48) return {mesh::kRounded, {2.2f, 1.3f, 1.6f}, 2.3f, 1.7f, 3, 1, 1.1f};
  if (In(k, {16, 17, 18, 20, 33, 35, 36, 37, 38, 51, 52, 53, 58, 59}))
    return {mesh::kBall, {1.0f, 1.0f, 1.0f}, 1.3f, 1.1f, 5, 2, 0.9f};
  if (k >= 67) return {mesh::kPostY, {1.3f, 0.35f, 1.3f}, 1.5f, 1.2f, 4, 2, 0.35f};
  return {mesh::kRounded, {2.4f, 0.7f, 1.8f}, 2.6f, 1.9f, 3, 1, 0.65f};  // folded things
}

Json Sprite(const std::string& name, const std::string& id, const std::string& path, Vector3 pos, float scale) {
  Json o = Node(name, id, Transform(pos, {0, 0, 0}, {scale, scale, scale}), kBasketLayer);
  AddComponent(o, "BasketSprite", Json{{"color", Json::array({1, 1, 1, 1})}, {"sprite", path}});
  return o;
}

// The tokens of one basket, bottom layer first, so that the row hands out
// the top ones first.
Json Tokens(const BasketDesc& b, const std::string& id) {
  Json items = Node("Items", id, Transform({0, 0, 0}), kBasketLayer);
  const TokenStyle st = StyleOf(b.kind);
  const int perLayer = st.cols * st.rows;
  const std::string material = mat::Toy(static_cast<int>(b.kind) * 7);
  for (int i = 0; i < b.count; ++i) {
    const int layer = i / perLayer, inLayer = i % perLayer;
    const int row = inLayer / st.cols, col = inLayer % st.cols;
    const int inRow = std::min(st.cols, b.count - layer * perLayer - row * st.cols);
    const float x = (static_cast<float>(col) - static_cast<float>(inRow - 1) * 0.5f) * st.stepX +
                    (layer % 2 ? st.stepX * 0.25f : 0.0f);
    const float z = (static_cast<float>(row) - static_cast<float>(st.rows - 1) * 0.5f) * st.stepZ;
    const float y = 0.5f + st.size.y * 0.5f + static_cast<float>(layer) * st.lift + static_cast<float>(row) * 0.35f;
    const float turn = (i % 3 == 1 ? 8.0f : i % 3 == 2 ? -6.0f : 0.0f);
    AddChild(items, Piece(std::to_string(i % kTokenNames + 1), st.mesh, material, {x, y, z}, st.size, {0, turn, 0},
                          kBasketLayer));
  }
  return items;
}

Json Basket(const BasketDesc& b, int index, int count, const SpriteSizes& sprites) {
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
  AddChild(o, Sprite("Frame", id + "Frame", FramePath(k), {0, 3.6f, 1.6f}, Scale(sprites.frame, 8.6f)));
  AddChild(o, Sprite("Sign", id + "Sign", SignPath(k), {0, 8.2f, 1.2f}, Scale(sprites.sign, 4.2f)));
  AddChild(o, Sprite("Icon", id + "Icon", IconPath(b.kind), {0, 8.2f, 1.0f}, Scale(sprites.icon, 2.4f)));
  Json arrow = Node("Arrow", id + "Arrow", Transform({0, 15, 10}), kBasketLayer);
  arrow["active"] = false;
  AddChild(arrow, Piece("Marker", mesh::kArrow, mat::kArrow, {0, 0, 0}, {2.2f, 3.0f, 2.2f}, {0, 0, 0}, kBasketLayer));
  AddChild(o, std::move(arrow));
  AddChild(o, Tokens(b, id + "Items"));
  Json click = Node("Click", id + "Click", Transform({0, 0, 0}), kBasketLayer);
  AddComponent(click, "BoxCollider", BoxColliderFields({0, 4, 0}, {8, 8, 4}));
  AddComponent(click, "UIEvent", Json{{"Interrupt", false}});
  AddChild(o, std::move(click));
  AddChild(o, Piece("Tray", mesh::kRounded, mat::kWoodLight, {0, 0.25f, 0}, {7.6f, 0.5f, 3.4f}, {0, 0, 0}, kBasketLayer));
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

Json BasketNode(const LevelDesc& level, const SpriteSizes& sprites) {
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

  Json row = Node("Row", "row", Transform({0, 0, 0}));
  Json f;
  f["basketCamera"] = Ref("basketCamera", "Camera");
  f["baskets"] = Json::array();
  for (int i = 0; i < count; ++i) f["baskets"].push_back(Ref("b" + std::to_string(i + 1), "ItemBasket"));
  f["defaultPos"] = Vec({0, 0, 0});
  f["levelController"] = Ref("level", "LevelController");
  f["moveLimit"] = Json::array({0, 0});
  AddComponent(row, "BasketController", std::move(f));
  for (int i = 0; i < count; ++i) AddChild(row, Basket(level.baskets[static_cast<size_t>(i)], i, count, sprites));
  AddChild(basket, std::move(row));
  return basket;
}

}  // namespace level_gen
