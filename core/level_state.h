// What the level is doing: the state machine of the level controller.
#pragma once

#include <cstdint>

enum class LevelState : int32_t {
  Idle = 0,        // looking at the closed closet; a wardrobe can be tapped
  Place = 1,       // camera on one wardrobe; items are placed
  Revert = 2,      // camera on one wardrobe; items are taken back out
  MoveCamera = 3,  // camera in motion; placing and reverting are ignored
};
