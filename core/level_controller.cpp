/*
 * Drives one level through the states Idle, MoveCamera, Place and Revert. BlockOtherWardrobes
 * makes a wardrobe current and starts its clocks, MoveCameraToTarget leads through MoveCamera to
 * Place, and OpenWardrobeDoor leads back to Idle, where the visit is recorded and the current
 * wardrobe cleared. SetCurSelect keeps a single ghost item in redItem, whose footprint sets the
 * capacities of the current wardrobe and its related ones. Wardrobe and basket may be chosen in
 * either order, since each path computes the capacities once the other is there.
 */
#include "core/level_controller.h"
#include "engine/char_conv.h"

#include <charconv>
#include <cmath>

#include "core/basket_controller.h"
#include "core/game_manager_hooks.h"
#include "core/item_base.h"
#include "core/item_basket.h"
#include "core/item_type.h"
#include "core/wardrobe_base.h"
#include "engine/engine.h"
#include "engine/instantiate.h"
#include "engine/log.h"
#include "engine/prefab.h"
#include "engine/resources.h"
#include "engine/tween.h"

using engine::Ref;
using engine::Vector2;
using engine::Vector3;

namespace {

// Used both for the camera tweens and for the wait in MoveCameraRoutine; the two must stay equal,
// or Place would begin before or after the camera's arrival.
constexpr float kCameraMove = 0.7f;
constexpr std::string_view kCloneSuffix = "(Clone)";

// The shortest text that reads back as the same value ("12", "0.58").
template <class T>
std::string Text(T value) {
  // 64 characters are more than the shortest form of a float or double needs. A failed conversion
  // would give an empty text.
  char buffer[64];
  auto [end, ec] = engine::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : std::string();
}

}  // namespace

// ---------------------------------------------------------------- derived values

std::string LevelController::ItemPath() const {
  // Empty until SetCurSelect finds a table row, and again after ClearSelect.
  return itemTemplate ? itemTemplate->ItemPath + itemTemplate->key : std::string();
}

std::string LevelController::RedPath() const {
  return itemTemplate ? itemTemplate->RedPath + itemTemplate->key : std::string();
}

// Without a ghost the footprint is 0 x 0 x 0, which is why callers make sure of redItem before
// they compute capacities.
ItemData LevelController::curData() const { return redItem ? redItem->data : ItemData{}; }

std::string LevelController::LevelName() const {
  std::string name = gameObject().name();
  // Turns "Level3(Clone)" into "Level3", so task names built from it are the same for an
  // instantiated level and its template.
  if (name.ends_with(kCloneSuffix)) name.erase(name.size() - kCloneSuffix.size());
  return name;
}

// ---------------------------------------------------------------- start-up

void LevelController::Awake() {
  const std::string name = LevelName();
  // The number is the place in the list, counted from 1, so an empty entry still uses one up: the
  // third wardrobe of Level3 gets "Level3_3".
  for (size_t i = 0; i < wardrobes.size(); ++i)
    if (wardrobes[i]) wardrobes[i]->InitTask(name + "_" + std::to_string(i + 1), princess);
  if (engine::Transform* basket = transform().FindDeep("Basket")) basket->SetLocalPosition({0, 0, -100});
}

void LevelController::Init() {
  for (const auto& w : wardrobes) {
    if (!w) continue;
    w->SetController(*this);
    // try_emplace leaves an existing record alone, so running Init again loses no statistics, and
    // wardrobes with the same areaIndex share one record.
    playingDatas.try_emplace(w->areaIndex);
  }
  BlockAllWardrobes(false);
}

void LevelController::SetCamera(engine::Camera& value) {
  value.transform().SetPosition(defaultSettings.cameraPos);
  value.transform().SetLocalEulerAngles(defaultSettings.cameraRot);
  value.SetFocalLength(defaultSettings.cameraFocalLength);
  camera = &value;
}

// ---------------------------------------------------------------- camera moves

