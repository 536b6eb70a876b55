// A running engine on the grid fixtures (tables, ghost objects, panel
// materials), a game manager double that records what the puzzle asks of
// it, and builders for wardrobes and small levels.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/config_tables.h"
#include "core/game_manager_hooks.h"
#include "core/item_base.h"
#include "core/level_controller.h"
#include "core/ui_event.h"
#include "core/wardrobe_base.h"
#include "engine/component_registry.h"
#include "engine/engine.h"
#include "engine/event_data.h"
#include "engine/game_object.h"
#include "engine/run_state.h"

namespace level_fixture {

// Notes every call as "Name" or "Name:argument".
class RecordingGameManager : public IGameManager {
 public:
  std::vector<std::string> calls;
  int32_t level = 1;
  // The guidance's answers: it holds the level's buttons back; it chose the
  // wardrobes that take input in the closet view.
  bool holdsButtons = false;
  bool idleTaken = false;

  // Compares whole entries, argument included: after ShowFinish(true) the entry is "ShowFinish:1",
  // and Count("ShowFinish") still gives 0.
  int Count(std::string_view call) const {
    int n = 0;
    for (const auto& c : calls) n += c == call;
    return n;
  }

  void ShowProgressBar() override { calls.push_back("ShowProgressBar"); }
  void ShowFinish(bool value, std::function<void()>) override { Note("ShowFinish", value); }
  void ShowRevert(bool value, std::function<void()>) override { Note("ShowRevert", value); }
  void ChangeFinishState(bool green) override { Note("ChangeFinishState", green); }
  void ReleaseRevertButton() override { calls.push_back("ReleaseRevertButton"); }
  int32_t Level() const override { return level; }
  void ShowTimer(int32_t time) override { calls.push_back("ShowTimer:" + std::to_string(time)); }
  void ShowCashParticle(int32_t cash, const std::string& par, std::function<void()>) override {
    calls.push_back("ShowCashParticle:" + std::to_string(cash) + ":" + par);
  }
  void PlaySound(const std::string& key) override { calls.push_back("PlaySound:" + key); }
  bool GuideHoldsButtons() const override { return holdsButtons; }
  bool GuidedIdle(LevelController&) override {
    calls.push_back("GuidedIdle");
    return idleTaken;
  }
  void GuidedWardrobeTap() override { calls.push_back("GuidedWardrobeTap"); }
  // A locked wardrobe's tap: noted; taken when lockTaken.
  bool lockTaken = false;
  bool LockedWardrobeTap(WardrobeBase&) override {
    calls.push_back("LockedWardrobeTap");
    return lockTaken;
  }
  // Timed tasks: the type set, and the announcement's completion kept.
  bool inTask = false;
  std::function<void()> challengeClosed;
  bool InTask() const override { return inTask; }
  void SetInTask(int32_t type) override {
    calls.push_back("SetInTask:" + std::to_string(type));
    inTask = true;
  }
  void ShowTimeChallenge(bool isWardrobe, std::function<void()> callBack) override {
    calls.push_back(std::string("ShowTimeChallenge:") + (isWardrobe ? "1" : "0"));
    challengeClosed = std::move(callBack);
  }

 private:
  void Note(const char* name, bool value) { calls.push_back(std::string(name) + (value ? ":1" : ":0")); }
};

class LevelTest : public ::testing::Test {
 protected:
  LevelTest() : engine_(MakeEngine()) {
    engine::ResetRunState();
    engine::ComponentRegistry::Register<UIEvent>();
    engine::ComponentRegistry::Register<LevelController>();
    engine::ComponentRegistry::Register<WardrobeBase>();
    engine::ComponentRegistry::Register<ItemBase>();
  }
  ~LevelTest() override { engine::ResetRunState(); }

  engine::Engine& e() { return *engine_; }
  void UseGameManager() { SetGameManagerInstance(&gm); }

