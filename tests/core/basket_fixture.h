// A running engine on the basket fixtures (tables, skin models, sprites,
// ghosts), a game manager double that records what the baskets and
// wardrobes ask of it, and builders for baskets and a basket row.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/basket_controller.h"
#include "core/basket_sprite.h"
#include "core/config_constants.h"
#include "core/config_tables.h"
#include "core/core_components.h"
#include "core/game_manager_hooks.h"
#include "core/item_base.h"
#include "core/item_basket.h"
#include "core/level_controller.h"
#include "core/ui_event.h"
#include "engine/camera.h"
#include "engine/collider.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/physics_raycaster.h"
#include "engine/resources.h"
#include "engine/run_state.h"

namespace basket_test {

// Notes every call as "Name" or "Name:argument"; the flags are what it answers.
class BasketGameManager : public IGameManager {
 public:
  // Calls stay in the order they were made until a test clears the list, so a test that builds
  // several rows must clear it before it counts afresh.
  std::vector<std::string> calls;
  int32_t level = 1;
  bool inTask = false;
  int32_t taskType = 0;
  bool banner = false;
  bool adsRemoved = false;
  bool soundPlaying = false;
  bool princessPopup = false;
  std::vector<ItemsStoreTemplate> purchased;
  std::function<void()> challengeClosed;

  // Compares whole strings, so the argument belongs in the query: Count("TouchFeedback:2") finds
  // the haptic taps of strength 2, while Count("TouchFeedback") finds none of them.
  int Count(std::string_view call) const {
    int n = 0;
    for (const auto& c : calls) n += c == call;
    return n;
  }

  int32_t Level() const override { return level; }
  void ShowTimer(int32_t time) override { calls.push_back("ShowTimer:" + std::to_string(time)); }
  void PlaySound(const std::string& key) override { calls.push_back("PlaySound:" + key); }
  void TouchFeedback(int32_t strength) override {
    calls.push_back("TouchFeedback:" + std::to_string(strength));
  }
  // std::to_string writes a float with six decimals, so 0.5 is noted as "ChangeProgress:0.500000"
  // and a query for "ChangeProgress:0.5" counts nothing.
  void ChangeProgress(float value) override { calls.push_back("ChangeProgress:" + std::to_string(value)); }
  void ShowEncourage() override { calls.push_back("ShowEncourage"); }
  // The guidance's hooks are noted; these are their answers.
  bool rowArrivedTaken = false;  // GuidedRowArrived: the guidance chose the open baskets
  bool keepsArrows = false;      // GuideKeepsArrows
  bool GuidedRowArrived(BasketController&) override {
    calls.push_back("GuidedRowArrived");
    return rowArrivedTaken;
  }
  void GuidedBasketTap(BasketController& r, int index) override {
    // Noted before the hook runs, so a hook that looks at the counts already sees its own tap.
    calls.push_back("GuidedBasketTap:" + std::to_string(index));
    if (onBasketTap) onBasketTap(r);
  }
  bool GuideKeepsArrows() const override { return keepsArrows; }
  void GuidedRowDrag(BasketController&) override { calls.push_back("GuidedRowDrag"); }
  void GuidedRowShift(BasketController&) override { calls.push_back("GuidedRowShift"); }
  void GuidedPlacement(PlacedIn rule) override {
    calls.push_back(rule == PlacedIn::Arrayed ? "GuidedPlacement:Arrayed" : "GuidedPlacement:Stacked");
  }
  // Run inside GuidedBasketTap (what a guidance would do there).
  std::function<void(BasketController&)> onBasketTap;
  bool IsSoundPlaying(const std::string&) const override { return soundPlaying; }
  bool InTask() const override { return inTask; }
  int32_t TaskType() const override { return taskType; }
  // Later InTask and TaskType answers follow from this call. Nothing in the double ends the task
  // again; a test that needs it over resets inTask itself.
  void SetInTask(int32_t type) override {
    calls.push_back("SetInTask:" + std::to_string(type));
    inTask = true;
    taskType = type;
  }
  void ShowTimeChallenge(bool isWardrobe, std::function<void()> callBack) override {
    calls.push_back(std::string("ShowTimeChallenge:") + (isWardrobe ? "1" : "0"));
    // The callback is kept, not run: a test closes the challenge by calling challengeClosed. A
    // second challenge replaces the callback of the first.
    challengeClosed = std::move(callBack);
  }
  // Returned by value, so a caller can go on reading its list after ClearPurchasedItems has
  // emptied this one.
  std::vector<ItemsStoreTemplate> PurchasedItems() const override { return purchased; }
  void ClearPurchasedItems() override {
    calls.push_back("ClearPurchasedItems");
    purchased.clear();
  }
  bool PrincessPopupOpen() const override { return princessPopup; }
  bool IsAdsRemoved() const override { return adsRemoved; }
  bool IsAdsReallyVisible() const override { return banner; }
};

// `replace` names the kind of basket the offer goes to, spelled as ToString(ItemType) gives it;
// `item` is the kind the skin belongs to.
inline ItemsStoreTemplate Offer(std::string item, int32_t type, std::string replace) {
  ItemsStoreTemplate offer;
  offer.item = std::move(item);
  offer.type = type;
  offer.replace = std::move(replace);
  return offer;
}

class BasketTest : public ::testing::Test {
 protected:
  BasketTest() : engine_(MakeEngine()) {
    Reset();
    RegisterCoreComponents();
  }
  ~BasketTest() override {
    // The destructor body runs before the members are destroyed, so the global pointer is cleared
    // while gm still exists. Without this the next test would start with a pointer to a dead
    // double.
    SetGameManagerInstance(nullptr);
    Reset();
  }

