// The shipped item content under the build's content root: every kind's
// item and ghost, every look the look tables can ask for from basket
// objects "1" to "4", every skin's item, ghost and basket objects, the store
// offers against the levels' baskets, and build/item_gen's output against
// what is checked in.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/config_tables.h"
#include "core/core_components.h"
#include "core/dress_item.h"
#include "core/item_looks.h"
#include "core/shoes_item.h"
#include "core/sundries_item.h"
#include "core/trousers_item.h"
#include "core/ui_event.h"
#include "engine/collider.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/instantiate.h"
#include "engine/material.h"
#include "engine/mesh.h"
#include "engine/prefab.h"
#include "engine/renderer.h"
#include "engine/resources.h"
#include "engine/transform.h"
#include "tables_fixture.h"

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Vector3;

namespace {

// The content tests load from the built tree; the source tree is read by the generator test alone,
// which compares it with fresh output.
const fs::path kBuiltContent = fs::path(TN_BINARY_DIR) / "assets";
const fs::path kSourceContent = fs::path(TN_SOURCE_DIR) / "assets";

// The table keys are the kinds' names, so this serves both for looking up rows and for labelling
// failures.
std::string Name(ItemType kind) { return ToString(kind); }

// Which item class shows each kind, and so which look table dresses it.
enum class Shown { Dress, Shoes, Trousers, Sundries };
// Works on the numeric values of ItemType, so renumbering the enum means revising these ranges. A
// kind not listed falls through to Sundries: 13 lies in 11 to 15 and gives Dress, 21 gives Shoes,
// 22 gives Sundries.
Shown ShownBy(ItemType kind) {
  const int k = static_cast<int>(kind);
  if (k == 0 || k == 1 || (k >= 11 && k <= 15) || (k >= 25 && k <= 31) || k == 55 || k == 56)
    return Shown::Dress;
  if (k == 5 || k == 21 || (k >= 44 && k <= 47) || k == 54) return Shown::Shoes;
  if (k == 9 || k == 24 || k == 32 || k == 60) return Shown::Trousers;
  return Shown::Sundries;
}
LookTable TableOf(ItemType kind) {
  switch (ShownBy(kind)) {
    case Shown::Dress:
      return LookTable::Dress;
    case Shown::Shoes:
      return LookTable::Shoes;
    case Shown::Trousers:
      return LookTable::Trousers;
    case Shown::Sundries:
      return LookTable::Sundries;
  }
  // Reached only with a value outside the enum; the switch covers the four named ones.
  return LookTable::Sundries;
}
// Tests the class of the live object rather than its type field. A class derived from the expected
// one passes too.
bool ShowsAs(const ItemBase& item, Shown shown) {
  switch (shown) {
    case Shown::Dress:
      return dynamic_cast<const DressItem*>(&item) != nullptr;
    case Shown::Shoes:
      return dynamic_cast<const ShoesItem*>(&item) != nullptr;
    case Shown::Trousers:
      return dynamic_cast<const TrousersItem*>(&item) != nullptr;
    case Shown::Sundries:
      return dynamic_cast<const SundriesItem*>(&item) != nullptr;
  }
  return false;
}

// Describes the basket object an item comes from. Skin 0 means a plain basket: From(2, 0) gives n
// "2" without a reskin, From(2, 1) the same object in skin 1.
LookSource From(int n, int skin) {
  LookSource from;
  from.n = std::to_string(n);
  from.reskinned = skin > 0;
  from.skinIndex = skin;
  return from;
}

// Sums the differences of red, green and blue and leaves alpha out. With channels from 0 to 1 the
// result runs from 0 for equal colours to 3 for black against white.
float ColourDistance(engine::Color a, engine::Color b) {
  return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
}

// The share of the surface each submesh (each colour) covers.
std::vector<float> AreaShares(const engine::Mesh& mesh) {
  std::vector<float> shares;
  float total = 0;
  for (int s = 0; s < mesh.subMeshCount(); ++s) {
    const std::vector<int>& t = mesh.GetTriangles(s);
    float area = 0;
    // Three indices make a triangle; an incomplete group at the end is left out.
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
      const Vector3 a = mesh.vertices()[static_cast<size_t>(t[i])],
                    b = mesh.vertices()[static_cast<size_t>(t[i + 1])],
                    c = mesh.vertices()[static_cast<size_t>(t[i + 2])];
      // The cross product of two edges is as long as the parallelogram they span, so half of it is
      // the triangle's area.
      area += Vector3::Cross(b - a, c - a).magnitude() * 0.5f;
    }
    shares.push_back(area);
    total += area;
  }
  // Areas of 3 and 1 become 0.75 and 0.25. A mesh without area divides by 1 and keeps its zeros
  // instead of turning into NaN.
  for (float& share : shares) share /= total > 0 ? total : 1;
  return shares;
}

