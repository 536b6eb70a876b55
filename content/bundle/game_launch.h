// The launch scene's component: waits for the bundle manager, fetches every
// bundle marked for preload, makes the first scene's bundles available and
// then loads that scene, showing one progress value from 0 to 1 on its bar.
//
// When the launch cannot go on (the manager's launch ended with an error, a
// preload bundle failed for good, or 60 s of wall time passed without the
// first scene loading) it gives up: the reason is logged and shown with a
// retry prompt (also the prompt the network check offers); a retry starts
// everything over. When `onGiveUp` is set (headless runs) it is called with
// the reason instead of the prompt.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace engine {
class GameObject;
class Image;
class Text;
class Button;
}  // namespace engine

class GameLaunch : public engine::Component {
  TN_COMPONENT(GameLaunch)
 public:
  static constexpr double kGiveUpSeconds = 60;

  std::string firstSceneName = "Boot";
  float preloadRatio = 0.6f;
  std::function<void(float)> OnUpdateProgress;
  engine::Ref<engine::Image> bar;              // filled with the progress
  engine::Ref<engine::GameObject> retryPanel;  // the retry prompt, hidden until needed
  engine::Ref<engine::Text> retryText;         // the reason on the prompt
  engine::Ref<engine::Button> retryButton;

  static inline std::function<void(const std::string& reason)> onGiveUp;
  // When not empty, replaces firstSceneName (the game's --scene).
  static inline std::string firstSceneOverride;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void Serialize(engine::Archive& ar) override;

  float progress() const { return progress_; }
  bool failed() const { return failed_; }
  const std::string& failure() const { return failure_; }

 private:
  engine::Routine Run();
  void Report(float p);
  void GiveUp(const std::string& reason);
  // Shows the prompt; `answer` gets the player's choice.
  void Prompt(const std::string& reason, std::function<void(bool)> answer);
  void StartOver();

  float progress_ = 0;
  bool running_ = false;
  bool failed_ = false;
  bool stopPending_ = false;  // the routines stop in the next Update
  std::string failure_;
  std::chrono::steady_clock::time_point deadline_;
  std::function<void(bool)> pendingAnswer_;
};

// Registers the bundle library's components and lets the loading facade
// reach the bundle store.
void RegisterBundleComponents();
