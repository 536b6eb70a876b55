// The wardrobe of an ad-recording scene: a stacked wardrobe driven by the
// scene's AdTestController instead of a level controller. Its size comes from
// the ad scenes' own wardrobe table; placing shows no ghost, counts nothing
// and plays no encouragement; a shoe box takes its basket object and drops in.
#pragma once

#include <string>

#include "core/stacked_wardrobe.h"

class AdItemBasket;
class AdTestController;

class AdTestWardrobe : public StackedWardrobe {
  TN_COMPONENT(AdTestWardrobe)
 public:
  static constexpr float kDefaultMoveSpeed = 0.5f;

  float moveSpeed = kDefaultMoveSpeed;  // seconds of a move (open or close)
  engine::Ref<AdTestController> testController;

  // Sizes the grid from row `key` of "Config/AdWardrobeData" (reloaded).
  void InitData(const std::string& key);
  void SetController(AdTestController& value) { testController = &value; }

  void OnPointerDown(engine::PointerEventData& data, engine::GameObject& obj) override;
  void OnBeginDrag(engine::PointerEventData& data, engine::GameObject& obj) override;
  void OnDrag(engine::PointerEventData& data, engine::GameObject& obj) override;
  void OnPointerUp(engine::PointerEventData& data, engine::GameObject& obj) override;
  void OnPointerClick(engine::PointerEventData& data, engine::GameObject& obj) override;
  engine::GameObject* TryToPlaceObj(engine::Vector3 pos) override;
  void Encourage(engine::Vector3, const ItemData&) override {}

  // Opens (the controller makes it current and flies the camera to it) or
  // closes: the move, the panel's fade and the hide list.
  void OpenWardrobe(bool open);
  // Only shakes a basket of a kind this wardrobe does not take.
  bool Contained(AdItemBasket& basket);

  void Serialize(engine::Archive& ar) override;

 private:
  bool IsCurrent() const;
};
