/*
 * Runs one basket's stock of item objects. Init collects them from the children of itemNode with
 * their rest poses, PlaceItem hides the last one and moves it from `items` to `hideItems`, and
 * RevertItem brings one back. LastCount follows the size of `items` and also picks the rest pose,
 * so both must change together. Selected and ShakeBasket set flags while they animate, and
 * ItemEnoughToPlace reads them before a placement. Skins swap the models inside `items`, and
 * selecting a task basket for the first time opens its lock.
 */
#include "core/item_basket.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/basket_controller.h"
#include "core/basket_sprite.h"
#include "core/config_tables.h"
#include "core/game_manager_hooks.h"
#include "core/ui_event.h"
#include "engine/animator.h"
#include "engine/char_conv.h"
#include "engine/collider.h"
#include "engine/engine.h"
#include "engine/instantiate.h"
#include "engine/log.h"
#include "engine/particle_system.h"
#include "engine/player_prefs.h"
#include "engine/prefab.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "engine/tween.h"
#include "game/stored_keys.h"

using engine::GameObject;
using engine::Ref;
using engine::Vector3;

namespace {

constexpr const char* kSound = "SFX:Basketup";
constexpr float kRaisedY = 1.5f;
constexpr float kRaisedScale = 1.2f;
constexpr float kSelectDuration = 0.5f;
// The arrow waits here while hidden; when shown, its y swings between this 15 and kArrowTopY.
const Vector3 kArrowRest{0, 15, 10};
constexpr float kArrowTopY = 12;
const Vector3 kGlowPos{0, 20, -8.5f};

// The same kinds for which ItemBase::PlaceSound answers "SFX:skirt"; IsTrousersKind likewise
// matches its trousers kinds. Keep the lists in step.
bool IsHangingKind(int k) {
  return k == 0 || k == 1 || (k >= 11 && k <= 15) || (k >= 25 && k <= 31) || k == 55 || k == 56;
}
bool IsTrousersKind(int k) { return k == 9 || k == 24 || k == 32 || k == 60; }

// Icons of kinds 0..65; nullptr: "UI/Icon/icon_" followed by the kind's name.
constexpr const char* kIcons[66] = {
    "Dress",      "Shirt",     "Towel",       nullptr,      "Box",       "Shoes",     "Socks",
    "Underpants", "Underwear", "Trousers",    "Tshirt",     "Dress",     "Dress",     "Shirt",
    "Shirt",      "Shirt",     "Bracelet",    "Bracelet",   "Bracelet",  "Underwear", nullptr,
    "Shoes",      "Tshirt",    "Underpants2", "Trousers",   "Shirt",     "Shirt",     "Dress",
    "Shirt",      "Dress",     "Dress",       "Shirt",      "Trousers",  nullptr,     "Underpants2",
    "Bracelet",   "Bracelet",  "Sunglasses",  "Sunglasses", "Underwear", "Bag",       "Bag",
    "Bag",        "Box",       "Shoes",       "Shoes",      "Shoes",     "Shoes",     nullptr,
    "Towel",      "Bag",       "Bracelet",    "Bracelet",   "Bracelet",  "Shoes",     "Dress",
    "Dress",      "Box",       "Bracelet",    "Bracelet",   "Trousers",  "Underwear", "Underpants",
    "Towel",      "Tshirt",    "Socks",
};

void ReplaceAll(std::string& text, std::string_view what, std::string_view with) {
  // The search resumes behind the inserted text, so a replacement that contains `what` is not
  // replaced again without end. `what` must not be empty.
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}

std::string SkinKey(ItemType kind, int32_t skin) {
  return std::string(ToString(kind)) + "_" + std::to_string(skin);
}

}  // namespace

// ---------------------------------------------------------------- looks by kind

const char* ItemBasket::FramePath(ItemType kind) {
  const int k = static_cast<int>(kind);
  if (IsHangingKind(k)) return "UI/icon_tubiao_1";
  if (IsTrousersKind(k)) return "UI/icon_tubiao_3";
  return "";
}

const char* ItemBasket::SignPath(ItemType kind) {
  const int k = static_cast<int>(kind);
  if (IsHangingKind(k)) return "UI/yijia";
  if (IsTrousersKind(k)) return "UI/yijia3";
  return "";
}

std::string ItemBasket::IconPath(ItemType kind) {
  const int k = static_cast<int>(kind);
  // Guards the table lookup below. Several kinds share an icon: 0, 11 and 12 all give
  // "UI/Icon/icon_Dress".
  if (k < 0 || k > 65) return "";
  return std::string("UI/Icon/icon_") + (kIcons[k] ? kIcons[k] : ToString(kind));
}

