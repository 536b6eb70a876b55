/*
 * Runs one card of the skins store, which gives its skin for cash or for a rewarded video. Init
 * checks the offer, fills the card and wires the buy button; IsCashEnough switches the card
 * between cash and video mode to suit the current cash. A click spends cash or asks for a video,
 * and both ways meet in Purchased, which calls Grant to store the ownership. A card that is inert_
 * or purchased neither changes mode nor sells.
 */
#include "game/skins_item.h"

#include <limits>
#include <memory>
#include <string>

#include "core/ui_event.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/player_prefs.h"
#include "engine/serialize.h"
#include "engine/transform.h"
#include "engine/tween_shortcuts.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/game_manager.h"
#include "game/rewarded_gate.h"
#include "game/skins_store.h"
#include "game/stored_keys.h"
#include "game/utils.h"
#include "platform/analytics/analytics_keys.h"
#include "platform/analytics/debug_log_controller.h"

namespace {
constexpr float kPulseScale = 1.1f;
constexpr float kPulseTime = 0.6f;
constexpr float kPressedScale = 0.8f;
constexpr float kPressTime = 0.15f;
// Beyond this the doubled price would not fit the cash counter's int32.
constexpr int32_t kMaxOfferPrice = std::numeric_limits<int32_t>::max() / 2;

GameManager* Live() { return GameManager::Instance.get(); }
// Without a game manager the cash counts as 0, so a card with a price falls to video mode.
int32_t CashNow() {
  GameManager* gm = Live();
  return gm ? gm->Cash : 0;
}
}  // namespace

void SkinsItem::OnDestroy() {
  if (Instance.get() == this) Instance = nullptr;
}

void SkinsItem::Serialize(engine::Archive& ar) {
  ar("frame", frame);
  ar("icon", icon);
  ar("button", button);
  ar("get", get);
  ar("rv", rv);
  ar("cash", cash);
  ar("priceText", priceText);
  ar("skinName", skinName);
  ar("buy", buy);
}

// ------------------------------------------------------------------ set-up

void SkinsItem::Init(const ItemsStoreTemplate& template_) {
  temp = template_;
  isRv = template_.rv;
  if (template_.price < 0 || template_.price > kMaxOfferPrice) {
    engine::Debug::LogError("Skins store: the offer " + template_.key + " has the price " +
                            std::to_string(template_.price) + "; the card stays blank");
    return;
  }
  // The card charges twice the table price: 500 becomes 1000. The check above caps the table price
  // at 1073741823, whose double, 2147483646, still fits in int32_t.
  price = 2 * template_.price;

  auto row = SkinItemTemplateData::Instance()->Tem(template_.item + "_" + std::to_string(template_.type));
  if (!row) {
    engine::Debug::LogError("Check Skin Data!");
    return;
  }
  // The early returns above skip this line and WireBuy, so a card with bad data gets no buy
  // listeners.
  inert_ = false;
  skinIndex = row->index;
  if (icon) {
    icon->SetSprite(Utils::LoadAssetByRelativePath<engine::Sprite>(row->iconPath));
    icon->SetNativeSize();
  }
  if (skinName) skinName->SetText(row->description);

  if (ReadInt(kSkinIndexUnlocked.For(skinIndex)) == 1) {
    // Unlocked earlier in the collection: handed over as obtained, for free,
    // and nothing is left to buy on this card.
    GameManager::PlaySound("SFX:storebutton");
    if (button) button->gameObject().SetActive(false);
    Grant(temp, skinIndex);
    purchased = true;
    state = 0;
    if (buy) buy->SetInterrupt(true);
    ShowObtained();
    Report(price);
    return;
  }

  if (isRv) {
    if (rv) rv->SetActive(true);
    if (cash) cash->SetActive(false);
    if (frame) frame->SetSprite(Utils::LoadAssetByRelativePath<engine::Sprite>("UI/wupin_bg"));
    SetButtonSprite("UI/btn_huang_s");
    StartPulse();
    state = 1;
  } else {
    if (cash) cash->SetActive(true);
    if (rv) rv->SetActive(false);
    if (priceText) priceText->SetText(std::to_string(price));
    IsCashEnough();
  }
  WireBuy();
}

void SkinsItem::WireBuy() {
  if (!buy) return;
  engine::Ref<SkinsItem> self(this);
  buy->onPointerDown.AddListener([self](engine::PointerEventData&, engine::GameObject&) {
    if (!self || !self->buy) return;
    engine::Transform& t = self->buy->transform();
    engine::DOKill(t);
    engine::DOScale(t, kPressedScale, kPressTime);
  });
  buy->onPointerUp.AddListener([self](engine::PointerEventData&, engine::GameObject&) {
    if (!self || !self->buy) return;
    engine::Transform& t = self->buy->transform();
    engine::DOKill(t);
    engine::DOScale(t, 1.0f, kPressTime).OnComplete([self] {
      // If the pulse runs on the pressed transform, the press has killed it, so a video card not
      // yet obtained gets it back once the release tween ends.
      if (self && self->isRv && !self->purchased) self->StartPulse();
    });
  });
  buy->onPointerClick.AddListener([self](engine::PointerEventData&, engine::GameObject&) {
    if (self) self->OnBuyClicked();
  });
}