// Two models look different when their outline or their colouring does:
// a side longer by 4 %, or a colour covering 5 % more of the surface.
bool LookDifferent(const engine::Mesh& a, const engine::Mesh& b) {
  // Sizes are compared, not positions, so a model that is merely shifted does not count as
  // different here.
  const Vector3 sa = a.bounds().size(), sb = b.bounds().size();
  // The limit is taken from the longest side of the first mesh: with a longest side of 2, some
  // side must differ by more than 0.08.
  for (float d : {sa.x - sb.x, sa.y - sb.y, sa.z - sb.z})
    if (std::fabs(d) > 0.04f * std::max({sa.x, sa.y, sa.z})) return true;
  const std::vector<float> x = AreaShares(a), y = AreaShares(b);
  if (x.size() != y.size()) return true;
  // Shares are compared slot by slot, so the same areas handed to other submeshes count as
  // different colouring.
  for (size_t i = 0; i < x.size(); ++i)
    if (std::fabs(x[i] - y[i]) > 0.05f) return true;
  return false;
}

// Loads the shipped content and makes prefab instances that the tests inspect without playing
// them.
class ItemContent : public TablesEngineTest {
 protected:
  ItemContent() : TablesEngineTest(kBuiltContent.string()) {
    // Comes before the first instantiation, so that the component types named in the prefabs are
    // known by then.
    RegisterCoreComponents();
    // Content as authored: nothing of play wakes up.
    engine::Engine::Current().SuspendWake();
    // Reads the three tables from their default paths, so the checks run on the content's own
    // rows.
    ItemsTemplateData::Reload(ItemsTemplateData::DefaultPath());
    SkinItemTemplateData::Reload(SkinItemTemplateData::DefaultPath());
    ItemsStoreTemplateData::Reload(ItemsStoreTemplateData::DefaultPath());
  }

  // Null when the kind has no row; the tests assert on that before they use it.
  static std::shared_ptr<const ItemsTemplate> Row(ItemType kind) {
    return ItemsTemplateData::Instance()->Tem(Name(kind));
  }

  // An instance of the prefab at `path`, not woken (nothing of play runs).
  GameObject* Make(const std::string& path) {
    auto prefab = engine::Resources::Load<engine::Prefab>(path);
    if (!prefab) return nullptr;
    GameObject* obj = engine::Instantiate(*prefab);
    // Remembers the object for the destructor; callers never destroy what they get.
    made_.push_back(obj);
    return obj;
  }
  // Runs before the base fixture is torn down, while the objects can still be destroyed properly.
  // The destruction is immediate because no further frame is run to carry it out.
  ~ItemContent() override {
    for (GameObject* obj : made_)
      if (obj) engine::DestroyImmediate(obj);
  }

  // Every drawn corner of `root`'s models in its own space, with the body at
  // rest (where it drops to).
  static engine::Bounds DrawnBounds(GameObject& root, ItemBase& item) {
    // This moves the body for good, so a check on its starting height has to come before the call.
    if (item.body) item.body->SetLocalPosition(Vector3::zero());
    engine::Bounds all;
    bool any = false;
    // Each vertex goes from its mesh to the world and from there into the root's space, so the
    // place and turn of the root do not affect the result.
    const engine::Matrix4x4 toRoot = root.transform().worldToLocalMatrix();
    // The argument true includes inactive children.
    for (engine::MeshFilter* filter : root.GetComponentsInChildren<engine::MeshFilter>(true)) {
      if (!filter->sharedMesh()) continue;
      for (const Vector3& v : filter->sharedMesh()->vertices()) {
        const Vector3 p = toRoot.MultiplyPoint3x4(filter->transform().TransformPoint(v));
        // The first vertex founds the box. Growing a default box instead would pull in the origin:
        // a model reaching from y 1 to 2 would measure 0 to 2.
        if (!any) all = engine::Bounds(p, Vector3::zero());
        all.Encapsulate(p);
        any = true;
      }
    }
    // Without a single vertex this is still the default box.
    return all;
  }

