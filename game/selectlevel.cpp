/*
 * Opens the level panel under the game manager's ui, or with a null parent when there is no
 * manager.
 */
#include "game/selectlevel.h"

#include "game/game_manager.h"
#include "game/level_panel.h"

void Selectlevel::Open() {
  GameManager* gm = GameManager::Instance.get();
  LevelPanel::Show(gm ? gm->ui.get() : nullptr);
}
