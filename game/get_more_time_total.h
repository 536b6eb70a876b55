// The more-time offer of the level countdown ("Prefabs/GetMoreTimeTotal"),
// opened when the countdown reaches zero: its take button gives the level's
// full budget again through a rewarded video (reward code 9); its close
// control gives the time up, which ends the level as a time-out.
#pragma once

#include <functional>

#include "engine/component.h"
#include "engine/object.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine
class UIEvent;

class GetMoreTimeTotal : public engine::Component {
  TN_COMPONENT(GetMoreTimeTotal)
 public:
  static constexpr const char* kPrefabPath = "Prefabs/GetMoreTimeTotal";
  static constexpr int kRewardCode = 9;
  static inline engine::Ref<GetMoreTimeTotal> Instance;

  engine::Ref<engine::Transform> popup;
  engine::Ref<engine::Text> time;
  engine::Ref<UIEvent> button;  // take
  engine::Ref<UIEvent> close;   // give up
  std::function<void()> onClose;

  // Opens the offer under `parent` unless one is open.
  static void Show(engine::Transform* parent, std::function<void()> callBack);
  // The reward: the full budget of the level, then the offer closes.
  void addTime();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Serialize(engine::Archive& ar) override;

  static void ResetStatics() { Instance = nullptr; }

 private:
  void OnTake();
  void OnGiveUp();
  bool done_ = false;  // taken or given up: the offer is closing
};