void LevelController::TweenCameraTo(const CameraSettings& settings, float duration,
                                    std::function<void()> onFocalDone) {
  engine::Camera* cam = camera.get();
  if (!cam) {
    // No camera to move: keep the timing so the state machine still advances.
    if (onFocalDone) engine::DOVirtual::DelayedCall(duration, std::move(onFocalDone)).SetTarget(*this);
    return;
  }
  engine::Transform& t = cam->transform();
  // All three tweens are linear and equally long, so position, angles and focal length arrive
  // together.
  engine::DOMove(t, settings.cameraPos, duration).SetEase(engine::Ease::Linear);
  engine::DOLocalRotate(t, settings.cameraRot, duration).SetEase(engine::Ease::Linear);
  Ref<engine::Camera> ref(cam);
  // The two functions run on later frames, when the camera may be gone, so each tests the
  // reference before using it.
  engine::Tween focal = engine::DOTween::To([ref] { return ref ? ref->focalLength() : 0.0f; },
                                            [ref](float v) {
                                              if (ref) ref->SetFocalLength(v);
                                            },
                                            settings.cameraFocalLength, duration);
  focal.SetEase(engine::Ease::Linear).SetTarget(*cam);
  // Of the three tweens only this one reports completion, so the callback runs once per move.
  if (onFocalDone) focal.OnComplete(std::move(onFocalDone));
}

void LevelController::OpenWardrobeDoor(std::function<void()> callback) {
  if (basketController) basketController->MoveInOutScreen(true, kCameraMove);
  SetState(LevelState::MoveCamera);
  // The completion runs after this call has returned, so it checks that the controller still
  // exists. The caller's callback comes after the switch to Idle, when RecordPlayingData has
  // already closed the visit.
  Ref<LevelController> self(this);
  TweenCameraTo(closeSettings, kCameraMove, [self, callback = std::move(callback)] {
    if (!self) return;
    self->SetState(LevelState::Idle);
    if (callback) callback();
  });
}

void LevelController::MoveCameraToTarget(const CameraSettings& settings) {
  // A request made during a move is dropped. The state changes before the coroutine starts, so
  // even a second call in the same frame is turned away.
  if (state == LevelState::MoveCamera) return;
  SetState(LevelState::MoveCamera);
  StartCoroutine(MoveCameraRoutine(settings));
}

// The settings are taken by value because the coroutine outlives the call; a reference could
// dangle after the first wait.
engine::Routine LevelController::MoveCameraRoutine(CameraSettings settings) {
  if (basketController) basketController->MoveInOutScreen(false, kCameraMove);
  TweenCameraTo(settings, kCameraMove, {});
  co_await engine::WaitForSeconds(kCameraMove);
  if (basketController) basketController->MoveInOutScreen(true, 0.5f);
  IGameManager* gm = GameManagerInstance();
  // A missing game manager or a guide that holds the buttons skips only the buttons; the routine
  // still goes on to Place.
  if (gm && !gm->GuideHoldsButtons()) {
    gm->ShowFinish(true, {});
    if (curWardrobe && curWardrobe->CanRevert()) gm->ShowRevert(true, {});
  }
  if (curWardrobe) curWardrobe->ActiveHideWardrobes(false);
  SetState(LevelState::Place);
}

// ---------------------------------------------------------------- states

void LevelController::SetState(LevelState value) {
  // Set before the actions below, so anything they call already sees the new state.
  state = value;
  WardrobeBase* cur = curWardrobe.get();
  switch (value) {
    case LevelState::Idle: {
      // Must come before the hook: it uses curWardrobe and then clears it. If GuidedIdle returns
      // true, the general call for all wardrobes is left out.
      RecordPlayingData();
      IGameManager* gm = GameManagerInstance();
      if (!(gm && gm->GuidedIdle(*this))) BlockAllWardrobes(true);
      break;
    }
    case LevelState::Place:
      if (cur) {
        cur->StopAnim();
        cur->CheckRevertItem();
        for (const auto& related : cur->relatedWardrobe)
          if (related) related->CheckRevertItem();
      }
      break;
    case LevelState::Revert:
      if (cur) {
        cur->BlockItems(false);
        cur->PlayAnim();
      }
      if (basketController) basketController->ReleaseSelect();
      break;
    case LevelState::MoveCamera:
      if (cur) cur->StopAnim();
      break;
  }
}

void LevelController::OnApplicationPause(bool paused) {
  // Time away counts only during a visit. It gathers in backTime, and RecordPlayingData subtracts
  // it from the playing time.
  if (state == LevelState::Idle || !curWardrobe) return;
  if (paused) {
    backTime.StartRecord();
  } else {
    backTime.RecordTime();
  }
}

// ---------------------------------------------------------------- wardrobes

void LevelController::BlockAllWardrobes(bool value) {
  for (const auto& w : wardrobes)
    if (w) w->BlockRaycast(value);
  BlockAllWardrobesEvent(value);
}

