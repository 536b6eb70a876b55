// The loading screen of the boot scene: fills its bar while the boot runs,
// waits until both the ads layer and the boot are done, then hands the
// consent check the completion that opens the game ("GameScene", or
// "PrincessScene" when a princess level is pending).
#pragma once

#include "engine/component.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace engine {
class Image;
}

class Loading : public engine::Component {
  TN_COMPONENT(Loading)
 public:
  static constexpr float kFillSeconds = 0.3f;

  engine::Ref<engine::Image> bar;  // filled from 0 to 1

  void Start() override;
  void Serialize(engine::Archive& ar) override;

  // The start-game completion: the loading-end record (with reporting on),
  // then the playing scene.
  static void StartGame();

 private:
  engine::Routine Run();
  void Fill(float amount);
};
