// The placed-item kinds: how each shows itself after placing, and the look
// tables that choose its material and mesh.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/config_tables.h"
#include "core/core_components.h"
#include "core/dress_item.h"
#include "core/item_basket.h"
#include "core/item_looks.h"
#include "core/item_placing.h"
#include "core/shoes_box.h"
#include "core/shoes_item.h"
#include "core/sundries_item.h"
#include "core/trousers_item.h"
#include "engine/bone_physics.h"
#include "engine/collider.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/instantiate.h"
#include "engine/log.h"
#include "engine/material.h"
#include "engine/mesh.h"
#include "engine/prefab.h"
#include "engine/renderer.h"
#include "engine/resources.h"
#include "engine/transform.h"
#include "item_fixture.h"  // RecordingGameManager

using engine::GameObject;
using engine::Vector3;

namespace {

// Items from the fixture templates under Items/: body at local y 3 with
// material "Looks/plain" and mesh "Looks/quad". A few look paths of the
// tables have a fixture asset; the others name nothing.
class ItemKinds : public ::testing::Test {
 protected:
  // By the time this body runs, the member initialisers have already created the engine, the shelf
  // and the two template assets. Only component registration, the table reset and the game manager
  // are left to set up.
  ItemKinds() : engine_(MakeEngine()) {
    RegisterCoreComponents();
    ResetAllTables();
    SetGameManagerInstance(&gm);
  }
  ~ItemKinds() override {
    // Runs before any member is destroyed, so the global pointer is cleared while gm is still
    // alive.
    SetGameManagerInstance(nullptr);
    ResetAllTables();
  }
  // Static because it is called from the initialiser list, before the fixture's other members
  // exist. Each test gets a fresh engine rooted at its own fixture folder.
  static std::unique_ptr<engine::Engine> MakeEngine() {
    engine::EngineConfig config;
    config.assetsRoot = (std::filesystem::path(TN_SOURCE_DIR) / "tests/fixtures/item_kinds").string();
    return std::make_unique<engine::Engine>(config);
  }
  engine::Engine& e() { return *engine_; }

  // Returns null when the prefab does not load or carries no T, which is why tests assert on the
  // result before using it. The kind is written after instantiation, so one template can stand for
  // many kinds, as "Sundries" does.
  template <class T>
  T* Make(const char* prefabName, ItemType kind) {
    auto prefab = engine::Resources::Load<engine::Prefab>(std::string("Items/") + prefabName);
    GameObject* obj = prefab ? engine::Instantiate(*prefab, &shelf.transform()) : nullptr;
    T* item = obj ? obj->GetComponent<T>() : nullptr;
    if (item) item->type = kind;
    return item;
  }

  // A basket whose next object to hand out is named `n` (none when empty).
  ItemBasket* Basket(const std::string& n, bool reskinned = false, int32_t skin = 0) {
    // With a name, the basket holds exactly one object and LastCount agrees with the list. With an
    // empty name, both the list and LastCount are left as the component created them.
    auto* basket = GameObject::Create("Basket").AddComponent<ItemBasket>();
    basket->isReplaced = reskinned;
    basket->skinIndex = skin;
    if (!n.empty()) {
      basket->items.push_back(&GameObject::Create(n, &basket->transform()));
      basket->LastCount = 1;
    }
    return basket;
  }

  // An empty path means that no look was chosen and gives null without asking the resources. The
  // tests compare the results as pointers, so they rely on repeated loads of one path returning
  // the same shared object.
  static std::shared_ptr<engine::Material> Mat(const std::string& path) {
    return path.empty() ? nullptr : engine::Resources::Load<engine::Material>(path);
  }
  static std::shared_ptr<engine::Mesh> MeshAt(const std::string& path) {
    return path.empty() ? nullptr : engine::Resources::Load<engine::Mesh>(path);
  }
  // The mesh filter sits on the body child, not on the item's root object.
  static engine::MeshFilter* Filter(const ItemBase& item) {
    return item.body->gameObject().GetComponent<engine::MeshFilter>();
  }

