// The dressing level: mannequins put on what the selected basket holds when
// tapped or dragged over, give it back in revert mode, and the level counts
// the pieces worn. The level is built here from plain objects (a row of
// mannequins, a row of baskets, a revert button) on the game's own tables
// and materials; input goes through the relays as the event system sends it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/core_components.h"
#include "core/game_manager_hooks.h"
#include "core/item_basket.h"
#include "core/item_type.h"
#include "core/manikin.h"
#include "core/special_level_controller.h"
#include "core/ui_event.h"
#include "engine/collider.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/material.h"
#include "engine/renderer.h"
#include "engine/resources.h"
#include "engine/run_state.h"
#include "engine/transform.h"

using engine::GameObject;
using engine::PointerEventData;

namespace {

// Keeps every progress change in call order, so the tests can check the number of calls as well as
// the amounts: {1, 1, 1} is three calls, {-2} a single one for two pieces.
class ProgressRecorder : public IGameManager {
 public:
  std::vector<float> changes;
  void ChangeProgress(float value) override { changes.push_back(value); }
};

// Each test gets its own engine and recorder. Build has to come before any other helper, because
// `level` is null and `bodies` empty until then.
class DressingTest : public ::testing::Test {
 protected:
  DressingTest() : engine_(MakeEngine()) {
    engine::ResetRunState();
    RegisterCoreComponents();
    SetGameManagerInstance(&gm);
  }
  // Runs while `gm` and the engine still exist, since members are destroyed only after this body.
  // The game manager registered in the constructor points into this object and must not be used
  // beyond it.
  ~DressingTest() override { engine::ResetRunState(); }

  // Builds the level (inactive while its fields are set, so that it wakes
  // with them): `forms` mannequins and one basket per entry of `baskets`.
  void Build(int forms, const std::vector<std::pair<ItemType, int>>& baskets) {
    GameObject& root = GameObject::Create("level14");
    root.SetActive(false);
    level = root.AddComponent<SpecialLevelController>();
    GameObject& button = GameObject::Create("Revert", &root.transform());
    level->revert = button.AddComponent<UIEvent>();
    GameObject& surface = GameObject::Create("Wall", &root.transform());
    surface.AddComponent<engine::BoxCollider>();
    level->uiEvent = surface.AddComponent<UIEvent>();
    GameObject& manikins = GameObject::Create("Manikins", &root.transform());
    level->manikinNode = &manikins.transform();
    // Keeps the body of each mannequin, not its root: the body has the collider and is therefore
    // what a pointer hit reports.
    for (int i = 0; i < forms; ++i) bodies.push_back(&MakeManikin(i, manikins.transform()));
    GameObject& row = GameObject::Create("Row", &root.transform());
    level->basketNode = &row.transform();
    for (const auto& [kind, objects] : baskets) MakeBasket(kind, objects, row.transform());
    // Build itself never fills the level's lists of mannequins and baskets. The level gathers them
    // from the two nodes, so Form and Basket work only after this activation.
    root.SetActive(true);
  }

  Manikin& Form(int i) { return *level->manikins[static_cast<size_t>(i)].get(); }
  ItemBasket& Basket(int i) { return *level->baskets[static_cast<size_t>(i)].get(); }

  void ClickBasket(int i) {
    PointerEventData data;
    Basket(i).uiEvent->OnPointerDown(data);
    Basket(i).uiEvent->OnPointerClick(data);
  }
  void ClickRevert() {
    PointerEventData data;
    level->revert->OnPointerClick(data);
  }
  // A tap on mannequin `i`: the mannequin's relay gets it, with its body hit.
  void TapForm(int i) {
    PointerEventData data;
    // The hit is the body, while the relay sits on its parent, so the level has to find the
    // mannequin from one of its children.
    data.pointerCurrentRaycast.gameObject = bodies[static_cast<size_t>(i)];
    Form(i).uiEvent->OnPointerDown(data);
    Form(i).uiEvent->OnPointerClick(data);
  }
  // A drag that begins on the wall and passes over each mannequin of
  // `forms`: the wall's relay takes every event, the hit is what is under
  // the pointer.
  void DragAcross(const std::vector<int>& forms) {
    UIEvent& wall = *level->uiEvent.get();
    PointerEventData data;
    data.pointerCurrentRaycast.gameObject = &wall.gameObject();
    wall.OnPointerDown(data);
    wall.OnBeginDrag(data);
    for (int i : forms) {
      data.pointerCurrentRaycast.gameObject = bodies[static_cast<size_t>(i)];
      wall.OnDrag(data);
      // The pointer returns to the wall after each mannequin, so the drag leaves one before it
      // enters the next, as with gaps between them.
      data.pointerCurrentRaycast.gameObject = &wall.gameObject();
      wall.OnDrag(data);
    }
    wall.OnEndDrag(data);
    wall.OnPointerUp(data);
  }

