// The auto-player: plays levels the way a person would, through synthetic
// pointer input at screen positions (the path the window's mouse takes).
// It taps to start, taps a wardrobe, taps a basket, presses and drags over
// the open wardrobe along the plan, taps the finish button to go back to
// the closet (the back key in a fixture scene) and, on the success screen,
// takes the plain reward, or the multiplied one where the plain one is not
// offered; in the skins store that may follow it buys what the cash pays
// for and continues. Asked to, it also plays revert mode once: it presses the revert
// button, drags over the items it placed last until the first star goes
// out, presses it again and places them again. The desktop host's test ads
// it waits out and closes through their close controls; the consent pages,
// when they come up, it reads through to the page with the switches and
// accepts there. When a countdown runs out it takes the more-time offer (the
// level's or a basket task's), and it lets a task announcement close before
// it drags on. It reads the scene only to aim and to wait.
//
// It lives on an object of its own that survives scene loads. Every wait
// names what it waits for; when no item has been placed and no level has
// come for ten minutes of game time it gives up with exit code 4 and a line naming the level and the
// wait.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/bot/bot_options.h"
#include "app/bot/level_plans.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"

class ItemBase;
class LevelController;
class SpecialLevelController;

namespace bot {

inline constexpr int kExitStuck = 4;
inline constexpr double kStuckSeconds = 600;

// What the run came to: -1 while it plays, else the process exit code.
struct BotResult {
  int exitCode = -1;
};

class AutoPlayer : public engine::Component {
  TN_COMPONENT(AutoPlayer)
 public:
  BotOptions options;
  std::vector<LevelPlan> plans;
  bool paced = false;  // a person watches: pauses as a person would make them
  std::shared_ptr<BotResult> result = std::make_shared<BotResult>();

  void Start() override;
  void Update() override;

 private:
  engine::Routine Play();
  engine::Routine PlayLevel(int index);
  engine::Routine StartLevel();
  // A dressing level (dressing_play.cpp): tap to start, then per stroke of
  // the plan a tap on the basket and a drag from the wall across the forms.
  engine::Routine PlayDressingLevel(int index);
  engine::Routine SelectDressingBasket(int basket);
  // A level other than the one just played is in the scene.
  bool NewLevelInScene() const;
  engine::Routine OpenWardrobe(int index, int visit);
  engine::Routine BackToCloset();
  engine::Routine PlayStroke(int index, int visit, int stroke);
  // One press, drags over steps [from, to) of a stroke of the plan, one
  // release; ends early (dragEnd_: the first step not played) once the
  // first star calls for revert mode or the finish mode's button shows.
  engine::Routine DragSteps(int index, int visit, int stroke, int from, int to);
  // Revert mode: sends the items placed last back until the first star goes
  // out, leaves revert mode and places them again along the plan.
  engine::Routine RevertAndReplace(int index, int visit);
  // One drag over the items placed last, while the first star is lit.
  engine::Routine SendBack();
  // Taps the revert button until the level is in (or out of) revert mode.
  engine::Routine SwitchRevert(bool on);
  // Waits (a little) for the next button to show or to hide, and says which.
  engine::Routine NoteNextButton(bool expectShown);
  engine::Routine SelectBasket(int basket);
  // Drags the basket row so that basket `basket` comes into view.
  engine::Routine SwipeRowToward(int basket);
  engine::Routine TapButton(const char* name);
  // --bot-settings: the settings panel visited once (app/bot/menu_visits.cpp).
  engine::Routine VisitSettings();
  // --bot-debug: the debug panel's gesture and level jump; ends the run.
  engine::Routine VisitDebugPanel();
  // --bot-video-tip: one tap on the video reward where no video may come.
  engine::Routine TryVideoReward();
  // --bot-select-level: the level selection (app/bot/level_select_visit.cpp).
  engine::Routine VisitLevelSelect();
  engine::Routine CollectReward();
  // The skins store, when the success screen opens it: buys every card the
  // cash pays for, one by one, then taps the continue button once it shows.
  engine::Routine VisitStore();
  // --bot-collection: the HUD button, one cash unlock, the home button.
  engine::Routine VisitCollection();
  // Logs the baskets of the level just loaded that wear a skin bought for it.
  void NoteNewSkins() const;
  engine::Routine NextScene();
  engine::Routine Pause(float humanSeconds);
  // Names what the run waits for (the watchdog's line says it).
  void Expect(std::string what);
  // Until `*done` holds; it must outlive the wait. A test ad of the desktop
  // host or the consent pages that come up meanwhile are dealt with first.
  engine::Routine WaitFor(const std::function<bool()>* done);
  static bool TestAdShowing();
  engine::Routine CloseTestAd();
  // A more-time offer or a task announcement covers the screen.
  static bool TimePopupShowing();
  // Takes the more-time offer that shows, or waits for the announcement to close.
  engine::Routine HandleTimePopup();
  static bool ConsentShowing();
  // Page 1 "Manage", page 2 "Next", page 3 "Accept" (page 4 "Understand"),
  // until the consent scene has gone.
  engine::Routine GoThroughConsent();
  // Taps `name` once it has stood still for two frames; false when it went
  // before it could be tapped.
  engine::Routine TapWhenStill(std::string name, bool* tapped);
  engine::Routine WaitForSettledCamera();