  // The instances made by this test, in order of creation.
  std::vector<GameObject*> made_;
};

// ---------------------------------------------------------------- kinds

TEST_F(ItemContent, EveryKindPlacesAModelThatFillsItsFootprint) {
  for (int32_t i = 0; i < kItemTypeCount; ++i) {
    const auto kind = static_cast<ItemType>(i);
    // Names the kind in each failure message inside the loop. A failed ASSERT leaves the whole
    // test, so the kinds after it are then not looked at.
    SCOPED_TRACE(Name(kind));
    auto row = Row(kind);
    ASSERT_NE(row, nullptr);
    GameObject* obj = Make(row->ItemPath + row->key);
    ASSERT_NE(obj, nullptr) << "no item prefab";
    ItemBase* item = obj->GetComponent<ItemBase>();
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(ShowsAs(*item, ShownBy(kind))) << "the wrong item class: its looks would not apply";
    EXPECT_EQ(item->type, kind);
    EXPECT_EQ(engine::Resources::Load<engine::Prefab>(row->ItemPath + row->key)->rootName(), row->key)
        << "content preparation would rename it";
    ASSERT_TRUE(item->collider);
    // The table's Height goes on y and its Width on z: Length 2, Width 3, Height 1 gives the box
    // (2, 1, 3).
    const Vector3 footprint(static_cast<float>(row->Length), static_cast<float>(row->Height),
                            static_cast<float>(row->Width));
    // Gives null for a collider of another shape, whose size could not be compared.
    auto* box = dynamic_cast<engine::BoxCollider*>(item->collider.get());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->size, footprint);
    EXPECT_TRUE(item->uiEvent) << "taps on the item would not reach its wardrobe";
    ASSERT_TRUE(item->renderer);
    for (const auto& material : item->renderer->sharedMaterials()) EXPECT_NE(material, nullptr);
    if (ShownBy(kind) == Shown::Sundries) {
      EXPECT_TRUE(static_cast<SundriesItem*>(item)->filter);
    }
    ASSERT_TRUE(item->body);
    // Has to stand before DrawnBounds, which sets this position to zero.
    EXPECT_GT(item->body->localPosition().y, 0.0f) << "the body has nowhere to drop from";

    // At rest the model stays inside its block (neighbours never overlap)
    // and fills most of it, and its cells are what the table says.
    const engine::Bounds drawn = DrawnBounds(*obj, *item);
    // The block is centred on the root: a footprint of (2, 1, 3) reaches from -1 to 1, from -0.5
    // to 0.5 and from -1.5 to 1.5.
    const Vector3 lo = drawn.min(), hi = drawn.max(), half = footprint * 0.5f;
    // Allows for rounding and tiny overhangs, in the units of a cell.
    constexpr float slack = 0.02f;
    EXPECT_GE(lo.x, -half.x - slack);
    EXPECT_GE(lo.y, -half.y - slack);
    EXPECT_GE(lo.z, -half.z - slack);
    EXPECT_LE(hi.x, half.x + slack);
    EXPECT_LE(hi.y, half.y + slack);
    EXPECT_LE(hi.z, half.z + slack);
    // The better filled of the two horizontal directions counts, so a narrow item passes when it
    // is long enough: 0.2 by 0.9 in a 1 by 1 block scores 0.9.
    EXPECT_GT(std::max({drawn.size().x / footprint.x, drawn.size().z / footprint.z}), 0.3f)
        << "lost in its block";
    // The lowest point must lie in the bottom 35 % of the block. With a height of 2 the floor is
    // at -1 and the limit at -0.3.
    EXPECT_LT(lo.y, -half.y + 0.35f * footprint.y) << "floats above its floor";
  }
}

