// The desktop host's test ads, drawn over the game on canvases of their own
// that survive scene loads:
//   "TestAdVideo"         a full-screen test video: a countdown ("Reward in 5"),
//                         a skip control ("TestAdSkip") until it ends, then a
//                         close control ("TestAdClose")
//   "TestAdInterstitial"  a full-screen test interstitial with a close control
//   "TestAdBanner"        a slim strip along the bottom edge that takes no input
// The auto-player finds the controls by these names.
#pragma once

#include <functional>
#include <string>

#include "engine/component.h"
#include "engine/object.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class TestAdOverlay : public engine::Component {
  TN_COMPONENT(TestAdOverlay)
 public:
  static constexpr const char* kVideoName = "TestAdVideo";
  static constexpr const char* kInterstitialName = "TestAdInterstitial";
  static constexpr const char* kBannerName = "TestAdBanner";
  static constexpr const char* kSkipName = "TestAdSkip";
  static constexpr const char* kCloseName = "TestAdClose";

  // `onClose(watched)` runs once, when a control closes the overlay.
  static TestAdOverlay& CreateVideo(float seconds, std::function<void(bool)> onClose);
  static TestAdOverlay& CreateInterstitial(std::function<void(bool)> onClose);
  static TestAdOverlay& CreateBanner();

  void Update() override;
  // Seconds left of the video's countdown (0 when it may be closed).
  float remaining() const { return remaining_; }
  // Closes as the close control does (or, before the end of the countdown, the skip control).
  void Close();

 private:
  static engine::GameObject& Root(const char* name, int sortingOrder);

  float remaining_ = 0;
  bool closed_ = false;
  std::function<void(bool)> onClose_;
  engine::Ref<engine::Text> countdown_;
  engine::Ref<engine::GameObject> skip_;
  engine::Ref<engine::GameObject> close_;
};
