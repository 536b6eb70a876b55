// The game manager's lifecycle: scene start, level set-up, the basket row's
// view, the progress bar's set-up, the tap to start and the button wiring.
#include "game/game_manager.h"

#include <algorithm>
#include <cmath>

#include "content/resources_manager.h"
#include "core/basket_controller.h"
#include "core/basket_row_view.h"
#include "core/config_tables.h"
#include "core/level_controller.h"
#include "core/special_level_controller.h"
#include "core/ui_event.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/instantiate.h"
#include "engine/log.h"
#include "engine/particle_system.h"
#include "engine/physics_raycaster.h"
#include "engine/player_prefs.h"
#include "engine/prefab.h"
#include "engine/resources.h"
#include "engine/run_state.h"
#include "engine/texture.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/raw_image_raycast.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/count_down.h"
#include "game/game_flow_hooks.h"
#include "game/debug_panel.h"
#include "game/novice_guidance.h"
#include "game/princess_popup.h"
#include "game/stored_keys.h"
#include "game/stored_progress.h"
#include "game/utils.h"
#include "platform/analytics/analytics_keys.h"
#include "platform/analytics/debug_log_controller.h"
#include "platform/analytics/firebase_log.h"
#include "platform/consent/top_gdpr_tips.h"
#include "platform/native/vt_native.h"
#include "platform/sound/common.h"

namespace {
// DisplayedLevel clamps to this number, so later loops keep showing 120 rather than counting on.
constexpr int32_t kMaxDisplayedLevel = 120;
// Relative to a rest scale of 1.0, which the release in WirePressScale returns to.
constexpr float kPressScale = 0.875f;
constexpr float kPressTime = 0.15f;
// The tap hint's press: scale, dip (UI units) and half a press (seconds).
constexpr float kTapHintScale = 0.86f;
// Subtracted from the hand's local y, so the press moves it downwards.
constexpr float kTapHintDip = 14.0f;
constexpr float kTapHintTime = 0.45f;
}  // namespace

// ---------------------------------------------------------------- statics

void GameManager::ResetStatics() {
  // The values repeat the initialisers in the class, so a change to one needs the same change in
  // the other. levelCount is left as it is, and the stored progress is not touched: with loop back
  // at 0, the next InitLevel takes the stored loop again.
  Instance = nullptr;
  inGame = false;
  loop = 0;
  level = 1;
  startTime = {};
  levelStartSeconds = 0;
  princessLevel = 0;
  showPrincessLevel = 0;
  restartClicked = false;
  jumpGdpr = false;
  needGuide = false;
  step = GuideStep::None;
  Vibrate = true;
  Sound = true;
  Music = true;
  lastPlaySoundTime = 0;
}

void GameManager::LoadTemplate() {
  ItemsTemplateData::Reload("Config/ItemsTemplateData");
  BasketTemplateData::Reload("Config/BasketTemplateData");
  SkinItemTemplateData::Reload("Config/SkinItemTemplateData");
  WardrobeTemplateData::Reload("Config/WardrobeTemplateData");
  ItemsStoreTemplateData::Reload("Config/ItemsStoreTemplateData");
}

// A loop replays levels 3 to levelCount, which is why it adds levelCount - 2. With 30 levels,
// level 30 in loop 0 shows 30 and level 3 in loop 1 shows 3 + 28 = 31, so the number runs on
// without a gap. Level 10 in loop 4 gives 122 and shows 120. The sum is made in 64 bits so that a
// huge loop cannot overflow before the clamp.
int32_t GameManager::DisplayedLevel(int32_t level, int32_t loop) {
  const int64_t n = int64_t{level} + int64_t{loop} * (levelCount - 2);
  return static_cast<int32_t>(std::clamp<int64_t>(n, 0, kMaxDisplayedLevel));
}

bool GameManager::GuideGateOpen() { return !needGuide || step == GuideStep::Step10; }

float GameManager::Rate() const { return total > 0 ? progress / total : 0.0f; }

// ---------------------------------------------------------------- lifecycle

