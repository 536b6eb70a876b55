// The basket row at the bottom of the screen: it lays out and scrolls the
// baskets, selects one at a time, moves the row in and out of view, shows
// arrows over baskets and applies the skins bought in the store. The row is
// drawn by its own camera (basketCamera) into a texture the game screen shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/item_type.h"
#include "engine/component.h"
#include "engine/event_data.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/tween.h"

namespace engine {
class Camera;
}

class ItemBasket;
class LevelController;

class BasketController : public engine::Component {
  TN_COMPONENT(BasketController)
 public:
  // Local z of the row: in view, in view above a banner ad, out of view.
  static constexpr float kInZ = 0.0f;
  static constexpr float kBannerZ = 7.0f;
  static constexpr float kOutZ = -25.0f;
  // Distance between neighbouring baskets when the row is laid out.
  static constexpr float kSpacing = 9.5f;

  // --- content ---
  engine::Ref<engine::Camera> basketCamera;
  std::vector<engine::Ref<ItemBasket>> baskets;  // left to right
  engine::Vector2 moveLimit;                     // left and right bound of the row's x
  engine::Ref<LevelController> levelController;

  // --- state ---
  engine::Vector3 defaultPos;
  bool moved = false;  // the pointer moved the row since pointer down
  engine::Ref<ItemBasket> select;
  float pressPos = 0;
  bool showArrow = false;

  // The current row.
  static engine::Ref<BasketController> Instance;

  // Becomes Instance; the basket camera draws first; the scroll bounds.
  void Awake() override;
  // Skins from the store and random skins (not on princess levels).
  void Start() override;
  // The banner room check.
  void Update() override;

  // Sets the baskets up, parks the row out of view and hooks the baskets'
  // input. Returns the level's total progress.
  float Init();
  void OnPointerDown(engine::PointerEventData& data, engine::GameObject& obj);
  void OnDrag(engine::PointerEventData& data, engine::GameObject& obj);
  void OnPointerClick(engine::PointerEventData& data, engine::GameObject& obj);
  void ReleaseSelect();
  void MoveInOutScreen(bool moveIn, float duration);
  // The level's basket task: while it is not won, a level whose basket-table
  // row has a TaskTime above 0 puts a task lock of that many seconds on one
  // basket, the one with the fewest items (the leftmost of equals).
  void PutTaskLock(int32_t level);
  // Which basket of item counts `counts` takes the lock; -1 when all are empty.
  static int32_t TaskBasketIndex(const std::vector<int32_t>& counts);
  // Every basket's relay ignores input (true) or takes it; not during a basket task.
  void BlockRaycastAll(bool value);
  // Points arrows at the baskets of these kinds.
  void ShowArrow(const std::vector<ItemType>& kinds);
  void HideArrow();
  // Arrows on the second and third baskets.
  void ShowGuideArrow();
  // Items still in the baskets (every basket's LastCount).
  int32_t ItemsLeft() const;
  // Every basket's GetRate, joined with ",".
  std::string GetSurpluses() const;
  // Keeps the row clear of a banner ad (every frame).
  void CheckBasketPos();

  // Where the elements of the re-skinned list go in a row of `basketCount`:
  // around the middle, alternating sides.
  static std::vector<int32_t> MiddlePositions(int32_t basketCount, int32_t replacedCount);
  // Moves the baskets of `replaced` (in order) to MiddlePositions, each
  // swapping places with the basket that stands there.
  void ArrangeToMiddle(const std::vector<engine::Ref<ItemBasket>>& replaced);

  // Content preparation (authoring only): names every child after its
  // basket's kind, collects the baskets and lays them out centred on the
  // row, kSpacing apart.
  void RefreshBaskets();

  void Serialize(engine::Archive& ar) override;

 private:
  // World x of the pointer, at the distance of `touched` from the basket camera.
  float PointerWorldX(const engine::PointerEventData& data, const engine::GameObject& touched) const;
  void OnMovedIn();

  engine::Tween moveTween_;    // moving in or out
  engine::Tween bannerTween_;  // making room for a banner
};
