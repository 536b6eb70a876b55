// A small level built in code for the item and stacked-wardrobe tests: a
// running engine on the item fixtures, a recording game manager, a level
// controller in Place with a stacked wardrobe open, a ghost of the held
// footprint and a basket of towels.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/config_tables.h"
#include "core/core_components.h"
#include "core/game_manager_hooks.h"
#include "core/item_base.h"
#include "core/item_basket.h"
#include "core/level_controller.h"
#include "core/stacked_wardrobe.h"
#include "core/ui_event.h"
#include "engine/engine.h"
#include "engine/event_data.h"
#include "engine/game_object.h"
#include "engine/run_state.h"

// Records what the puzzle asks of the game manager.
class RecordingGameManager : public IGameManager {
 public:
  std::vector<float> progress;
  std::vector<std::string> sounds;
  std::vector<int32_t> haptics;
  int encouragements = 0;
  bool soundAllowed = true;
  // What the guidance was told: placements by rule, items sent back.
  std::vector<PlacedIn> placements;
  int sendBacks = 0;

  void ChangeProgress(float value) override { progress.push_back(value); }
  void ShowEncourage() override { ++encouragements; }
  bool CanPlaySound() override { return soundAllowed; }
  void PlaySound(const std::string& key) override { sounds.push_back(key); }
  void TouchFeedback(int32_t strength) override { haptics.push_back(strength); }
  void GuidedPlacement(PlacedIn rule) override { placements.push_back(rule); }
  void GuidedSendBack() override { ++sendBacks; }
};

// Size in grid cells, one cell along each axis by default. MakeGhost copies it into the ghost's
// data in the order Length, Width, Height, while Cell takes x, y, z with y upwards.
struct Footprint {
  int32_t Length = 1, Width = 1, Height = 1;
};

class ItemLevelTest : public ::testing::Test {
 protected:
  ItemLevelTest() : engine_(MakeEngine()) {
    RegisterLevelComponents();
    RegisterItemComponents();
    engine::ResetRunState();
    SetGameManagerInstance(&gm);
  }
  ~ItemLevelTest() override { engine::ResetRunState(); }

  static std::unique_ptr<engine::Engine> MakeEngine() {
    engine::EngineConfig config;
    config.assetsRoot = (std::filesystem::path(TN_SOURCE_DIR) / "tests/fixtures/items").string();
    return std::make_unique<engine::Engine>(config);
  }
  engine::Engine& e() { return *engine_; }

  // A level with one open stacked wardrobe of length x width x height units,
  // holding towels of `held` footprint from a basket of `basketItems`.
  void BuildLevel(float length, float width, float height, Footprint held, int basketItems = 5,
                  float weight = 1.5f) {
    engine::GameObject& level = engine::GameObject::Create("level1");
    controller = level.AddComponent<LevelController>();

    engine::GameObject& w = engine::GameObject::Create("Wardrobe", &level.transform());
    wardrobeRelay = w.AddComponent<UIEvent>();
    wardrobe = w.AddComponent<StackedWardrobe>();
    // Wired by hand because the wardrobe is assembled in code and no prefab fills its references.
    wardrobe->uiEvent = wardrobeRelay;
    wardrobe->settings = {length, width, height};
    wardrobe->containsItem = {ItemType::Towel};
    wardrobe->itemPlacePos = &engine::GameObject::Create("Items", &w.transform()).transform();
    wardrobe->SetController(*controller);

    basket = MakeBasket(basketItems, weight);
    ghost = MakeGhost(held);

    auto row = std::make_shared<ItemsTemplate>();
    row->key = "Towel";
    row->ItemPath = "Items/";
    controller->itemTemplate = row;
    controller->redItem = ghost;
    controller->curBasket = basket;
    controller->curWardrobe = wardrobe;
    controller->state = LevelState::Place;
    // Needs the ghost's footprint, so it follows MakeGhost. It also comes before the step below,
    // which must see the settings and controller already in place.
    wardrobe->InitCapacity(ghost->data);
    e().Step();  // the wardrobe builds its grid
  }

