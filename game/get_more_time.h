// The more-time offer of a timed task ("Prefabs/GetMoreTime"), opened when
// the task timer reaches zero. The offer shrinks from +`max` to +`min`
// seconds over (`max` - `min`) seconds, a marker running round the clock's
// rim with it; the take button gives the seconds on offer through a
// rewarded video (reward code 5), the decline button ends the task as lost.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"

namespace engine {
class Image;
class Text;
class Transform;
}  // namespace engine
class UIEvent;

class GetMoreTime : public engine::Component {
  TN_COMPONENT(GetMoreTime)
 public:
  static constexpr const char* kPrefabPath = "Prefabs/GetMoreTime";
  static constexpr int kRewardCode = 5;
  static inline engine::Ref<GetMoreTime> Instance;
  static inline int32_t min = 5;
  static inline int32_t max = 15;

  engine::Ref<engine::Transform> popup;
  engine::Ref<engine::Image> front;      // radial fill: the share of the offer left
  engine::Ref<engine::Transform> clock;  // marker on the rim
  engine::Ref<engine::Text> time;
  engine::Ref<UIEvent> button;  // take
  engine::Ref<UIEvent> close;   // decline
  // (taken, seconds): taken with the seconds on offer, or declined with 0.
  std::function<void(bool, int32_t)> onClose;
  float diff = 0;  // seconds left on the offer
  engine::Vector3 clockDir;
  bool update = false;

  static void Show(engine::Transform* parent, std::function<void(bool, int32_t)> callBack);
  // The reward: the seconds on offer now, then the offer closes.
  void addTime();
  // Seconds on offer with `diff` seconds of shrinking left: min + ceil(diff).
  static int32_t Offer(float diff);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void Serialize(engine::Archive& ar) override;

  static void ResetStatics() {
    Instance = nullptr;
    min = 5;
    max = 15;
  }

 private:
  void Decline();
  void ShowOffer();
  bool done_ = false;
};
