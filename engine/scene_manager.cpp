/*
 * Turns scene requests into loads that happen at one fixed point of the frame. A request only
 * resolves the name to a file and records it; ProcessPendingLoad later runs the plain request
 * first, then at most one asynchronous activation, then the reads of newly queued loads. Both
 * kinds end in Activate, which replaces the objects and the active scene and then tells the
 * listeners.
 */
#include "engine/scene_manager.h"

#include <algorithm>
#include <cctype>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefab.h"
#include "engine/resources.h"

namespace engine {

namespace {
std::shared_ptr<SceneAsset> LoadSceneAsset(const std::string& name) {
  return Resources::Load<SceneAsset>("scenes/" + name);
}

void LogNoScene(const std::string& name) {
  Debug::LogError(
      "Scene '" + name +
      "' couldn't be loaded because it has not been added to the build settings or the asset bundle "
      "has not been loaded.");
}
}  // namespace

// ---------------------------------------------------------------- Scene

bool Scene::isLoaded() const {
  Engine* e = Engine::CurrentOrNull();
  // A Scene is a value copy, so it is matched by handle. Loading the same file again hands out a
  // new handle, and older copies then report false.
  return e && handle != 0 && e->scenes().activeScene().handle == handle;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  if (!isLoaded()) return out;
  for (GameObject* g : Engine::Current().RootObjects())
    if (!g->surviveSceneLoad()) out.push_back(g);
  return out;
}

// ---------------------------------------------------------------- SceneManager

SceneManager::SceneManager() : active_{"", 1} {}
SceneManager::~SceneManager() = default;

SceneManager& SceneManager::Current() { return Engine::Current().scenes(); }
void SceneManager::LoadScene(const std::string& name) { Current().RequestLoad(name); }
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  return Current().RequestLoadAsync(name);
}
Scene SceneManager::GetActiveScene() { return Current().activeScene(); }

std::string SceneManager::FindScene(const std::string& name) const {
  if (name.empty()) return {};
  Engine* e = Engine::CurrentOrNull();
  if (!e) return {};
  auto file = e->resources().Find("scenes/" + name, AssetKind::Scene);
  // The stem comes from the file found, not from the caller's spelling. An empty result is what
  // both request methods take as "no such scene".
  return file ? file->stem().string() : std::string();
}

bool SceneManager::RequestLoad(const std::string& name) {
  std::string found = FindScene(name);
  if (found.empty()) {
    LogNoScene(name);
    return false;
  }
  // Overwriting makes the last request win. A failed lookup returns earlier, so it leaves a
  // previous valid request standing.
  pending_ = found;
  return true;
}

std::shared_ptr<AsyncOperation> SceneManager::RequestLoadAsync(const std::string& name) {
  std::string found = FindScene(name);
  if (found.empty()) {
    LogNoScene(name);
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  async_.push_back({op, found, nullptr, false});
  return op;
}

void SceneManager::Activate(const std::string& name, const std::shared_ptr<SceneAsset>& asset) {
  Engine& e = Engine::Current();
  // Copied before active_ is overwritten, because activeSceneChanged passes both scenes.
  Scene previous = active_;
  e.DestroySceneObjects();
  // Files are stored lower-cased; the scene's own spelling comes from its
  // "name" when that matches the file.
  std::string declared = asset->declaredName();
  // The length test must come first: std::equal reads as many characters from name as declared
  // has. With file "gamescene", a declared "GameScene" is used, while "Menu" is ignored.
  bool same = declared.size() == name.size() &&
              std::equal(declared.begin(), declared.end(), name.begin(),
                         [](char a, char b) { return std::tolower(a) == std::tolower(b); });
  // Set before the trees are built, so code that runs while objects wake already sees the new
  // scene. Handle 1 belongs to the unnamed starting scene, hence counting from 2.
  active_ = Scene{same ? declared : name, nextHandle_++};
  std::string error;
  BuildObjectTrees(asset->plan(), TreeBuild{}, error);
  if (!error.empty()) Debug::LogError("SceneManager: " + error + " (the scene stays empty)");
  activeSceneChanged.Invoke(previous, active_);
  sceneLoaded.Invoke(active_);
}

void SceneManager::ProcessPendingLoad() {
  Engine& e = Engine::Current();
  e.resources().CompleteRequests();

  if (!pending_.empty()) {
    // Emptied before Activate, so a LoadScene call made during activation is kept for the next
    // pass instead of being wiped.
    std::string name = std::move(pending_);
    pending_.clear();
    // A file that cannot be read has been reported by Resources; nothing changes.
    if (auto asset = LoadSceneAsset(name)) Activate(name, asset);
  }

  // The oldest asynchronous load activates once its file was read in an
  // earlier frame and it is allowed to.
  if (!async_.empty() && async_.front().read && async_.front().op->allowSceneActivation) {
    // Taken off the queue first, since code run by Activate may queue further loads.
    AsyncLoad load = std::move(async_.front());
    async_.pop_front();
    if (load.asset) Activate(load.name, load.asset);
    load.op->Complete();
  }
  for (AsyncLoad& load : async_) {
    if (load.read) continue;
    load.read = true;
    load.asset = LoadSceneAsset(load.name);
    // An unreadable file (reported by Resources) ends the operation without a load.
    load.op->SetProgress(load.asset ? 0.9f : 1.0f);
  }
  // Only the front is dropped; an unreadable load behind a waiting one completes when its turn
  // comes.
  while (!async_.empty() && async_.front().read && !async_.front().asset) {
    async_.front().op->Complete();
    async_.pop_front();
  }
}

}  // namespace engine
