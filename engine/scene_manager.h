// Scenes: the files assets/scenes/<name>.scene (found in any letter case; the
// scene's name is the file name, e.g. "GameScene"), each a list of root
// objects in the prefab object format (engine/prefab.h).
//
// LoadScene(name) happens at the end of the frame (frame step 8): every
// object not marked to survive scene loads is destroyed, the scene's objects
// are built and woken, the scene becomes the active one (already so while its
// objects wake), activeSceneChanged and then sceneLoaded fire. A name with no
// scene file logs an error and changes nothing. When several loads are
// requested in one frame, the last one wins.
//
// LoadSceneAsync(name) reads the file at the end of the frame in which it was
// requested (progress 0.9 from then on), then waits for allowSceneActivation
// and loads at the end of a later frame like LoadScene; after that the
// operation is done (progress 1, completed fired). Asynchronous loads
// activate one at a time, in the order requested; one that may not activate
// yet holds back the ones after it.
//
// Until the first load the active scene is an unnamed one holding whatever
// was created so far.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/async_operation.h"
#include "engine/signal.h"

namespace engine {

class GameObject;
class SceneAsset;

struct Scene {
  std::string name;
  int handle = 0;  // 0: no scene

  bool IsValid() const { return handle != 0; }
  // True while this is the loaded scene.
  bool isLoaded() const;
  // Its root objects (not those that survive scene loads), in scene order.
  std::vector<GameObject*> GetRootGameObjects() const;
  int rootCount() const { return static_cast<int>(GetRootGameObjects().size()); }
  friend bool operator==(const Scene& a, const Scene& b) { return a.handle == b.handle; }
};

class SceneManager {
 public:
  SceneManager();
  ~SceneManager();

  // Static facade on the running engine's scene manager.
  static void LoadScene(const std::string& name);
  // nullptr (and an error line) when there is no such scene.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  static Scene GetActiveScene();
  static SceneManager& Current();

  // Requests; false when there is no such scene (logged).
  bool RequestLoad(const std::string& name);
  std::shared_ptr<AsyncOperation> RequestLoadAsync(const std::string& name);
  const Scene& activeScene() const { return active_; }
  // The file name of a scene, in its own letter case; "" when there is none.
  std::string FindScene(const std::string& name) const;

  Signal<Scene> sceneLoaded;
  Signal<Scene, Scene> activeSceneChanged;  // (previous, new)

  // Performs what was requested during this frame (frame step 8).
  void ProcessPendingLoad();

 private:
  struct AsyncLoad {
    std::shared_ptr<AsyncOperation> op;
    std::string name;
    std::shared_ptr<SceneAsset> asset;
    bool read = false;  // the file was read in an earlier frame
  };
  void Activate(const std::string& name, const std::shared_ptr<SceneAsset>& asset);

  Scene active_;
  int nextHandle_ = 2;
  std::string pending_;  // a LoadScene request of this frame
  std::deque<AsyncLoad> async_;
};

}  // namespace engine