TEST_F(ItemContent, EveryKindHasARedGhostOfItsShape) {
  for (int32_t i = 0; i < kItemTypeCount; ++i) {
    const auto kind = static_cast<ItemType>(i);
    SCOPED_TRACE(Name(kind));
    auto row = Row(kind);
    ASSERT_NE(row, nullptr);
    // A ghost is found by the kind's key with "Red" appended, in a folder of its own table column.
    GameObject* ghost = Make(row->RedPath + row->key + "Red");
    GameObject* item = Make(row->ItemPath + row->key);
    ASSERT_NE(ghost, nullptr) << "no ghost prefab";
    ASSERT_NE(item, nullptr);
    ItemBase* red = ghost->GetComponent<ItemBase>();
    ASSERT_NE(red, nullptr);
    ASSERT_TRUE(red->body);
    EXPECT_EQ(red->body->localPosition(), Vector3::zero()) << "the ghost would not show where the item goes";
    EXPECT_FALSE(red->collider) << "the ghost would catch the drags meant for the wardrobe";
    for (engine::MeshRenderer* r : ghost->GetComponentsInChildren<engine::MeshRenderer>(true))
      for (const auto& material : r->sharedMaterials()) {
        ASSERT_NE(material, nullptr);
        // Red means strong red, little green and some transparency; blue is not looked at.
        EXPECT_GT(material->color().r, 0.8f);
        EXPECT_LT(material->color().g, 0.5f);
        EXPECT_LT(material->color().a, 1.0f) << "not see-through";
      }
    const engine::Bounds a = DrawnBounds(*ghost, *red);
    const engine::Bounds b = DrawnBounds(*item, *item->GetComponent<ItemBase>());
    // Compares the boxes, not the vertices: the shift of the centre and the change in size
    // together must stay below 0.01. DrawnBounds puts both bodies at rest first, so the item's
    // drop height does not count.
    EXPECT_LT((a.center - b.center).magnitude() + (a.size() - b.size()).magnitude(), 0.01f)
        << "another shape";
  }
}

TEST_F(ItemContent, ModelsKeepToTheTriangleBudget) {
  // About a hundred items draw at 60 frames a second on a software renderer.
  int meshes = 0;
  // The folders with the kinds' models and with the basket models of the skins.
  for (const char* folder : {"Models/Items", "Role", "Orvik", "Orvik_V1"})
    for (const auto& mesh : engine::Resources::LoadAll<engine::Mesh>(folder)) {
      ++meshes;
      // The list holds three indices for each triangle, so 300 triangles are 900 entries.
      EXPECT_LE(mesh->triangles().size() / 3, 300u) << mesh->assetPath();
      EXPECT_EQ(mesh->subMeshCount(), 3) << mesh->assetPath() << ": main, trim and accent";
    }
  // Guards against empty or misnamed folders, for which the loop would pass without checking a
  // single mesh.
  EXPECT_GT(meshes, kItemTypeCount);
}

// ---------------------------------------------------------------- looks

TEST_F(ItemContent, EveryLookOfBasketObjectsOneToFourLoads) {
  for (int32_t i = 0; i < kItemTypeCount; ++i) {
    const auto kind = static_cast<ItemType>(i);
    auto row = Row(kind);
    ASSERT_NE(row, nullptr);
    // Skin 0 is the plain basket, and the last skin is included: a kind with 2 skins is checked in
    // 3 x 4 = 12 combinations.
    for (int skin = 0; skin <= row->Skin; ++skin)
      for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(Name(kind) + " from basket object " + std::to_string(n) + " skin " +
                     std::to_string(skin));
        // Uses the same choice function as a lookup by kind, object and skin, so the paths checked
        // are the ones the tables really yield.
        const ItemLook look = ChooseLook(TableOf(kind), kind, From(n, skin));
        for (const std::string& path : look.materials)
          EXPECT_NE(engine::Resources::Load<engine::Material>(path), nullptr) << path;
        // No mesh path means that the look changes materials alone, so there is no other model to
        // fit into the block.
        if (look.mesh.empty()) continue;
        auto mesh = engine::Resources::Load<engine::Mesh>(look.mesh);
        ASSERT_NE(mesh, nullptr) << look.mesh;
        // The model replaces the template's in the same block.
        const Vector3 half = Vector3(static_cast<float>(row->Length), static_cast<float>(row->Height),
                                     static_cast<float>(row->Width)) *
                             0.5f;
        // These are the bounds in the mesh's own space, without the transforms of the prefab it
        // will be put into.
        const Vector3 lo = mesh->bounds().min(), hi = mesh->bounds().max();
        EXPECT_TRUE(lo.x >= -half.x - 0.02f && lo.y >= -half.y - 0.02f && lo.z >= -half.z - 0.02f &&
                    hi.x <= half.x + 0.02f && hi.y <= half.y + 0.02f && hi.z <= half.z + 0.02f)
            << look.mesh << " leaves its block";
      }
  }
}

