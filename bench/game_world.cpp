/*
 * Brings up one engine and the process-wide state around it, and takes both down in the
 * destructor. The constructor needs its order: the in-memory store is set on the engine before the
 * settings are written through PlayerPrefs, and the components are registered before the sound
 * object is built.
 */
#include "bench/game_world.h"

#include "core/core_components.h"
#include "core/fixture_scene.h"
#include "engine/game_object.h"
#include "engine/player_prefs.h"
#include "engine/prefs.h"
#include "engine/run_state.h"
#include "engine/scene_manager.h"
#include "game/game_manager.h"
#include "platform/sound/qs_sound2d.h"

namespace bench {

std::filesystem::path BuildDir() { return std::filesystem::read_symlink("/proc/self/exe").parent_path(); }

GameWorld::GameWorld(std::initializer_list<std::pair<const char*, int>> stored, engine::EngineConfig config) {
  config.assetsRoot = BuildDir() / "assets";
  engine = std::make_unique<engine::Engine>(config);
  engine->SetPrefs(engine::PrefsStore::InMemory());
  engine::ResetRunState();
  for (const auto& [key, value] : stored) engine::PlayerPrefs::SetInt(key, value);
  RegisterCoreComponents();
  RegisterFixtureSceneComponents();
  RegisterSoundComponents();
  RegisterGameComponents();
  engine::GameObject& host = engine::GameObject::Create("QSSound2D");
  engine::DontDestroyOnLoad(host);
  QSSound2D::isLoadFromResources = true;
  host.AddComponent<QSSound2D>();
  GameManager::LoadTemplate();
}

GameWorld::~GameWorld() {
  // Destroyed by hand because members outlive the destructor body: otherwise the run state would
  // be reset while the engine still existed.
  engine.reset();
  engine::ResetRunState();
}

void GameWorld::Load(const std::string& scene) {
  engine::SceneManager::LoadScene(scene);
  engine->Step();
  engine->Step();
}

}  // namespace bench
