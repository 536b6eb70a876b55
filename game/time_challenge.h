// The announcement of a timed task ("Prefabs/TimeChallenge"): it shows the
// award and the basket (or wardrobe) illustration for `delayTime` seconds,
// then runs its completion (which starts the task timer) and closes.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace engine {
class GameObject;
class Text;
class Transform;
}  // namespace engine

class TimeChallenge : public engine::Component {
  TN_COMPONENT(TimeChallenge)
 public:
  static constexpr const char* kPrefabPath = "Prefabs/TimeChallenge";
  static inline engine::Ref<TimeChallenge> Instance;
  // Cash paid for a task won.
  static inline int32_t AwardCash = 200;

  engine::Ref<engine::Transform> popup;
  engine::Ref<engine::Text> awardText;
  engine::Ref<engine::GameObject> wardrobe;  // illustration of a wardrobe task
  engine::Ref<engine::GameObject> basket;    // illustration of a basket task
  float delayTime = 3;
  std::function<void()> callBack;
  bool isWardrobe = false;

  // Opens the announcement under `parent` unless one is open.
  static void Show(engine::Transform* parent, bool isWardrobe, std::function<void()> callBack);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Serialize(engine::Archive& ar) override;

  static void ResetStatics() {
    Instance = nullptr;
    AwardCash = 200;
  }

 private:
  engine::Routine CloseLater();
};
