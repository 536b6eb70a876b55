// The root of a dressing level: a row of mannequins and a row of baskets of
// underwear and underpants, with no wardrobes, grid, ghost or camera moves.
// The player selects a basket and taps or drags over a mannequin to dress
// it; in revert mode a tap or drag over a mannequin undresses it and the
// pieces go back to their baskets. It is both the level's controller and its
// basket row. Each piece put on or taken off moves the level's progress by
// one step; the level is done when every piece that can be worn is worn.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/camera_settings.h"
#include "engine/component.h"
#include "engine/event_data.h"
#include "engine/math.h"
#include "engine/object.h"

namespace engine {
class Camera;
class GameObject;
class Transform;
}  // namespace engine

class ItemBasket;
class Manikin;
class UIEvent;

class SpecialLevelController : public engine::Component {
  TN_COMPONENT(SpecialLevelController)
 public:
  // --- content ---
  engine::Ref<UIEvent> next;     // left to the game flow
  engine::Ref<UIEvent> revert;   // the revert button (the game's own when the level has none)
  engine::Ref<UIEvent> uiEvent;  // the level's own input surface behind the mannequins
  engine::Ref<engine::Camera> basketCamera;
  engine::Ref<engine::Transform> manikinNode;  // parent of the mannequins
  engine::Ref<engine::Transform> basketNode;   // parent of the baskets
  engine::Vector2 moveLimit;                   // left and right bound of the row's x
  CameraSettings defaultSettings;              // where the main camera looks from

  // --- state ---
  std::vector<engine::Ref<Manikin>> manikins;
  std::vector<engine::Ref<ItemBasket>> baskets;
  engine::Ref<ItemBasket> curSelect;
  bool revertPressed = false;
  engine::Vector3 defaultPos;
  float pressPos = 0;
  bool moved = false;

  void Awake() override;
  // The level's name without the engine's "(Clone)" suffix.
  std::string LevelName() const;

  // Hooks the revert button (once; the level's own is hooked at start).
  void SetRevertButton(UIEvent& button);
  // Input stops reaching the mannequins and baskets (the level has ended).
  void BlockInput(bool value);

  // The pieces the level asks for: per kind, the mannequins that can wear
  // it or the objects the baskets hold of it, whichever is fewer. Fixed at
  // start.
  int32_t PiecesToWear() const { return piecesToWear_; }
  int32_t PiecesWorn() const;
  // Progress share 0..1 (1 for a level that asks for nothing).
  float WornShare() const;
  // Every piece the level asks for is worn.
  bool AllDressed() const;

  // --- handlers ---
  void OnRevertClicked();
  void OnPointerDown(engine::PointerEventData& data, engine::GameObject& obj);
  void OnDrag(engine::PointerEventData& data, engine::GameObject& obj);
  void OnPointerClick(engine::PointerEventData& data, engine::GameObject& obj);
  void OnPointerDownBasket(engine::PointerEventData& data, engine::GameObject& obj);
  void OnDragBasket(engine::PointerEventData& data, engine::GameObject& obj);
  void OnPointerClickBasket(engine::PointerEventData& data, engine::GameObject& obj);

  void Serialize(engine::Archive& ar) override;

 private:
  void HookManikinInput(UIEvent& relay);
  // Dresses or undresses the mannequin under the pointer.
  void Dress(engine::PointerEventData& data);
  float PointerWorldX(const engine::PointerEventData& data, const engine::GameObject& touched) const;
  void CountPiecesToWear();

  int32_t piecesToWear_ = 0;
  bool revertHooked_ = false;
  bool blocked_ = false;
};
