// The way out of a level: the camera's move back to the closet, the level
// exit of the complete and next buttons, the end sequence that opens the
// success screen and stores the next level, and the encouragement picture.
#include <string>

#include "core/basket_controller.h"
#include "core/level_controller.h"
#include "core/ui_event.h"
#include "core/wardrobe_base.h"
#include "engine/application.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/player_prefs.h"
#include "engine/random.h"
#include "engine/texture.h"
#include "engine/transform.h"
#include "engine/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/game_manager.h"
#include "game/princess_popup.h"
#include "game/success.h"
#include "game/utils.h"

namespace {
constexpr float kCameraBack = 0.7f;
constexpr float kRowIn = 0.5f;
}  // namespace

// Runs in two waits: the move itself, with the level in MoveCamera, then the caller's delay, with
// the level already Idle. A delay of 0.5 brings callBack after about 1.2 seconds. The callback
// also runs when there is no level controller.
engine::Routine GameManager::MoveBackCamera(float delay, std::function<void()> callBack, bool hideBasket) {
  LevelController* c = levelController.get();
  if (c) {
    // The state must be read before it becomes MoveCamera below. In revert mode the button is
    // still enlarged, and ShowRevert only slides it, so its scale is put back here.
    if (c->state == LevelState::Revert)
      if (UIEvent* b = revert.get()) engine::DOScale(b->transform(), 1.0f, 0.2f);
    ShowFinish(false, {});
    ShowRevert(false, {});
    c->SetState(LevelState::MoveCamera);
    if (WardrobeBase* cur = c->curWardrobe.get()) cur->OpenWardrobe(false);
    if (BasketController* row = c->basketController.get()) row->MoveInOutScreen(false, kCameraBack);
    if (engine::Camera* cam = camera.get()) {
      const CameraSettings& pose = c->closeSettings;
      engine::Transform& t = cam->transform();
      engine::DOMove(t, pose.cameraPos, kCameraBack).SetEase(engine::Ease::Linear);
      engine::DOLocalRotate(t, pose.cameraRot, kCameraBack).SetEase(engine::Ease::Linear);
      engine::Ref<engine::Camera> ref(cam);
      // The focal length is driven by a getter and a setter that run on every step, so both test
      // the Ref in case the camera is gone. SetTarget ties the tween to the camera.
      engine::DOTween::To([ref] { return ref ? ref->focalLength() : 0.0f; },
                          [ref](float v) {
                            if (ref) ref->SetFocalLength(v);
                          },
                          pose.cameraFocalLength, kCameraBack)
          .SetEase(engine::Ease::Linear)
          .SetTarget(*cam);
    }
  }
  // As long as the camera tweens and the row's way out, so the level turns Idle only when they are
  // done.
  co_await engine::WaitForSeconds(kCameraBack);
  // Fetched again because the level may have gone during the wait; the pointer from before it must
  // not be used.
  c = levelController.get();
  if (c) {
    c->SetState(LevelState::Idle);
    // The finish button passes false and gets the row back for more play; the callers that end the
    // level pass true and the row stays out.
    if (!hideBasket)
      if (BasketController* row = c->basketController.get()) row->MoveInOutScreen(true, kRowIn);
  }
  co_await engine::WaitForSeconds(delay);
  if (callBack) callBack();
}

void GameManager::LevelExit() {
  LevelController* c = levelController.get();
  // With a wardrobe open the camera has to travel back first, and LevelFinish follows as the
  // callback. Otherwise the camera is left where it is and the end sequence starts right away.
  if (c && c->state != LevelState::Idle && c->curWardrobe) {
    engine::Ref<GameManager> self(this);
    StartCoroutine(MoveBackCamera(
        0.5f,
        [self] {
          if (self) self->LevelFinish();
        },
        true));
    return;
  }
  if (c) {
    c->RecordPlayingData();
    if (BasketController* row = c->basketController.get()) row->MoveInOutScreen(false, 0.5f);
  }
  LevelFinish();
}

void GameManager::LevelFinish() { StartCoroutine(ShowSuccess()); }

