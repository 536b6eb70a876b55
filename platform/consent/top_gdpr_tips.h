// The banner at the top of the game screen for players of the consent
// region who refuse a data use ("GDPR/GDPR"). A tap on it runs the game's
// level-end hook, closes it and opens the consent page with the switches.
// It survives scene changes until it is closed.
#pragma once

#include <functional>

#include "engine/component.h"
#include "engine/object.h"

class TopGdprTips : public engine::Component {
  TN_COMPONENT(TopGdprTips)
 public:
  static constexpr const char* kPrefabPath = "GDPR/GDPR";
  static constexpr float kSlideTime = 1;

  static inline engine::Ref<TopGdprTips> Inst;
  // The banner exists.
  static inline bool isshow = false;
  // The consent button should show.
  static inline bool ButtonShow = false;

  // Called by the game manager whenever it becomes active.
  static void Create();

  std::function<void()> OutGameLevelEnd;
  void SetOutGameLevelEnd(std::function<void()> action) { OutGameLevelEnd = std::move(action); }
  void RemoveOutGameLevelEnd() { OutGameLevelEnd = nullptr; }
  void Close();
  // What a tap on the banner does.
  void Click();

  void Start() override;
  void OnDestroy() override;

  static void ResetStatics();
};