  // A wardrobe with its relay, an input collider and a tap collider, of
  // `length` x `width` x `height` one-unit cells, started (one frame runs).
  WardrobeBase& MakeWardrobe(const std::string& name, engine::Transform* parent = nullptr, float length = 2,
                             float width = 1, float height = 1) {
    engine::GameObject& go = engine::GameObject::Create(name, parent);
    auto* w = go.AddComponent<WardrobeBase>();
    w->uiEvent = go.AddComponent<UIEvent>();
    w->colliderObj = &engine::GameObject::Create("input", &go.transform());
    w->eventCollider = &engine::GameObject::Create("tap", &go.transform());
    w->settings = {length, width, height};
    // Must come after the settings are filled in, because the start builds the grid from them.
    e().Step();
    return *w;
  }

  // A level "level1" whose "Wardrobes" child holds `count` wardrobes
  // (2 x 1 x 1 each, areas 1..count), set up as the game manager does.
  LevelController& MakeLevel(int count) {
    engine::GameObject& root = engine::GameObject::Create("level1");
    auto* level = root.AddComponent<LevelController>();
    engine::GameObject& list = engine::GameObject::Create("Wardrobes", &root.transform());
    level->wardrobe = &list.transform();
    for (int i = 1; i <= count; ++i) {
      WardrobeBase& w = MakeWardrobe(std::to_string(i), &list.transform());
      w.areaIndex = i;
      // Each wardrobe gets a pose of its own, so a test can tell where the camera ended: number 2
      // has x = 20 and focal length 32.
      w.cameraSettings.cameraPos = {static_cast<float>(i) * 10, 0, 0};
      w.cameraSettings.cameraFocalLength = 30.0f + static_cast<float>(i);
      level->wardrobes.emplace_back(&w);
    }
    // Comes last, because Init works on the wardrobes already listed and makes a statistics entry
    // for each areaIndex. One added later would have neither controller nor entry.
    level->Init();
    return *level;
  }

  // Numbers start at 1, like the areas and object names. Zero or a number past the end makes at()
  // throw.
  WardrobeBase& Wardrobe(LevelController& level, int number) { return *level.wardrobes.at(number - 1); }

  // An item placed in `w` over the given cells (marked filled).
  ItemBase& PlaceItem(WardrobeBase& w, const std::vector<UnitCube*>& cells) {
    engine::GameObject& go = engine::GameObject::Create("item", &w.transform());
    auto* item = go.AddComponent<ItemBase>();
    item->uiEvent = go.AddComponent<UIEvent>();
    item->body = &engine::GameObject::Create("body", &go.transform()).transform();
    item->wardrobeBase = &w;
    int32_t top = 0;
    for (UnitCube* c : cells) {
      c->isEmpty = false;
      // Keeps the highest y among the cells: cells at y 0 and 1 give a topIndex of 1, and an empty
      // list gives 0.
      top = std::max(top, c->y);
      // The grid is indexed y, z, x, so the cell's coordinates are not used in their usual order
      // here.
      item->placedCubes.push_back(w.cubes[c->y][c->z][c->x]);
    }
    item->topIndex = top;
    w.items.emplace_back(item);
    // Keeps the count in step with the isEmpty flags cleared above. It adds the length of the
    // list, so a cell passed twice would be counted twice.
    w.filledCubes += static_cast<int32_t>(cells.size());
    return *item;
  }

  // Pointer data whose current hit is `hit`.
  static engine::PointerEventData PointerOver(engine::GameObject* hit) {
    engine::PointerEventData data;
    data.pointerCurrentRaycast.gameObject = hit;
    return data;
  }

  RecordingGameManager gm;

 private:
  static std::unique_ptr<engine::Engine> MakeEngine() {
    engine::EngineConfig config;
    config.assetsRoot = (std::filesystem::path(TN_SOURCE_DIR) / "tests/fixtures/grid").string();
    return std::make_unique<engine::Engine>(config);
  }

  // Declared after gm, so it is destroyed first, while gm still exists.
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace level_fixture
