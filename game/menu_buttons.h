// The HUD buttons that open the menus: the level selection
// (game/selectlevel.h) and the skin collection (game/achievement.h). They
// share one feedback: a press scales the button to 0.875 and a release back
// to 1 (0.15 s each); a click gives haptic feedback and the button sound,
// then opens the button's panel.
#pragma once

#include "engine/component.h"
#include "engine/event_data.h"

// Feedback shared by the menu buttons.
class MenuButton : public engine::Component,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler,
                   public engine::IPointerClickHandler {
 public:
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void OnPointerClick(engine::PointerEventData& eventData) override;

 protected:
  // What the click opens.
  virtual void Open() = 0;
};

void RegisterMenuButtonComponents();