void LevelController::BlockAllWardrobesEvent(bool value) {
  for (const auto& w : wardrobes)
    if (w) w->BlockEvent(value);
}

void LevelController::ComputeCapacities(WardrobeBase& target) {
  // Related wardrobes are computed with the same footprint because CanPlaceItem accepts them as
  // targets too.
  const ItemData data = curData();
  target.InitCapacity(data);
  for (const auto& related : target.relatedWardrobe)
    if (related) related->InitCapacity(data);
}

void LevelController::BlockOtherWardrobes(WardrobeBase& target) {
  if (IGameManager* gm = GameManagerInstance()) gm->ShowProgressBar();
  curWardrobe = &target;
  if (basketController) basketController->HideArrow();
  playingTime.StartRecord();
  // Clears the time away of the previous visit, which would otherwise be subtracted from this one.
  backTime.ResetRecordTime();
  // If no ghost exists yet, SetCurSelect computes the capacities when it creates one.
  if (redItem) ComputeCapacities(target);
  for (const auto& w : wardrobes)
    if (w) w->BlockRaycast(target.IsOrRelates(*w));
}

bool LevelController::CanPlaceItem(WardrobeBase& target) {
  ItemBasket* basket = curBasket.get();
  WardrobeBase* cur = curWardrobe.get();
  if (!basket || !cur) return false;
  // The basket is checked against the current wardrobe, not the target; the target only has to be
  // that wardrobe or one related to it.
  if (!cur->Contained(*basket)) return false;
  return cur->IsOrRelates(target);
}

// ---------------------------------------------------------------- selection and ghost

void LevelController::SetCurSelect(ItemBasket& basket) {
  curBasket = &basket;
  // Another basket of the same kind keeps the ghost and its template; curBasket has already moved
  // on to the new one.
  if (redItem && redItem->type == basket.type) return;
  if (redItem) engine::Destroy(redItem->gameObject());
  // Cleared before the lookups, so each early return below leaves no ghost behind and curData
  // falls back to zeros.
  redItem = nullptr;
  if (IGameManager* gm = GameManagerInstance()) gm->ReleaseRevertButton();

  const char* kind = ToString(basket.type);
  itemTemplate = ItemsTemplateData::Instance()->Tem(std::string_view(kind));
  if (!itemTemplate) {
    engine::Debug::LogError(std::string("Check ItemsTemplateData!") + kind + "!");
    return;
  }
  // With a RedPath() of "Items/Dress_" this gives "Items/Dress_Red", or "Items/Dress_Red_2" for a
  // basket in skin 2.
  const std::string path =
      basket.isReplaced ? RedPath() + "Red_" + std::to_string(basket.skinIndex) : RedPath() + "Red";
  std::shared_ptr<engine::Prefab> prefab = engine::Resources::Load<engine::Prefab>(path);
  if (!prefab) {
    engine::Debug::LogError("No ghost object at " + path);
    return;
  }
  engine::GameObject* ghost = engine::Instantiate(*prefab, &transform());
  ItemBase* item = ghost ? ghost->GetComponent<ItemBase>() : nullptr;
  if (!item) {
    if (ghost) {
      engine::Debug::LogError("The ghost object at " + path + " has no ItemBase");
      // The object already hangs under the level, so it has to be destroyed here or it would stay
      // there unused.
      engine::Destroy(ghost);
    }
    return;
  }
  // Has to be set before ComputeCapacities, which reads the footprint from redItem through
  // curData.
  redItem = item;
  item->InitData(*itemTemplate);
  item->HideRed();
  if (curWardrobe) ComputeCapacities(*curWardrobe);
}

void LevelController::ClearSelect() {
  curBasket = nullptr;
  itemTemplate = nullptr;
  if (redItem) engine::Destroy(redItem->gameObject());
  redItem = nullptr;
}

void LevelController::ShowRed(Vector3 position, Vector3 rotation) {
  if (redItem) redItem->ShowRed(position, rotation);
}

void LevelController::HideRed() {
  if (redItem) redItem->HideRed();
}

// ---------------------------------------------------------------- statistics

