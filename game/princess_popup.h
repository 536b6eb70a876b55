// The princess offer ("Prefabs/Princess"): opened when an odd level from 3
// to 29 starts, it offers that level's princess bonus level for a rewarded
// video (reward code 3) and takes the player to "PrincessScene"; the refuse
// button closes it. Each offer is taken at most once per loop through the
// levels (the stored "Player_PrincessLevel_{level}"), and shown at most once
// per run for the same level.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"

namespace engine {
class Button;
class RawImage;
class Transform;
}  // namespace engine
class UIEvent;

class PrincessPopup : public engine::Component {
  TN_COMPONENT(PrincessPopup)
 public:
  static constexpr const char* kPrefabPath = "Prefabs/Princess";
  static constexpr int32_t kFirstLevel = 3, kLastLevel = 29;
  static constexpr int32_t kLayouts = 7;

  // --- process-wide state ---
  static inline engine::Ref<PrincessPopup> Instance;
  // The ordinary level whose offer was last found available.
  static inline int32_t jumpLevel = 0;
  static void ResetStatics();

  engine::Ref<UIEvent> rv;
  engine::Ref<engine::Button> refuse;
  engine::Ref<engine::RawImage> rawImage;
  engine::Ref<engine::Transform> popup;
  engine::Ref<engine::Transform> glitter1, glitter2;
  float posX1 = 0, posX2 = 0;
  float speed = 0;
  engine::Vector2 limit{1, 1};
  std::function<void()> rvClick, rfClick;

  // Opens the offer under `parent` when CanShow(the game manager's level).
  static void Show(engine::Transform* parent, std::function<void()> call1, std::function<void()> call2);
  // The offer of `level` applies: not the level just offered in this run,
  // not taken in this loop, an odd level from 3 to 29. Remembers it in jumpLevel.
  static bool CanShow(int32_t level);
  // Every offer available again (after level 30).
  static void ClearShowed();
  // The princess level (1..14) of an ordinary level, and its layout (1..7).
  static int32_t PrincessLevelOf(int32_t level) { return (level - 1) / 2; }
  static int32_t LayoutOf(int32_t princessLevel) {
    return princessLevel <= kLayouts ? princessLevel : princessLevel - kLayouts;
  }

  // Reward code 3: the princess level of jumpLevel, through the fade.
  void LoadPrincessScene();
  // Refused: closes the popup.
  void closeDestroy();

  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void Serialize(engine::Archive& ar) override;

 private:
  void OnAccept();
  bool closing_ = false;
};
