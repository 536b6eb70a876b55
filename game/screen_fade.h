// The full-screen fade behind every scene change of the game flow
// ("Prefabs/ScreenFade": an overlay canvas above everything with a black
// `mask`). It fades to black, runs `onScreenFade` there (where the scene
// load happens), fades back and destroys itself; it survives the scene load
// it triggers. One fade runs at a time.
#pragma once

#include <functional>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace engine {
class Image;
}

class ScreenFade : public engine::Component {
  TN_COMPONENT(ScreenFade)
 public:
  static constexpr const char* kPrefabPath = "Prefabs/ScreenFade";
  // A fade is running.
  static inline bool isScreenFade = false;
  // Seconds of each half (to black, back from black).
  static inline float time = 1;

  engine::Ref<engine::Image> mask;
  std::function<void(ScreenFade&)> onScreenFade;
  std::function<void(ScreenFade&)> onScreenFadeOver;

  // Fades out, calls `fade` at full black, stays black `blackLastTime` more
  // seconds, fades in and calls `fadeOver`. Dropped while a fade runs.
  static void Show(float blackLastTime, std::function<void(ScreenFade&)> fade,
                   std::function<void(ScreenFade&)> fadeOver);

  void OnDestroy() override;
  void Serialize(engine::Archive& ar) override;

 private:
  engine::Routine Fade(float blackLastTime);
  void SetMaskAlpha(float alpha);
  bool running_ = false;  // this fade holds isScreenFade
};
