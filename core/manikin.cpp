/*
 * Dresses one mannequin from baskets and undresses it again. Show picks a slot by the basket's
 * type; the slot takes an object with PlaceItem, remembers it with its basket and switches on a
 * renderer whose look follows the object's name. Hiding runs the path backwards: GiveBack hands
 * the object to the remembered basket and the renderer goes off. The two showed flags tell whether
 * a slot is taken, so a worn piece has to be hidden before another can go on.
 */
#include "core/manikin.h"

#include <charconv>
#include <string>

#include "core/item_basket.h"
#include "core/item_type.h"
#include "core/ui_event.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/material.h"
#include "engine/renderer.h"
#include "engine/resources.h"

namespace {

// Dresses a worn piece in the material at `path`; a missing one keeps the
// piece's own look (with one line in the log).
void Wear(engine::MeshRenderer& piece, const std::string& path) {
  if (auto material = engine::Resources::Load<engine::Material>(path)) {
    piece.SetSharedMaterial(std::move(material));
  } else {
    engine::Debug::LogWarning("Manikin: no material '" + path + "'; the piece keeps its own look");
  }
  piece.gameObject().SetActive(true);
}

void Unwear(engine::MeshRenderer* piece) {
  if (piece) piece->gameObject().SetActive(false);
}

}  // namespace

bool Manikin::Show(ItemBasket& basket) {
  switch (basket.type) {
    case ItemType::Underwear:
      return ShowUnderwear(basket);
    case ItemType::Underpants:
      return ShowUnderpants(basket);
    default:
      return false;
  }
}

void Manikin::Hide() {
  HideUnderpants();
  HideUnderwear();
}

bool Manikin::CanWearUnderpants() const { return static_cast<bool>(underpants); }
// Both renderers are required because the object's name, known only after PlaceItem, decides which
// of them is shown.
bool Manikin::CanWearUnderwear() const { return underwear_1 && underwear_2; }

int Manikin::PieceSlots() const { return (CanWearUnderpants() ? 1 : 0) + (CanWearUnderwear() ? 1 : 0); }
int Manikin::PiecesWorn() const { return (underpantsShowed ? 1 : 0) + (underwearShowed ? 1 : 0); }

bool Manikin::ShowUnderpants(ItemBasket& basket) {
  // These tests come before PlaceItem, so no object leaves the basket for a slot that is taken or
  // has no renderer.
  if (underpantsShowed || !CanWearUnderpants()) return false;
  engine::GameObject* obj = basket.PlaceItem();
  if (!obj) return false;
  underpantsBasket = &basket;
  underpantsObj = obj;
  underpantsShowed = true;
  Wear(*underpants, "Role/Materials/Role_neiku0" + obj->name());
  return true;
}

bool Manikin::ShowUnderwear(ItemBasket& basket) {
  if (underwearShowed || !CanWearUnderwear()) return false;
  engine::GameObject* obj = basket.PlaceItem();
  if (!obj) return false;
  underwearBasket = &basket;
  underwearObj = obj;
  underwearShowed = true;
  const std::string& name = obj->name();
  if (name == "1" || name == "2") {
    Wear(*underwear_1, "Role/Materials/Role_neiyi01_0" + name);
    return true;
  }
  // The whole name must be a number: "3" gives n = 3 and the material ending in 02_01, while "3a"
  // stops at the letter and takes the fallback.
  int n = 0;
  const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), n);
  if (ec != std::errc() || end != name.data() + name.size()) {
    // Not a number: the second model in its own look.
    engine::Debug::LogWarning("Manikin: the underwear object '" + name + "' has no number");
    underwear_2->gameObject().SetActive(true);
    return true;
  }
  Wear(*underwear_2, "Role/Materials/Role_neiyi02_0" + std::to_string(n - 2));
  return true;
}

bool Manikin::HideUnderpants() {
  if (!underpantsShowed) return false;
  underpantsShowed = false;
  GiveBack(underpantsBasket, underpantsObj);
  Unwear(underpants.get());
  return true;
}

bool Manikin::HideUnderwear() {
  if (!underwearShowed) return false;
  underwearShowed = false;
  GiveBack(underwearBasket, underwearObj);
  // Which of the two models was shown is not remembered, so both are switched off.
  Unwear(underwear_1.get());
  Unwear(underwear_2.get());
  return true;
}

void Manikin::GiveBack(engine::Ref<ItemBasket>& basket, engine::Ref<engine::GameObject>& obj) {
  // With either reference empty nothing is handed back, yet both are cleared so the slot keeps no
  // stale link.
  if (ItemBasket* b = basket.get())
    if (engine::GameObject* o = obj.get()) b->RevertItem(*o);
  basket = nullptr;
  obj = nullptr;
}

void Manikin::Serialize(engine::Archive& ar) {
  ar("uiEvent", uiEvent);
  ar("underpants", underpants);
  ar("underwear_1", underwear_1);
  ar("underwear_2", underwear_2);
}