void GameManager::Awake() {
  // The puzzle reaches the game flow through these while this scene lives.
  hooks_ = std::make_unique<GameFlowHooks>();
  // Registered as a raw pointer while hooks_ keeps the ownership, so OnDestroy has to unregister
  // it before it frees the object.
  SetGameManagerInstance(hooks_.get());
}

void GameManager::OnEnable() {
  TopGdprTips::Create();
  StartCoroutine(HookConsentNotice());
}

// A tap on the consent notice ends the level the way leaving it does.
engine::Routine GameManager::HookConsentNotice() {
  // The notice is looked up after the wait, not before it. The callback holds a Ref instead of
  // `this`, since the tap can come at a moment when this manager is gone.
  co_await engine::WaitForSeconds(0.15f);
  engine::Ref<GameManager> self(this);
  if (TopGdprTips* notice = TopGdprTips::Inst.get())
    notice->SetOutGameLevelEnd([self] {
      if (GameManager* m = self.get()) m->GdprLevelEnd();
    });
}

// The order matters. Instance is set before the set-up steps because the hooks forward through it;
// InitLevel comes before InitProgress, which reads the level it loaded; and the automatic start
// comes after both, as it opens the doors of that level.
void GameManager::Start() {
  if (UIEvent* b = finish.get()) finishImage = b->GetComponent<engine::Image>();
  if (engine::Image* e = encourage.get()) {
    encourageTra = &e->transform();
    encouragePos_ = e->transform().localPosition();
  }
  PlayBackground("BGM:bg");
  // InitLevel has not run yet, so this marks the level number held in the static, not one freshly
  // read from the store.
  if (princess) WriteInt(kPrincessLevelTaken.For(level), 1);
  Instance = this;
  StartCoroutine(HeartBeat());
  // inGame is static and turns true on the first tap to start. A scene reloaded after that skips
  // the settings, the debug panel and the first award.
  if (!inGame) {
    InitSettings();
    DebugPanel::Create();  // hidden until its gesture, for the whole run
    // The bridge's own ads stay off: the host activity shows the game's ads.
    VTNative::Instance().SetAdsRemoved(true);
    if (ReadInt(kFirstAward) == 0) {
      // The mark and the award commit together: a run killed in between
      // neither loses the award nor pays it twice.
      engine::PlayerPrefs::Batch together;
      // The mark makes this a one-time award: later runs read 1 and skip the block.
      WriteInt(kFirstAward, 1);
      // Counted onto the stored balance (not onto this fresh instance's 0).
      Cash = stored_progress::Cash();
      RefreshCash(200);
    }
  }
  InitCash();
  InitLevel();
  InitNoviceGuidance();
  InitProgress();
  // With ads removed the remove-ads button goes; otherwise it only gives its feedback.
  if (UIEvent* b = removeAds.get()) {
    if (Common::IsAdsRemoved()) {
      Utils::ActiveObj(&b->gameObject(), false);
    } else {
      b->onPointerClick.AddListener([](engine::PointerEventData&, engine::GameObject&) {
        TouchFeedback(1);
        PlaySound("Common:button");
      });
    }
  }
  // A scene reloaded during play has three outcomes. Normally the level starts at once, without a
  // tap. After a restart the start screen stays and just the hand is hidden. With jumpGdpr set the
  // start screen stays as on a first launch, and the next start clears the flag.
  if (inGame && !jumpGdpr) {
    if (restartClicked) {
      Utils::ActiveObj(tapAni.get(), false);
    } else {
      OnTapToStartClicked();
    }
  }
  // Still on the start screen: the hand (when shown) keeps tapping.
  if (engine::CanvasGroup* group = startGroup.get(); group && group->blocksRaycasts) PlayTapHint();
  if (loop == 0 && level == 2) Common::ShowFirstTimeRate();
  if (!showIap) ShowPrincess();
  WireButtons();
  // Cleared at the end because the start decision above still needs it; left set, it would hold
  // back the automatic start of the next level's scene.
  restartClicked = false;
}

