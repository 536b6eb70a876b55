/*
 * Counts the level's stored seconds down on one component that outlives scene loads. The running
 * flag, the seconds left and the budgets live in the stored preferences, so the static calls work
 * without the component, and the routine picks up what they wrote on its next pass.
 */
#include "game/count_down.h"

#include <string>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/player_prefs.h"
#include "engine/serialize.h"
#include "engine/ui/text.h"
#include "game/game_manager.h"
#include "game/get_more_time_total.h"
#include "game/stored_keys.h"

void CountDown::Serialize(engine::Archive& ar) { ar("Text", Text); }

void CountDown::Start() {
  // A second component leaves before its Tick starts; two would take two seconds off in each one.
  if (Instance && Instance.get() != this) {
    engine::Destroy(gameObject());
    return;
  }
  Instance = this;
  engine::DontDestroyOnLoad(gameObject());
  Show(CurrentBudget());
  StartCoroutine(Tick());
}

void CountDown::OnDestroy() {
  if (Instance.get() == this) Instance = nullptr;
}

int32_t CountDown::LevelBudget(int32_t displayedLevel) { return ReadInt(kLevelTime.For(displayedLevel)); }

int32_t CountDown::CurrentBudget() { return LevelBudget(ReadInt(kCurrentV)); }

int32_t CountDown::SecondsLeft() { return ReadInt(kCuntDownTime); }

void CountDown::StartCuntDown() {
  const int32_t budget = CurrentBudget();
  WriteInt(kCuntDown, 1);
  WriteInt(kCuntDownTime, budget);
  ShowOnLabel(budget);
}

void CountDown::addTime(int32_t num) {
  // Replaces the stored seconds: with 12 left, addTime(30) gives 30, not 42. The running flag
  // stays as it is.
  WriteInt(kCuntDownTime, num);
  ShowOnLabel(num);
}

void CountDown::ShowOnLabel(int32_t seconds) {
  if (CountDown* c = Instance.get()) c->Show(seconds);
}

void CountDown::Show(int32_t seconds) {
  engine::Text* t = Text.get();
  if (!t) return;
  t->SetText(std::to_string(seconds));
  // A level without a budget has no countdown: its clock (the label's
  // panel) goes, rather than standing at 0.
  engine::Transform* panel = t->transform().parent();
  // When the label sits directly under this component, only the label is hidden, so the
  // countdown's own object stays active.
  engine::GameObject& clock = panel && panel != &transform() ? panel->gameObject() : t->gameObject();
  clock.SetActive(CurrentBudget() > 0);
}

engine::Routine CountDown::Tick() {
  co_await engine::WaitForSeconds(1.0f);
  for (;;) {
    if (ReadInt(kCuntDown) == 1) {
      // Only the step from 1 to 0 opens the offer; later passes find 0 and skip it, even with the
      // flag still at 1.
      if (int32_t t = SecondsLeft(); t > 0) {
        --t;
        Show(t);
        WriteInt(kCuntDownTime, t);
        if (t == 0) {
          engine::Debug::Log("CountDown: time is up on level " + std::to_string(ReadInt(kCurrentV)));
          GameManager* gm = GameManager::Instance.get();
          GetMoreTimeTotal::Show(gm ? gm->ui.get() : nullptr, {});
        }
      }
    }
    co_await engine::WaitForSeconds(1.0f);
  }
}
