// The skins store and the skin collection opened from their prefabs under
// the small HUD of the success-screen fixture, with the player's cash set
// on the real game manager (its run state reset as a whole).
#pragma once

#include <string>
#include <vector>

#include "game/achievement_panel.h"
#include "game/skins_item.h"
#include "game/skins_store.h"
#include "game/stored_keys.h"
#include "platform/ads/reward_dispatch.h"
#include "success_fixture.h"

namespace skins_fixture {

class SkinsTest : public success_fixture::SuccessTest {
 public:
  static ItemsStoreTemplate Offer(const std::string& item, int32_t type, bool rv, int32_t price) {
    ItemsStoreTemplate o;
    o.key = "test_" + item + "_" + std::to_string(type);
    o.item = item;
    o.type = type;
    o.replace = item;
    o.rv = rv;
    o.price = price;
    return o;
  }

 protected:
  explicit SkinsTest(const std::map<std::string, std::optional<std::string>>& files = {})
      : SuccessTest(files) {
    RegisterSkinsComponents();
    RegisterAchievementComponents();
  }

  void SetCash(int32_t cash) {
    gm_->Cash = cash;
    engine::PlayerPrefs::SetInt(GameManager::CurrencySaveKey, cash);
  }
  static void VideosOn(bool on) { WriteInt(kIsOpenRewardedVideo, on ? 1 : 0); }

  // The game-wide index of a skin of the table.
  static int32_t IndexOf(const std::string& item, int32_t type) {
    auto row = SkinItemTemplateData::Instance()->Tem(item + "_" + std::to_string(type));
    return row ? row->index : -1;
  }
  static bool Owns(const std::string& item, int32_t type) {
    return ReadInt(kSkinOwned.For(item, std::to_string(type))) == 1 &&
           ReadInt(kSkinIndexOwned.For(IndexOf(item, type))) == 1;
  }

  // Opens the store the way the success screen does and lets it start.
  SkinsStore& OpenStore(std::vector<ItemsStoreTemplate> offers) {
    SkinsStore::Show(ui_, std::move(offers), [this] { ++continued_; });
    SkinsStore* store = SkinsStore::Instance.get();
    if (!store) throw std::runtime_error("no store opened");
    e().Step();
    return *store;
  }
  SkinsItem& Card(SkinsStore& store, size_t i) {
    if (i >= store.items.size() || !store.items[i]) throw std::runtime_error("no such card");
    return *store.items[i];
  }
  void TapBuy(SkinsItem& card) { Tap(card.buy->transform()); }

  AchievementPanel& OpenPanel() {
    AchievementPanel::Show(ui_);
    AchievementPanel* panel = AchievementPanel::Instance.get();
    if (!panel) throw std::runtime_error("no collection opened");
    e().Step();
    return *panel;
  }

  int continued_ = 0;
};

}  // namespace skins_fixture
