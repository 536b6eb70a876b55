// The game scene's hub: restores the player's progress, builds the level
// from its prefab, runs the heads-up display (progress bar and stars, cash,
// title, buttons, curtain), the camera moves between a wardrobe and the
// closet, the end sequence and the step to the next level. Every other
// component reaches the game flow through GameManager::Instance (and the
// puzzle through the IGameManager calls it implements).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/game_manager_hooks.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "game/stored_keys.h"

namespace engine {
class Camera;
class CanvasGroup;
class GameObject;
class Image;
class ParticleSystem;
class RawImage;
class RectMask2D;
class RectTransform;
class RenderTexture;
class Text;
class Transform;
}  // namespace engine
class Finger;
class LevelController;
class SpecialLevelController;
class UIEvent;

class GameManager : public engine::Component {
  TN_COMPONENT(GameManager)
 public:
  // --- process-wide state (survives scene reloads; reset only by ResetStatics) ---
  static inline int32_t levelCount = 30;
  // The stored keys of the level, the loop, the guidance and the cash
  // (game/stored_keys.h holds every key).
  static inline const char* levelSaveKey = kPlayerLevel.key;
  static inline const char* levelLoopKey = kPlayerLoop.key;
  static inline const char* NoviceGuidanceKey = kNoviceGuidance.key;
  static inline const char* CurrencySaveKey = kPlayerCash.key;
  static inline engine::Ref<GameManager> Instance;
  static inline bool inGame = false;
  static inline int32_t loop = 0;
  static inline int32_t level = 1;
  static inline std::chrono::system_clock::time_point startTime{};
  // The same moment on the engine's clock (the simulated one when headless),
  // from which the success screen reports the level's seconds.
  static inline double levelStartSeconds = 0;
  static inline int32_t princessLevel = 0;
  static inline int32_t showPrincessLevel = 0;
  static inline bool restartClicked = false;
  static inline bool jumpGdpr = false;
  static inline bool needGuide = false;
  static inline GuideStep step = GuideStep::None;
  static inline bool Vibrate = true;
  static inline bool Sound = true;
  static inline bool Music = true;
  static inline float lastPlaySoundTime = 0;

  static constexpr float Star1Height = 0.55f;
  static constexpr float Star2Height = 0.8f;
  static constexpr float Star3Height = 1.0f;
  static constexpr float CompleteHeight = 0.75f;
  static constexpr float kBarLength = 500.0f;

  // --- scene references ---
  engine::Ref<engine::Camera> camera;
  engine::Ref<engine::Transform> game;
  engine::Ref<engine::Transform> ui;
  bool princess = false;
  bool showIap = false;
  engine::Ref<engine::RawImage> basketTex;
  engine::Ref<engine::Text> levelText;
  engine::Ref<engine::Image> encourage;
  engine::Ref<engine::CanvasGroup> startGroup;
  engine::Ref<engine::GameObject> tapAni;
  engine::Ref<UIEvent> tapToStart, setting, removeAds, restart, next, next_rv, revert, finish, cashBar,
      complete;
  engine::Ref<engine::Text> cashText;
  engine::Ref<engine::Transform> cashIcon;
  engine::Ref<engine::RawImage> completePic;
  engine::Ref<engine::RectTransform> completePicTran;
  engine::Ref<engine::CanvasGroup> door;
  engine::Ref<engine::Transform> door_l, door_r;
  engine::Ref<engine::Transform> progressbar;
  engine::Ref<engine::ParticleSystem> par;
  engine::Ref<engine::RectMask2D> mask;
  engine::Ref<engine::Transform> arrow;
  engine::Ref<engine::Image> star1, star2, star3;
  engine::Ref<engine::Transform> timer;
  engine::Ref<engine::Text> timerText;
  std::vector<engine::Ref<engine::Transform>> adaptionObjs;

  // --- per-scene state ---
  engine::Ref<LevelController> levelController;
  // A dressing level's root, hosted instead of a level controller.
  engine::Ref<SpecialLevelController> specialLevel;
  int32_t tempLevel = 1;
  int32_t realPrincessLevel = 0;
  float total = 0;
  float progress = 0;
  engine::Vector4 padding{0, 0, 0, 500};
  engine::Vector3 arrowPos;
  bool achieve1 = false, achieve2 = false, achieve3 = false;
  bool showComplete = false;
  bool showProgressbar = false;
  bool completeClicked = false;
  bool nextRVClicked = false;
  engine::Ref<engine::Image> finishImage;
  bool isGreen = false;
  bool encouraging = false;
  engine::Ref<engine::Transform> encourageTra;
  engine::Ref<Finger> finger;  // the guidance's hand (levels 1 and 2)
  int32_t Cash = 0;
  bool inTask = false;   // InTask
  int32_t taskType = 0;  // 2 basket task, 0 none
  int32_t taskTime = 0;  // whole seconds left on the task timer
  float second = 0;      // towards the next tick of the task timer
  bool startTiming = false;
  float watchRvTimes = 0;  // more time granted in this task

  // --- lifecycle ---
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void Serialize(engine::Archive& ar) override;

  // Back to the state of a fresh process (tests; a new run of the app).
  static void ResetStatics();

