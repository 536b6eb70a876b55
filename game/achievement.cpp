/*
 * Runs the skin collection: the HUD button opens a single panel, whose slots are built from the
 * stored ownership and the player's cash. Each build wires a locked slot either to a purchase or
 * to a rewarded video, and an unlock made through the panel runs the build again. The video path
 * passes its slot through the stored preferences, so the reward can be granted even after the
 * panel is gone. Slots count from 0, while the stored skin keys count from 1.
 */
#include "game/achievement.h"

#include <charconv>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/component_registry.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/player_prefs.h"
#include "engine/run_state.h"
#include "engine/transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/achievement_panel.h"
#include "game/game_manager.h"
#include "game/rewarded_gate.h"
#include "game/stored_keys.h"
#include "game/utils.h"
#include "platform/analytics/analytics_keys.h"
#include "platform/analytics/debug_log_controller.h"

// PendingSlot hands its value to Unlock without a range check of its own, so the key's upper limit
// has to be the last slot: 23 for 24 slots.
static_assert(kChangeRvIndex.max == AchievementPanel::kSlotCount - 1, "the stored pending slot is a slot");

namespace {
// One log line from its pieces (appending keeps GCC's bounds check quiet).
std::string Line(std::initializer_list<std::string_view> parts) {
  std::string line;
  for (std::string_view p : parts) line += p;
  return line;
}
}  // namespace

// ------------------------------------------------------------------ button

void Achievement::Open() {
  GameManager* gm = GameManager::Instance.get();
  AchievementPanel::Show(gm ? gm->ui.get() : nullptr);
}

// ------------------------------------------------------------------- panel

void AchievementPanel::Show(engine::Transform* parent) {
  if (Instance) return;
  Utils::InstantiateDump(kPrefabPath, parent);
}

void AchievementPanel::Awake() { Instance = this; }

void AchievementPanel::OnDestroy() {
  // Only the current panel clears the reference, so the late destruction of an older one leaves a
  // newer panel reachable.
  if (Instance.get() == this) Instance = nullptr;
}

void AchievementPanel::Start() {
  Instance = this;
  if (engine::Transform* home = transform().Find(kHomePath)) {
    if (auto* button = home->gameObject().GetComponent<engine::Button>()) {
      engine::Ref<AchievementPanel> self(this);
      button->onClick.RemoveAllListeners();
      button->onClick.AddListener([self] {
        if (self) self->closeDestroy();
      });
    }
  } else {
    engine::Debug::LogError(Line({kPrefabPath, " has no ", kHomePath}));
  }
  InitUI();
}

// The slot number is the child's place under the content object, so reordering the layout's
// children changes which skin each one stands for. Gives null for a missing content object or a
// number outside the children.
engine::GameObject* AchievementPanel::Slot(int32_t i) const {
  engine::Transform* content = transform().Find(kSlotsPath);
  if (!content || i < 0 || i >= content->childCount()) return nullptr;
  engine::Transform* slot = content->GetChild(i);
  return slot ? &slot->gameObject() : nullptr;
}

namespace {
// Null when the slot has no such child; SetActive and Wire then skip the part without a log line.
engine::GameObject* Part(engine::GameObject& slot, const char* name) {
  engine::Transform* t = slot.transform().Find(name);
  return t ? &t->gameObject() : nullptr;
}
void SetActive(engine::GameObject& slot, const char* name, bool active) {
  if (engine::GameObject* part = Part(slot, name)) Utils::ActiveObj(part, active);
}
// Makes `button` (a child of the slot) call `action` on a click, replacing
// what an earlier build attached.
template <class F>
void Wire(engine::GameObject& slot, const char* name, F action) {
  engine::GameObject* part = Part(slot, name);
  auto* button = part ? part->GetComponent<engine::Button>() : nullptr;
  if (!button) return;
  // InitUI wires the same buttons again after an unlock. Without this, one click would run the
  // action of every earlier build too.
  button->onClick.RemoveAllListeners();
  button->onClick.AddListener(std::move(action));
}
}  // namespace

// Slot 0 reads the key of skin 1 and slot 23 that of skin 24. A stored value other than 1 counts
// as locked.
bool AchievementPanel::Owned(int32_t i) { return ReadInt(kSkinIndexOwned.For(i + 1)) == 1; }

// Listeners from an earlier build stay attached to the hidden parts; changeM and changeRv refuse
// an owned slot themselves.
void AchievementPanel::ShowOwned(engine::GameObject& slot) {
  SetActive(slot, "bg", false);
  SetActive(slot, "clock", false);
  SetActive(slot, "rvclock", false);
  SetActive(slot, "bgactive", true);
  SetActive(slot, "unclock", true);
}

std::optional<int32_t> AchievementPanel::PriceOf(int32_t i) const {
  engine::GameObject* slot = Slot(i);
  engine::Transform* label = slot ? slot->transform().Find("clock/Text") : nullptr;
  const engine::Text* text = label ? label->gameObject().GetComponent<engine::Text>() : nullptr;
  if (!text) {
    engine::Debug::LogError("Collection slot " + std::to_string(i) + " has no price label");
    return std::nullopt;
  }
  const std::string& s = text->text();
  int32_t price = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), price);
  // The whole label has to be the number: "1500" gives 1500, while "1,500" stops at the comma, "
  // 1500" fails on the space, "0" is not positive and a number too large for 32 bits reports an
  // error.
  if (ec != std::errc() || end != s.data() + s.size() || price <= 0) {
    engine::Debug::LogError("Collection slot " + std::to_string(i) + " prints no price: \"" + s + "\"");
    return std::nullopt;
  }
  return price;
}