// The row texture is checked each frame so that it follows a change in the row image's size.
void GameManager::Update() {
  FitBasketTexture();
  UpdateTask();
}

void GameManager::OnDestroy() {
  if (TopGdprTips* notice = TopGdprTips::Inst.get()) notice->RemoveOutGameLevelEnd();
  // Unregisters just its own hooks. If another scene's manager has already registered in its
  // Awake, that registration must survive this one's destruction; the same goes for Instance
  // below.
  if (hooks_ && GameManagerInstance() == hooks_.get()) SetGameManagerInstance(nullptr);
  hooks_.reset();
  if (Instance.get() == this) Instance = nullptr;
}

// ---------------------------------------------------------------- level set-up

void GameManager::InitLevel() {
  startTime = std::chrono::system_clock::now();
  levelStartSeconds = engine::Time::realtimeSinceStartup();
  WriteInt(kCurrentGameLevelSkip, 0);
  // Out-of-range or text values are read into range (stored_progress.h).
  const int32_t storedLoop = stored_progress::Loop();
  // A loop already counted in this run wins over the stored one; 0 means none has been set yet.
  if (loop == 0) loop = storedLoop;
  level = stored_progress::Level();
  tempLevel = level;

  int32_t shown = 0;
  std::string path;
  if (princess) {
    if (engine::Text* t = levelText.get()) t->SetText("BONUS LEVEL");
    // Takes 7 off once, so 7 stays 7, 8 becomes 1 and 14 becomes 7.
    realPrincessLevel = princessLevel <= 7 ? princessLevel : princessLevel - 7;
    path = "Prefabs/PrincessLevel/level" + std::to_string(realPrincessLevel);
  } else {
    shown = DisplayedLevel(level, storedLoop);
    if (engine::Text* t = levelText.get()) t->SetText("LEVEL " + std::to_string(shown));
    princessLevel = 0;
    realPrincessLevel = 0;
    WriteInt(kCurrentV, shown);
    path = "Prefabs/Level/level" + std::to_string(level);
  }

  // A null result has two meanings: either nothing could be loaded, or a dressing level was found
  // and specialLevel is set. That is why specialLevel is tested before the missing controller
  // below.
  LevelController* controller = LoadLevelPrefab(path);
  // A level whose prefab is there but cannot be read is skipped for the
  // next one in playing order (each level tried once), not shown as a start
  // screen for ever. Without a prefab the scene runs without a level.
  for (int32_t tries = 1;
       !controller && !specialLevel && !princess && tries < levelCount && LevelPrefabExists(path); ++tries) {
    // Moves `level` and the stored progress on, so the path and the shown number have to be
    // rebuilt afterwards.
    SkipUnreadableLevel(path);
    path = "Prefabs/Level/level" + std::to_string(level);
    shown = DisplayedLevel(level, engine::PlayerPrefs::GetInt(levelLoopKey, 0));
    controller = LoadLevelPrefab(path);
  }
  if (specialLevel) {
    InitSpecialLevel();
  } else if (!controller) {
    engine::Debug::LogError("GameManager: no level at '" + path + "'; the scene runs without a level");
  } else {
    levelController = controller;
    controller->Init();
    if (engine::Camera* cam = camera.get()) controller->SetCamera(*cam);
    SetUpBasketView();
  }

  // A bonus level is stored as -1, since `shown` stays 0 for it and is no level number.
  WriteInt(kCurrentGameLevel, princess ? -1 : shown);
  if (ReadInt(kIsOpenLog) == 1) {
    if (PrincessOfferApplies(shown)) {
      engine::Debug::Log("特殊关卡");
    } else {
      DebugLogController::markLevelStart(ReadInt(kCurrentGameLevel));
      FirebaseLog::GameLevel(FirebaseLog::gameLevels, shown);
    }
  }
  if (engine::PlayerPrefs::GetInt("isStart", 0) == 1 && !PrincessOfferApplies(shown))
    CountDown::StartCuntDown();
}

