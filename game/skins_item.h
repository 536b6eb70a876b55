// One offer card of the skins store ("Prefabs/SkinsItem"): the skin's icon
// and name, bought with cash (twice the offer's price) or, while the player
// cannot afford it or for a video offer, with a rewarded video. A bought
// card shows the obtained badge and records the skin as owned and as due on
// the next level's basket row.
#pragma once

#include <cstdint>
#include <string>

#include "core/config_tables.h"
#include "engine/component.h"
#include "engine/object.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine
class UIEvent;

class SkinsItem : public engine::Component {
  TN_COMPONENT(SkinsItem)
 public:
  static constexpr const char* kPrefabPath = "Prefabs/SkinsItem";
  // The reward code of a skin card's video.
  static constexpr int32_t kRewardCode = 4;

  // The card a pending rewarded video buys.
  static inline engine::Ref<SkinsItem> Instance;

  ItemsStoreTemplate temp;
  bool isRv = false;
  int32_t price = 0;
  int32_t skinIndex = 0;
  int32_t state = 0;  // 1 while obtainable, 0 once obtained (or never)
  bool purchased = false;

  engine::Ref<engine::Image> frame, icon, button;
  engine::Ref<engine::GameObject> get, rv, cash;
  engine::Ref<engine::Text> priceText, skinName;
  engine::Ref<UIEvent> buy;

  void OnDestroy() override;
  void Serialize(engine::Archive& ar) override;

  void Init(const ItemsStoreTemplate& template_);
  // Follows the player's cash: a card they can afford is sold for cash, one
  // they cannot is offered for a video.
  void IsCashEnough();
  int32_t GetState() const { return state; }
  void Purchased();
  // The video of this card was watched.
  void RewardedWatcheBuy();

  // Records `offer` as owned and due on the next level, the way a bought
  // card does (also when the card is gone by the time its video pays).
  static void Grant(const ItemsStoreTemplate& offer, int32_t skinIndex);

 private:
  void WireBuy();
  void OnBuyClicked();
  void ToCashMode();
  void ToVideoMode();
  void StartPulse();
  void SetButtonSprite(const char* path);
  void ShowObtained();
  void Report(int32_t amount) const;
  bool inert_ = true;  // no usable offer: the card stays blank
};