  ItemBasket* MakeBasket(int count, float weight) {
    engine::GameObject& b = engine::GameObject::Create("Basket");
    auto* result = b.AddComponent<ItemBasket>();
    result->type = ItemType::Towel;
    result->weight = weight;
    engine::GameObject& node = engine::GameObject::Create("itemNode", &b.transform());
    result->itemNode = &node.transform();
    // Names and x positions count from 1: a count of 3 gives "1", "2" and "3" at x 1, 2 and 3.
    // Items and states grow together, so the same index in both describes the same object. A count
    // of 0 leaves both empty.
    for (int i = 1; i <= count; ++i) {
      engine::GameObject& obj = engine::GameObject::Create(std::to_string(i), &node.transform());
      obj.transform().SetLocalPosition({static_cast<float>(i), 0, 0});
      result->items.push_back(&obj);
      result->states.push_back({obj.transform().localPosition(), {}, engine::Vector3::one()});
    }
    result->LastCount = count;
    return result;
  }

  ItemBase* MakeGhost(Footprint held) {
    engine::GameObject& g = engine::GameObject::Create("TowelRed");
    auto* red = g.AddComponent<ItemBase>();
    red->body = &engine::GameObject::Create("body", &g.transform()).transform();
    red->data = {held.Length, held.Width, held.Height};
    red->HideRed();
    return red;
  }

  // Dereferences the cube unchecked, so BuildLevel must have run and the indices must lie inside
  // the grid.
  UnitCube& Cell(int x, int y, int z) { return *wardrobe->Cube(x, y, z); }
  // Only flips the flag. No item joins the wardrobe's list, so the cell is occupied without an
  // owner there.
  void Fill(int x, int y, int z) { Cell(x, y, z).isEmpty = false; }
  // Lists cells with x fastest, then z, then y: (1,0,0) comes before (0,0,1), which comes before
  // (0,1,0). Expected lists must follow that order.
  std::vector<engine::Vector3Int> FilledCells() {
    std::vector<engine::Vector3Int> out;
    for (int y = 0; y < wardrobe->ny(); ++y)
      for (int z = 0; z < wardrobe->nz(); ++z)
        for (int x = 0; x < wardrobe->nx(); ++x)
          if (!Cell(x, y, z).isEmpty) out.push_back({x, y, z});
    return out;
  }
  static std::vector<engine::Vector3Int> Indices(const std::vector<UnitCubePtr>& cells) {
    std::vector<engine::Vector3Int> out;
    for (const auto& c : cells) out.push_back({c->x, c->y, c->z});
    return out;
  }

  // A drag event whose pointer lies on `hitObj` at the wardrobe-local point
  // `local`, on a face with the wardrobe-local normal `normal`.
  engine::GameObject* Drag(engine::GameObject& hitObj, engine::Vector3 local, engine::Vector3 normal) {
    engine::PointerEventData data;
    data.pointerCurrentRaycast.gameObject = &hitObj;
    data.pointerCurrentRaycast.worldPosition = wardrobe->transform().TransformPoint(local);
    data.pointerCurrentRaycast.worldNormal = wardrobe->transform().TransformDirection(normal);
    // A placement is recognised by the item list growing, and the newest item is taken to be the
    // last one. Null means the drag placed nothing.
    size_t before = wardrobe->items.size();
    wardrobe->OnDrag(data, wardrobe->gameObject());
    return wardrobe->items.size() > before ? &wardrobe->items.back()->gameObject() : nullptr;
  }
  // A drag over the floor under column x of row z.
  engine::GameObject* DragFloor(int x, int z, float dx = 0) {
    // The floor lies half the height below the wardrobe's origin, at local y -2 for a height of 4.
    // The offset dx moves the pointer sideways from the cell's own x.
    engine::Vector3 c = Cell(x, 0, z).pos;
    return Drag(wardrobe->gameObject(), {c.x + dx, -wardrobe->settings.Height * 0.5f, c.z},
                engine::Vector3::up());
  }
  void PointerDown() {
    engine::PointerEventData data;
    wardrobe->OnPointerDown(data, wardrobe->gameObject());
  }
  // Asks for both the flag and the active body, so a ghost whose two states disagree counts as
  // hidden.
  bool GhostShown() const { return ghost->showed && ghost->body->gameObject().activeSelf(); }

  RecordingGameManager gm;
  // These pointers stay null until BuildLevel fills them, and they do not own what they point to.
  LevelController* controller = nullptr;
  StackedWardrobe* wardrobe = nullptr;
  UIEvent* wardrobeRelay = nullptr;
  ItemBasket* basket = nullptr;
  ItemBase* ghost = nullptr;

 private:
  // Declared last and so destroyed first, while gm still exists.
  std::unique_ptr<engine::Engine> engine_;
};
