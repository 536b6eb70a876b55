// The HUD buttons that open the level selection (game/selectlevel.h) and the
// achievements panel. Until a panel exists, its button gives the common
// button feedback only: a
// press scales the button to 0.875 and a release back to 1 (0.15 s each);
// a click gives haptic feedback and the button sound.
#pragma once

#include "engine/component.h"
#include "engine/event_data.h"

// Feedback shared by the two buttons.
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

// Opens the achievements panel.
class Achievement : public MenuButton {
  TN_COMPONENT(Achievement)

 protected:
  // The achievements panel comes with the skins.
  void Open() override {}
};

void RegisterMenuButtonComponents();