  // --- the princess offer (guided_play.cpp) ---
  static bool PrincessOfferOpen();
  // Refuses the offer through its refuse button, or with --bot-princess
  // accepts it through its video button (princessAccepted_).
  engine::Routine AnswerPrincessOffer();
  bool princessAccepted_ = false;

  // --- the guided first levels (guided_play.cpp) ---
  // The level's guidance still has a lesson for the player.
  static bool GuidanceAhead();
  // Does what the guide's hand shows until the lesson leaves the player alone.
  engine::Routine FollowGuidance();
  engine::Routine TapWithHand();
  engine::Routine DragWithHand();
  engine::Routine TapMarkedBasket();
  // After the lesson of level 1: out of revert mode, back in the closet view.
  engine::Routine LeaveLesson();
  // Sends back what the lesson left in the open wardrobe group (the plan
  // starts from an empty level).
  engine::Routine ClearLessonItems();

  // Input, as the window would feed it.
  void Send(PointerPhase phase, engine::Vector2 screen);
  void Tap(engine::Vector2 screen);
  void Press(engine::Vector2 screen);
  void MoveTo(engine::Vector2 screen);
  void Release(engine::Vector2 screen);

  bool InFixture() const;
  // Share of the level's item weight placed so far, 0..1.
  float PlacedRatio() const;
  void NoteLevelTotals();
  // Logs the HUD's stars ("100": the first lit) when they changed.
  void NoteStars();
  // Whether the level should stop being filled now and end by a button.
  bool StopForButton() const;
  // The rewarded-video switch is on and no host will show a video.
  static bool NoVideoToCome();
  // Whether the level should go into revert mode now (--bot-revert).
  bool ShouldRevert() const;
  void LogHud(const LevelController* level, const std::string& when) const;
  void LogHud(const std::string& name, const std::string& when) const;
  void Finish(int code, const std::string& line);
  std::string LevelLabel() const;

  // A placement of the open wardrobe's visit: the plan step and its item.
  struct Placed {
    int stroke = 0;
    int step = 0;
    engine::Ref<ItemBase> item;
  };

  engine::Ref<LevelController> level_;
  engine::Ref<SpecialLevelController> dressing_;
  std::vector<Placed> placed_;    // this visit's placements, in order
  std::vector<Placed> sentBack_;  // sent back in revert mode, in placing order
  int dragEnd_ = 0;
  bool revertNow_ = false;        // the first star asks for revert mode
  bool popupNow_ = false;         // a time popup came up during a drag
  bool handlingPopup_ = false;    // HandleTimePopup runs (its own waits leave popups alone)
  bool revertDone_ = false;       // revert mode has been played (once per run)
  bool collectionDone_ = false;   // the collection has been visited (once per run)
  std::vector<int> startCounts_;  // items in each basket when the level began
  float totalWeight_ = 0;
  std::string stars_;
  int selected_ = -1;
  float rowGain_ = 1;  // screen pixels the basket row moves per pixel of a swipe
  int current_ = 0;    // index of the plan being played
  bool restartDone_ = false;
  bool settingsVisited_ = false;
  bool videoTried_ = false;
  bool videoRewarded_ = false;  // that tap brought a video and its reward
  bool restarted_ = false;      // the level was left by restart: play it again
  bool stopped_ = false;        // filling stopped for the finish mode's button
  bool done_ = false;
  bool guided_ = false;  // the level's lesson was followed: its items may be left over
  // What the watchdog sees of the run: it moves on when any of it changes.
  struct ProgressMark {
    int plan = 0;
    std::string scene;
    const LevelController* level = nullptr;
    const SpecialLevelController* dressing = nullptr;
    int items = 0;  // items in the level's wardrobes
    int worn = 0;   // pieces worn in a dressing level
    bool operator==(const ProgressMark&) const = default;
  };
  ProgressMark Progress() const;
  ProgressMark progress_;
  double lastProgress_ = 0;
  std::string waitingFor_ = "the first frame";
};

}  // namespace bot