  engine::Engine& e() { return *engine_; }
  // Opt-in: a test that does not call this runs with no game manager at all, so set it before the
  // step whose calls or answers matter.
  void UseGameManager() { SetGameManagerInstance(&gm); }

  // A basket of `kind` with `objects` item objects named "1", "2", ... at
  // distinct rest poses, a frame, sign and icon wearing a template sprite, a
  // hidden arrow and a touch child (collider and relay).
  ItemBasket& MakeBasket(ItemType kind, int objects, engine::Transform* parent = nullptr,
                         engine::Vector3 localPos = {}) {
    using engine::GameObject;
    // The name records the kind the basket was built with, which lets a test recognise it after a
    // skin or a move has changed other things.
    GameObject& root = GameObject::Create(std::string("basket ") + ToString(kind), parent);
    root.transform().SetLocalPosition(localPos);
    auto* basket = root.AddComponent<ItemBasket>();
    basket->type = kind;
    auto sprite = [&](const char* name) {
      auto* s = GameObject::Create(name, &root.transform()).AddComponent<BasketSprite>();
      s->sprite = engine::Resources::Load<engine::Sprite>("UI/template");
      return s;
    };
    basket->frame = sprite("frame");
    basket->sign = sprite("sign");
    basket->icon = sprite("icon");
    GameObject& arrow = GameObject::Create("arrow", &root.transform());
    arrow.transform().SetLocalPosition({0, 15, 10});
    arrow.SetActive(false);
    basket->arrow = &arrow.transform();
    GameObject& node = GameObject::Create("items", &root.transform());
    basket->itemNode = &node.transform();
    for (int i = 1; i <= objects; ++i) {
      GameObject& obj = GameObject::Create(std::to_string(i), &node.transform());
      // Each object gets its own pose so that a mix-up shows: object "2" rests at x 2, turned 20
      // degrees, at scale 1.2.
      obj.transform().SetLocalPosition({static_cast<float>(i), 0, 0});
      obj.transform().SetLocalEulerAngles({0, 10.0f * i, 0});
      obj.transform().SetLocalScale(engine::Vector3::one() * (1 + 0.1f * i));
    }
    GameObject& touch = GameObject::Create("touch", &root.transform());
    auto* box = touch.AddComponent<engine::BoxCollider>();
    // Eight wide against a row spacing of 9.5 leaves a gap of 1.5 between neighbours, so a ray at
    // one basket's centre cannot meet the next one's box.
    box->size = {8, 8, 2};
    basket->collider = box;
    basket->uiEvent = touch.AddComponent<UIEvent>();
    return *basket;
  }

  // The objects' names ("" for one that is gone).
  static std::vector<std::string> Names(const std::vector<engine::Ref<engine::GameObject>>& objects) {
    // A destroyed object keeps its slot as "", so the indexes still match those of `objects`.
    std::vector<std::string> out;
    for (const auto& o : objects) out.push_back(o ? o->name() : "");
    return out;
  }

  // Declared before engine_, and members are destroyed in reverse order, so the double outlives
  // the engine and its objects.
  BasketGameManager gm;

 private:
  // Static because it runs in the constructor's initialiser list, before engine_ exists.
  static std::unique_ptr<engine::Engine> MakeEngine() {
    engine::EngineConfig config;
    config.assetsRoot = (std::filesystem::path(TN_SOURCE_DIR) / "tests/fixtures/baskets").string();
    return std::make_unique<engine::Engine>(config);
  }
  // Runs both before and after each test, so neither leftovers from elsewhere nor this test's own
  // run state and language source reach the next one.
  static void Reset() {
    engine::ResetRunState();
    SetLanguageBucketSource({});
  }

  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace basket_test
