// The consent check the loading screen hands over to. When an earlier run
// already has an answer it decides at once; otherwise a persistent object
// "DGPRInit" asks the native layer for the ad SDK's consent state at start
// and every 0.5 s of unscaled time until it answers: no consent opens the
// consent pages, consent opens the game, and after two "not initialised"
// answers the game opens without one.
#pragma once

#include <functional>

#include "engine/component.h"
#include "engine/object.h"

class GdprInit : public engine::Component {
  TN_COMPONENT(GdprInit)
 public:
  static constexpr const char* kObjectName = "DGPRInit";
  static constexpr float kAskInterval = 0.5f;

  static inline engine::Ref<GdprInit> Inst;
  // The check has finished in this run.
  static inline bool GDPRChecked = false;

  // Sets Gdpr::startGame to `onStartGame` and runs the check.
  static void Create(std::function<void()> onStartGame);
  // The check with the completion already in Gdpr::startGame.
  static void Create();

  bool IsUpdate = true;
  float time = 0;
  int FirstFaildNum = 0;

  // Asks the native layer once and acts on its answer.
  void GetStata();

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  static void ResetStatics();

 private:
  void Finish();
};
