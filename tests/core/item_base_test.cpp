/*
 * Takes items through placing, sending back, wobbling, ghosting, changing looks and sizing
 * colliders on a small level built in code. A bare item comes from MakeItem, while DragFloor goes
 * through the wardrobe's own drag handling where the choice of cells matters. Results are read
 * from the item, the basket, the wardrobe's cells and the recording game manager, whose lists are
 * cleared mid-test so that later calls count from zero. Timed effects are checked by running
 * frames or seconds between assertions.
 */
#include "core/item_base.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/click_cloth.h"
#include "core/config_tables.h"
#include "engine/collider.h"
#include "engine/instantiate.h"
#include "engine/log.h"
#include "engine/material.h"
#include "engine/mesh.h"
#include "engine/prefab.h"
#include "engine/renderer.h"
#include "engine/resources.h"
#include "engine/tween.h"
#include "item_fixture.h"

using engine::GameObject;
using engine::Ref;
using engine::Vector3;
using engine::Vector3Int;

namespace {

using Cells = std::vector<Vector3Int>;

class ItemBaseTest : public ItemLevelTest {
 protected:
  // A towel from the fixture template (body at local y 3, material
  // "Looks/plain", mesh "Looks/quad"), as a kind of our choosing.
  ItemBase* MakeItem(ItemType kind = ItemType::Towel) {
    // A failed load or instantiation gives null, which the placing test asserts on before using
    // the item. The kind is written to the instance, so the prefab keeps Towel.
    auto prefab = engine::Resources::Load<engine::Prefab>("Items/Towel");
    GameObject* obj = prefab ? engine::Instantiate(*prefab) : nullptr;
    if (!obj) return nullptr;
    auto* item = obj->GetComponent<ItemBase>();
    item->type = kind;
    return item;
  }
  // DeltaAngle folds the angle into the signed half-turn range, so a swing that reads as 359
  // degrees in the Euler angles comes out as -1.
  float BodyYaw(const ItemBase& item) {
    return engine::Mathf::DeltaAngle(0, item.body->localEulerAngles().y);
  }
};

// ---------------------------------------------------------------- placing routine

TEST_F(ItemBaseTest, PlacingRoutineTakesTheBasketObjectAndDropsTheBody) {
  // The basket starts with 2 towels of weight 2.5, so one placement leaves LastCount at 1 and
  // reports 2.5. The object taken is hidden, not destroyed, because sending back shows it again.
  BuildLevel(2, 1, 2, {1, 1, 1}, 2, 2.5f);
  ItemBase* item = MakeItem();
  ASSERT_NE(item, nullptr);
  GameObject* last = basket->items.back().get();
  std::vector<UnitCubePtr> cells = {wardrobe->cubes[0][0][0], wardrobe->cubes[1][0][0]};
  // The coroutine runs to its first wait inside StartCoroutine, so the reports, the basket count
  // and the cells are settled before a frame has passed. The drop takes time: the body is still at
  // 3 here and reaches 0 within 0.35 s.
  item->StartCoroutine(item->ShowItem(basket, cells, {}, 1));

  EXPECT_EQ(gm.haptics, (std::vector<int32_t>{1}));
  EXPECT_EQ(gm.progress, (std::vector<float>{2.5f}));
  EXPECT_EQ(item->relatedBasketObj.get(), last);
  EXPECT_FALSE(last->activeSelf());
  EXPECT_EQ(basket->LastCount, 1);
  EXPECT_EQ(item->placedCubes, cells);
  EXPECT_EQ(item->topIndex, 1);
  EXPECT_EQ(item->body->localPosition().y, 3);

  e().RunSeconds(0.35);
  EXPECT_NEAR(item->body->localPosition().y, 0, 1e-4);
}

// One kind of item with what is expected of it. Refusing sound through soundAllowed must silence
// the item without stopping its pop.
struct SoundCase {
  const char* name;
  ItemType kind;
  bool soundAllowed;
  const char* placeSound;  // "" for none
  bool pops;
  const char* revertSound;
};
// GoogleTest finds this by argument-dependent lookup, which is why it shares SoundCase's
// namespace; failures then print the case name instead of raw bytes.
void PrintTo(const SoundCase& c, std::ostream* os) { *os << c.name; }

class ItemSoundTest : public ItemBaseTest, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(ItemSoundTest, PlacingAndSendingBackSoundByKind) {
  const SoundCase& c = GetParam();
  BuildLevel(1, 1, 1, {1, 1, 1});
  gm.soundAllowed = c.soundAllowed;
  ItemBase* item = MakeItem(c.kind);
  item->StartCoroutine(item->ShowItem(basket, {wardrobe->cubes[0][0][0]}, {}, 0));
  std::vector<std::string> expected;
  // Tests the first character, so a case without a sound leaves the list empty and the comparison
  // then demands complete silence.
  if (*c.placeSound) expected.push_back(c.placeSound);
  EXPECT_EQ(gm.sounds, expected);
  EXPECT_EQ(item->body->localScale(), c.pops ? Vector3(0.5f, 0.5f, 0.5f) : Vector3::one());
  e().RunSeconds(0.2);
  EXPECT_EQ(item->body->localScale(), Vector3::one());