void AchievementPanel::InitUI() {
  GameManager* gm = GameManager::Instance.get();
  // Without a game manager the cash counts as 0, so every locked slot with a price offers its
  // video.
  const int32_t cash = gm ? gm->Cash : 0;
  engine::Ref<AchievementPanel> self(this);
  for (int32_t k = 0; k < kSlotCount; ++k) {
    engine::GameObject* slot = Slot(k);
    if (!slot) {
      engine::Debug::LogError(Line({kPrefabPath, " has no slot ", std::to_string(k + 1)}));
      // Slots are consecutive children, so once one is missing the later ones are too; stopping
      // here logs one line instead of one for each.
      break;
    }
    if (Owned(k)) {
      ShowOwned(*slot);
      continue;
    }
    SetActive(*slot, "bg", true);
    SetActive(*slot, "bgactive", false);
    SetActive(*slot, "unclock", false);
    const std::optional<int32_t> price = PriceOf(k);
    if (!price) {
      // A slot without a price cannot be unlocked at all.
      SetActive(*slot, "clock", false);
      SetActive(*slot, "rvclock", false);
      continue;
    }
    // Exactly enough cash still buys: at a price of 500, a player with 500 gets the price button
    // and one with 499 the video.
    const bool video = cash < *price;
    SetActive(*slot, "clock", !video);
    SetActive(*slot, "rvclock", video);
    if (video) {
      Wire(*slot, "rvclock", [self, k] {
        if (self) self->changeRv(k);
      });
    } else {
      // The price is captured as it was at this build; the cash is tested again by TryConsumeCash
      // at the click.
      Wire(*slot, "clock", [self, k, pr = *price] {
        if (self) self->changeM(k, pr);
      });
    }
  }
}

void AchievementPanel::changeM(int32_t i, int32_t pr) {
  if (i < 0 || i >= kSlotCount || Owned(i)) return;
  GameManager* gm = GameManager::Instance.get();
  {
    // Only cash really spent unlocks the skin; both commit together.
    engine::PlayerPrefs::Batch together;
    if (!gm || !gm->TryConsumeCash(pr)) {
      InitUI();  // the cash changed since the slot was built: offer the video
      return;
    }
    Unlock(i);
  }
  if (engine::GameObject* slot = Slot(i)) ShowOwned(*slot);
  // The spent cash can put other slots out of reach: with 900, buying at 500 leaves 400, and
  // another slot at 500 turns from price to video.
  InitUI();
  if (ReadInt(kIsOpenLog) == 1) DebugLogController::markSpendVirtualCurrency(ReadInt(kCurrentGameLevel), pr);
}

void AchievementPanel::changeRv(int32_t i) {
  if (i < 0 || i >= kSlotCount || Owned(i)) return;
  // Stored before the gate: with videos switched off it grants at once.
  WriteInt(kChangeRvIndex, i);
  // The reward looks up Instance when it arrives and does not capture this panel. If the panel was
  // closed meanwhile, the slot is still unlocked from its stored number, only without redrawing
  // anything.
  ThroughRewardedVideo(kRewardCode, [] {
    if (AchievementPanel* panel = Instance.get()) {
      panel->changeRvCallback();
    } else {
      Unlock(PendingSlot());
    }
  });
}

void AchievementPanel::changeRvCallback() {
  const int32_t i = PendingSlot();
  // A second reward for the same slot ends here, before anything is written or rebuilt.
  if (Owned(i)) return;
  Unlock(i);
  if (engine::GameObject* slot = Slot(i)) ShowOwned(*slot);
  InitUI();
}

int32_t AchievementPanel::PendingSlot() {
  // A stored slot outside the collection reads as the default, logged once.
  return ReadInt(kChangeRvIndex);
}

// Writes two marks for one skin, so slot 7 sets both keys of skin 8. It checks neither the range
// nor the present ownership; callers pass a slot that is already within range.
void AchievementPanel::Unlock(int32_t i) {
  engine::PlayerPrefs::Batch together;
  WriteInt(kSkinIndexOwned.For(i + 1), 1);
  WriteInt(kSkinIndexUnlocked.For(i + 1), 1);
}

void AchievementPanel::closeDestroy() {
  // Further clicks while the panel is going away do nothing, so the feedback, the sound and the
  // destruction happen once.
  if (closing_) return;
  closing_ = true;
  GameManager::TouchFeedback(1);
  GameManager::PlaySound("Common:button");
  engine::Destroy(&gameObject());
}

TN_RUN_STATE("AchievementPanel", [] { AchievementPanel::ResetStatics(); });

void RegisterAchievementComponents() {
  engine::ComponentRegistry::Register<AchievementPanel>();
  engine::ComponentRegistry::Register<Achievement>();
}
