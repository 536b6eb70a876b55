// Milestone events: short names ("gameTime5", "gameLevels10", "gamePass13")
// sent to the host's "trackEvent" through DebugLogController. One per
// process, surviving scene loads; a later one destroys its object.
#pragma once

#include <cstdint>
#include <string>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/routine.h"

class FirebaseLog : public engine::Component {
  TN_COMPONENT(FirebaseLog)
 public:
  static inline const std::string gameTime = "gameTime";
  static inline const std::string gamePass = "gamePass";
  static inline const std::string gameLevels = "gameLevels";
  static inline const std::string ShowMaxRewarded = "ShowMaxRewarded";
  static inline const std::string ShowInterstitial = "ShowInterstitial";

  static inline engine::Ref<FirebaseLog> instance;
  // Minutes of play counted by the milestone routine.
  int32_t delayCount = 0;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  static void onEvent(const std::string& eventStr);
  // name + num when num is a level milestone (1..10, 15, 20, 25, 30, 40 ... 80).
  static void GameLevel(const std::string& name, int32_t num);
  // name + num when num is a pass milestone (1..10, 13, 16, 19, 20, 23, 26, 29, 30, 40, 50, 100).
  static void FirebaseLogEvent(const std::string& name, int32_t num);
  static bool IsTimeMilestone(int32_t minutes);
  static bool IsLevelMilestone(int32_t num);
  static bool IsPassMilestone(int32_t num);
  // The stored counter + 1 (an absent key becomes 1).
  static void incrementNum(const std::string& name);
  // The stored counter (an absent key is stored as 1 and 1 is returned).
  static int32_t getNum(const std::string& name);

 private:
  engine::Routine PlayTime();
};