void LevelController::RecordPlayingData() {
  WardrobeBase* cur = curWardrobe.get();
  // With no current wardrobe there is no visit to close, so entering Idle twice counts one visit
  // only once.
  if (!cur) return;
  auto it = playingDatas.find(cur->areaIndex);
  if (it == playingDatas.end()) {
    engine::Debug::LogError("No areaIndex!");
  } else {
    WardrobePlayingData& data = it->second;
    // The old count selects the slot: 0 fills first, 1 second and 2 third. A fourth visit logs an
    // error and leaves the three times alone, but still raises playTimes and refreshes fillRate.
    const int32_t visit = data.playTimes++;
    // Whole seconds, rounded up: 90.4 seconds of play with 30 away give 61.
    const double seconds = std::ceil(playingTime.GetTime() - backTime.totalSeconds);
    switch (visit) {
      case 0:
        data.first = seconds;
        break;
      case 1:
        data.second = seconds;
        break;
      case 2:
        data.third = seconds;
        break;
      default:
        engine::Debug::LogError("Playing times is out of counting range!");
        break;
    }
    const size_t related = cur->relatedWardrobe.size();
    float sum = cur->GetFillRate();
    for (const auto& w : cur->relatedWardrobe)
      if (w) sum += w->GetFillRate();
    // The sum is floored to hundredths before it is averaged: rates of 0.806 and 0.5 with one
    // related wardrobe add up to 1.306, become 1.30 and give 0.65.
    const float rounded = std::floor(sum * 100) / 100;
    data.fillRate = related == 0 ? rounded : rounded / static_cast<float>(related + 1);
  }
  cur->StopAnim();
  curWardrobe = nullptr;
}

std::string LevelController::Report(
    const std::function<std::string(const WardrobePlayingData&)>& field) const {
  std::string out;
  const int32_t areas = static_cast<int32_t>(playingDatas.size());
  // Walks the numbers 1 to the count of records, so areaIndex values have to run from 1 without
  // gaps. Times of 12 and 7 for areas 1 and 2 read "12,7"; a number without a record is reported
  // with the default values.
  for (int32_t area = 1; area <= areas; ++area) {
    auto it = playingDatas.find(area);
    const std::string value = field(it == playingDatas.end() ? WardrobePlayingData{} : it->second);
    out += area == 1 ? value : "," + value;
  }
  return out;
}

std::string LevelController::GetFirstPlayTime() const {
  return Report([](const WardrobePlayingData& d) { return Text(d.first); });
}
std::string LevelController::GetSecondPlayTime() const {
  return Report([](const WardrobePlayingData& d) { return Text(d.second); });
}
std::string LevelController::GetThirdPlayTime() const {
  return Report([](const WardrobePlayingData& d) { return Text(d.third); });
}
std::string LevelController::GetFillRate() const {
  return Report([](const WardrobePlayingData& d) { return Text(d.fillRate); });
}
std::string LevelController::GetPlayTimes() const {
  return Report([](const WardrobePlayingData& d) { return std::to_string(d.playTimes); });
}

// ---------------------------------------------------------------- decoration, content

void LevelController::DecorateAlpha(bool transparent) {
  // The flag is set whether or not the object is found, so a level without it is searched only
  // once.
  if (!decorateSearched_) {
    decorateSearched_ = true;
    if (engine::Transform* t = transform().FindDeep("Princess_huapai")) decorate = &t->gameObject();
  }
  if (decorate) decorate->SetActive(!transparent);
}

void LevelController::RefreshWardrobe() {
  wardrobes.clear();
  if (!wardrobe) {
    if (engine::Transform* t = transform().FindDeep("Wardrobes")) wardrobe = t;
  }
  if (!wardrobe) {
    engine::Debug::LogError(LevelName() + ": no \"Wardrobes\" object");
    return;
  }
  const std::string name = LevelName();
  for (int i = 0; i < wardrobe->childCount(); ++i) {
    engine::Transform* child = wardrobe->GetChild(i);
    // Children are renamed to their position, counted from 1, and the same number goes into the
    // name given to RefreshCollider. A child without a WardrobeBase is renamed but not listed.
    child->gameObject().SetName(std::to_string(i + 1));
    WardrobeBase* w = child->gameObject().GetComponent<WardrobeBase>();
    if (!w) continue;
    w->RefreshCollider(name + "_" + std::to_string(i + 1), princess);
    wardrobes.emplace_back(w);
  }
}

// Covers only the level's content. The state, current wardrobe, ghost and visit records are not
// included and start afresh with each loaded level.
void LevelController::Serialize(engine::Archive& ar) {
  ar("princess", princess);
  ar("wardrobe", wardrobe);
  ar("wardrobes", wardrobes);
  ar("basketController", basketController);
  ar("defaultSettings", defaultSettings);
  ar("closeSettings", closeSettings);
}
