/*
 * Turns a finished level prefab into an ad scene by rewriting its JSON. BuildAdScene has
 * BuildLevel make the level, and Convert then swaps component types in place and lifts out the
 * level controller's fields. Those fields supply the camera pose and the wardrobe list for the
 * AdTestController put on the same root. The scene holds four objects: camera, canvas, converted
 * level and the AdTest sequence. They point at each other through id strings such as "camera",
 * "rowImage" and "finish", so an id and its Refs must change together.
 */
#include "tools/level_gen/ad_scene_builder.h"

#include <string>

#include "tools/level_gen/basket_builder.h"
#include "tools/level_gen/models.h"
#include "tools/level_gen/prefab_json.h"

namespace level_gen {

namespace {

using engine::Json;

// The level's components turned into the ad scene's: its controller goes
// (its poses are kept in `poses`), stacked wardrobes become AdTestWardrobes,
// the row an AdTestBasket of AdItemBaskets.
void Convert(Json& node, Json& poses) {
  // The component list is rebuilt rather than edited, because the controller has to drop out of it
  // while the others keep their order.
  if (node.contains("components")) {
    Json kept = Json::array();
    for (Json& c : node["components"]) {
      const std::string type = c.value("type", std::string());
      Json& f = c["fields"];
      if (type == "LevelController") {
        // Copied out before the skip: BuildAdScene reads closeSettings and wardrobes from here
        // once the walk is over.
        poses = f;
        continue;
      }
      if (type == "StackedWardrobe") {
        c["type"] = "AdTestWardrobe";
        f["moveSpeed"] = 0.5;
      } else if (type == "BasketController") {
        c["type"] = "AdTestBasket";
        // Built apart from `f`, which is still being read; replacing `f` at the end drops every
        // field not named here.
        Json row;
        row["basketCamera"] = f["basketCamera"];
        row["baskets"] = Json::array();
        // The ids stay and only the component name changes, to match the baskets this same walk
        // converts.
        for (const Json& b : f["baskets"]) row["baskets"].push_back(Ref(b.value("ref", ""), "AdItemBasket"));
        // Names a component that does not exist yet; BuildAdScene adds it to the root after the
        // conversion.
        row["levelController"] = Ref("level", "AdTestController");
        row["moveLimit"] = f["moveLimit"];
        f = std::move(row);
      } else if (type == "ItemBasket") {
        c["type"] = "AdItemBasket";
        Json basket;
        // Only these fields survive, and one the basket lacks is left out instead of being written
        // as null.
        for (const char* key : {"frame", "sign", "icon", "arrow", "itemNode", "type", "uiEvent", "collider"})
          if (f.contains(key)) basket[key] = f[key];
        f = std::move(basket);
      }
      kept.push_back(std::move(c));
    }
    node["components"] = std::move(kept);
  }
  if (node.contains("children"))
    for (Json& child : node["children"]) Convert(child, poses);
}

// `pose` must hold cameraPos, cameraRot and cameraFocalLength, since they are read without a
// fallback. The view rect starts a quarter of the way up and takes the remaining 0.75, leaving the
// bottom quarter to the canvas's basket row, anchored from 0 to 0.25. The culling mask clears just
// the basket layer's bit.
Json MainCamera(const Json& pose) {
  Json o{{"name", "Main Camera"},
         {"id", "camera"},
         {"tag", "MainCamera"},
         {"transform", Json{{"position", pose["cameraPos"]}, {"rotation", pose["cameraRot"]}}}};
  AddComponent(o, "Camera",
               Json{{"clearFlags", 2},
                    {"backgroundColor", Json::array({0.97, 0.93, 0.9, 1})},
                    {"cullingMask", ~(1u << kBasketLayer)},
                    {"depth", 0},
                    {"farClipPlane", 100},
                    {"focalLength", pose["cameraFocalLength"]},
                    {"nearClipPlane", 0.3},
                    {"rect", Json::array({0, 0.25, 1, 0.75})}});
  AddComponent(o, "PhysicsRaycaster", Json{{"eventMask", 4294967295u}});
  return o;
}

// Equal anchors pin the rect to one point and `size` is its real size; with anchors apart, a zero
// `size` fills the span between them. Restart, pinned to the top left at (130, -130) with size
// 120, covers 70 to 190 units from both edges.
Json Rect(Json anchorMin, Json anchorMax, Json position, Json size) {
  return Json{{"type", "RectTransform"},
              {"anchorMin", std::move(anchorMin)},
              {"anchorMax", std::move(anchorMax)},
              {"pivot", {0.5, 0.5}},
              {"anchoredPosition", std::move(position)},
              {"sizeDelta", std::move(size)}};
}

Json Button(const std::string& name, const std::string& id, const std::string& sprite, Json rect) {
  Json o{{"name", name}, {"id", id}, {"transform", std::move(rect)}};
  AddComponent(o, "Image", Json{{"color", {1, 1, 1, 1}}, {"raycastTarget", true}, {"sprite", sprite}});
  AddComponent(o, "UIEvent", Json{{"Interrupt", false}});
  return o;
}

Json Canvas() {
  Json canvas{{"name", "Canvas"}, {"transform", Json{{"type", "RectTransform"}}}};
  AddComponent(canvas, "Canvas", Json{{"renderMode", 0}, {"sortingOrder", 0}});
  AddComponent(canvas, "CanvasScaler",
               Json{{"uiScaleMode", 1}, {"referenceResolution", {1080, 2160}}, {"matchWidthOrHeight", 0}});
  AddComponent(canvas, "GraphicRaycaster", Json::object());
  Json row{
      {"name", "Basket Row"}, {"id", "rowImage"}, {"transform", Rect({0, 0}, {1, 0.25}, {0, 0}, {0, 0})}};
  AddComponent(row, "RawImage",
               Json{{"color", {1, 1, 1, 1}}, {"raycastTarget", false}, {"uvRect", {0, 0, 1, 1}}});
  AddComponent(row, "RawImageRaycaster", Json{{"targetCamera", nullptr}});
  AddChild(canvas, std::move(row));
  AddChild(canvas,
           Button("Restart", "restart", "UI/Hud/btn_restart", Rect({0, 1}, {0, 1}, {130, -130}, {120, 120})));
  // The finish button waits off the right edge and slides in with a wardrobe.
  Json tools{{"name", "RightTools"}, {"transform", Rect({1, 0.5}, {1, 0.5}, {0, -275}, {0, 0})}};
  // The scale also multiplies the button's offset: its centre lies 80 * 3.53 = 282 units past the
  // edge and its half width is 99, so about 184 units of gap remain.
  tools["transform"]["scale"] = {3.53, 3.53, 1};
  AddChild(tools, Button("Finish", "finish", "UI/btn_gou", Rect({0.5, 0.5}, {0.5, 0.5}, {80, 0}, {56, 56})));
  AddChild(canvas, std::move(tools));
  return canvas;
}

// Nine boxes and parcels left on the floor in front of the closet.
Json Clutter(Json& hide) {
  Json group = Node("Clutter", "", Transform({0, 0, 0}));
  const float kFloor = -0.55f;
  for (int i = 0; i < 9; ++i) {
    // Position, size and turn all follow from `i`, so each run gives the same layout. For i = 5: x
    // = 1, z = -2.4, s = 0.82, centre height -0.14 and a turn of -6 degrees.
    const float x = -4.0f + 1.0f * static_cast<float>(i);
    const float z = -1.6f - 0.4f * static_cast<float>(i % 3);
    const float s = 0.7f + 0.12f * static_cast<float>((i * 5) % 4);
    const std::string id = "clutter" + std::to_string(i + 1);
    AddChild(group,
             Piece("Clutter" + std::to_string(i + 1), mesh::kBox, mat::Toy(i % mat::kToys),
                   {x, kFloor + s / 2, z}, {s, s, s}, {0, 12.0f * static_cast<float>(i % 4) - 18, 0}, 0, id));
    // Must use the id given to the piece above, as the AdTest object finds the clutter through it.
    hide.push_back(Ref(id));
  }
  return group;
}

}  // namespace

BuiltAdScene BuildAdScene(int number, const LevelDesc& level, const SpriteSizes& sprites,
                          const TokenLooks& looks) {
  BuiltAdScene out;
  BuiltLevel built = BuildLevel(level, sprites, looks);
  out.wardrobeRows = built.wardrobeRows;
  Json root = std::move(built.prefab);
  Json poses;
  // Has to run before anything below reads `poses`, which is empty until then.
  Convert(root, poses);
  // The closet view is where the scene starts and where the finish button
  // brings the camera back.
  Json c;
  c["basketController"] = Ref("row", "AdTestBasket");
  c["basketTex"] = Ref("rowImage", "RawImage");
  c["camera"] = Ref("camera", "Camera");
  c["closeSettings"] = poses["closeSettings"];
  c["defaultSettings"] = poses["closeSettings"];
  c["finish"] = Ref("finish", "UIEvent");
  c["level"] = "level" + std::to_string(number);
  c["restart"] = Ref("restart", "UIEvent");
  c["wardrobes"] = Json::array();
  for (const Json& w : poses["wardrobes"])
    c["wardrobes"].push_back(Ref(w.value("ref", ""), "AdTestWardrobe"));
  AddComponent(root, "AdTestController", std::move(c));

  Json hide = Json::array();
  // Fills `hide` as well as building the group, so it comes before `hide` is moved into the AdTest
  // fields.
  Json clutter = Clutter(hide);
  Json sequence = Node("AdTest", "", Transform({0, 0, 0}));
  Json a{{"hideObjs", std::move(hide)}, {"particle", nullptr}, {"startHideDelay", 10}};
  // One delay per clutter piece, hideDelay1 to hideDelay9; keep this count in step with the loop
  // in Clutter.
  for (int i = 1; i <= 9; ++i) a["hideDelay" + std::to_string(i)] = 1;
  AddComponent(sequence, "AdTest", std::move(a));

  out.scene = Json{{"name", "AdScene" + std::to_string(number)}, {"objects", Json::array()}};
  out.scene["objects"].push_back(MainCamera(poses["closeSettings"]));
  out.scene["objects"].push_back(Canvas());
  // Joined to the level only after Convert has walked it, and before `root` is moved into the
  // scene.
  AddChild(root, std::move(clutter));
  out.scene["objects"].push_back(std::move(root));
  out.scene["objects"].push_back(std::move(sequence));
  return out;
}

// Works on its own copy, so the caller's item prefab stays as it was. Only a SundriesItem
// component is renamed, losing its `filter` field; an item without one comes back unchanged.
Json AdShoeBox(Json item) {
  for (Json& c : item["components"])
    if (c.value("type", std::string()) == "SundriesItem") {
      c["type"] = "ShoesBox";
      c["fields"].erase("filter");
    }
  return item;
}

}  // namespace level_gen
