// The level selection ("Prefabs/Setting/StageSelect"): ten pages of twelve
// displayed levels (1..120). A level won with at least one star shows its
// stars and is replayed at once; any other level asks for a rewarded video
// (reward code 7) first. Choosing a level stores its loop count and level
// and loads "GameScene". The page shown last is kept for the next opening.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"

namespace engine {
class Transform;
}
class UIEvent;

class LevelPanel : public engine::Component {
  TN_COMPONENT(LevelPanel)
 public:
  static constexpr const char* kPrefabPath = "Prefabs/Setting/StageSelect";
  static constexpr int kRewardCode = 7;
  static constexpr int32_t kPages = 10;
  static constexpr int32_t kTilesPerPage = 12;
  static constexpr int32_t kLastLevel = kPages * kTilesPerPage;  // 120
  static inline engine::Ref<LevelPanel> Instance;

  int32_t currentPage = 1;

  static void Show(engine::Transform* parent);
  // Plays displayed level `num` (1..120): stores its loop count and level,
  // sets the game manager's, and loads "GameScene".
  static void SetLeve(int32_t num);

  struct Stored {
    int32_t loop = 0;
    int32_t level = 1;
  };
  // The loop count and stored level of displayed level `num` (1..120).
  static Stored LoopAndLevel(int32_t num);
  // The stored page to open at: 1..10; another value is 1, logged.
  static int32_t StoredPage();

  void Start() override;
  void OnDestroy() override;

  // Shows page p (1..10) and keeps it for the next opening.
  void BuildPage(int32_t p);
  void PreviousPage();
  void NextPage();

  static void ResetStatics() { Instance = nullptr; }

 private:
  void Choose(int32_t n, bool won);
  struct Tile {
    engine::Ref<UIEvent> button;
    int click = 0;  // the listener id of the current level's click
  };
  std::vector<Tile> tiles_;
  bool chosen_ = false;
};