TEST_F(ItemContent, ItemsFromDifferentBasketObjectsLookDifferent) {
  // Whatever a look changes (material colour or model) differs between the
  // objects "1" to "4" of an unskinned basket.
  for (int32_t i = 0; i < kItemTypeCount; ++i) {
    const auto kind = static_cast<ItemType>(i);
    std::vector<ItemLook> looks;
    for (int n = 1; n <= 4; ++n) looks.push_back(ChooseLook(TableOf(kind), kind, From(n, 0)));
    // Takes each pair once: four objects give six pairs.
    for (size_t a = 0; a < looks.size(); ++a)
      for (size_t b = a + 1; b < looks.size(); ++b) {
        SCOPED_TRACE(Name(kind) + " objects " + std::to_string(a + 1) + " and " + std::to_string(b + 1));
        const ItemLook &x = looks[a], &y = looks[b];
        // Two objects may share a material path or name none; then there is nothing to compare.
        // Different paths must also lead to visibly different colours, so two files with the same
        // colour are caught.
        if (x.material() != y.material() && !x.material().empty() && !y.material().empty()) {
          auto mx = engine::Resources::Load<engine::Material>(x.material());
          auto my = engine::Resources::Load<engine::Material>(y.material());
          ASSERT_TRUE(mx && my);
          EXPECT_GT(ColourDistance(mx->color(), my->color()), 0.05f)
              << x.material() << " vs " << y.material();
        }
        // The same rule for models: another path has to bring another outline or colouring.
        if (x.mesh != y.mesh && !x.mesh.empty() && !y.mesh.empty()) {
          auto mx = engine::Resources::Load<engine::Mesh>(x.mesh);
          auto my = engine::Resources::Load<engine::Mesh>(y.mesh);
          ASSERT_TRUE(mx && my);
          EXPECT_TRUE(LookDifferent(*mx, *my)) << x.mesh << " vs " << y.mesh;
        }
      }
  }
}

// ---------------------------------------------------------------- skins

