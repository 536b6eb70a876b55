// The consent check the loading screen hands over to. Until the consent
// pages exist it opens the game at once.
#pragma once

#include <functional>
#include <utility>

class GdprInit {
 public:
  // Runs the check; `onStartGame` opens the game once it is done.
  static void Create(std::function<void()> onStartGame) {
    if (onStartGame) std::move(onStartGame)();
  }
};