bool GameManager::PrincessOfferApplies(int32_t n) { return PrincessPopup::CanShow(n); }

LevelController* GameManager::LoadLevelPrefab(const std::string& path) {
  std::shared_ptr<engine::Prefab> prefab = ResourcesManager::Load<engine::Prefab>(path, false);
  engine::GameObject* root = prefab ? engine::Instantiate(*prefab, game.get()) : nullptr;
  LevelController* controller = root ? root->GetComponent<LevelController>() : nullptr;
  if (root && !controller) {
    // The dressing level's root stays in the scene; the caller learns of it through specialLevel.
    if (auto* special = root->GetComponent<SpecialLevelController>()) {
      specialLevel = special;
      return nullptr;
    }
    // The root has neither controller, so it is removed; otherwise it would remain under the game
    // root beside the next level tried.
    engine::Destroy(*root);
  }
  return controller;
}

// Tells a prefab that exists but cannot be read from one that is absent. Without this check an
// absent prefab would also push the player's stored progress forward.
bool GameManager::LevelPrefabExists(const std::string& path) {
  return engine::Engine::Current().resources().Find(path, engine::AssetKind::Prefab).has_value();
}

void GameManager::SkipUnreadableLevel(const std::string& path) {
  // Past the last level, play goes on at level 3 of the next loop, so levels 1 and 2 are not
  // replayed. With 30 levels, 29 goes to 30, and 30 goes to 3 with the loop raised by one.
  int32_t next = level + 1;
  if (next > levelCount) {
    next = 3;
    ++loop;
    engine::PlayerPrefs::SetInt(levelLoopKey, loop);
  }
  engine::Debug::LogError("GameManager: the level at '" + path + "' cannot be read; skipping to level " +
                          std::to_string(next));
  // tempLevel is set equal to level here just as in InitLevel, so the two agree once loading is
  // done.
  level = tempLevel = next;
  engine::PlayerPrefs::SetInt(levelSaveKey, level);
  const int32_t shown = DisplayedLevel(level, engine::PlayerPrefs::GetInt(levelLoopKey, 0));
  if (engine::Text* t = levelText.get()) t->SetText("LEVEL " + std::to_string(shown));
  WriteInt(kCurrentV, shown);
}

void GameManager::InitNoviceGuidance() { NoviceGuidance::Init(*this); }

void GameManager::SetUpBasketView() {
  // Either reference may be absent, and the row then stays unconnected.
  engine::Camera* rowCamera = RowCamera();
  engine::RawImage* image = basketTex.get();
  if (!rowCamera || !image) return;
  ConnectBasketRowView(*rowCamera, *image);
  FitBasketTexture();
}

void GameManager::FitBasketTexture() {
  if (engine::Camera* rowCamera = RowCamera(); rowCamera && basketTex)
    FitBasketRowTexture(*rowCamera, *basketTex.get(), basketTarget_);
}

void GameManager::InitProgress() {
  if (engine::Transform* a = arrow.get()) arrowPos = a->localPosition();
  // The total is what the row's Init returns, so this call prepares the row as well as measuring
  // it. With neither kind of level loaded, total stays 0 and Rate() answers 0.
  if (LevelController* c = levelController.get())
    if (BasketController* row = c->basketController.get()) total = row->Init();
  if (SpecialLevelController* s = specialLevel.get()) total = static_cast<float>(s->PiecesToWear());
  // The mask starts inset by the full bar length, which is the state for zero progress.
  padding = engine::Vector4(0, 0, 0, kBarLength);
  if (engine::RectMask2D* m = mask.get()) m->padding = padding;
  // With a bar of 500 units the stars sit at 275, 400 and 500.
  if (engine::Image* s = star1.get()) s->transform().SetLocalPosition({0, kBarLength * Star1Height, 0});
  if (engine::Image* s = star2.get()) s->transform().SetLocalPosition({0, kBarLength * Star2Height, 0});
  if (engine::Image* s = star3.get()) s->transform().SetLocalPosition({0, kBarLength * Star3Height, 0});
}

