// The consent button of the game screen: its image shows exactly while
// TopGdprTips::ButtonShow is set; a click opens the consent page that
// explains what refusing means.
#pragma once

#include "engine/component.h"

class GDPRButton : public engine::Component {
  TN_COMPONENT(GDPRButton)
 public:
  void Start() override;
  void Update() override;
  void Click();
};
