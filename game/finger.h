// The guidance's pointing hand ("Prefabs/Finger"): a canvas group that shows
// or hides it and a hand picture whose fingertip is the object's own point,
// so that a position given to it is where the fingertip touches. A "left"
// hand is drawn as authored, a "right" one mirrored about the vertical axis
// (for targets at the right edge). Positions are local to its parent, the
// HUD root; an adapted position has its y scaled by the screen's correction
// factor (Utils::GetCorrectValue).
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace engine {
class CanvasGroup;
}

class Finger : public engine::Component {
  TN_COMPONENT(Finger)
 public:
  static constexpr const char* kPrefabPath = "Prefabs/Finger";
  // The press's tilt about the view axis, degrees.
  static constexpr float kPressAngle = 20.0f;
  // The pause before each run of a press-and-move, seconds.
  static constexpr float kMovePause = 1.0f;

  engine::Ref<engine::CanvasGroup> group;

  void ShowFinger();
  void HideFinger();
  // Taps at `pos`: a tilt over `duration`, back and forth when `loop`.
  void Click(bool left, engine::Vector2 pos, float duration, bool loop, bool adapt);
  // Presses at `startPos` (a tilt over `clickDur`) and moves to `endPos`
  // over `moveDur`; when `loop`, again after a pause, else it hides.
  void ClickAndMove(bool left, engine::Vector2 startPos, engine::Vector2 endPos, float clickDur,
                    float moveDur, bool loop, bool adapt);

  // What the hand shows now, for the ones who follow it: whether it is on
  // screen, and whether it is a press-and-move (else a tap).
  bool Showing() const;
  bool Moving() const { return moving_; }

  void Serialize(engine::Archive& ar) override;

 private:
  engine::Routine MoveRoutine(bool left, engine::Vector2 start, engine::Vector2 end, float clickDur,
                              float moveDur, bool loop);
  // Stops every move of the hand: its tweens and a running press-and-move.
  void Stop();
  void Place(bool left, engine::Vector2 pos);
  void SetGroup(bool show);
  bool moving_ = false;
};
