// The skins store ("Prefabs/skinsStore"), opened by the success screen when
// the level just won has skins on offer that the player does not own: a row
// of offer cards and a continue button that leads on to the next level.
// The skins obtained here are kept for the next level's basket row, which
// wears them and then clears the list.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/config_tables.h"
#include "engine/component.h"
#include "engine/object.h"

namespace engine {
class HorizontalLayoutGroup;
class Transform;
}  // namespace engine
class SkinsItem;
class UIEvent;

class SkinsStore : public engine::Component {
  TN_COMPONENT(SkinsStore)
 public:
  static constexpr const char* kPrefabPath = "Prefabs/skinsStore";

  // --- process-wide state ---
  static inline engine::Ref<SkinsStore> Instance;
  // Offers obtained in the last store, in the order obtained; the next
  // level's basket row reads and clears them.
  static inline std::vector<ItemsStoreTemplate> purchasedItems;
  static void ResetStatics();

  engine::Ref<engine::Transform> popup, itemPos;
  engine::Ref<UIEvent> next;
  std::vector<ItemsStoreTemplate> itemsTemplate;
  std::vector<engine::Ref<SkinsItem>> items;
  std::function<void()> nextClick;
  bool isPlaying = false;
  int32_t level = 0;                                  // kept by the layout, unused
  engine::Ref<engine::HorizontalLayoutGroup> layout;  // kept by the layout, unused

  // Opens the store under `parent` with `templates` in slot order; nothing
  // while a store is open. `callBack` runs once, when the player continues.
  static void Show(engine::Transform* parent, std::vector<ItemsStoreTemplate> templates,
                   std::function<void()> callBack);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Serialize(engine::Archive& ar) override;

  // Refreshes every card's mode; once nothing is left to obtain the
  // continue button pulses.
  void IsCashEnough();
  // Whether any card can still be obtained.
  bool CheckItemState() const;
  void PlayNextAnim();

 private:
  void WireNext();
  bool continued_ = false;
};

// Registers SkinsStore and SkinsItem (game/skins_components.cpp).
void RegisterSkinsComponents();