TEST_F(ItemContent, EverySkinHasItsItemGhostAndBasketObjects) {
  auto skins = SkinItemTemplateData::Instance();
  // An empty table would let the loop below pass without checking anything.
  ASSERT_FALSE(skins->data.empty());
  for (const auto& skin : skins->data) {
    SCOPED_TRACE(skin->key);
    // Cuts at the last underscore: "Dress_1" becomes the kind "Dress" and the number 1.
    const size_t cut = skin->key.rfind('_');
    ItemType kind;
    ASSERT_TRUE(TryParseItemType(skin->key.substr(0, cut), kind));
    const int n = std::stoi(skin->key.substr(cut + 1));
    auto row = Row(kind);
    ASSERT_NE(row, nullptr);
    // The look test counts up to the row's Skin, so a higher number here would be a skin it never
    // reaches.
    ASSERT_LE(n, row->Skin);

    // The plain item is loaded as well, as the measure for how far the skin changes the colours.
    GameObject* plain = Make(row->ItemPath + row->key);
    GameObject* skinned = Make(row->ItemPath + row->key + "_" + std::to_string(n));
    ASSERT_TRUE(plain && skinned) << "no skinned item prefab";
    ItemBase* item = skinned->GetComponent<ItemBase>();
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(ShowsAs(*item, ShownBy(kind)));
    EXPECT_EQ(item->type, kind);
    // The file is named after the skin, but its root keeps the plain key of the kind.
    EXPECT_EQ(engine::Resources::Load<engine::Prefab>(row->ItemPath + skin->key)->rootName(), row->key);
    ASSERT_TRUE(item->renderer);
    ASSERT_TRUE(plain->GetComponent<ItemBase>()->renderer);
    const auto& a = plain->GetComponent<ItemBase>()->renderer->sharedMaterials();
    const auto& b = item->renderer->sharedMaterials();
    ASSERT_FALSE(a.empty());
    // The colours are compared slot by slot below, which needs equally many slots on both sides.
    ASSERT_EQ(a.size(), b.size());
    // Adds up over the slots, so one strongly changed colour is enough, and so are small changes
    // in several: three slots with 0.1 each give 0.3.
    float change = 0;
    for (size_t i = 0; i < a.size(); ++i) change += ColourDistance(a[i]->color(), b[i]->color());
    EXPECT_GT(change, 0.2f) << "the skin looks like the plain kind";

    EXPECT_NE(Make(row->RedPath + row->key + "Red_" + std::to_string(n)), nullptr) << "no skinned ghost";

    // The star is the place for the number of the basket object, so one path in the table stands
    // for four prefabs.
    ASSERT_NE(skin->path.find('*'), std::string::npos);
    for (int object = 1; object <= 4; ++object) {
      // Starts from a fresh copy each time, because the replacement uses up the star.
      std::string path = skin->path;
      path.replace(path.find('*'), 1, std::to_string(object));
      GameObject* obj = Make(path);
      ASSERT_NE(obj, nullptr) << path;
      // GetComponent looks at the root alone, so a model on a child object does not count.
      auto* filter = obj->GetComponent<engine::MeshFilter>();
      auto* renderer = obj->GetComponent<engine::MeshRenderer>();
      ASSERT_TRUE(filter && renderer) << path << ": the basket object must draw on its own root";
      ASSERT_NE(filter->sharedMesh(), nullptr) << path;
      // It takes the replaced object's scale, which sizes a unit model.
      const engine::Bounds bounds = filter->sharedMesh()->bounds();
      EXPECT_LT((bounds.size() - Vector3::one()).magnitude(), 0.01f)
          << path << " does not fill the unit cube";
      // Size alone would accept a cube that sits off centre; such an object would be shifted in
      // its basket.
      EXPECT_LT(bounds.center.magnitude(), 0.01f) << path;
      for (const auto& material : renderer->sharedMaterials()) EXPECT_NE(material, nullptr) << path;
    }
  }
}

// ---------------------------------------------------------------- offers

// The basket kinds of a level prefab, or none when there is no such level.
std::set<ItemType> BasketKinds(int level) {
  std::set<ItemType> kinds;
  auto prefab = engine::Resources::Load<engine::Prefab>("Prefabs/Level/level" + std::to_string(level));
  if (!prefab) return kinds;
  // Walks the object tree of the prefab with a stack of its own. The pointers lead into the
  // prefab's JSON, which stays unchanged and alive through `prefab` until the function returns.
  std::vector<const engine::Json*> todo{&prefab->root()};
  while (!todo.empty()) {
    const engine::Json& object = *todo.back();
    todo.pop_back();
    // Objects without components or children are allowed and simply add nothing. A basket whose
    // fields leave out the type counts as kind 0.
    if (object.contains("components"))
      for (const auto& c : object["components"])
        if (c.value("type", "") == "ItemBasket" && c.contains("fields"))
          kinds.insert(static_cast<ItemType>(c["fields"].value("type", 0)));
    if (object.contains("children"))
      for (const auto& child : object["children"]) todo.push_back(&child);
  }
  return kinds;
}