  // Turns a piece's material into its resource path, so that a failure shows a readable name. A
  // missing piece or material gives an empty string, which equals none of the expected paths.
  static std::string MaterialOf(const engine::Ref<engine::MeshRenderer>& piece) {
    auto m = piece ? piece->sharedMaterial() : nullptr;
    return m ? engine::Resources::PathOf(m.get()) : std::string();
  }
  static bool Shown(const engine::Ref<engine::MeshRenderer>& piece) {
    return piece && piece->gameObject().activeSelf();
  }

  ProgressRecorder gm;
  SpecialLevelController* level = nullptr;
  // Entry i is the body of mannequin i, in the order in which Build makes them.
  std::vector<GameObject*> bodies;

 private:
  static std::unique_ptr<engine::Engine> MakeEngine() {
    engine::EngineConfig config;
    config.assetsRoot = (std::filesystem::path(TN_SOURCE_DIR) / "assets").string();
    return std::make_unique<engine::Engine>(config);
  }

  // Pieces start switched off, so a piece that is shown later was switched on by dressing.
  static engine::MeshRenderer* Piece(const char* name, GameObject& form) {
    GameObject& o = GameObject::Create(name, &form.transform());
    o.SetActive(false);
    return o.AddComponent<engine::MeshRenderer>();
  }

  GameObject& MakeManikin(int i, engine::Transform& parent) {
    GameObject& form = GameObject::Create("Manikin" + std::to_string(i + 1), &parent);
    auto* m = form.AddComponent<Manikin>();
    m->uiEvent = form.AddComponent<UIEvent>();
    m->underpants = Piece("Briefs", form);
    m->underwear_1 = Piece("Bra", form);
    m->underwear_2 = Piece("Top", form);
    GameObject& body = GameObject::Create("Body", &form.transform());
    body.AddComponent<engine::BoxCollider>();
    return body;
  }

  void MakeBasket(ItemType kind, int objects, engine::Transform& parent) {
    GameObject& root = GameObject::Create(ToString(kind), &parent);
    auto* basket = root.AddComponent<ItemBasket>();
    basket->type = kind;
    GameObject& node = GameObject::Create("items", &root.transform());
    basket->itemNode = &node.transform();
    // The names count up from "1" and matter to the tests: the last object goes out first, and its
    // name chooses the look of the piece.
    for (int n = 1; n <= objects; ++n) GameObject::Create(std::to_string(n), &node.transform());
    GameObject& touch = GameObject::Create("touch", &root.transform());
    basket->collider = touch.AddComponent<engine::BoxCollider>();
    basket->uiEvent = touch.AddComponent<UIEvent>();
  }