engine::Routine GameManager::ShowSuccess() {
  if (UIEvent* rv = next_rv.get()) rv->gameObject().SetActive(false);
  // A skip by video goes straight to the success screen. The other ways out get the fireworks, and
  // the complete button gets the curtain before them.
  if (!nextRVClicked) {
    co_await engine::WaitForSeconds(0.6f);
    if (completeClicked) {
      // The curtain shuts, the finished room shows behind it, the curtain opens.
      if (engine::Transform* l = door_l.get()) engine::DOLocalMoveX(*l, -270.0f, 0.5f);
      if (engine::Transform* r = door_r.get()) engine::DOLocalMoveX(*r, 270.0f, 0.5f);
      // The halves need 0.5 seconds to meet, so this leaves 0.25 with the curtain shut before the
      // picture is switched in unseen.
      co_await engine::WaitForSeconds(0.75f);
      const std::string picture = princess ? "UI/Princess/" + std::to_string(realPrincessLevel)
                                           : "UI/Texture1/" + std::to_string(level);
      if (engine::RawImage* pic = completePic.get()) {
        pic->SetTexture(Utils::LoadAssetByRelativePath<engine::Texture2D>(picture));
        // The screen height in units of a layout 1080 wide, used for both sides of a square: 1440
        // x 2960 pixels give 2960 * 1080 / 1440 = 2220. The max keeps a width of zero from
        // dividing.
        const float side = static_cast<float>(engine::Screen::height()) * 1080.0f /
                           static_cast<float>(std::max(1, engine::Screen::width()));
        if (engine::RectTransform* rt = completePicTran.get()) rt->SetSizeDelta({side, side});
        pic->gameObject().SetActive(true);
      }
      co_await engine::WaitForSeconds(0.25f);
      if (engine::Transform* l = door_l.get()) engine::DOLocalMoveX(*l, -810.0f, 0.75f);
      if (engine::Transform* r = door_r.get()) engine::DOLocalMoveX(*r, 810.0f, 0.75f);
      co_await engine::WaitForSeconds(0.75f);
    }
    PlaySound("SFX:fireworks");
    co_await engine::WaitForSeconds(0.25f);
    if (engine::GameObject* fx = Utils::InstantiateDump("Particles/Prefabs/ZEB310_effect_Standby", ui.get()))
      fx->transform().SetLocalPosition({-100, 500, 0});
    TouchFeedback(2);
    co_await engine::WaitForSeconds(2.0f);
  }

  // A level that was skipped counts as full, whatever was really placed.
  const float rate = (nextRVClicked || completeClicked) ? 1.0f : Rate();
  engine::GameObject* screen = Utils::InstantiateDump("Prefabs/Finish_New", ui.get());
  Success* success = screen ? screen->GetComponentInChildren<Success>(true) : nullptr;
  if (success) {
    success->ShowProgress(rate, princess ? 0 : level);
  } else {
    engine::Debug::LogError("GameManager: 'Prefabs/Finish_New' gives no success screen");
  }

  // Princess levels stop here, so they do not move the stored level on.
  if (princess) co_return;
  // The level and the loop count commit together: a run killed between them
  // would replay level 30 with the next loop's number.
  engine::PlayerPrefs::Batch together;
  // With levelCount at 30, level 12 leads to 13, while 30 gives 31, which is past the end: play
  // goes on at level 3 with the loop count one higher. The loop count stops at INT32_MAX.
  int32_t t = tempLevel + 1;
  if (t > levelCount) {
    t = 3;
    level = 0;
    if (loop < INT32_MAX) ++loop;
    engine::PlayerPrefs::SetInt(levelLoopKey, loop);
    PrincessPopup::ClearShowed();
  }
  // Only the next level is noted here. The level field keeps the finished one, or 0 after a wrap,
  // until LevelClose copies tempLevel into it.
  tempLevel = t;
  engine::PlayerPrefs::SetInt(levelSaveKey, t);
}

void GameManager::LevelClose() { level = tempLevel; }

// ---------------------------------------------------------------- encouragement

void GameManager::ShowEncourage() {
  // One picture at a time: calls made while one is showing are dropped, not queued.
  if (encouraging || !encourage) return;
  StartCoroutine(Encourage());
}

engine::Routine GameManager::Encourage() {
  engine::Image* image = encourage.get();
  if (!image) co_return;
  encouraging = true;
  TouchFeedback(2);
  PlaySound("SFX:encourage");
  const int picture = engine::Random::Range(1, 6);
  image->SetSprite(Utils::LoadAssetByRelativePath<engine::Sprite>("UI/encourage_" + std::to_string(picture)));
  if (image->sprite()) image->SetNativeSize();
  const float tilt = engine::Random::Range(0, 2) == 1 ? -12.0f : 12.0f;
  // The last run faded the image out, so without this reset the next picture would stay invisible.
  image->SetColor(engine::Color::white());
  engine::Transform& t = image->transform();
  // Starts 50 units below the resting place and rises to it during the fade. Placing it from
  // encouragePos_ and not from where it stands keeps repeated runs from drifting.
  t.SetLocalPosition(encouragePos_ - engine::Vector3(0, 50, 0));
  t.SetLocalEulerAngles(engine::Vector3::zero());
  t.SetLocalScale(engine::Vector3::zero());
  engine::DOScale(t, 1.0f, 0.25f);
  co_await engine::WaitForSeconds(0.1f);
  // The image may be destroyed during a wait, and t refers to its transform, so this is tested
  // after each wait that has more tweens to start.
  if (!encourage) co_return;
  engine::DOLocalRotate(t, {0, 0, tilt}, 0.35f);
  co_await engine::WaitForSeconds(0.35f);
  if (!encourage) co_return;
  // Swings through upright to the opposite tilt, from 12 to -12 degrees or the reverse, in the
  // same 0.7 seconds as the rise and the fade.
  engine::DOLocalRotate(t, {0, 0, -tilt}, 0.7f);
  engine::DOLocalMoveY(t, encouragePos_.y, 0.7f);
  engine::DOFade(*image, 0.0f, 0.7f);
  co_await engine::WaitForSeconds(0.7f);
  // Cleared only after the last tweens have had their time, so a new run cannot start on a
  // transform still in motion.
  encouraging = false;
}
