// One mannequin of a dressing level: it can wear one pair of underpants and
// one piece of underwear, each a basket object taken from the basket it came
// from and given back when the piece is taken off. The worn pieces are
// renderers of the mannequin that show with the look of the object worn.
#pragma once

#include "engine/component.h"
#include "engine/object.h"

namespace engine {
class GameObject;
class MeshRenderer;
}  // namespace engine

class ItemBasket;
class UIEvent;

class Manikin : public engine::Component {
  TN_COMPONENT(Manikin)
 public:
  // --- content ---
  engine::Ref<UIEvent> uiEvent;
  engine::Ref<engine::MeshRenderer> underpants;
  engine::Ref<engine::MeshRenderer> underwear_1;  // the look of objects "1" and "2"
  engine::Ref<engine::MeshRenderer> underwear_2;  // the look of the others

  // --- state ---
  bool underpantsShowed = false;
  engine::Ref<ItemBasket> underpantsBasket;
  engine::Ref<engine::GameObject> underpantsObj;
  bool underwearShowed = false;
  engine::Ref<ItemBasket> underwearBasket;
  engine::Ref<engine::GameObject> underwearObj;

  // Puts on what the basket holds: underwear or underpants; other kinds
  // nothing. True when a piece was put on.
  bool Show(ItemBasket& basket);
  // Takes both pieces off.
  void Hide();
  bool ShowUnderpants(ItemBasket& basket);
  bool ShowUnderwear(ItemBasket& basket);
  // True when a piece was taken off.
  bool HideUnderpants();
  bool HideUnderwear();

  // The pieces this mannequin can wear (those whose renderers it has), and
  // those it wears now.
  int PieceSlots() const;
  int PiecesWorn() const;
  bool CanWearUnderpants() const;
  bool CanWearUnderwear() const;

  void Serialize(engine::Archive& ar) override;

 private:
  // A piece taken back: its object goes back to the basket it came from.
  static void GiveBack(engine::Ref<ItemBasket>& basket, engine::Ref<engine::GameObject>& obj);
};