  // Declared last and so destroyed first, while the recorder and the other members still exist.
  std::unique_ptr<engine::Engine> engine_;
};

TEST_F(DressingTest, ATapPutsOnWhatTheSelectedBasketHoldsAndCountsOnePiece) {
  Build(2, {{ItemType::Underpants, 3}, {ItemType::Underwear, 3}});
  // Each kind counts for the smaller of mannequins and objects: min(2, 3) for the underpants plus
  // min(2, 3) for the underwear makes 4.
  EXPECT_EQ(level->PiecesToWear(), 4);
  ClickBasket(0);
  ASSERT_EQ(level->curSelect.get(), &Basket(0));
  // Taps the second mannequin, so the checks below can tell the one that was hit from simply the
  // first in the row.
  TapForm(1);

  EXPECT_TRUE(Form(1).underpantsShowed);
  EXPECT_FALSE(Form(0).underpantsShowed);
  EXPECT_EQ(Basket(0).LastCount, 2);
  EXPECT_TRUE(Shown(Form(1).underpants));
  // The basket hands out its last object first: "3".
  EXPECT_EQ(MaterialOf(Form(1).underpants), "role/materials/role_neiku03");
  EXPECT_EQ(gm.changes, std::vector<float>{1});
  EXPECT_EQ(level->PiecesWorn(), 1);
  EXPECT_FALSE(level->AllDressed());
}

// Underwear objects "1" and "2" dress the first underwear model in their
// own look; the others the second model, numbered from 1 again.
struct UnderwearCase {
  int objects;  // the basket's objects: the last one is handed out first
  bool firstModel;
  std::string material;
};

// Adds a parameter to the same fixture, so that one test body covers every object name with the
// usual Build and tap helpers.
class UnderwearLook : public DressingTest, public ::testing::WithParamInterface<UnderwearCase> {};

TEST_P(UnderwearLook, TheObjectsNameChoosesTheModelAndItsMaterial) {
  const UnderwearCase& c = GetParam();
  Build(1, {{ItemType::Underwear, c.objects}});
  ClickBasket(0);
  TapForm(0);
  ASSERT_TRUE(Form(0).underwearShowed);
  EXPECT_EQ(Shown(Form(0).underwear_1), c.firstModel);
  EXPECT_EQ(Shown(Form(0).underwear_2), !c.firstModel);
  EXPECT_EQ(MaterialOf(c.firstModel ? Form(0).underwear_1 : Form(0).underwear_2), c.material);
  EXPECT_FALSE(Shown(Form(0).underpants));
}

// The basket's size is also the name of the object handed out. 2 and 3 lie on either side of the
// change of model, and object 8 becomes number 8 - 2 = 6 of the second model.
INSTANTIATE_TEST_SUITE_P(Objects, UnderwearLook,
                         ::testing::Values(UnderwearCase{1, true, "role/materials/role_neiyi01_01"},
                                           UnderwearCase{2, true, "role/materials/role_neiyi01_02"},
                                           UnderwearCase{3, false, "role/materials/role_neiyi02_01"},
                                           UnderwearCase{8, false, "role/materials/role_neiyi02_06"}),
                         [](const auto& info) { return "object" + std::to_string(info.param.objects); });

TEST_F(DressingTest, ADressedMannequinTakesNoSecondPieceOfTheSameKind) {
  Build(1, {{ItemType::Underwear, 2}, {ItemType::Underwear, 2}});
  ClickBasket(0);
  TapForm(0);
  ClickBasket(1);
  ASSERT_EQ(level->curSelect.get(), &Basket(1));
  TapForm(0);
  EXPECT_EQ(Basket(0).LastCount, 1);
  // The refused tap must not take an object out of the second basket, which would then be worn by
  // nobody.
  EXPECT_EQ(Basket(1).LastCount, 2);
  // The mannequin remembers which basket its piece came from. Revert mode relies on this to return
  // the piece to the right one of two baskets of the same kind.
  EXPECT_EQ(Form(0).underwearBasket.get(), &Basket(0));
  EXPECT_EQ(gm.changes, std::vector<float>{1});
}

TEST_F(DressingTest, ADragAcrossThreeMannequinsDressesThemAllAndEndsTheLevel) {
  Build(3, {{ItemType::Underpants, 4}});
  ClickBasket(0);
  DragAcross({0, 1, 2});
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(Form(i).underpantsShowed) << i;
  EXPECT_EQ(Basket(0).LastCount, 1);
  EXPECT_EQ(gm.changes, (std::vector<float>{1, 1, 1}));
  // Three mannequins can wear only three of the four.
  EXPECT_EQ(level->PiecesToWear(), 3);
  EXPECT_TRUE(level->AllDressed());
  EXPECT_FLOAT_EQ(level->WornShare(), 1.0f);
}

TEST_F(DressingTest, InRevertModeADragGivesBothPiecesBackToTheirBaskets) {
  Build(2, {{ItemType::Underpants, 2}, {ItemType::Underwear, 2}});
  ClickBasket(0);
  TapForm(0);
  TapForm(1);
  ClickBasket(1);
  TapForm(0);
  // Two pairs of underpants and one piece of underwear are worn. The recorded changes are then
  // cleared, so that the list checked below holds only what the revert reports.
  ASSERT_EQ(level->PiecesWorn(), 3);
  gm.changes.clear();

  ClickRevert();
  EXPECT_TRUE(level->revertPressed);
  EXPECT_EQ(level->curSelect.get(), nullptr);
  EXPECT_FALSE(Basket(1).select);
  DragAcross({0});

  EXPECT_FALSE(Form(0).underpantsShowed);
  EXPECT_FALSE(Form(0).underwearShowed);
  EXPECT_FALSE(Shown(Form(0).underpants));
  EXPECT_FALSE(Shown(Form(0).underwear_1));
  EXPECT_TRUE(Form(1).underpantsShowed);
  // Both pairs were out and only the first mannequin's came back, so the basket goes from 0 to 1.
  // The underwear basket goes from 1 to its full 2.
  EXPECT_EQ(Basket(0).LastCount, 1);
  EXPECT_EQ(Basket(1).LastCount, 2);
  // Both pieces of one mannequin are reported in a single call of -2, unlike dressing, which
  // reports each piece with its own 1.
  EXPECT_EQ(gm.changes, std::vector<float>{-2});
  // What came back is handed out again.
  ClickBasket(1);
  TapForm(1);
  EXPECT_TRUE(Form(1).underwearShowed);
}

TEST_F(DressingTest, SelectingABasketSwitchesRevertModeOff) {
  Build(1, {{ItemType::Underpants, 1}});
  // Revert mode and a selected basket exclude each other: turning one on turns the other off. The
  // button is also a toggle, so the last click ends revert mode without selecting anything.
  ClickRevert();
  ASSERT_TRUE(level->revertPressed);
  ClickBasket(0);
  EXPECT_FALSE(level->revertPressed);
  EXPECT_EQ(level->curSelect.get(), &Basket(0));
  // The revert button again switches revert mode on and the selection off.
  ClickRevert();
  EXPECT_TRUE(level->revertPressed);
  EXPECT_EQ(level->curSelect.get(), nullptr);
  ClickRevert();
  EXPECT_FALSE(level->revertPressed);
}

TEST_F(DressingTest, TappingTheSelectedBasketAgainLowersIt) {
  Build(1, {{ItemType::Underpants, 1}});
  ClickBasket(0);
  ClickBasket(0);
  EXPECT_EQ(level->curSelect.get(), nullptr);
  // With no basket selected, and revert mode off as well, a tap on a mannequin changes nothing and
  // reports no progress.
  TapForm(0);
  EXPECT_FALSE(Form(0).underpantsShowed);
  EXPECT_TRUE(gm.changes.empty());
}

TEST_F(DressingTest, AnEmptyBasketOrAnotherKindDressesNobody) {
  Build(2, {{ItemType::Underpants, 1}, {ItemType::Socks, 2}});
  // Two mannequins but one pair of underpants give min(2, 1) = 1. The socks add nothing, as these
  // mannequins have no piece for them.
  EXPECT_EQ(level->PiecesToWear(), 1);
  ClickBasket(0);
  TapForm(0);
  // The basket is still selected but empty after the first tap, so the second mannequin gets
  // nothing.
  TapForm(1);
  EXPECT_FALSE(Form(1).underpantsShowed);
  ClickBasket(1);
  TapForm(1);
  EXPECT_EQ(Form(1).PiecesWorn(), 0);
  EXPECT_EQ(Basket(1).LastCount, 2);
  EXPECT_EQ(gm.changes, std::vector<float>{1});
  // The one pair there is, is worn: the level is done.
  EXPECT_TRUE(level->AllDressed());
}

TEST_F(DressingTest, AHitOutsideEveryMannequinIsIgnored) {
  Build(1, {{ItemType::Underpants, 1}});
  ClickBasket(0);
  UIEvent& wall = *level->uiEvent.get();
  PointerEventData data;
  data.pointerCurrentRaycast.gameObject = &wall.gameObject();
  wall.OnPointerClick(data);
  // A pointer over nothing at all reports a null hit, which the level must take just as calmly as
  // a hit on the wall.
  data.pointerCurrentRaycast.gameObject = nullptr;
  wall.OnPointerClick(data);
  EXPECT_EQ(level->PiecesWorn(), 0);
  EXPECT_EQ(Basket(0).LastCount, 1);
}

TEST_F(DressingTest, OnceTheLevelHasEndedInputDressesNobody) {
  Build(2, {{ItemType::Underpants, 2}});
  ClickBasket(0);
  TapForm(0);
  // From here on taps, the revert button and drags must all be ignored. One piece is already worn,
  // so the drag would have something to take off if revert mode could still be entered.
  level->BlockInput(true);
  TapForm(1);
  ClickRevert();
  DragAcross({0});
  EXPECT_TRUE(Form(0).underpantsShowed);
  EXPECT_FALSE(Form(1).underpantsShowed);
  EXPECT_FALSE(level->revertPressed);
}

}  // namespace
