/*
 * Shows the displayed levels page by page and starts the chosen one. Start collects the tiles once
 * and BuildPage refills the same tiles for each page, binding every tile's click to the level it
 * now shows. A click goes to Choose, which calls SetLeve directly for a won level and after a
 * rewarded video for the others. SetLeve turns the displayed number into a loop and a level,
 * stores both and loads the scene.
 */
#include "game/level_panel.h"

#include <algorithm>
#include <string>

#include "core/ui_event.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/player_prefs.h"
#include "engine/scene_manager.h"
#include "engine/transform.h"
#include "engine/ui/text.h"
#include "game/game_manager.h"
#include "game/popup_open.h"
#include "game/rewarded_gate.h"
#include "game/stored_keys.h"

namespace {
// Levels 1..30 are the first pass; every loop after it replays 3..30.
constexpr int32_t kFirstPass = 30;
// Levels 3 to 30 inclusive: 30 - 3 + 1 = 28.
constexpr int32_t kLoopLength = 28;

UIEvent* RelayAt(engine::Transform& root, std::string_view path) {
  engine::Transform* t = root.Find(path);
  return t ? t->gameObject().GetComponent<UIEvent>() : nullptr;
}

void SetActive(engine::Transform& tile, std::string_view child, bool value) {
  if (engine::Transform* t = tile.Find(child)) t->gameObject().SetActive(value);
}
}  // namespace

void LevelPanel::Show(engine::Transform* parent) {
  if (Instance) return;
  OpenPopupLayout(kPrefabPath, parent);
}

LevelPanel::Stored LevelPanel::LoopAndLevel(int32_t num) {
  num = std::clamp(num, 1, kLastLevel);
  if (num <= kFirstPass) return {0, num};
  // Subtracting 3 makes each loop begin at level 3: 31 gives loop 1, level 3; 58 gives loop 1,
  // level 30; 59 gives loop 2, level 3; and 120 gives loop 4, level 8.
  const int32_t loop = (num - 3) / kLoopLength;
  return {loop, num - kLoopLength * loop};
}

int32_t LevelPanel::StoredPage() { return ReadInt(kStageSelectPage); }

void LevelPanel::SetLeve(int32_t num) {
  // Only warns; LoopAndLevel does the clamping, so a number out of range still starts a level.
  if (num < 1 || num > kLastLevel) {
    engine::Debug::LogWarning("LevelPanel: no displayed level " + std::to_string(num) + "; level " +
                              std::to_string(std::clamp(num, 1, kLastLevel)) + " is played");
  }
  const Stored s = LoopAndLevel(num);
  {
    engine::PlayerPrefs::Batch together;
    engine::PlayerPrefs::SetInt(GameManager::levelLoopKey, s.loop);
    engine::PlayerPrefs::SetInt(GameManager::levelSaveKey, s.level);
  }
  // The statics must be set before the scene loads, because its start code, such as
  // NoviceGuidance::Init, reads them.
  GameManager::loop = s.loop;
  GameManager::level = s.level;
  engine::Debug::Log("LevelPanel: level " + std::to_string(std::clamp(num, 1, kLastLevel)) + " (loop " +
                     std::to_string(s.loop) + ", level " + std::to_string(s.level) + ")");
  engine::SceneManager::LoadScene("GameScene");
}

