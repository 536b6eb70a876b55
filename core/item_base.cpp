/*
 * Carries one item from placement to removal. ShowItem takes an object out of the basket, stores
 * the cells and starts the drop; RevertToBasket undoes that by giving the object back, emptying
 * the cells and hiding the body, and CheckRevert later destroys what was sent back. Both
 * directions report to the game manager and skip those calls when there is none. The number of the
 * item's kind decides its sounds and whether it pops.
 */
#include "core/item_base.h"

#include "core/config_tables.h"
#include "core/game_manager_hooks.h"
#include "core/item_basket.h"
#include "core/level_controller.h"
#include "core/ui_event.h"
#include "core/wardrobe_base.h"
#include "engine/collider.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/material.h"
#include "engine/mesh.h"
#include "engine/renderer.h"
#include "engine/resources.h"
#include "engine/transform.h"
#include "engine/tween.h"

using engine::Ref;
using engine::Transform;
using engine::Vector3;

namespace {

bool InRange(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

// Skirts, dresses and shirts: 0, 1, 11-15, 25-31.
bool IsCloth(int32_t k) { return k == 0 || k == 1 || InRange(k, 11, 15) || InRange(k, 25, 31); }

// Changes the flag together with the body, since ShowRed and HideRed rely on `showed` to skip
// needless switching. The flag is set even when there is no body.
void SetBodyShown(ItemBase& item, bool shown) {
  if (item.body) item.body->gameObject().SetActive(shown);
  item.showed = shown;
}

}  // namespace

// ---------------------------------------------------------------- set-up

void ItemBase::InitData(const ItemsTemplate& row) {
  data.Length = row.Length;
  data.Width = row.Width;
  data.Height = row.Height;
}

void ItemBase::RefreshCollider() { RefreshColliderFrom("Config/ItemsTemplateNewData"); }

void ItemBase::RefreshColliderFrom(std::string_view tablePath) {
  engine::GameObject& obj = gameObject();
  // Must come before SetName, which would overwrite the name and with it the "Red" mark.
  if (obj.name().find("Red") != std::string::npos) return;
  obj.SetName(ToString(type));
  ItemsTemplateData::Reload(tablePath);
  if (!collider) collider = obj.GetComponent<engine::BoxCollider>();
  if (!collider) collider = obj.AddComponent<engine::BoxCollider>();
  auto row = ItemsTemplateData::Instance()->Tem(ToString(type));
  // Without a row the object has already been renamed and given a collider, whose size then stays
  // as it was.
  if (!row) return;
  collider->size = Vector3(static_cast<float>(row->Length), static_cast<float>(row->Height),
                           static_cast<float>(row->Width));
}

// ---------------------------------------------------------------- sounds by kind

const char* ItemBase::PlaceSound(ItemType kind) {
  const auto k = static_cast<int32_t>(kind);
  // The special kinds are tested before the wide range, which contains them too: 43 gives
  // "SFX:box", 5 falls through to "SFX:currency" and 66 gives "".
  if (IsCloth(k) || k == 55 || k == 56) return "SFX:skirt";
  if (k == 4 || k == 43 || k == 57) return "SFX:box";
  if (k == 9 || k == 24 || k == 32 || k == 60) return "SFX:trousers";
  if (InRange(k, 0, 65)) return "SFX:currency";
  return "";
}

bool ItemBase::PlacePops(ItemType kind) {
  const auto k = static_cast<int32_t>(kind);
  if (k == 4 || k == 43 || k == 57) return true;
  // Wrapped in a string_view so that the text is compared, not the pointers. Kind 5 pops, while 9
  // has the trousers sound and does not.
  return std::string_view(PlaceSound(kind)) == "SFX:currency";
}

const char* ItemBase::RevertSound(ItemType kind) {
  const auto k = static_cast<int32_t>(kind);
  if (IsCloth(k)) return "SFX:skirt";
  if (k == 4 || k == 43) return "SFX:box";
  if (k == 9 || k == 24 || k == 32) return "SFX:trousers";
  // This range ends at 51, where PlaceSound goes on to 65, so kind 57 has a placing sound but none
  // here.
  if (InRange(k, 0, 51)) return "SFX:currency";
  return "";
}

// ---------------------------------------------------------------- placing

engine::Routine ItemBase::ShowItem(Ref<ItemBasket> fromBasket, std::vector<UnitCubePtr> cubes,
                                   Vector3 /*pos*/, int32_t top) {
  IGameManager* gm = GameManagerInstance();
  if (gm) gm->TouchFeedback(1);
  // The basket hands its object out first, so that progress sees the row
  // as it is after this placement (the last one empties it).
  if (fromBasket) {
    // An empty basket hands out nullptr, which RevertToBasket checks before it gives the object
    // back.
    engine::GameObject* handed = fromBasket->PlaceItem();
    relatedBasketObj = handed;
  }
  if (gm && fromBasket) gm->ChangeProgress(fromBasket->weight);
  basket = fromBasket;
  placedCubes = std::move(cubes);
  topIndex = top;

  const std::string_view sound = PlaceSound(type);
  if (!sound.empty() && gm && gm->CanPlaySound()) gm->PlaySound(std::string(sound));
  if (body && PlacePops(type)) {
    // The pop starts at half size and grows to full size, overshooting a little through OutBack.
    // It runs alongside the drop below, because one tween drives the scale and the other the
    // position.
    body->SetLocalScale(Vector3::one() * 0.5f);
    engine::DOScale(*body, 1.0f, 0.15f).SetEase(engine::Ease::OutBack);
  }
  // Falls from whatever height the body has now to local y 0, so the body must start raised for
  // the drop to be seen.
  if (body) engine::DOLocalMoveY(*body, 0.0f, 0.3f).SetEase(engine::Ease::OutBack);
  co_await engine::NextFrame{};
}

// ---------------------------------------------------------------- sending back

int32_t ItemBase::RevertToBasket() {
  // A second call must not return the weight or free the cells again, as another item may occupy
  // them by then.
  if (isRevert) return 0;
  isRevert = true;

  IGameManager* gm = GameManagerInstance();
  if (gm) gm->GuidedSendBack();
  if (basket) {
    // The object goes back before the progress call, mirroring ShowItem, so that progress sees the
    // basket already refilled.
    if (relatedBasketObj) basket->RevertItem(*relatedBasketObj);
    if (gm) gm->ChangeProgress(-basket->weight);
  }
  // Only the cells are released; the list stays, because its size is the return value.
  for (const UnitCubePtr& cell : placedCubes)
    if (cell) cell->isEmpty = true;

  SetBodyShown(*this, false);
  // The object lives on, hidden and without a hit box, until CheckRevert destroys it.
  if (collider) collider->SetEnabled(false);
  if (gm) gm->TouchFeedback(1);

  const std::string_view sound = RevertSound(type);
  if (!sound.empty() && gm && gm->CanPlaySound()) gm->PlaySound(std::string(sound));
  return static_cast<int32_t>(placedCubes.size());
}

bool ItemBase::CheckRevert() {
  if (!isRevert) return false;
  engine::Destroy(gameObject());
  return true;
}

std::vector<UnitCubePtr> ItemBase::GetTopUnitCubes() const {
  std::vector<UnitCubePtr> top;
  // With cells at y 0 and y 1 and topIndex 1, only those at y 1 are returned.
  for (const UnitCubePtr& cell : placedCubes)
    if (cell && cell->y == topIndex) top.push_back(cell);
  return top;
}

// ---------------------------------------------------------------- wobble

void ItemBase::PlayAnim() {
  if (collider) collider->SetEnabled(true);
  if (!body) return;
  // Starts one degree to one side and swings to the other in 0.1 s, then back, without end. Items
  // with opposite `backForward` values lean in opposite directions at the start.
  const Vector3 from(0, backForward ? 1.0f : -1.0f, 0);
  body->SetLocalEulerAngles(from);
  engine::DOLocalRotate(*body, -from, 0.1f)
      .SetEase(engine::Ease::Linear)
      .SetLoops(-1, engine::LoopType::Yoyo);
}

void ItemBase::StopAnim() {
  if (!body) return;
  // The endless tween has to go first, or it would overwrite the reset angles.
  engine::DOKill(*body);
  body->SetLocalEulerAngles(Vector3::zero());
}

bool ItemBase::SetBackForward() {
  // PlayAnim reads the flag when it starts, so a wobble already running keeps its phase.
  backForward = true;
  return false;
}

// ---------------------------------------------------------------- ghost

void ItemBase::ShowRed(Vector3 pos, Vector3 rot) {
  transform().SetPosition(pos);
  transform().SetLocalEulerAngles(rot);
  if (!showed) SetBodyShown(*this, true);
}

void ItemBase::HideRed() {
  if (showed) SetBodyShown(*this, false);
}

// ---------------------------------------------------------------- looks

bool ItemBase::LoadMaterial(std::string_view path) {
  if (path.empty() || !renderer) return false;
  auto material = engine::Resources::Load<engine::Material>(path);
  if (!material) return false;
  renderer->SetSharedMaterial(std::move(material));
  return true;
}

bool ItemBase::LoadMaterials(const std::vector<std::string>& paths) {
  if (paths.empty() || !renderer) return false;
  // Collected in a local list first, so that one failed path leaves the renderer with its old
  // materials.
  std::vector<std::shared_ptr<engine::Material>> loaded;
  for (const std::string& path : paths) {
    auto material = engine::Resources::Load<engine::Material>(path);
    if (!material) return false;
    loaded.push_back(std::move(material));
  }
  renderer->SetSharedMaterials(std::move(loaded));
  return true;
}

bool ItemBase::LoadMesh(engine::MeshFilter* filter, std::string_view path) {
  if (path.empty() || !filter) return false;
  auto mesh = engine::Resources::Load<engine::Mesh>(path);
  if (!mesh) return false;
  filter->SetSharedMesh(std::move(mesh));
  return true;
}

bool ItemBase::ApplyMatPath() { return !matPath.empty() && LoadMaterial(matPath); }

// ---------------------------------------------------------------- content

void ItemBase::Serialize(engine::Archive& ar) {
  // Only template content is archived; cells, basket and the sent-back flag belong to a running
  // level.
  ar("body", body);
  ar("collider", collider);
  ar("type", type);
  ar("uiEvent", uiEvent);
  ar("data", data);
  ar("renderer", renderer);
}