// ---------------------------------------------------------------- start

void GameManager::OnTapToStartClicked() {
  // Both flags are read before kIsStart is written below, so the game start is logged on the first
  // start alone.
  const int32_t isStart = ReadInt(kIsStart);
  const int32_t isOpenLog = ReadInt(kIsOpenLog);
  CountDown::StartCuntDown();
  if (isStart == 0) {
    if (isOpenLog == 1) DebugLogController::markGameStart();
    WriteInt(kIsStart, 1);
  }
  jumpGdpr = false;
  inGame = true;
  Utils::ControlCanvasGroup(startGroup.get(), false);
  StopTapHint();
  // While guidance is on, the restart button is not shown from here.
  if (!needGuide) ShowRestart(true);
  StartCoroutine(ShowNextRV());
  LevelController* c = levelController.get();
  // Without a level controller there are no wardrobe doors to open: a dressing level has its own
  // start, and a scene without a level stops here.
  if (!c) {
    if (specialLevel) StartSpecialLevel();
    return;
  }
  // Applies to level 4 of the first loop. The mark is written in the callback given to the door,
  // not at the tap, so a run that ends before the callback leaves it unset.
  if (ReadInt(kFirstPopupRemoveAds) == 0 && level == 4 && engine::PlayerPrefs::GetInt(levelLoopKey, 0) == 0) {
    c->OpenWardrobeDoor([] { WriteInt(kFirstPopupRemoveAds, 1); });
  } else {
    c->OpenWardrobeDoor({});
  }
}

void GameManager::PlayTapHint() {
  engine::GameObject* hand = tapAni.get();
  if (!hand || !hand->activeInHierarchy()) return;
  engine::Transform& t = hand->transform();
  engine::DOKill(t);
  // Recorded before the tweens move the hand, because StopTapHint puts it back here.
  tapHintPos_ = t.localPosition();
  t.SetLocalScale(engine::Vector3::one());
  // A press: the hand shrinks a little and dips towards the label, and back.
  engine::DOScale(t, kTapHintScale, kTapHintTime)
      .SetEase(engine::Ease::InOutSine)
      .SetLoops(-1, engine::LoopType::Yoyo);
  engine::DOLocalMoveY(t, tapHintPos_.y - kTapHintDip, kTapHintTime)
      .SetEase(engine::Ease::InOutSine)
      .SetLoops(-1, engine::LoopType::Yoyo);
}

void GameManager::StopTapHint() {
  engine::GameObject* hand = tapAni.get();
  if (!hand) return;
  engine::Transform& t = hand->transform();
  // No tween was running, so tapHintPos_ may never have been recorded; going on could move the
  // hand to the zero position.
  if (engine::DOKill(t) == 0) return;
  t.SetLocalScale(engine::Vector3::one());
  t.SetLocalPosition(tapHintPos_);
}

void GameManager::OnTapToStart() {
  // The start screen takes one tap; afterwards it no longer blocks input.
  engine::CanvasGroup* group = startGroup.get();
  // The automatic start in Start() also switches the group off, so a late tap cannot start the
  // level twice.
  if (group && !group->blocksRaycasts) return;
  OnTapToStartClicked();
}

// ---------------------------------------------------------------- buttons

void GameManager::WirePressScale(UIEvent* button, engine::Transform* scaled,
                                 std::function<void()> onReleased) {
  if (!button || !scaled) return;
  // The listeners hold a Ref and test it, as the scaled object may be gone when the pointer event
  // arrives.
  engine::Ref<engine::Transform> target(scaled);
  button->onPointerDown.AddListener([target](engine::PointerEventData&, engine::GameObject&) {
    if (!target) return;
    engine::DOKill(*target);
    engine::DOScale(*target, kPressScale, kPressTime);
  });
  button->onPointerUp.AddListener(
      [target, onReleased = std::move(onReleased)](engine::PointerEventData&, engine::GameObject&) {
        if (!target) return;
        // Stops a press still shrinking the button, so that two scale tweens do not pull at it
        // together after a quick tap.
        engine::DOKill(*target);
        engine::Tween back = engine::DOScale(*target, 1.0f, kPressTime);
        // Runs when the button is back at full size, not at the moment of release.
        if (onReleased) back.OnComplete(onReleased);
      });
}

