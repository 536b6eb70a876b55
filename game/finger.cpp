/*
 * Moves the guidance hand, with a tween for a tap and a routine for a press-and-move. Both
 * gestures first stop what ran before. The hand is visible when its object is active and its group
 * is shown; between runs the routine hides the group alone.
 */
#include "game/finger.h"

#include "engine/game_object.h"
#include "engine/serialize.h"
#include "engine/transform.h"
#include "engine/tween.h"
#include "engine/ui/canvas_group.h"
#include "game/utils.h"

namespace {
float Yaw(bool left) { return left ? 0.0f : 180.0f; }

engine::Vector2 Adapted(engine::Vector2 pos, bool adapt) {
  // Only y is scaled: with a factor of 1.2, (100, 200) becomes (100, 240).
  if (adapt) pos.y *= Utils::GetCorrectValue();
  return pos;
}
}  // namespace

void Finger::Serialize(engine::Archive& ar) { ar("group", group); }

void Finger::SetGroup(bool show) { Utils::ControlCanvasGroup(group.get(), show); }

void Finger::ShowFinger() {
  SetGroup(true);
  gameObject().SetActive(true);
}

void Finger::HideFinger() {
  Stop();
  SetGroup(false);
  gameObject().SetActive(false);
}

bool Finger::Showing() const {
  const engine::CanvasGroup* g = group.get();
  // In the pause of a press-and-move the object is active but its group hidden, so alpha counts
  // too. A hand without a group goes by the active state alone.
  return gameObject().activeInHierarchy() && (!g || g->alpha() > 0);
}

void Finger::Stop() {
  engine::DOKill(transform());
  StopAllCoroutines();
  moving_ = false;
}

void Finger::Place(bool left, engine::Vector2 pos) {
  engine::Transform& t = transform();
  t.SetLocalPosition(engine::Vector3(pos.x, pos.y, 0));
  t.SetLocalEulerAngles(engine::Vector3(0, Yaw(left), 0));
}

void Finger::Click(bool left, engine::Vector2 pos, float duration, bool loop, bool adapt) {
  Stop();
  Place(left, Adapted(pos, adapt));
  ShowFinger();
  engine::Tween tilt =
      engine::DOLocalRotate(transform(), engine::Vector3(0, Yaw(left), kPressAngle), duration)
          .SetEase(engine::Ease::Linear);
  if (loop) tilt.SetLoops(-1, engine::LoopType::Yoyo);
}

void Finger::ClickAndMove(bool left, engine::Vector2 startPos, engine::Vector2 endPos, float clickDur,
                          float moveDur, bool loop, bool adapt) {
  Stop();
  gameObject().SetActive(true);
  SetGroup(false);
  moving_ = true;
  StartCoroutine(
      MoveRoutine(left, Adapted(startPos, adapt), Adapted(endPos, adapt), clickDur, moveDur, loop));
}

engine::Routine Finger::MoveRoutine(bool left, engine::Vector2 start, engine::Vector2 end, float clickDur,
                                    float moveDur, bool loop) {
  do {
    co_await engine::WaitForSeconds(kMovePause);
    SetGroup(true);
    // Also undoes the last run's tilt; otherwise a repeated press would start at its end angle and
    // show no movement.
    Place(left, start);
    engine::DOLocalRotate(transform(), engine::Vector3(0, Yaw(left), kPressAngle), clickDur)
        .SetEase(engine::Ease::Linear);
    co_await engine::WaitForSeconds(clickDur);
    engine::DOLocalMove(transform(), engine::Vector3(end.x, end.y, 0), moveDur).SetEase(engine::Ease::Linear);
    co_await engine::WaitForSeconds(moveDur);
    if (loop) SetGroup(false);
  } while (loop);
  // Reached only without looping. It stops all coroutines, this one included, so it has to stay
  // the last step.
  HideFinger();
}