std::vector<int32_t> ItemBasket::OwnedSkins(ItemType kind, int32_t skinCount) {
  std::vector<int32_t> owned;
  // Skins count from 1, as 0 means the plain look in RandomReplace. With skinCount 3 and skins 1
  // and 3 stored as owned, the result is {1, 3}.
  for (int32_t n = 1; n <= skinCount; ++n)
    if (ReadInt(kSkinOwned.For(ToString(kind), std::to_string(n))) != 0) owned.push_back(n);
  return owned;
}

void ItemBasket::DressLook(Vector3 eulerAngles) {
  if (frame) frame->transform().SetLocalEulerAngles(eulerAngles);
  // An empty path or a missing target leaves that sprite as it is.
  if (const char* path = FramePath(type); *path && frame) frame->LoadSprite(path);
  if (const char* path = SignPath(type); *path && sign) sign->LoadSprite(path);
  if (std::string path = IconPath(type); !path.empty() && icon) icon->LoadSprite(path);
}

// ---------------------------------------------------------------- set-up

float ItemBasket::Init(Vector3 eulerAngles, bool initData) {
  DressLook(eulerAngles);
  // Without `initData` only the look is refreshed, and the result uses the weight and count from
  // before.
  if (initData) {
    items.clear();
    states.clear();
    LastCount = 0;
    if (itemNode) {
      for (engine::Transform* child : itemNode->children()) {
        // Both lists grow in step, so states[i] is the rest pose of items[i].
        items.emplace_back(&child->gameObject());
        states.push_back({child->localPosition(), child->localEulerAngles(), child->localScale()});
        ++LastCount;
      }
    }
    const char* kind = ToString(type);
    if (auto row = ItemsTemplateData::Instance()->Tem(std::string_view(kind))) {
      weight = row->Weight;
    } else {
      // The weight keeps its earlier value when the table has no row for the kind.
      engine::Debug::LogError(std::string("Check ItemsTemplateData!") + kind + "!");
    }
  }
  // The whole basket's share of progress: 4 objects of weight 2.5 give 10, which ShowItem then
  // adds in steps of 2.5.
  return weight * static_cast<float>(LastCount);
}

// ---------------------------------------------------------------- selection, shaking

void ItemBasket::Selected(bool value) {
  if (select == value) return;
  // Stays set until the scale tween ends, and ItemEnoughToPlace refuses placements meanwhile.
  move = true;
  IGameManager* gm = GameManagerInstance();
  if (value) {
    if (task) {
      // The lock opens only once. Selecting the basket again while a basket task runs interrupts
      // its uiEvent instead.
      if (!tasked) {
        tasked = true;
        StartCoroutine(OpenLockRoutine());
      } else if (gm && gm->InTask() && gm->TaskType() == 2 && uiEvent) {
        uiEvent->Interrupt = true;
      }
    }
    // The DOKill below also hits a running punch, which may then never reach the callback that
    // clears this flag.
    shake = false;
    select = true;
    if (gm && !gm->IsSoundPlaying(kSound)) gm->PlaySound(kSound);
  } else {
    shake = false;
    select = false;
  }
  engine::Transform& t = transform();
  // Ends the tweens of an earlier selection, which would otherwise fight the new ones over height
  // and scale.
  engine::DOKill(t);
  engine::DOLocalMoveY(t, value ? kRaisedY : 0.0f, kSelectDuration);
  // The callback holds a Ref instead of `this`, because the basket may be destroyed before the
  // tween ends.
  Ref<ItemBasket> self(this);
  engine::DOScale(t, value ? kRaisedScale : 1.0f, kSelectDuration).OnComplete([self] {
    if (self) self->move = false;
  });
}

void ItemBasket::ShakeBasket() {
  // One shake at a time; the flag falls when the punch completes.
  if (shake) return;
  if (IGameManager* gm = GameManagerInstance()) gm->TouchFeedback(2);
  shake = true;
  Ref<ItemBasket> self(this);
  engine::DOPunchRotation(transform(), Vector3(0, 0, 3), 1.0f, 10, 0.5f).OnComplete([self] {
    if (self) self->shake = false;
  });
}

bool ItemBasket::ItemEnoughToPlace() {
  // A basket still rising or sinking refuses quietly, while one that is empty answers with a
  // shake, so this check has a visible effect.
  if (move) return false;
  if (LastCount > 0) return true;
  if (!shake) ShakeBasket();
  return false;
}

// ---------------------------------------------------------------- handing out, taking back

GameObject* ItemBasket::PlaceItem() {
  if (LastCount <= 0 || items.empty()) return nullptr;
  // Taking from the back keeps the remaining objects aligned with `states`: after the third of
  // three leaves, LastCount is 2 and states[2] is the free pose.
  Ref<GameObject> obj = items.back();
  items.pop_back();
  hideItems.push_back(obj);
  --LastCount;
  if (obj) obj->SetActive(false);
  if (particle && LastCount == 0) particle->gameObject().SetActive(false);
  return obj.get();
}