void LevelPanel::Start() {
  Instance = this;
  engine::Transform& root = transform();
  engine::Ref<LevelPanel> self(this);
  WirePopupButton(RelayAt(root, "Popup/home"), [self] {
    if (self) engine::Destroy(self->gameObject());
  });
  // The page buttons give the common feedback too.
  WirePopupButton(RelayAt(root, "Popup/left"), [self] {
    if (self) self->PreviousPage();
  });
  WirePopupButton(RelayAt(root, "Popup/right"), [self] {
    if (self) self->NextPage();
  });
  tiles_.clear();
  if (engine::Transform* page = root.Find("Popup/LevelPage")) {
    for (int i = 0; i < page->childCount() && static_cast<int32_t>(tiles_.size()) < kTilesPerPage; ++i) {
      engine::Transform* tile = page->GetChild(i);
      UIEvent* relay = tile->gameObject().GetComponent<UIEvent>();
      // No action of its own is wired here: which level a tile starts depends on the page, so
      // BuildPage adds that listener.
      WirePopupButton(relay, {});
      // A child without a relay still takes a place, which keeps the numbers of the tiles after it
      // in step with the layout; BuildPage skips it.
      tiles_.push_back({engine::Ref<UIEvent>(relay), 0});
    }
  }
  if (static_cast<int32_t>(tiles_.size()) < kTilesPerPage)
    engine::Debug::LogError("LevelPanel: the layout has " + std::to_string(tiles_.size()) + " of " +
                            std::to_string(kTilesPerPage) + " level tiles");
  // Comes last, because BuildPage fills the tiles collected above.
  BuildPage(StoredPage());
}

void LevelPanel::OnDestroy() {
  if (Instance.get() == this) Instance = nullptr;
}

void LevelPanel::PreviousPage() {
  if (currentPage > 1) BuildPage(currentPage - 1);
}

void LevelPanel::NextPage() {
  if (currentPage <= kPages - 1) BuildPage(currentPage + 1);
}

void LevelPanel::BuildPage(int32_t p) {
  currentPage = std::clamp(p, 1, kPages);
  WriteInt(kStageSelectPage, currentPage);
  if (engine::Transform* label = transform().Find("Popup/Page"))
    if (auto* text = label->gameObject().GetComponent<engine::Text>())
      text->SetText(std::to_string(currentPage) + " / " + std::to_string(kPages));
  engine::Ref<LevelPanel> self(this);
  for (int32_t i = 0; i < static_cast<int32_t>(tiles_.size()); ++i) {
    UIEvent* relay = tiles_[static_cast<size_t>(i)].button.get();
    if (!relay) continue;
    engine::Transform& tile = relay->transform();
    // Tiles count from 0 and levels from 1: page 3, tile 4 is 12 * 2 + 4 + 1 = 29.
    const int32_t n = kTilesPerPage * (currentPage - 1) + i + 1;
    if (engine::Transform* label = tile.Find("Text"))
      if (auto* text = label->gameObject().GetComponent<engine::Text>()) text->SetText(std::to_string(n));
    const StoredIntKeyFor record = kStarRecord.For(n);
    // The mere presence of a star record means won; its value only decides how many stars are lit.
    const bool won = IsStored(record);
    SetActive(tile, "startwrap", won);
    SetActive(tile, "startwrapr", won);
    SetActive(tile, "bg", !won);
    SetActive(tile, "rvicon", !won);
    if (won) {
      // A record out of range reads as no star index (logged once): one star.
      const int32_t s = std::max(0, ReadInt(record));
      // The record is an index, not a count: 0 lights one star and 2 lights three.
      if (engine::Transform* stars = tile.Find("startwrapr"))
        for (int k = 0; k < stars->childCount(); ++k) stars->GetChild(k)->gameObject().SetActive(k <= s);
    }
    Tile& t = tiles_[static_cast<size_t>(i)];
    // The old listener holds the previous page's level. Left in place, one tap would choose both
    // levels. An id of 0 means that none has been added yet.
    if (t.click) relay->onPointerClick.RemoveListener(t.click);
    t.click =
        relay->onPointerClick.AddListener([self, n, won](engine::PointerEventData&, engine::GameObject&) {
          if (self) self->Choose(n, won);
        });
  }
}

void LevelPanel::Choose(int32_t n, bool won) {
  if (chosen_) return;
  if (won) {
    // Keeps a second tap from starting another level once this one is being loaded.
    chosen_ = true;
    SetLeve(n);
    return;
  }
  // The number travels through the store and the callback captures nothing, so it does not need
  // the panel to be alive when the reward comes. chosen_ stays false, so another tile can be
  // picked if no reward arrives.
  WriteInt(kChangeLeve, n);
  ThroughRewardedVideo(kRewardCode, [] { SetLeve(ReadInt(kChangeLeve)); });
}