  // --- level lifecycle ---
  static void LoadTemplate();
  void InitLevel();
  void InitNoviceGuidance();
  void InitProgress();
  void OnTapToStartClicked();
  void ChangeProgress(float value);
  void ShowProgressBar();
  void HideProgress();
  void ShowFinish(bool value, std::function<void()> callBack);
  void ShowRevert(bool value, std::function<void()> callBack);
  void ChangeFinishState(bool green);
  void ReleaseRevertButton();
  void ShowRestart(bool value);
  void ShowNext(bool value);
  void ShowComplete(bool value);
  void BlockRaycast(bool value);
  void HideUI();
  void ShowEncourage();
  void LevelFinish();
  void LevelClose();
  void RewardedWatched();
  void CompleteClickedWatched();
  void GdprLevelEnd();
  // Opens a guidance step (NoviceGuidance).
  void SetStep(GuideStep value);
  void OnNoAdsPurchase();
  void ShowPrincess();
  // The princess offer's rule for the displayed level n: an odd level 3..29
  // whose princess level was not played and is not the one just offered.
  static bool PrincessOfferApplies(int32_t n);
  engine::Routine MoveBackCamera(float delay, std::function<void()> callBack, bool hideBasket);
  engine::Routine ShowSuccess();
  engine::Routine ShowNextRV();
  engine::Routine Encourage();

  // Button handlers.
  void OnFinishClicked();
  void OnRevertClicked();
  void OnRestartClicked();
  void OnCompleteClicked();
  void OnNextClicked();
  void OnNextRVClicked();
  void OnSettingClicked();
  void OnTapToStart();

  // The guidance gate: open when guidance is off or at Step10.
  static bool GuideGateOpen();
  // The displayed level number: level + loop x (levelCount - 2), at most 120.
  static int32_t DisplayedLevel(int32_t level, int32_t loop);
  // The progress ratio progress / total (0 while the level has no items).
  float Rate() const;
  // Every item of the level's basket row has been placed.
  bool AllItemsPlaced() const;

  // --- timed tasks (game_manager_task.cpp) ---
  static constexpr int32_t kBasketTask = kBasketTaskType;
  static constexpr int32_t kWardrobeTaskType = ::kWardrobeTaskType;
  // Reward code of the video that unlocks a locked wardrobe.
  static constexpr int32_t kRewardCodeWardrobeLock = 10;
  // A locked wardrobe was tapped: a video (through the rewarded-video gate)
  // unlocks it. True: the tap is taken.
  bool UnlockWardrobe(WardrobeBase& wardrobe);
  void SetInTask(int32_t type);
  void ShowTimer(int32_t time);
  void HideTimer();
  void AddTaskTime(int32_t time);
  void OnTaskOver(bool success);
  // The task timer's frame: ticks, and ends the task won or opens the offer.
  void UpdateTask();
  // The level's time is up and more time was refused: the level starts again.
  void LevelTimeOut();

  // --- cash, settings and gates ---
  void InitCash();
  void RefreshCash(int32_t delta);
  bool TryConsumeCash(int32_t amount);
  void ShowCashParticle(int32_t addCash, const std::string& par, std::function<void()> finishAction);
  void SetCashBar();
  // What the cash counter shows for `cash`: the number, or "999999" from 1,000,000 on.
  static std::string CashLabel(int32_t cash);
  static void InitSettings();
  static bool SetVibrate();
  static bool SetSound();
  static bool SetMusic();
  static void TouchFeedback(int32_t strength);
  static void PlaySound(const std::string& key);
  static void StopSound(const std::string& key);
  static bool IsPlaySound(const std::string& key);
  static void PlayBackground(const std::string& key);
  static bool CanPlaySound();

 private:
  engine::Routine CashCountUp(int32_t addCash, std::string par, std::function<void()> finishAction);
  engine::Routine HeartBeat();
  engine::Routine HookConsentNotice();
  void WireButtons();
  // Press and release scale a button to 0.875 and back (0.15 s each).
  void WirePressScale(UIEvent* button, engine::Transform* scaled, std::function<void()> onReleased = {});
  void LevelExit();
  // Progress reached 100 %: the HUD goes, the countdown stops and the camera
  // moves back before the end sequence.
  void EndByProgress();
  bool endedByProgress_ = false;
  // The start screen's tap hint: an endless press, and back to rest.
  void PlayTapHint();
  void StopTapHint();
  void LightStar(engine::Image* star, bool& flag);
  void UnlightStar(engine::Image* star, bool& flag);
  // Slides a HUD button's local x.
  static void SlideX(UIEvent* button, float x, float duration, bool outBack);
  // Makes the basket camera draw into a texture the row image shows, with
  // the image relaying pointer input to that camera.
  void SetUpBasketView();
  // Sizes the row texture to the row image's pixel size (when it changed).
  void FitBasketTexture();
  // The level controller of the level prefab at `path`, instantiated under
  // the game root; nullptr (and nothing left in the scene) when it cannot be
  // read. A dressing level gives nullptr and sets specialLevel.
  LevelController* LoadLevelPrefab(const std::string& path);
  // The dressing level (game_manager_special.cpp): the camera's pose, the
  // basket row's view and the revert button; its start on the first tap;
  // input stops once it has ended.
  void InitSpecialLevel();
  void StartSpecialLevel();
  void EndSpecialLevel();
  // The camera of the basket row shown at the bottom, or nullptr.
  engine::Camera* RowCamera() const;
  static bool LevelPrefabExists(const std::string& path);
  // Moves the stored progress past a level that cannot be read, to the
  // level that follows it in playing order, and shows its number.
  void SkipUnreadableLevel(const std::string& path);
  std::shared_ptr<engine::RenderTexture> basketTarget_;
  engine::Vector3 encouragePos_;  // rest position of the encouragement picture
  engine::Vector3 tapHintPos_;    // rest position of the tap hint
  // The puzzle's calls into the game flow (registered while this lives).
  std::unique_ptr<IGameManager> hooks_;
};

void RegisterGameComponents();