void ItemBasket::RevertItem(GameObject& obj) {
  const Ref<GameObject> ref(obj);
  auto hidden = std::find(hideItems.begin(), hideItems.end(), ref);
  // Only an object that was handed out may come back. Accepting one twice would put LastCount out
  // of step with the objects and their poses.
  if (std::find(items.begin(), items.end(), ref) != items.end() || hidden == hideItems.end()) {
    engine::Debug::LogError("Error!!!");
    return;
  }
  // Has to be tested before the count goes up, since PlaceItem switches the glow off at zero.
  if (particle && LastCount == 0) particle->gameObject().SetActive(true);
  items.push_back(ref);
  hideItems.erase(hidden);
  if (LastCount >= 0 && static_cast<size_t>(LastCount) < states.size()) {
    // The object takes the first free pose, not necessarily its own. If C and then B left a basket
    // of A, B and C, returning C first puts it where B was, so the pile has no gap.
    const ItemDefaultState& rest = states[static_cast<size_t>(LastCount)];
    obj.transform().SetLocalPosition(rest.localPos);
    obj.transform().SetLocalEulerAngles(rest.localRot);
    obj.transform().SetLocalScale(rest.localScale);
  }
  ++LastCount;
  obj.SetActive(true);
}

std::string ItemBasket::GetRate() const {
  const size_t total = items.size() + hideItems.size();
  if (total == 0) return "0";
  // Rounded down to two decimals: 2 of 3 objects give 66.67, then 66, then 0.66. The early return
  // above avoids a division by zero.
  const float rate = std::floor(static_cast<float>(LastCount) / static_cast<float>(total) * 100) / 100;
  char buffer[32];
  auto [end, ec] = engine::to_chars(buffer, buffer + sizeof buffer, rate);
  return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

// ---------------------------------------------------------------- arrow, glow

void ItemBasket::ShowArrow(bool value) {
  if (!arrow) return;
  // Without this, repeated calls would stack endless tweens on the arrow.
  engine::DOKill(*arrow);
  if (value) {
    arrow->gameObject().SetActive(true);
    engine::DOLocalMoveY(*arrow, kArrowTopY, 1.0f).SetLoops(-1, engine::LoopType::Yoyo);
  } else {
    arrow->SetLocalPosition(kArrowRest);
    arrow->gameObject().SetActive(false);
  }
}

void ItemBasket::TryShowParticle() {
  // Works only after DoReplace has set newUnlock, and an existing particle prevents a second glow.
  if (!newUnlock || particle) return;
  GameObject* glow = engine::Instantiate(
      engine::Resources::Load<engine::Prefab>("Particles/Prefabs/shanguang"), &transform());
  if (!glow) return;
  glow->transform().SetLocalPosition(kGlowPos);
  engine::ParticleSystem* system = glow->GetComponentInChildren<engine::ParticleSystem>(true);
  // A glow without a particle system gets one, so that `particle` is set and PlaceItem can switch
  // its object off.
  particle = system ? system : glow->AddComponent<engine::ParticleSystem>();
}

// ---------------------------------------------------------------- skins

void ItemBasket::DoReplace(const ItemsStoreTemplate& offer) {
  ItemType kind = type;
  std::shared_ptr<const SkinItemTemplate> row;
  if (TryParseItemType(offer.item, kind))
    row = SkinItemTemplateData::Instance()->Tem(SkinKey(kind, offer.type));
  // One test covers three failures: a name that is no kind, a skin without a row and a row without
  // a path.
  if (!row || row->path.empty()) {
    engine::Debug::LogError("TryParse Failed Or Path Is Null!");
    return;
  }
  // Kind, flags and skin index change only after models were really swapped.
  if (!ReplaceItems(row->path, SkinKey(kind, offer.type))) return;
  if (kind != type) {
    type = kind;
    // The offer may be for another kind, so frame, sign and icon are redrawn, keeping the frame's
    // present angles.
    DressLook(frame ? frame->transform().localEulerAngles() : Vector3());
  }
  newUnlock = true;
  isReplaced = true;
  skinIndex = offer.type;
}

void ItemBasket::RandomReplace() {
  // A skin already worn stays, so an offer applied earlier by DoReplace is not overridden by
  // chance.
  if (isReplaced) return;
  auto row = ItemsTemplateData::Instance()->Tem(std::string_view(ToString(type)));
  if (!row || row->Skin <= 0) return;
  // The plain look takes part in the draw: owning skins 1 and 3 gives {0, 1, 3}. With nothing
  // owned there is no choice to make.
  std::vector<int32_t> candidates{0};
  for (int32_t n : OwnedSkins(type, row->Skin)) candidates.push_back(n);
  if (candidates.size() == 1) return;
  const int32_t pick =
      candidates[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
  if (pick == 0) return;  // the unskinned look
  auto skin = SkinItemTemplateData::Instance()->Tem(SkinKey(type, pick));
  if (!skin || skin->path.empty()) return;
  if (!ReplaceItems(skin->path, SkinKey(type, pick))) return;
  isReplaced = true;
  skinIndex = pick;
}

bool ItemBasket::ReplaceItems(const std::string& path, const std::string& skin) {
  size_t replaced = 0;
  // Objects already handed out sit in `hideItems` and keep their model.
  for (Ref<GameObject>& slot : items) {
    GameObject* old = slot.get();
    if (!old) continue;
    std::string target = path;
    ReplaceAll(target, "*", old->name());
    engine::Transform& from = old->transform();
    GameObject* made = engine::Instantiate(engine::Resources::Load<engine::Prefab>(target), from.parent());
    if (!made) continue;  // no model: the old object stays
    engine::Transform& to = made->transform();
    // The old name is kept because the next skin's "*" is filled from it. Pose and layer are
    // copied so that the new object fits the rest poses Init recorded.
    made->SetName(old->name());
    to.SetLocalScale(from.localScale());
    to.SetLocalPosition(from.localPosition());
    to.SetLocalEulerAngles(from.localEulerAngles());
    made->SetLayer(old->layer());
    // Keeps the child order, which is the order in which Init reads the stock.
    if (from.parent()) to.SetSiblingIndex(from.GetSiblingIndex());
    // The slot is redirected before the old object is destroyed, so `items` does not keep pointing
    // at it.
    slot = made;
    engine::Destroy(old);
    ++replaced;
  }
  // A skin that changed nothing is not worn: placing from the basket would
  // look for the skin's models and ghost, which are not there either.
  if (replaced == 0 && !items.empty()) {
    engine::Debug::LogError("Skin " + skin + " has no model at '" + path + "': the " +
                            std::string(ToString(type)) + " basket keeps its plain look");
    return false;
  }
  // An empty basket also ends here, having nothing to replace, and one swapped object is enough.
  return true;
}

// ---------------------------------------------------------------- task lock

void ItemBasket::InitTaskLock(int32_t time) {
  // Set before the prefab is loaded, so the task still starts on selection when the lock model is
  // missing.
  task = true;
  taskTime = time;
  GameObject* made =
      engine::Instantiate(engine::Resources::Load<engine::Prefab>("Prefabs/Basket_Lock"), &transform());
  if (!made) return;
  lockObj = made;
  // Answers nullptr when the part or its animator is missing; OpenLockRoutine skips such parts.
  auto animatorOf = [made](std::string_view name) -> engine::Animator* {
    engine::Transform* t = made->transform().FindDeep(name);
    return t ? t->gameObject().GetComponent<engine::Animator>() : nullptr;
  };
  anim1 = animatorOf("Tape01_1");
  anim2 = animatorOf("Tape01_2");
  anim3 = animatorOf("Tape02");
  clock = made->transform().FindDeep("Time01");
}

engine::Routine ItemBasket::OpenLockRoutine() {
  // The opening takes 1.1 s: after 0.3 s the popup is requested and the first tape starts, 0.5 s
  // later the other two tapes, and 0.3 s after that the lock is destroyed.
  co_await engine::WaitForSeconds(0.3f);
  if (BasketController* row = BasketController::Instance.get()) row->BlockRaycastAll(true);
  if (IGameManager* gm = GameManagerInstance()) {
    gm->SetInTask(kBasketTaskType);
    // Copied so that the callback does not need the basket, which may be gone when the popup
    // closes. The timer starts only then, on the manager registered at that moment.
    const int32_t seconds = taskTime;
    gm->ShowTimeChallenge(false, [seconds] {
      if (IGameManager* current = GameManagerInstance()) current->ShowTimer(seconds);
    });
  }
  if (clock) engine::DOScale(*clock, 0.0f, 0.5f);
  auto run = [](const Ref<engine::Animator>& anim) {
    if (!anim) return;
    anim->SetEnabled(true);
    anim->speed = 4;
  };
  run(anim3);
  co_await engine::WaitForSeconds(0.5f);
  run(anim1);
  run(anim2);
  co_await engine::WaitForSeconds(0.3f);
  if (lockObj) engine::Destroy(lockObj.get());
}

// ---------------------------------------------------------------- content

void ItemBasket::Serialize(engine::Archive& ar) {
  // LastCount is not archived although `items` is; Init with `initData` counts the stock again.
  ar("frame", frame);
  ar("sign", sign);
  ar("icon", icon);
  ar("arrow", arrow);
  ar("itemNode", itemNode);
  ar("type", type);
  ar("uiEvent", uiEvent);
  ar("collider", collider);
  ar("items", items);
  ar("states", states);
  ar("weight", weight);
  ar("particle", particle);
}