// ------------------------------------------------------------- mode refresh

void SkinsItem::IsCashEnough() {
  if (inert_ || purchased || price == 0) return;
  state = 1;
  const int32_t cashNow = CashNow();
  // With a price of 1000, a video card turns to cash at 1000 or more, and a cash card turns to
  // video at 999 or less; otherwise the mode stays.
  if (isRv && cashNow >= price) {
    ToCashMode();
  } else if (!isRv && cashNow < price) {
    ToVideoMode();
  }
}

void SkinsItem::ToCashMode() {
  // The pulse loops without end and would overwrite the scale set next, so it is stopped first.
  if (button) engine::DOKill(button->transform());
  if (button) button->transform().SetLocalScale(engine::Vector3::one());
  isRv = false;
  if (rv) rv->SetActive(false);
  if (cash) cash->SetActive(true);
  if (priceText) priceText->SetText(std::to_string(price));
  SetButtonSprite("UI/btn_lv_s");
}

void SkinsItem::ToVideoMode() {
  if (button) engine::DOKill(button->transform());
  if (button) button->transform().SetLocalScale(engine::Vector3::one());
  isRv = true;
  if (rv) rv->SetActive(true);
  if (cash) cash->SetActive(false);
  SetButtonSprite("UI/btn_huang_s");
  StartPulse();
}

void SkinsItem::StartPulse() {
  if (!button) return;
  // Each swing takes 0.6 s and -1 repeats them endlessly, so code that wants the button at rest
  // must kill the tween.
  engine::DOScale(button->transform(), kPulseScale, kPulseTime)
      .SetEase(engine::Ease::Linear)
      .SetLoops(-1, engine::LoopType::Yoyo);
}

void SkinsItem::SetButtonSprite(const char* path) {
  if (button) button->SetSprite(Utils::LoadAssetByRelativePath<engine::Sprite>(path));
}

// ------------------------------------------------------------------ buying

void SkinsItem::OnBuyClicked() {
  if (inert_ || purchased) return;
  GameManager::TouchFeedback(1);
  GameManager::PlaySound("Common:button");
  if (isRv) {
    // With videos switched off the gate grants at once, like every other
    // rewarded action of the game.
    Instance = this;
    engine::Ref<SkinsItem> self(this);
    // Copied because the card may be destroyed before the reward arrives. The completion then
    // grants the skin from these copies, unless it is already owned, which avoids a second
    // purchasedItems entry.
    const ItemsStoreTemplate offer = temp;
    const int32_t index = skinIndex;
    ThroughRewardedVideo(kRewardCode, [self, offer, index] {
      if (SkinsItem* card = self.get()) {
        card->RewardedWatcheBuy();
      } else if (ReadInt(kSkinOwned.For(offer.item, std::to_string(offer.type))) == 0) {
        Grant(offer, index);
      }
    });
    return;
  }
  GameManager* gm = Live();
  // Only cash really spent buys the skin; the payment and the ownership
  // commit together.
  engine::PlayerPrefs::Batch together;
  // The batch object lives to the end of the function, so it spans both the payment here and the
  // writes Purchased makes through Grant.
  if (!gm || !gm->TryConsumeCash(price)) return;
  if (ReadInt(kIsOpenLog) == 1)
    DebugLogController::markSpendVirtualCurrency(ReadInt(kCurrentGameLevel), price);
  Purchased();
}

void SkinsItem::RewardedWatcheBuy() { Purchased(); }

void SkinsItem::Purchased() {
  // One payment or one video obtains the skin once.
  if (purchased || inert_) return;
  state = 0;
  if (button) {
    engine::DOKill(button->transform());
    button->gameObject().SetActive(false);
  }
  GameManager::PlaySound("SFX:storebutton");
  if (buy) buy->SetInterrupt(true);
  // Set before the store refresh below, so an IsCashEnough call that reaches this card returns at
  // once and leaves its mode alone.
  purchased = true;
  Grant(temp, skinIndex);
  ShowObtained();
  if (SkinsStore* store = SkinsStore::Instance.get()) store->IsCashEnough();
  Report(price);
}

// Works from its arguments and static state alone, since a reward completion can call it with no
// card left. The two keys name the same skin by kind and number and by index, and are written in
// one batch so that they stay in step.
void SkinsItem::Grant(const ItemsStoreTemplate& offer, int32_t skinIndex) {
  engine::PlayerPrefs::Batch together;
  WriteInt(kSkinOwned.For(offer.item, std::to_string(offer.type)), 1);
  WriteInt(kSkinIndexOwned.For(skinIndex), 1);
  SkinsStore::purchasedItems.push_back(offer);
}

void SkinsItem::ShowObtained() {
  if (get) get->SetActive(true);
  SetButtonSprite("UI/btn_hui_s");
}

// The amount is the doubled price even when the skin came by video or for free.
void SkinsItem::Report(int32_t amount) const {
  if (ReadInt(kIsOpenLog) == 1)
    DebugLogController::getEarnVirtualProps(ReadInt(kCurrentGameLevel), amount, temp.item);
}
