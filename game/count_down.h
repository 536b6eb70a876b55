// The level countdown: every level has a budget of seconds from the remote
// configuration ("leveTime{n}" with the displayed level n). While the stored
// "CuntDown" is 1 the countdown ticks once a second, storing the seconds
// left under "CuntDownTime" so that a scene reload goes on counting; at zero
// it opens the more-time offer (GetMoreTimeTotal). The component lives on a
// root object of its own (with its own canvas) for the whole run; a second
// one destroys itself.
#pragma once

#include <cstdint>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace engine {
class Text;
}

class CountDown : public engine::Component {
  TN_COMPONENT(CountDown)
 public:
  static inline engine::Ref<CountDown> Instance;

  engine::Ref<engine::Text> Text;  // the seconds left

  void Start() override;
  void OnDestroy() override;
  void Serialize(engine::Archive& ar) override;

  // Runs the countdown again from the budget of the level in "currentv".
  static void StartCuntDown();
  // `num` seconds left from now on.
  static void addTime(int32_t num);

  // The budget of displayed level n: the stored "leveTime{n}" (100 s, the
  // start's default, when absent or negative, the latter with a log line;
  // 0: no countdown, and its clock is hidden).
  static int32_t LevelBudget(int32_t displayedLevel);
  // The budget of the level in "currentv".
  static int32_t CurrentBudget();
  // The stored seconds left (a negative value reads as 0, logged once).
  static int32_t SecondsLeft();

  static void ResetStatics() { Instance = nullptr; }

 private:
  engine::Routine Tick();
  void Show(int32_t seconds);
  static void ShowOnLabel(int32_t seconds);
};
