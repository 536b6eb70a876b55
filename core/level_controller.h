// The hub of one level: it owns the level's wardrobes, its basket row, the
// camera poses, the current wardrobe and basket, the red placement ghost,
// the level's state machine and per-wardrobe play statistics.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/camera_settings.h"
#include "core/config_tables.h"
#include "core/item_data.h"
#include "core/level_state.h"
#include "core/time_record.h"
#include "engine/camera.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/routine.h"

class WardrobeBase;
class BasketController;
class ItemBasket;
class ItemBase;

// Play statistics of one wardrobe area.
struct WardrobePlayingData {
  int32_t playTimes = 0;  // visits so far
  double first = 0;       // whole seconds of the first three visits
  double second = 0;
  double third = 0;
  float fillRate = 0;  // at the end of the last visit, two decimals
};

class LevelController : public engine::Component {
  TN_COMPONENT(LevelController)
 public:
  // --- content ---
  bool princess = false;
  engine::Ref<engine::Transform> wardrobe;           // "Wardrobes": its children are the wardrobes
  std::vector<engine::Ref<WardrobeBase>> wardrobes;  // in wardrobe-number order
  engine::Ref<BasketController> basketController;
  CameraSettings defaultSettings;  // pose when the level is shown
  CameraSettings closeSettings;    // pose looking at the whole closet

  // --- state ---
  std::map<int32_t, WardrobePlayingData> playingDatas;  // by area number
  LevelState state = LevelState::Idle;
  engine::Ref<WardrobeBase> curWardrobe;
  engine::Ref<ItemBasket> curBasket;
  engine::Ref<ItemBase> redItem;  // the ghost of the selected kind
  std::shared_ptr<const ItemsTemplate> itemTemplate;
  engine::Ref<engine::Camera> camera;
  bool AnimReverse = false;                  // wobble phase of the next placed item
  engine::Ref<engine::GameObject> decorate;  // "Princess_huapai", found on first use
  TimeRecord playingTime;                    // the current wardrobe visit
  TimeRecord backTime;                       // time in the background during it

  // The selected row's ItemPath + key, RedPath + key; "" with no row.
  std::string ItemPath() const;
  std::string RedPath() const;
  // The ghost's footprint (zero without a ghost).
  ItemData curData() const;

  // Takes the level name and sets up every wardrobe from the tables.
  void Awake() override;
  void OnApplicationPause(bool paused) override;

  void Init();
  void SetCamera(engine::Camera& value);
  void OpenWardrobeDoor(std::function<void()> callback);
  void MoveCameraToTarget(const CameraSettings& settings);
  void SetState(LevelState value);
  // true makes the wardrobes tappable.
  void BlockAllWardrobes(bool value);
  void BlockAllWardrobesEvent(bool value);
  // Makes `target` the current wardrobe.
  void BlockOtherWardrobes(WardrobeBase& target);
  void SetCurSelect(ItemBasket& basket);
  void ClearSelect();
  bool CanPlaceItem(WardrobeBase& target);
  void ShowRed(engine::Vector3 position, engine::Vector3 rotation);
  void HideRed();
  // Closes the current wardrobe visit.
  void RecordPlayingData();
  void DecorateAlpha(bool transparent);

  // One statistic of every area 1..N: "{area 1}" then ",{area i}".
  std::string GetFirstPlayTime() const;
  std::string GetSecondPlayTime() const;
  std::string GetThirdPlayTime() const;
  std::string GetFillRate() const;
  std::string GetPlayTimes() const;

  // Content preparation (authoring only): collects and renames the wardrobes.
  void RefreshWardrobe();

  void Serialize(engine::Archive& ar) override;

  // The level's name without the engine's "(Clone)" suffix.
  std::string LevelName() const;

 private:
  engine::Routine MoveCameraRoutine(CameraSettings settings);
  void TweenCameraTo(const CameraSettings& settings, float duration, std::function<void()> onFocalDone);
  void ComputeCapacities(WardrobeBase& target);
  std::string Report(const std::function<std::string(const WardrobePlayingData&)>& field) const;

  bool decorateSearched_ = false;
};