  gm.sounds.clear();
  item->RevertToBasket();
  expected.clear();
  if (*c.revertSound) expected.push_back(c.revertSound);
  EXPECT_EQ(gm.sounds, expected);
}

// Placing and sending back are listed separately because they differ: Gzqunchang shares the
// placing sound of Dress yet is silent on return. The last case repeats Towel with sounds refused,
// leaving the pop as its one effect.
INSTANTIATE_TEST_SUITE_P(
    Cases, ItemSoundTest,
    ::testing::Values(SoundCase{"Dress", ItemType::Dress, true, "SFX:skirt", false, "SFX:skirt"},
                      SoundCase{"Box", ItemType::Box, true, "SFX:box", true, "SFX:box"},
                      SoundCase{"Towel", ItemType::Towel, true, "SFX:currency", true, "SFX:currency"},
                      SoundCase{"Gzqunchang", ItemType::Gzqunchang, true, "SFX:skirt", false, ""},
                      SoundCase{"Gzwanou", ItemType::Gzwanou, true, "SFX:box", true, ""},
                      SoundCase{"Gzhuangguan", ItemType::Gzhuangguan, true, "SFX:currency", true, ""},
                      SoundCase{"Gzqun", ItemType::Gzqun, true, "SFX:trousers", false, ""},
                      SoundCase{"Xiehe", ItemType::xiehe, true, "", false, ""},
                      SoundCase{"ThrottledStillPops", ItemType::Towel, false, "", true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItemBaseTest, NoGameManagerStillPlacesAndSendsBack) {
  BuildLevel(1, 1, 1, {1, 1, 1});
  // Has to follow the fixture's constructor, which installs the recording manager. Placing and
  // sending back must still do their own work: the default basket of 5 goes to 4 and back to 5.
  SetGameManagerInstance(nullptr);
  ItemBase* item = MakeItem(ItemType::Box);
  item->StartCoroutine(item->ShowItem(basket, {wardrobe->cubes[0][0][0]}, {}, 0));
  EXPECT_EQ(basket->LastCount, 4);
  EXPECT_EQ(item->body->localScale(), Vector3(0.5f, 0.5f, 0.5f));
  EXPECT_EQ(item->RevertToBasket(), 1);
  EXPECT_EQ(basket->LastCount, 5);
}

// ---------------------------------------------------------------- sending back

TEST_F(ItemBaseTest, SendingBackFreesExactlyTheItemsCellsOnce) {
  // Two items of 2 x 1 x 1 share a row of four columns. With the pointer 0.4 left of a column's
  // centre, column 0 gives cells 0 and 1 and column 2 gives 2 and 3, so freeing the wrong item's
  // cells would show.
  BuildLevel(4, 1, 2, {2, 1, 1}, 3, 1.5f);
  ItemBase* a = DragFloor(0, 0, -0.4f)->GetComponent<ItemBase>();
  ItemBase* b = DragFloor(2, 0, -0.4f)->GetComponent<ItemBase>();
  GameObject* handedToA = a->relatedBasketObj.get();
  ASSERT_EQ(FilledCells(), (Cells{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}));
  gm.progress.clear();
  gm.haptics.clear();

  // Returns the number of cells freed. The basket held 3, two drags left 1, and this makes it 2,
  // while the weight of 1.5 comes back as negative progress.
  EXPECT_EQ(a->RevertToBasket(), 2);
  EXPECT_EQ(FilledCells(), (Cells{{2, 0, 0}, {3, 0, 0}}));
  EXPECT_TRUE(a->isRevert);
  EXPECT_FALSE(a->showed);
  EXPECT_FALSE(a->body->gameObject().activeSelf());
  EXPECT_FALSE(a->collider->enabled());
  EXPECT_EQ(gm.progress, (std::vector<float>{-1.5f}));
  EXPECT_EQ(gm.haptics, (std::vector<int32_t>{1}));
  EXPECT_EQ(basket->LastCount, 2);
  EXPECT_TRUE(handedToA->activeSelf());

  // A second time frees nothing and changes nothing.
  EXPECT_EQ(a->RevertToBasket(), 0);
  EXPECT_EQ(FilledCells(), (Cells{{2, 0, 0}, {3, 0, 0}}));
  EXPECT_EQ(gm.progress.size(), 1u);
  EXPECT_EQ(basket->LastCount, 2);
  EXPECT_FALSE(b->isRevert);
}

// The items are held as Ref because CheckRevert destroys one: a Ref turns false once its object is
// gone, where a plain pointer would dangle. The Step lets the destruction go through.
TEST_F(ItemBaseTest, CheckRevertDestroysOnlySentBackItems) {
  BuildLevel(2, 1, 1, {1, 1, 1});
  Ref<ItemBase> a = DragFloor(0, 0)->GetComponent<ItemBase>();
  Ref<ItemBase> b = DragFloor(1, 0)->GetComponent<ItemBase>();
  a->RevertToBasket();
  EXPECT_TRUE(a->CheckRevert());
  EXPECT_FALSE(b->CheckRevert());
  e().Step();
  EXPECT_FALSE(a);
  EXPECT_TRUE(b);
}

TEST_F(ItemBaseTest, SendingBackIsToldToTheGuidanceOncePerItem) {
  BuildLevel(1, 2, 1, {1, 1, 1});
  ItemBase* a = DragFloor(0, 0)->GetComponent<ItemBase>();
  ItemBase* b = DragFloor(0, 1)->GetComponent<ItemBase>();
  EXPECT_EQ(gm.sendBacks, 0) << "placing is not sending back";
  a->RevertToBasket();
  EXPECT_EQ(gm.sendBacks, 1);
  b->RevertToBasket();
  EXPECT_EQ(gm.sendBacks, 2);
}

// A 2 x 1 x 2 item fills two layers, and placedCubes lists the lower one first. GetTopUnitCubes
// must pick the cells with y 1 and keep their order.
TEST_F(ItemBaseTest, TopCellsAreTheTopLayerInListOrder) {
  BuildLevel(2, 1, 2, {2, 1, 2});
  ItemBase* item = DragFloor(0, 0, -0.4f)->GetComponent<ItemBase>();
  EXPECT_EQ(Indices(item->placedCubes), (Cells{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}));
  EXPECT_EQ(Indices(item->GetTopUnitCubes()), (Cells{{0, 1, 0}, {1, 1, 0}}));
}

// ---------------------------------------------------------------- wobble

TEST_F(ItemBaseTest, WobbleSwingsBackAndForthUntilStopped) {
  ItemBase* item = MakeItem();
  item->collider->SetEnabled(false);
  item->PlayAnim();
  EXPECT_TRUE(item->collider->enabled());
  EXPECT_NEAR(BodyYaw(*item), -1, 1e-3);
  e().RunFrames(6);  // 0.1 s: one swing
  EXPECT_NEAR(BodyYaw(*item), 1, 1e-3);
  e().RunFrames(6);  // and back
  EXPECT_NEAR(BodyYaw(*item), -1, 1e-3);
  e().RunFrames(60);
  EXPECT_TRUE(engine::DOTween::IsTweening(*item->body));

  // Stopping has to end the tween as well as reset the rotation: a tween left running would turn
  // the body again during the next three frames.
  item->StopAnim();
  EXPECT_EQ(item->body->localRotation(), engine::Quaternion::identity());
  e().RunFrames(3);
  EXPECT_EQ(item->body->localRotation(), engine::Quaternion::identity());
}

TEST_F(ItemBaseTest, BackForwardItemsStartOnTheOtherSide) {
  ItemBase* item = MakeItem();
  // The false result does not mean the call did nothing: the wobble after it begins at +1 instead
  // of -1 and runs mirrored.
  EXPECT_FALSE(item->SetBackForward());
  item->PlayAnim();
  EXPECT_NEAR(BodyYaw(*item), 1, 1e-3);
  e().RunFrames(6);
  EXPECT_NEAR(BodyYaw(*item), -1, 1e-3);
}

// ---------------------------------------------------------------- ghost

TEST_F(ItemBaseTest, GhostShowsWhereItIsToldAndHides) {
  ItemBase* red = MakeItem();
  red->HideRed();
  EXPECT_FALSE(red->showed);
  EXPECT_FALSE(red->body->gameObject().activeSelf());
  red->HideRed();  // hiding twice is harmless
  EXPECT_FALSE(red->showed);

  red->ShowRed({1, 2, 3}, {0, 90, 0});
  EXPECT_TRUE(red->showed);
  EXPECT_TRUE(red->body->gameObject().activeSelf());
  EXPECT_EQ(red->transform().position(), Vector3(1, 2, 3));
  EXPECT_EQ(red->transform().localRotation(), engine::Quaternion::Euler(0, 90, 0));

  red->ShowRed({4, 5, 6}, {0, 0, 0});  // moves while shown
  EXPECT_EQ(red->transform().position(), Vector3(4, 5, 6));
}

TEST_F(ItemBaseTest, InitDataCopiesTheFootprint) {
  ItemBase* red = MakeItem();
  ItemsTemplate row;
  row.Length = 2;
  row.Width = 3;
  row.Height = 4;
  red->InitData(row);
  EXPECT_EQ(red->data, (ItemData{2, 3, 4}));
}

// ---------------------------------------------------------------- looks

TEST_F(ItemBaseTest, LooksThatDoNotLoadKeepTheTemplateSilently) {
  ItemBase* item = MakeItem();
  auto* filter = item->body->gameObject().GetComponent<engine::MeshFilter>();
  // Kept to compare by identity: after failed loads the renderer and filter must still hold these
  // same shared objects.
  auto plain = item->renderer->sharedMaterial();
  auto quad = filter->sharedMesh();
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(quad, nullptr);

  engine::LogCapture log;
  EXPECT_FALSE(item->LoadMaterial("Looks/missing"));
  // One path that does not load rejects the whole list: although Looks/blue exists, the renderer
  // keeps its single template material.
  EXPECT_FALSE(item->LoadMaterials({"Looks/blue", "Looks/missing"}));
  EXPECT_FALSE(item->LoadMesh(filter, "Looks/missing"));
  item->matPath = "";
  EXPECT_FALSE(item->ApplyMatPath());
  EXPECT_EQ(item->renderer->sharedMaterial(), plain);
  EXPECT_EQ(item->renderer->sharedMaterials().size(), 1u);
  EXPECT_EQ(filter->sharedMesh(), quad);
  EXPECT_TRUE(log.lines().empty());

  item->matPath = "Looks/blue";
  EXPECT_TRUE(item->ApplyMatPath());
  EXPECT_EQ(item->renderer->sharedMaterial()->color(), engine::Color::blue());
  EXPECT_TRUE(item->LoadMaterials({"Looks/plain", "Looks/blue"}));
  EXPECT_EQ(item->renderer->sharedMaterials().size(), 2u);
  EXPECT_TRUE(item->LoadMesh(filter, "Looks/tri"));
  EXPECT_EQ(filter->sharedMesh()->vertexCount(), 3);
}

// ---------------------------------------------------------------- content

TEST_F(ItemBaseTest, RefreshColliderNamesAndSizesFromTheNewItemsTable) {
  struct Case {
    const char* name;
    ItemType kind;
    const char* expectedName;
    Vector3 expectedSize;  // zero: no collider added
  };
  // The first two objects are renamed after their kind, whereas TowelRed keeps its name and gets
  // no box.
  const Case cases[] = {
      {"anything", ItemType::Towel, "Towel", {2, 1, 3}},  // Length x Height x Width
      {"old", ItemType::Dress, "Dress", {1, 1, 1}},       // no row: default box
      {"TowelRed", ItemType::Towel, "TowelRed", {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& obj = GameObject::Create(c.name);
    auto* item = obj.AddComponent<ItemBase>();
    item->type = c.kind;
    item->RefreshCollider();
    EXPECT_EQ(obj.name(), c.expectedName);
    auto* box = obj.GetComponent<engine::BoxCollider>();
    if (c.expectedSize == Vector3::zero()) {
      EXPECT_EQ(box, nullptr);
      continue;
    }
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(item->collider.get(), box);
    EXPECT_EQ(box->size, c.expectedSize);
  }
  EXPECT_EQ(ItemsTemplateData::Instance()->path(), "Config/ItemsTemplateNewData");
}

TEST_F(ItemBaseTest, TemplateFieldsAreReadFromThePrefab) {
  ItemBase* item = MakeItem();
  ASSERT_TRUE(item->body);
  EXPECT_EQ(item->body->gameObject().name(), "body");
  EXPECT_EQ(item->collider.get(), item->gameObject().GetComponent<engine::BoxCollider>());
  EXPECT_EQ(item->uiEvent.get(), item->gameObject().GetComponent<UIEvent>());
  EXPECT_EQ(item->renderer.get(), item->body->gameObject().GetComponent<engine::MeshRenderer>());
  // Makes a second, untouched instance, since MakeItem has already written its own kind over the
  // type read from the prefab.
  auto prefab = engine::Resources::Load<engine::Prefab>("Items/Towel");
  EXPECT_EQ(engine::Instantiate(*prefab)->GetComponent<ItemBase>()->type, ItemType::Towel);
}

// ---------------------------------------------------------------- decoration

TEST_F(ItemBaseTest, TappedClothPuffsAwayInSmoke) {
  GameObject& parent = GameObject::Create("Shelf");
  GameObject& cloth = GameObject::Create("Cloth", &parent.transform());
  cloth.transform().SetLocalPosition({1, 2, 3});
  auto* relay = cloth.AddComponent<UIEvent>();
  cloth.AddComponent<ClickCloth>();
  e().Step();  // starts: hooks the tap

  engine::PointerEventData tap;
  relay->OnPointerClick(tap);
  EXPECT_FALSE(cloth.activeSelf());
  engine::Transform* smoke = parent.transform().Find("xiaoyanwu(Clone)");
  ASSERT_NE(smoke, nullptr);
  EXPECT_EQ(smoke->localPosition(), Vector3(1, 2, 3));

  // The tap hides the cloth at once, but the object lives on with the smoke for about a second:
  // both exist at 0.9 s and both are gone by 1.1 s.
  Ref<GameObject> clothRef(cloth), smokeRef(smoke->gameObject());
  e().RunSeconds(0.9);
  EXPECT_TRUE(clothRef);
  EXPECT_TRUE(smokeRef);
  e().RunSeconds(0.2);
  EXPECT_FALSE(clothRef);
  EXPECT_FALSE(smokeRef);
}

}  // namespace
