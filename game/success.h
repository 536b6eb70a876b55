// The reward popup that ends every level ("Prefabs/Finish_New", opened by the
// game manager's end sequence under the HUD). It fills the gauge up to the
// level's completion rate, lights up to three stars, turns the rate into a
// cash reward and offers it plain or times the multiplier under the sweeping
// arrow; once the cash is counted in it fades back into "GameScene".
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace engine {
class GameObject;
class ParticleSystem;
class RectTransform;
class Text;
class Transform;
}  // namespace engine
class UIEvent;

class Success : public engine::Component {
  TN_COMPONENT(Success)
 public:
  // The open screen; the reward dispatcher reaches it for reward code 2.
  static inline engine::Ref<Success> Instance;

  // Arrow sweep: turning points and the multiplier bands of the bar.
  static constexpr float kArrowLimit = 270;
  static constexpr float kBandOuter = 195;  // beyond: 2x
  static constexpr float kBandInner = 85;   // within: 5x, between: 3x

  // The star record of displayed level n is stored under this prefix
  // followed by n ("start12"): the index 0..2 of the best star won there;
  // absent when no star was ever won.
  static std::string StarRecordKey(int32_t displayedLevel);

  // --- scene references ---
  engine::Ref<engine::Transform> popup;
  engine::Ref<engine::RectTransform> wave;
  engine::Ref<engine::Text> text;
  std::vector<engine::Ref<engine::GameObject>> stars;
  engine::Ref<engine::ParticleSystem> particle;
  engine::Ref<engine::Transform> bar;
  engine::Ref<engine::Transform> arrow;
  engine::Ref<UIEvent> rvCash;
  engine::Ref<engine::Text> rvCashText;
  engine::Ref<engine::GameObject> rvIcon;
  engine::Ref<UIEvent> getCash;
  engine::Ref<engine::Text> cashText;
  engine::Ref<UIEvent> next;  // in the layout, not used

  // --- state ---
  float time = 1;  // seconds of the gauge fill
  engine::Vector2 size;
  float height = 0;
  engine::Vector3 pos;
  int32_t cashLimit = 100;
  int32_t cashCount = 0;
  int32_t multiple = 5;
  int32_t lastCashCount = 0;
  int32_t curCashCount = 0;
  int32_t level = 1;
  bool begin = false;
  bool moveLeft = true;
  float speed = 5;
  bool firstGet = false;

  void Awake() override;
  void OnDestroy() override;
  void FixedUpdate() override;
  void Serialize(engine::Archive& ar) override;

  // Opens the screen for a level finished at `rate` (0..1); `curLevel` is
  // the level whose skins are offered afterwards.
  void ShowProgress(float rate, int32_t curLevel);
  // Pays the multiplied reward (after its video, or at once when videos are off).
  void RewardedWatchedv();

  // Shows star i and raises the level's star record to i (a record is
  // never lowered by a replay with fewer stars).
  void ActiveStar(int32_t i);
  engine::Routine Wave(float rate);
  engine::Routine TryToOpenItemStore();
  static int32_t GetSubSeconds(std::chrono::system_clock::time_point start,
                               std::chrono::system_clock::time_point end);
  // The multiplier the bar gives at arrow position x.
  static int32_t MultipleAt(float x);

 private:
  void OnGetCashClicked();
  void OnRvCashClicked();
  void BlockButtons();
  // Counts `amount` into the cash counter, then goes on to the skin offers.
  void Collect(int32_t amount);
  void SetHeight(float h);
  void SetRvCashText();
  bool StarHidden(int32_t i) const;
  bool paid_ = false;  // a reward has been paid (or is being counted in)
};

// Registers Success and ScreenFade (game/success_components.cpp).
void RegisterSuccessComponents();