  std::unique_ptr<engine::Engine> engine_;  // first: everything below lives in it
  RecordingGameManager gm;
  // Initialised after engine_ but before the constructor body, so this object and the two assets
  // below are made before the components are registered. Prefabs that carry components are loaded
  // later, inside the tests.
  GameObject& shelf = GameObject::Create("Shelf");
  const std::shared_ptr<engine::Material> plain = Mat("Looks/plain");
  const std::shared_ptr<engine::Mesh> quad = MeshAt("Looks/quad");
};

// ---------------------------------------------------------------- sundries looks

struct SundriesCase {
  // Becomes part of the generated test name, so it must be unique in the suite and hold only
  // letters, digits or underscores.
  const char* name;
  ItemType kind;
  // Name of the basket object. The look tables read it as a number to pick a variant.
  const char* n;
  bool reskinned;
  int32_t skin;
  std::vector<std::string> materials;  // the chosen materials ("" keeps the template's)
  // An empty string means the row chooses no mesh, so the recorded path stays empty and the
  // template's mesh remains.
  const char* mesh;
};
// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// the struct. Failures then show the case's name instead of its raw bytes.
void PrintTo(const SundriesCase& c, std::ostream* os) { *os << c.name; }

class ItemKindsSundriesLook : public ItemKinds, public ::testing::WithParamInterface<SundriesCase> {};

// The chosen paths are recorded; the renderer shows them where an asset
// exists and keeps the template's look, without a log line, where none does.
TEST_P(ItemKindsSundriesLook, ChoosesAndAppliesTheLookOfItsRow) {
  const SundriesCase& c = GetParam();
  SundriesItem* item = Make<SundriesItem>("Sundries", c.kind);
  ASSERT_NE(item, nullptr);
  // The later mesh checks go through this field, so it must first be shown to be the filter on the
  // body.
  ASSERT_EQ(item->filter.get(), Filter(*item));
  // Capture starts after the item is made, so only lines logged while the look is chosen and
  // applied can fail the test.
  engine::LogCapture log;
  StartShowItem(*item, *Basket(c.n, c.reskinned, c.skin), {}, {1, 2, 3}, 0);

  EXPECT_EQ(item->transform().localPosition(), Vector3(1, 2, 3));
  // Only the first material's path is recorded, even for kinds that choose two.
  EXPECT_EQ(item->matPath, c.materials.empty() ? "" : c.materials.front());
  EXPECT_EQ(item->meshPath, c.mesh);

  // Works out the expected materials on an all-or-nothing basis: if one chosen material fails to
  // load, the template's single material stays. A row with two paths of which one has no asset
  // therefore expects just the plain material, not a mix.
  std::vector<std::shared_ptr<engine::Material>> shown = {plain};
  if (!c.materials.empty()) {
    std::vector<std::shared_ptr<engine::Material>> wanted;
    for (const std::string& path : c.materials) wanted.push_back(Mat(path));
    if (std::find(wanted.begin(), wanted.end(), nullptr) == wanted.end()) shown = wanted;
  }
  EXPECT_EQ(item->renderer->sharedMaterials(), shown);
  // The mesh is judged apart from the materials, so a row may show a new mesh on the plain
  // material or the reverse.
  auto mesh = MeshAt(c.mesh);
  EXPECT_EQ(item->filter->sharedMesh(), mesh ? mesh : quad);
  EXPECT_TRUE(log.lines().empty());
}

// The rows cover the number arithmetic, the skins and the kinds that change nothing. Box2 adds 1
// to the object's number, so "2" gives Design_box3 whatever the skin. Underpants with skin 1 add
// 5, so "1" gives Role_neiku06_02. Scarf with skin 2 still takes a mesh but no material, while
// Towel with skin 2 takes neither. Bag1 without a skin has a look for object "3" but none for "2",
// and Belt has no row at all.
INSTANTIATE_TEST_SUITE_P(
    Rows, ItemKindsSundriesLook,
    ::testing::Values(
        SundriesCase{"Box2NumberPlusOne", ItemType::Box2, "2", false, 0, {}, "Role/Model/Design_box3"},
        SundriesCase{"Box2SameForEverySkin", ItemType::Box2, "2", true, 4, {}, "Role/Model/Design_box3"},
        SundriesCase{"ScarfOtherSkinKeepsMaterialButNotMesh",
                     ItemType::Scarf,
                     "3",
                     true,
                     2,
                     {},
                     "Role/Model/Design_scarf_HLV03"},
        SundriesCase{"ScarfPlain",
                     ItemType::Scarf,
                     "3",
                     false,
                     0,
                     {"Role/Materials/Design_scarf_HLV"},
                     "Role/Model/Design_scarf_HLV03"},
        SundriesCase{"ScarfSkin1FirstPair",
                     ItemType::Scarf,
                     "1",
                     true,
                     1,
                     {"Role/Materials/Design_scarf_hua012"},
                     "Role/Model/Design_scarf_LH01"},
        SundriesCase{"UnderwearSecondModel",
                     ItemType::Underwear,
                     "3",
                     false,
                     0,
                     {"Role/Materials/Role_neiyi02_01"},
                     "Role/Model/Role_neiyi02_02_02"},
        SundriesCase{"UnderwearFirstModel",
                     ItemType::Underwear,
                     "2",
                     false,
                     0,
                     {"Role/Materials/Role_neiyi01_02"},
                     "Role/Model/Role_neiyi01_01_01"},
        SundriesCase{
            "UnderwearSkin1", ItemType::Underwear, "4", true, 1, {"Role/Materials/Role_neiyi07_04"}, ""},
        SundriesCase{"Underwear2TwoMaterials",
                     ItemType::Underwear2,
                     "2",
                     true,
                     1,
                     {"Orvik/Materials/design_wardrobe_t02", "Orvik/Materials/Design_xiongtie02"},
                     ""},
        SundriesCase{"Underwear2TwoMaterialsOneMissing",
                     ItemType::Underwear2,
                     "3",
                     true,
                     1,
                     {"Orvik/Materials/design_wardrobe_t02", "Orvik/Materials/Design_xiongtie03"},
                     ""},
        SundriesCase{"UnderpantsSkin1NumberPlusFive",
                     ItemType::Underpants,
                     "1",
                     true,
                     1,
                     {"Role/Materials/Role_neiku06_02"},
                     ""},
        SundriesCase{"Bag1ListedObject",
                     ItemType::Bag1,
                     "3",
                     false,
                     0,
                     {"Orvik/Materials/Design_Bag3_02"},
                     "Orvik/Model/Design_Bag3_R"},
        SundriesCase{"Bag1UnlistedObjectUnchanged", ItemType::Bag1, "2", false, 0, {}, ""},
        SundriesCase{"Bag1Skin1", ItemType::Bag1, "2", true, 1, {"Role/Materials/Design_bagnew01_2"}, ""},
        SundriesCase{"Towel2FifthAlsoMaterial",
                     ItemType::Towel2,
                     "5",
                     true,
                     3,
                     {"Role/Materials/Big_towel_05_02"},
                     "Role/Model/Big_towel_05_02"},
        SundriesCase{
            "Towel2OtherMeshOnly", ItemType::Towel2, "4", false, 0, {}, "Role/Model/Big_towel_04_02"},
        SundriesCase{
            "TowelPlainMeshOnly", ItemType::Towel, "1", false, 0, {}, "Orvik/Towel/Model/Design_towel_j1"},
        SundriesCase{"TowelOtherSkinUnchanged", ItemType::Towel, "1", true, 2, {}, ""},
        SundriesCase{
            "RollSkin1MeshOnly", ItemType::Roll, "2", true, 1, {}, "Orvik/Towel/Model/Design_roll_2"},
        SundriesCase{"BowtieEverySkin", ItemType::Bowtie, "2", true, 3, {}, "Role/Model/Design_necktie02"},
        SundriesCase{
            "GzwaSame", ItemType::Gzwa, "1", true, 2, {"Orvik_V1/Scarf/Materials/SC_Scarf01_01_bmy_D"}, ""},
        SundriesCase{"KindWithoutRow", ItemType::Belt, "1", false, 0, {}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// With nothing to hand out, the item is still placed at its position. Only the link to a basket
// object and the look are left out.
TEST_F(ItemKinds, NoBasketObjectLeavesTheLookAlone) {
  SundriesItem* item = Make<SundriesItem>("Sundries", ItemType::Box2);
  StartShowItem(*item, *Basket(""), {}, {1, 0, 0}, 0);
  EXPECT_FALSE(item->relatedBasketObj);
  EXPECT_EQ(item->transform().localPosition(), Vector3(1, 0, 0));
  EXPECT_EQ(item->meshPath, "");
  EXPECT_EQ(item->filter->sharedMesh(), quad);
}

// A name that is not a number spoils only the paths built from that number. The underwear mesh is
// picked between fixed models, and "a" ends up with the same one as object "3" in the rows above.
TEST_F(ItemKinds, UnnumberedBasketObjectKeepsTheNumberedPartsOfTheLook) {
  SundriesItem* item = Make<SundriesItem>("Sundries", ItemType::Underwear);
  engine::LogCapture log;
  StartShowItem(*item, *Basket("a"), {}, {}, 0);
  // Exactly one line may name the object, even though both a material and a mesh are being chosen.
  EXPECT_EQ(log.Count("\"a\""), 1);
  EXPECT_EQ(item->matPath, "");  // needs the object's number
  EXPECT_EQ(item->meshPath, "Role/Model/Role_neiyi02_02_02");
  EXPECT_EQ(item->renderer->sharedMaterial(), plain);
  // Needs the mesh asset to exist in the fixtures. Without it the expected side would be null,
  // while the item would keep its quad.
  EXPECT_EQ(item->filter->sharedMesh(), MeshAt("Role/Model/Role_neiyi02_02_02"));
}

// ---------------------------------------------------------------- dress, shoes, trousers looks

struct LookCase {
  const char* name;
  // Chosen explicitly by the test, so a kind can be looked up in a table that has no row for it.
  // Towel in the dress table does this and expects an empty material.
  LookTable table;
  ItemType kind;
  const char* n;
  bool reskinned;
  int32_t skin;
  const char* material;  // "" keeps the template's
};
void PrintTo(const LookCase& c, std::ostream* os) { *os << c.name; }

// Uses no engine fixture, because ChooseLook only yields paths. The assets behind these rows
// therefore need not exist.
class ItemKindsLook : public ::testing::TestWithParam<LookCase> {};

TEST_P(ItemKindsLook, ChoosesTheMaterialOfItsRow) {
  const LookCase& c = GetParam();
  const ItemLook look = ChooseLook(c.table, c.kind, {c.n, c.reskinned, c.skin});
  EXPECT_EQ(look.material(), c.material);
  // These tables give at most one material and no mesh, unlike the sundries rows, which may give
  // two materials and a mesh.
  EXPECT_LE(look.materials.size(), 1u);
  EXPECT_EQ(look.mesh, "");
}

// Shoes2 adds 3 to the number, so "2" gives Role_shoes05, but with skin 1 it keeps the number and
// gives Role_shoes15_02. Shoes3 with skin 1 adds 4, so "1" gives 05, and Leggings add 2, so "1"
// gives 03 even with skin 2. Shirt and Shoes have no material for skin 2, whereas Dress takes the
// same path with skin 3 as its number alone suggests.
INSTANTIATE_TEST_SUITE_P(
    Rows, ItemKindsLook,
    ::testing::Values(LookCase{"DressEverySkin", LookTable::Dress, ItemType::Dress, "2", true, 3,
                               "Role/Materials/Role01_dress02"},
                      LookCase{"ShirtPlain", LookTable::Dress, ItemType::Shirt, "1", false, 0,
                               "Role/Materials/Role01_clothes01_01"},
                      LookCase{"ShirtSkin1", LookTable::Dress, ItemType::Shirt, "1", true, 1,
                               "Role/Materials/Role01_dress12_01"},
                      LookCase{"ShirtOtherSkin", LookTable::Dress, ItemType::Shirt, "1", true, 2, ""},
                      LookCase{"Gzqunduan", LookTable::Dress, ItemType::Gzqunduan, "3", false, 0,
                               "Orvik_V1/Clothes/Materials/CL_Clothes03_03_LJ_D"},
                      LookCase{"DressTableHasNoTowel", LookTable::Dress, ItemType::Towel, "1", false, 0, ""},
                      LookCase{"Shoes2NumberPlusThree", LookTable::Shoes, ItemType::Shoes2, "2", false, 0,
                               "Role/Materials/Role_shoes05"},
                      LookCase{"Shoes2Skin1", LookTable::Shoes, ItemType::Shoes2, "2", true, 1,
                               "Role/Materials/Role_shoes15_02"},
                      LookCase{"Shoes3Skin1NumberPlusFour", LookTable::Shoes, ItemType::Shoes3, "1", true, 1,
                               "Role/Materials/Design_pfSandals_05"},
                      LookCase{"ShoesOtherSkin", LookTable::Shoes, ItemType::Shoes, "1", true, 2, ""},
                      LookCase{"LeggingsNumberPlusTwo", LookTable::Trousers, ItemType::Leggings, "1", true, 2,
                               "Role/Materials/Role_trousers03"},
                      LookCase{"Gzqun", LookTable::Trousers, ItemType::Gzqun, "2", false, 0,
                               "Orvik_V1/Clothes/Materials/CL_Clothes02_02_hy_D"},
                      LookCase{"TrousersWithoutRow", LookTable::Trousers, ItemType::Trousers, "1", false, 0,
                               ""},
                      LookCase{"ShoeBox", LookTable::ShoesBox, ItemType::xiehe, "1", false, 0,
                               "Orvik_V1/Box/Materials/Bo_Box02_01_LJ_D"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- placing timings

TEST_F(ItemKinds, DressHangsHighForOneFrameThenSwingsAMomentLater) {
  DressItem* item = Make<DressItem>("Dress", ItemType::Dress);
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->boneCollider);
  ItemBasket* basket = Basket("1");
  StartShowItem(*item, *basket, {}, {2, 0, 1}, 0);  // started as the wardrobe does, through ItemBase

  // Handing out moves the object into the basket's hideItems, and the item keeps a reference to
  // that same object.
  EXPECT_EQ(item->relatedBasketObj.get(), basket->hideItems.front().get());
  EXPECT_EQ(gm.sounds, (std::vector<std::string>{"SFX:skirt"}));
  // During the first frame the dress is parked at y 100 and ignores the target's x and z. The
  // target (2, 0, 1) is reached only after the step below.
  EXPECT_EQ(item->transform().localPosition(), Vector3(0, 100, 0));
  EXPECT_EQ(item->body->localRotation(), engine::Quaternion::Euler(0, -3, 0));
  EXPECT_EQ(item->matPath, "Role/Materials/Role01_dress01");
  EXPECT_EQ(item->renderer->sharedMaterial(), Mat("Role/Materials/Role01_dress01"));

  e().Step();
  EXPECT_EQ(item->transform().localPosition(), Vector3(2, 0, 1));
  EXPECT_EQ(item->boneCollider->radius, 1);
  // Brackets the delay before the collider grows: the radius is still 1 after about 0.02 s and has
  // become 25 after about 0.07 s, both counted from the step that moved the dress into place.
  e().RunSeconds(0.02);
  EXPECT_EQ(item->boneCollider->radius, 1);
  e().RunSeconds(0.05);
  EXPECT_EQ(item->boneCollider->radius, 25);
}

TEST_F(ItemKinds, TrousersStandAtOnceAndSwingAMomentLater) {
  TrousersItem* item = Make<TrousersItem>("Trousers", ItemType::Leggings);
  ASSERT_NE(item, nullptr);
  // No engine step follows before the checks, so the position and material must be set in the part
  // of the coroutine that runs at once. Unlike the dress, trousers have no parked frame.
  StartShowItem(*item, *Basket("1"), {}, {2, 0, 1}, 0);
  EXPECT_EQ(item->transform().localPosition(), Vector3(2, 0, 1));
  EXPECT_EQ(item->renderer->sharedMaterial(), Mat("Role/Materials/Role_trousers03"));
  e().RunSeconds(0.02);
  EXPECT_EQ(item->boneCollider->radius, 1);
  e().RunSeconds(0.05);
  // The same delay window as for the dress, but the collider ends at radius 20 instead of 25.
  EXPECT_EQ(item->boneCollider->radius, 20);
}

TEST_F(ItemKinds, ShoesStandAtOnceInTheBasketObjectsColour) {
  ShoesItem* item = Make<ShoesItem>("Shoes", ItemType::Shoes2);
  ASSERT_NE(item, nullptr);
  // Object "2" with no skin gives number 2 + 3 = 5, hence Role_shoes05. All checks run without a
  // step, so nothing may wait for a later frame.
  StartShowItem(*item, *Basket("2"), {}, {2, 0, 1}, 0);
  EXPECT_EQ(item->transform().localPosition(), Vector3(2, 0, 1));
  EXPECT_EQ(item->matPath, "Role/Materials/Role_shoes05");
  EXPECT_EQ(item->renderer->sharedMaterial(), Mat("Role/Materials/Role_shoes05"));
}

// ---------------------------------------------------------------- shoe box

TEST_F(ItemKinds, ShoeBoxDropsWithOvershootAndSkipsTheGameFlow) {
  ShoesBox* box = Make<ShoesBox>("ShoesBox", ItemType::xiehe);
  ASSERT_NE(box, nullptr);
  GameObject& handed = GameObject::Create("1");
  // ShowItem is started directly here, not through StartShowItem with a basket, so the test has to
  // supply the object itself. Its name "1" selects the material.
  box->relatedBasketObj = &handed;
  auto cell = std::make_shared<UnitCube>();
  // The coroutine runs up to its first wait inside this call, so the checks below hold before any
  // frame has passed.
  box->StartCoroutine(box->ShowItem({cell}, {1, 0, 2}, 3));

  EXPECT_EQ(box->transform().localPosition(), Vector3(1, 0, 2));
  EXPECT_EQ(box->renderer->sharedMaterial(), Mat("Orvik_V1/Box/Materials/Bo_Box02_01_LJ_D"));
  EXPECT_EQ(box->placedCubes, std::vector<UnitCubePtr>{cell});
  EXPECT_EQ(box->topIndex, 3);
  EXPECT_EQ(box->relatedBasketObj.get(), &handed);
  // The three empty lists show that the box makes no sound, gives no haptic feedback and reports
  // no progress, unlike a dress, which plays a sound when placed.
  EXPECT_TRUE(gm.sounds.empty());
  EXPECT_TRUE(gm.haptics.empty());
  EXPECT_TRUE(gm.progress.empty());

  // Starts from the height before the first frame, so the minimum covers the whole drop.
  float lowest = box->body->localPosition().y;
  // 18 frames at 60 per second make 0.3 s. The lowest point is sampled on every frame because the
  // overshoot is brief and would be missed by looking only at the end.
  for (int frame = 0; frame < 18; ++frame) {  // 0.3 s
    e().Step();
    lowest = std::min(lowest, box->body->localPosition().y);
  }
  EXPECT_LT(lowest, -0.05f) << "out-back passes its end before settling";
  // One more step puts the check past the last sampled frame, where the body must rest at 0 within
  // 1e-4 and be back at its full scale.
  e().Step();
  EXPECT_NEAR(box->body->localPosition().y, 0, 1e-4);
  EXPECT_EQ(box->body->localScale(), Vector3::one());
}

// RefreshCollider is called on its own, without placing the box, so the size can only come from
// the table row of its kind.
TEST_F(ItemKinds, ShoeBoxColliderComesFromTheAdItemsTable) {
  ShoesBox* box = Make<ShoesBox>("ShoesBox", ItemType::xiehe);
  box->RefreshCollider();
  EXPECT_EQ(box->gameObject().name(), "xiehe");
  // The collider's y axis takes Height, so the row's Length 2, Width 1 and Height 3 become (2, 3,
  // 1), not (2, 1, 3).
  EXPECT_EQ(box->collider->size, Vector3(2, 3, 1));  // Length x Height x Width
  // Checks which file the shared table instance was loaded from. The table outlives a single item,
  // so the fixture's resets matter here: a path left by another test could otherwise be read.
  EXPECT_EQ(ItemsTemplateData::Instance()->path(), "Config/AdItemData");
}

// ---------------------------------------------------------------- content

TEST_F(ItemKinds, TemplatesReadTheKindAndBoneFields) {
  DressItem* dress = Make<DressItem>("Dress", ItemType::Dress);
  ASSERT_NE(dress, nullptr);
  GameObject& body = dress->body->gameObject();
  auto* bone = body.GetComponent<engine::DynamicBone>();
  ASSERT_NE(bone, nullptr);
  // Compares by pointer with the component on this instance's own body, so a reference that still
  // led to the prefab or to another copy would fail.
  EXPECT_EQ(dress->boneCollider.get(), body.GetComponent<engine::DynamicBoneCollider>());
  EXPECT_EQ(dress->boneCollider->center, Vector3(0, 1, 0));
  // The timing tests build on this starting radius of 1, which they expect to see until the swing
  // begins.
  EXPECT_EQ(dress->boneCollider->radius, 1);
  EXPECT_EQ(dress->boneCollider->height, 2);
  EXPECT_EQ(bone->root.get(), dress->body.get());
  EXPECT_EQ(bone->radius, 0.5f);
  // The bone's list must hold the very collider that the dress enlarges, or the change of radius
  // would not reach the bone.
  EXPECT_EQ(bone->colliders, (std::vector<engine::Ref<engine::DynamicBoneCollider>>{dress->boneCollider}));

  TrousersItem* trousers = Make<TrousersItem>("Trousers", ItemType::Leggings);
  EXPECT_EQ(trousers->boneCollider.get(),
            trousers->body->gameObject().GetComponent<engine::DynamicBoneCollider>());
  // For these two templates it is enough that the prefab loads and carries its component, since
  // Make returns null otherwise.
  EXPECT_NE(Make<ShoesItem>("Shoes", ItemType::Shoes), nullptr);
  EXPECT_NE(Make<SundriesItem>("Sundries", ItemType::Towel), nullptr);
}

}  // namespace
