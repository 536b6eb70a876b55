// The HUD button that opens the skin collection.
#pragma once

#include "game/menu_buttons.h"

class Achievement : public MenuButton {
  TN_COMPONENT(Achievement)

 protected:
  void Open() override;
};