void GameManager::WireButtons() {
  engine::Ref<GameManager> self(this);
  // Turns a member function into a click listener that does nothing once this manager is gone.
  auto click = [self](void (GameManager::*handler)()) {
    return [self, handler](engine::PointerEventData&, engine::GameObject&) {
      if (self) (self.get()->*handler)();
    };
  };
  auto transformOf = [](const engine::Ref<UIEvent>& b) { return b ? &b->transform() : nullptr; };

  if (UIEvent* b = tapToStart.get()) b->onPointerClick.AddListener(click(&GameManager::OnTapToStart));
  if (UIEvent* b = setting.get()) {
    WirePressScale(b, transformOf(setting));
    b->onPointerClick.AddListener(click(&GameManager::OnSettingClicked));
  }
  if (UIEvent* b = revert.get()) b->onPointerClick.AddListener(click(&GameManager::OnRevertClicked));
  if (UIEvent* b = finish.get()) {
    // A green finish button has its green state applied again after the press has returned it to
    // scale 1.
    WirePressScale(b, transformOf(finish), [self] {
      if (self && self->isGreen) self->ChangeFinishState(true);
    });
    b->onPointerClick.AddListener(click(&GameManager::OnFinishClicked));
  }
  if (UIEvent* b = restart.get()) {
    WirePressScale(b, transformOf(restart));
    b->onPointerClick.AddListener(click(&GameManager::OnRestartClicked));
  }
  if (UIEvent* b = complete.get()) {
    WirePressScale(b, transformOf(complete));
    b->onPointerClick.AddListener(click(&GameManager::OnCompleteClicked));
  }
  if (UIEvent* b = next.get()) {
    WirePressScale(b, transformOf(next));
    b->onPointerClick.AddListener(click(&GameManager::OnNextClicked));
  }
  if (UIEvent* b = next_rv.get()) {
    WirePressScale(b, transformOf(next_rv));
    b->onPointerClick.AddListener(click(&GameManager::OnNextRVClicked));
  }
}

// ---------------------------------------------------------------- fields

void GameManager::Serialize(engine::Archive& ar) {
  // The strings are the field names used in the serialized scene, so renaming one cuts it off from
  // the saved data. Beside the references, just princess and showIap are read here; the per-scene
  // state such as total and progress is rebuilt in Start.
  ar("camera", camera);
  ar("game", game);
  ar("ui", ui);
  ar("princess", princess);
  ar("showIap", showIap);
  ar("basketTex", basketTex);
  ar("levelText", levelText);
  ar("encourage", encourage);
  ar("startGroup", startGroup);
  ar("tapAni", tapAni);
  ar("tapToStart", tapToStart);
  ar("setting", setting);
  ar("removeAds", removeAds);
  ar("restart", restart);
  ar("next", next);
  ar("next_rv", next_rv);
  ar("revert", revert);
  ar("finish", finish);
  ar("cashBar", cashBar);
  ar("complete", complete);
  ar("cashText", cashText);
  ar("cashIcon", cashIcon);
  ar("completePic", completePic);
  ar("completePicTran", completePicTran);
  ar("door", door);
  ar("door_l", door_l);
  ar("door_r", door_r);
  ar("progressbar", progressbar);
  ar("par", par);
  ar("mask", mask);
  ar("arrow", arrow);
  ar("star1", star1);
  ar("star2", star2);
  ar("star3", star3);
  ar("timer", timer);
  ar("timerText", timerText);
  ar("adaptionObjs", adaptionObjs);
}

// Hands ResetStatics to the engine's run state. A new static that must not carry over into another
// run needs its own line in ResetStatics.
TN_RUN_STATE("GameManager", [] { GameManager::ResetStatics(); });