TEST_F(ItemContent, EveryOfferDressesBasketsOfTheLevelsAroundIt) {
  // A skin bought after level L dresses the next level's baskets (after 30
  // the loop starts again at 3); the level's own kinds may fill up.
  int checked = 0;
  for (int level = 1; level <= 30; ++level) {
    // The offers after level 7 are checked against level 8, those after level 30 against level 3.
    const int next = level < 30 ? level + 1 : 3;
    std::set<ItemType> shown = BasketKinds(next);
    const std::set<ItemType> own = BasketKinds(level);
    if (shown.empty() || own.empty()) continue;  // that level is not shipped
    // From here on the set holds the kinds of both levels, so a match in either one will do.
    shown.insert(own.begin(), own.end());
    // Starts anew for each level: the same item may be offered again later, but not twice among
    // the three slots of one level.
    std::set<std::string> kinds;
    for (int slot = 1; slot <= 3; ++slot) {
      // The key joins level and slot, for example "level7_2". A slot without a row is left out.
      auto offer = ItemsStoreTemplateData::Instance()->Tem("level" + std::to_string(level) + "_" +
                                                           std::to_string(slot));
      if (!offer) continue;
      SCOPED_TRACE(offer->key);
      // Counts the offers that were really looked at, for the decision at the end.
      ++checked;
      ItemType kind;
      ASSERT_TRUE(TryParseItemType(offer->replace, kind));
      EXPECT_EQ(offer->item, offer->replace) << "the basket would change its kind";
      EXPECT_TRUE(shown.count(kind)) << offer->replace << " has no basket there";
      // The second part of the result is false when the set already held the item.
      EXPECT_TRUE(kinds.insert(offer->item).second) << "offered twice";
      // The offer's item and type together form the key of a skin, such as "Dress_1".
      EXPECT_NE(SkinItemTemplateData::Instance()->Tem(offer->item + "_" + std::to_string(offer->type)),
                nullptr);
    }
  }
  // With no offer checked the test reports itself as skipped, so that a pass always means
  // something was compared.
  if (checked == 0) GTEST_SKIP() << "no shipped levels";
}

// ---------------------------------------------------------------- generator

std::string ReadFile(const fs::path& file) {
  // Binary mode keeps line ends as they are, so the comparison is byte by byte. A file that cannot
  // be opened reads as empty text.
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ItemContentGenerator, OutputMatchesWhatIsCheckedIn) {
  const fs::path tool = fs::path(TN_BINARY_DIR) / "item_gen";
  ASSERT_TRUE(fs::exists(tool));
  // The process number in the name keeps test programs running at the same time out of each
  // other's folder.
  const fs::path out = fs::temp_directory_path() / ("item_gen_" + std::to_string(::getpid()));
  // Clears what an earlier process with the same number may have left, since old files would count
  // as generated.
  fs::remove_all(out);
  // The quotes keep paths with spaces in one piece. Normal output is dropped, while error messages
  // still reach the test log.
  const std::string command = "\"" + tool.string() + "\" --assets \"" + kSourceContent.string() +
                              "\" --out \"" + out.string() + "\" >/dev/null";
  const int status = std::system(command.c_str());
  // The exit code can be read only after a normal exit, so WIFEXITED has to be asked first.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;

  std::set<std::string> generated;
  for (const auto& entry : fs::recursive_directory_iterator(out)) {
    if (!entry.is_regular_file()) continue;
    // The path below the output folder, with forward slashes, finds the counterpart in the source
    // tree and later serves as the key for the stale files.
    const std::string relative = fs::relative(entry.path(), out).generic_string();
    generated.insert(relative);
    EXPECT_EQ(ReadFile(entry.path()), ReadFile(kSourceContent / relative))
        << relative << " differs: rerun build/item_gen";
  }
  // Nothing stale in the generated folders.
  for (const char* folder : {"models/items", "materials/items", "prefabs/items", "role", "orvik", "orvik_v1"})
    for (const auto& entry : fs::recursive_directory_iterator(kSourceContent / folder))
      if (entry.is_regular_file()) {
        // The opposite direction to the loop above: that one finds output that is missing or
        // different in the source tree, this one finds source files that the generator does not
        // make.
        EXPECT_TRUE(generated.count(fs::relative(entry.path(), kSourceContent).generic_string()))
            << entry.path() << " is not made by item_gen";
      }
  fs::remove_all(out);
}

}  // namespace
