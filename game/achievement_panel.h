// The collection book of skins ("Prefabs/Setting/Achievement"): 24 slots,
// slot k showing the skin of game-wide index k + 1, owned or locked. A
// locked skin is unlocked for the price printed in its slot, or with a
// rewarded video while the player cannot afford it. A skin unlocked here is
// handed over for free when the skins store later offers it.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/component.h"
#include "engine/object.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class AchievementPanel : public engine::Component {
  TN_COMPONENT(AchievementPanel)
 public:
  static constexpr const char* kPrefabPath = "Prefabs/Setting/Achievement";
  static constexpr const char* kSlotsPath = "Popup/ScrollView/Viewport/Content";
  static constexpr const char* kHomePath = "Popup/home";
  static constexpr int32_t kSlotCount = 24;
  // The reward code of a slot's video.
  static constexpr int32_t kRewardCode = 8;

  // The open panel.
  static inline engine::Ref<AchievementPanel> Instance;
  static void ResetStatics() { Instance = nullptr; }

  // Opens the panel under `parent`; nothing while one is open.
  static void Show(engine::Transform* parent);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // (Re)builds every slot from the stored ownership and the player's cash.
  void InitUI();
  // Unlocks slot i for pr cash (nothing unless the cash is really spent).
  void changeM(int32_t i, int32_t pr);
  // Unlocks slot i with a rewarded video.
  void changeRv(int32_t i);
  // The video of the slot stored under "changeRvIndex" was watched.
  void changeRvCallback();
  void closeDestroy();

  // The price printed in slot i, or nullopt (logged) when it holds no
  // positive whole number.
  std::optional<int32_t> PriceOf(int32_t i) const;
  // The stored slot waiting for its video; one outside 0..23 reads as the
  // default slot, with a log line.
  static int32_t PendingSlot();
  // Records the skin of slot i as owned and as unlocked here.
  static void Unlock(int32_t i);
  static bool Owned(int32_t i);

 private:
  engine::GameObject* Slot(int32_t i) const;
  void ShowOwned(engine::GameObject& slot);
  bool closing_ = false;
};

// Registers AchievementPanel and its HUD button (game/achievement.cpp).
void RegisterAchievementComponents();
