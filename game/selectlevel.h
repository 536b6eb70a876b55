// The HUD button that opens the level selection under the HUD.
#pragma once

#include "game/menu_buttons.h"

class Selectlevel : public MenuButton {
  TN_COMPONENT(Selectlevel)

 protected:
  void Open() override;
};
