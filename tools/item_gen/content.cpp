#include "tools/item_gen/content.h"

#include <cstdio>
#include <set>

#include "core/core_components.h"
#include "core/item_looks.h"
#include "engine/engine.h"
#include "engine/instantiate.h"
#include "engine/log.h"
#include "engine/prefab.h"
#include "engine/resources.h"
#include "tools/item_gen/catalogue.h"
#include "tools/item_gen/families.h"

namespace item_gen {

namespace fs = std::filesystem;
using engine::Color;
using engine::Json;

namespace {

constexpr const char* kRedMaterial = "materials/items/red";
constexpr float kDropHeight = 1.5f;  // the body's start above its place; it drops in
// HangingDress in families.cpp compares the style with 100 itself to recognise a skin, so the two
// numbers must change together.
constexpr int kSkinStyle = 100;      // style of skin n: kSkinStyle + n

// Prints at most three decimals and cuts what is not needed: 0.5 gives "0.500" and then "0.5", 1
// gives "1.000", "1." and then "1". The zero-stripping loop stops at the decimal point at the
// latest, so 100 keeps its zeros. A tiny negative such as -0.0004 ends as "-0" and is written as
// "0".
std::string Num(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", static_cast<double>(v));
  std::string s = text;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

std::string MaterialText(Color c, bool translucent = false) {
  return std::string("{\"shader\": \"") + (translucent ? "Transparent" : "Standard") + "\", \"color\": [" +
         Num(c.r) + ", " + Num(c.g) + ", " + Num(c.b) + ", " + Num(c.a) + "]}\n";
}

// The axes are length on x, height on y and width on z, so the arguments are not in the order of
// length, width, height. The models and the hit boxes both take their size from here.
Vector3 SizeOf(const KindRow& k) {
  return Vector3(static_cast<float>(k.length), static_cast<float>(k.height), static_cast<float>(k.width));
}

// The three colours of a kind, and of each of its skins.
std::array<Color, kPartCount> KindColours(const KindRow& k) {
  const KindLook look = LookOf(k.kind);
  // The accent lies half way round the palette of twelve: colour 8 asks for 14, which Pastel wraps
  // to 2.
  return {Pastel(look.colour), look.trim, Pastel(look.colour + 6)};
}
std::array<Color, kPartCount> SkinColours(const SkinRow& s) {
  const Theme& t = ThemeOf(s.index);
  return {t.main, t.trim, t.accent};
}

// The same part number picks a suffix here and a colour in KindColours and SkinColours, so all
// three must keep the order main, trim, accent.
const char* kPartSuffix[kPartCount] = {"", "_trim", "_accent"};

std::string KindMesh(const KindRow& k) { return "models/items/" + Lower(k.key); }
std::string KindMaterial(const KindRow& k, int part) {
  return "materials/items/" + Lower(k.key) + kPartSuffix[part];
}
std::string SkinMesh(const SkinRow& s) { return "models/items/skin/" + Lower(s.key); }
std::string SkinMaterial(const SkinRow& s, int part) {
  return "materials/items/skin/" + Lower(s.key) + kPartSuffix[part];
}

// The renderer receives the materials in this order, main first. ApplyLook relies on that when a
// look replaces the first material alone.
std::vector<std::string> KindMaterials(const KindRow& k) {
  return {KindMaterial(k, Main), KindMaterial(k, Trim), KindMaterial(k, Accent)};
}
std::vector<std::string> SkinMaterials(const SkinRow& s) {
  return {SkinMaterial(s, Main), SkinMaterial(s, Trim), SkinMaterial(s, Accent)};
}

// What each written model was made from, by its lower-case path.
struct MeshSpec {
  // Points into the `kinds` vector given to AddModelsAndMaterials, so an entry is good only while
  // that vector lives and is not resized.
  const KindRow* kind;
  int style;
};
std::map<std::string, MeshSpec>& MeshSpecs() {
  static std::map<std::string, MeshSpec> specs;
  return specs;
}

// Builds the model for a path once. Paths are compared in lower case, so two spellings that differ
// in case share one file, and both the file and its entry in MeshSpecs keep the kind and style of
// the first caller.
void AddMesh(Files& out, const std::string& path, const KindRow& k, int style) {
  const std::string file = Lower(path) + ".obj";
  if (out.count(file)) return;
  const MeshBuilder mesh = BuildModel(LookOf(k.kind).family, SizeOf(k), style);
  out[file] = mesh.ToObj(k.key + " (style " + std::to_string(style) + ")");
  MeshSpecs()[Lower(path)] = {&k, style};
}

// The basket row's copy of a model: it fills the unit cube, as the basket
// objects of the levels do (their scale sizes them), and hanging clothes
// turn their broad side to the basket camera.
std::string BasketMesh(const std::string& model) {
  std::string name = Lower(model);
  // Drops the 13 characters of the common folder and flattens the rest: "models/items/skin/red
  // dress" becomes "models/items/basket/skin_red_dress". A model from another folder keeps that
  // folder's name in the result, so equal file names from different folders are less likely to
  // clash.
  if (name.rfind("models/items/", 0) == 0) name = name.substr(13);
  for (char& c : name)
    if (c == '/' || c == ' ') c = '_';
  return "models/items/basket/" + name;
}

void AddBasketMesh(Files& out, const std::string& model) {
  const std::string path = BasketMesh(model), file = path + ".obj";
  if (out.count(file)) return;
  // The model must already have gone through AddMesh; at() throws for a path without a recorded
  // spec. The copy is built afresh from kind and style instead of being read back from the text.
  const MeshSpec spec = MeshSpecs().at(Lower(model));
  const Family family = LookOf(spec.kind->kind).family;
  MeshBuilder mesh = BuildModel(family, SizeOf(*spec.kind), spec.style);
  if (Hangs(family)) mesh.TurnQuarter();
  mesh.FitUnitCube();
  out[file] = mesh.ToObj(spec.kind->key + " in its basket (style " + std::to_string(spec.style) + ")");
}

// As with meshes, the first colour given to a path stays, which is why AddModelsAndMaterials
// handles the plain looks before those of the skins.
void AddMaterial(Files& out, const std::string& path, Color c) {
  const std::string file = Lower(path) + ".mat";
  if (!out.count(file)) out[file] = MaterialText(c);
}

// The look an item from basket object `n` of a basket wearing `skin` (0:
// none) asks for.
ItemLook LookFor(const KindRow& k, int n, int skin) {
  // ChooseLook takes the basket object's number as text, and `reskinned` has to agree with
  // `skinIndex`, so both are set from `skin`.
  LookSource from;
  from.n = std::to_string(n);
  from.reskinned = skin > 0;
  from.skinIndex = skin;
  return ChooseLook(LookTableOf(k.kind), k.kind, from);
}

// The colour of a material the look tables name: plain looks take a pastel
// that moves on with the basket object, a skin's own looks shades of its
// theme.
Color LookColour(const KindRow& k, int n, const SkinRow* skin, size_t slot, size_t slots) {
  if (slots > 1 && slot == 0) return Color(0.95f, 0.92f, 0.88f);  // the patches' card
  // Since 5 and 12 share no factor, the eight basket objects get eight different pastels: colour 0
  // gives 5, 10, 3, 8, 1, 6, 11, 4. None of them is the kind's own colour.
  if (!skin) return Pastel(LookOf(k.kind).colour + 5 * n);
  const Theme& t = ThemeOf(skin->index);
  // Odd objects move from the theme's main colour towards white, even ones towards its accent, by
  // 0.08, 0.18, 0.28 and 0.38. The steps repeat after four, so objects 1 and 5 share a colour.
  return Color::Lerp(t.main, n % 2 ? Color::white() : t.accent,
                     0.08f + 0.1f * static_cast<float>((n - 1) % 4));
}

// Here `n` is the skin's number within its kind, not its index among all skins. Null means that
// the kind has no such skin, and the pointer is into `skins`.
const SkinRow* FindSkin(const std::vector<SkinRow>& skins, ItemType kind, int n) {
  for (const SkinRow& s : skins)
    if (s.kind == kind && s.skin == n) return &s;
  return nullptr;
}

// ---------------------------------------------------------------- prefab JSON

Json Vec(Vector3 v) { return Json::array({v.x, v.y, v.z}); }
Json TransformAt(Vector3 position) {
  return {{"position", Vec(position)}, {"rotation", Vec({})}, {"scale", Vec(Vector3::one())}};
}
// Names an object by its "id" within the same prefab, so the ids "root", "body", "cloth" and
// "model" must match the objects built below.
Json Ref(const std::string& id, const std::string& component) {
  return {{"ref", id}, {"component", component}};
}

Json ModelObject(Vector3 position, const std::string& mesh, const std::vector<std::string>& materials) {
  return {{"name", "model"},
          {"id", "model"},
          {"transform", TransformAt(position)},
          {"components", Json::array({{{"type", "MeshFilter"}, {"fields", {{"mesh", mesh}}}},
                                      {{"type", "MeshRenderer"}, {"fields", {{"materials", materials}}}}})}};
}

// The placed item: root (item, hit box, input relay) > body > [cloth >] model.
Json ItemPrefab(const KindRow& k, const std::string& mesh, const std::vector<std::string>& materials) {
  const ItemClass itemClass = ClassOf(k.kind);
  const bool hangs = Hangs(LookOf(k.kind).family);
  // Whether a kind has a bone collider depends on its class, whether it has a swinging cloth on
  // its family. A necktie therefore gets a cloth with no colliders, and a folded vest of class
  // Dress a collider with no cloth.
  const bool bones = itemClass == ItemClass::Dress || itemClass == ItemClass::Trousers;
  const float half = static_cast<float>(k.height) * 0.5f;

  Json fields = {
      {"type", static_cast<int>(k.kind)},         {"body", Ref("body", "Transform")},
      {"collider", Ref("root", "BoxCollider")},   {"uiEvent", Ref("root", "UIEvent")},
      {"renderer", Ref("model", "MeshRenderer")}, {"data", {{"Length", 0}, {"Width", 0}, {"Height", 0}}}};
  if (bones) fields["boneCollider"] = Ref("body", "DynamicBoneCollider");
  if (itemClass == ItemClass::Sundries) fields["filter"] = Ref("model", "MeshFilter");

  Json body = {{"name", "body"}, {"id", "body"}, {"transform", TransformAt({0, kDropHeight, 0})}};
  body["components"] = Json::array();
  if (bones)
    body["components"].push_back(
        {{"type", "DynamicBoneCollider"}, {"fields", {{"center", Vec({})}, {"radius", 0.5}, {"height", 0}}}});
  if (hangs) {
    // The cloth swings about its hanging point at the top of the block.
    Json cloth = {{"name", "cloth"}, {"id", "cloth"}, {"transform", TransformAt({0, half, 0})}};
    Json bone = {{"root", Ref("cloth", "Transform")}, {"radius", 0}, {"colliders", Json::array()}};
    if (bones) bone["colliders"].push_back(Ref("body", "DynamicBoneCollider"));
    cloth["components"] = Json::array({{{"type", "DynamicBone"}, {"fields", bone}}});
    // The model moves down by as much as the cloth was moved up, so the mesh stays centred on the
    // body. At height 2 the cloth sits at +1 and the model at -1, which leaves only the pivot
    // changed.
    cloth["children"] = Json::array({ModelObject({0, -half, 0}, mesh, materials)});
    body["children"] = Json::array({cloth});
  } else {
    body["children"] = Json::array({ModelObject({}, mesh, materials)});
  }
  const Vector3 size = SizeOf(k);
  return {{"name", k.key},
          {"id", "root"},
          {"transform", TransformAt({})},
          {"components",
           Json::array({{{"type", ComponentName(itemClass)}, {"fields", fields}},
                        {{"type", "BoxCollider"},
                         {"fields", {{"center", Vec({})}, {"isTrigger", false}, {"size", Vec(size)}}}},
                        {{"type", "UIEvent"}, {"fields", {{"Interrupt", false}}}}})},
          {"children", Json::array({body})}};
}

// The red ghost: the same model, translucent red, without hit box or relay.
Json GhostPrefab(const KindRow& k, const std::string& name, const std::string& mesh) {
  Json fields = {{"type", static_cast<int>(k.kind)},
                 {"body", Ref("body", "Transform")},
                 {"collider", nullptr},
                 {"uiEvent", nullptr},
                 {"renderer", Ref("model", "MeshRenderer")},
                 {"data", {{"Length", 0}, {"Width", 0}, {"Height", 0}}}};
  // Unlike the placed item, the ghost's body starts at its place instead of above it, and hanging
  // kinds get no cloth object.
  Json body = {{"name", "body"}, {"id", "body"}, {"transform", TransformAt({})}};
  body["children"] = Json::array({ModelObject({}, mesh, {kRedMaterial})});
  return {{"name", name},
          {"id", "root"},
          {"transform", TransformAt({})},
          {"components", Json::array({{{"type", "ItemBase"}, {"fields", fields}}})},
          {"children", Json::array({body})}};
}

// A basket object of a basket wearing a skin, as the item from it will look.
Json SkinObjectPrefab(int n, const std::string& mesh, const std::vector<std::string>& materials) {
  return {{"name", std::to_string(n)},
          {"layer", 8},
          {"transform", TransformAt({})},
          {"components", Json::array({{{"type", "MeshFilter"}, {"fields", {{"mesh", mesh}}}},
                                      {{"type", "MeshRenderer"}, {"fields", {{"materials", materials}}}}})}};
}

// The look of an item from basket object n over the template's model and materials.
void ApplyLook(const ItemLook& look, std::string& mesh, std::vector<std::string>& materials) {
  if (!look.mesh.empty()) mesh = Lower(look.mesh);
  // Several materials replace the whole list, a single one replaces just the main material and
  // keeps trim and accent, and none leaves the template's list as it is. The single case needs a
  // list that is not empty.
  if (look.materials.size() > 1) {
    materials.clear();
    for (const std::string& m : look.materials) materials.push_back(Lower(m));
  } else if (look.materials.size() == 1) {
    materials[0] = Lower(look.materials[0]);
  }
}

// Built by the engine from `json` and written back in its own file form.
bool Canonical(const Json& json, const std::string& name, std::string& text, std::string& error) {
  // Needs a running engine with the components registered, as AddPrefabs sets up. On failure
  // `error` names the file and `text` is left alone.
  std::string why;
  std::shared_ptr<engine::Prefab> prefab = engine::Prefab::FromJson(json, "", why);
  if (!prefab) {
    error = name + ": " + why;
    return false;
  }
  engine::GameObject* root = engine::Instantiate(*prefab);
  if (!root) {
    error = name + ": does not build";
    return false;
  }
  text = engine::PrefabText(*root);
  // The object is removed at once, so the prefabs built one after another do not pile up in the
  // engine.
  engine::DestroyImmediate(root);
  return true;
}

}  // namespace

// Changes only the ASCII letters and does not depend on the locale, so the bytes of UTF-8 text
// pass through unharmed.
std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

const std::vector<std::string>& GeneratedFolders() {
  static const std::vector<std::string> folders = {"models/items", "materials/items", "prefabs/items",
                                                   "role",         "orvik",           "orvik_v1"};
  return folders;
}

void AddModelsAndMaterials(const std::vector<KindRow>& kinds, const std::vector<SkinRow>& skins, Files& out) {
  MeshSpecs().clear();
  out[std::string(kRedMaterial) + ".mat"] = MaterialText(Color(1.0f, 0.3f, 0.3f, 0.55f), true);
  for (const KindRow& k : kinds) {
    AddMesh(out, KindMesh(k), k, 0);
    const auto colours = KindColours(k);
    for (int p = 0; p < kPartCount; ++p)
      AddMaterial(out, KindMaterial(k, p), colours[static_cast<size_t>(p)]);
  }
  for (const SkinRow& s : skins) {
    const KindRow& k = kinds[static_cast<size_t>(s.kind)];
    AddMesh(out, SkinMesh(s), k, kSkinStyle + s.skin);
    const auto colours = SkinColours(s);
    for (int p = 0; p < kPartCount; ++p)
      AddMaterial(out, SkinMaterial(s, p), colours[static_cast<size_t>(p)]);
  }
  // What the look tables ask for: plain looks first, so that a path that
  // every skin shares takes the plain colours; then each skin's own (skin 1
  // even for kinds that have none yet).
  for (int skin = 0; skin <= 3; ++skin)
    for (const KindRow& k : kinds) {
      if (skin > std::max(1, k.skins)) continue;
      const SkinRow* row = skin > 0 ? FindSkin(skins, k.kind, skin) : nullptr;
      for (int n = 1; n <= kBasketObjects; ++n) {
        const ItemLook look = LookFor(k, n, skin);
        if (!look.mesh.empty()) AddMesh(out, look.mesh, k, skin == 0 ? n : kSkinStyle + 10 * skin + n);
        for (size_t i = 0; i < look.materials.size(); ++i) {
          SkinRow theme;
          theme.index = row ? row->index : static_cast<int>(k.kind) + skin;
          AddMaterial(out, look.materials[i],
                      LookColour(k, n, skin > 0 ? &theme : nullptr, i, look.materials.size()));
        }
      }
    }
  // What a dress form wears when it is given underpants object n: the
  // colours of the item that object stands for.
  for (const KindRow& k : kinds) {
    if (k.kind != ItemType::Underpants) continue;
    for (int n = 1; n <= kBasketObjects; ++n)
      AddMaterial(out, "Role/Materials/Role_neiku0" + std::to_string(n), LookColour(k, n, nullptr, 0, 1));
  }
  // The basket objects' models: every kind's own and those of the skins'
  // basket objects.
  for (const KindRow& k : kinds) AddBasketMesh(out, KindMesh(k));
  for (const SkinRow& s : skins)
    for (int n = 1; n <= kBasketObjects; ++n) {
      const ItemLook look = LookFor(kinds[static_cast<size_t>(s.kind)], n, s.skin);
      AddBasketMesh(out, look.mesh.empty() ? SkinMesh(s) : look.mesh);
    }
}

bool AddPrefabs(const std::vector<KindRow>& kinds, const std::vector<SkinRow>& skins, const fs::path& root,
                Files& out, std::string& error) {
  // The log capture stands before the engine so that messages from its start on are held too; they
  // are examined at the end.
  engine::LogCapture log;
  engine::EngineConfig config;
  config.assetsRoot = root;
  engine::Engine e(config);
  RegisterCoreComponents();
  e.SuspendWake();

  // A prefab that fails sets `error` and adds nothing, and AddPrefabs returns at once. What was
  // added before it stays in `out`, so the map is incomplete after a false result.
  auto add = [&](const std::string& file, const Json& json) {
    std::string text;
    if (!Canonical(json, file, text, error)) return false;
    out[file] = std::move(text);
    return true;
  };
  for (const KindRow& k : kinds) {
    const std::string items = Lower(k.itemPath), reds = Lower(k.redPath);
    // The folder is put in lower case but the key keeps its spelling, as the prefab's file name
    // does. The key is joined on directly, so the path in the row has to end with its slash.
    if (!add(items + k.key + ".prefab", ItemPrefab(k, KindMesh(k), KindMaterials(k)))) return false;
    if (!add(reds + k.key + "Red.prefab", GhostPrefab(k, k.key + "Red", KindMesh(k)))) return false;
  }
  for (const SkinRow& s : skins) {
    const KindRow& k = kinds[static_cast<size_t>(s.kind)];
    const std::string suffix = "_" + std::to_string(s.skin);
    if (!add(Lower(k.itemPath) + s.key + ".prefab", ItemPrefab(k, SkinMesh(s), SkinMaterials(s))))
      return false;
    if (!add(Lower(k.redPath) + k.key + "Red" + suffix + ".prefab",
             GhostPrefab(k, k.key + "Red" + suffix, SkinMesh(s))))
      return false;
    // The skin's basket objects, at its path with "*" as the object's name.
    std::string folder = Lower(s.path);
    folder = folder.substr(0, folder.rfind('/') + 1);
    for (int n = 1; n <= kBasketObjects; ++n) {
      std::string mesh = SkinMesh(s);
      std::vector<std::string> materials = SkinMaterials(s);
      ApplyLook(LookFor(k, n, s.skin), mesh, materials);
      if (!add(folder + std::to_string(n) + ".prefab", SkinObjectPrefab(n, BasketMesh(mesh), materials)))
        return false;
    }
  }
  // A build can succeed and still log a complaint, so any line whose level is not Info fails the
  // whole run, and the first such line is reported.
  for (const engine::LogLine& line : log.lines())
    if (line.level != engine::LogLevel::Info) {
      error = "while building the prefabs: " + line.text;
      return false;
    }
  return true;
}

}  // namespace item_gen
