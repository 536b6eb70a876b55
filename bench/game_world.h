// The game's world for the benchmarks that open its screens in-process: an
// engine on the build's content with an in-memory settings store, the run
// state reset, the game's components registered and the sound manager on its
// persistent object. Settings that the run must find are put in the store
// before anything starts.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "engine/engine.h"

namespace bench {

// The build folder: where the benchmark binary and the content sit.
std::filesystem::path BuildDir();

struct GameWorld {
  explicit GameWorld(std::initializer_list<std::pair<const char*, int>> stored = {},
                     engine::EngineConfig config = {});
  ~GameWorld();
  GameWorld(const GameWorld&) = delete;
  GameWorld& operator=(const GameWorld&) = delete;

  // Asks for `scene`, lets the frame load it and the next start it.
  void Load(const std::string& scene);

  std::unique_ptr<engine::Engine> engine;
};

}  // namespace bench
