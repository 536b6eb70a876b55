// The engine instance: owns every scene object and the runtime modules, and
// runs one frame at a time in a fixed order:
//   1. queued main-thread work   2. pointer input and events
//   3. fixed steps (0.02 s)      4. starts, then updates
//   5. routines                  6. tweens
//   7. late updates              8. destroys and scene loads
//   9. draw
// Headless runs use a virtual clock (exactly 1/60 s a frame); a window uses
// the wall clock.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/random.h"
#include "engine/application.h"

namespace engine {

class RoutineScheduler;
class TweenManager;
class EventSystem;
class SceneManager;
class ResourceStore;
class PrefsStore;

struct EngineConfig {
  bool virtualClock = true;
  double frameDelta = 1.0 / 60.0;  // virtual clock step
  uint64_t seed = 1;
  std::filesystem::path assetsRoot;  // content root; empty: no resources
  std::filesystem::path dataDir;     // persistent data folder; empty: a temporary one
  bool headless = true;
  int screenWidth = 1080;
  int screenHeight = 2160;
  float screenDpi = 440.0f;
  std::string version = "1.0.0";
  std::string systemLanguage = "English";
};

struct TimeState {
  double time = 0, unscaledTime = 0, realtimeSinceStartup = 0, fixedTime = 0;
  float deltaTime = 0, unscaledDeltaTime = 0;
  float timeScale = 1.0f;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;
  int frameCount = 0;
  bool inFixedStep = false;
  std::chrono::system_clock::time_point wallClockStart;  // system clock when the engine started
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The running engine; there is one at a time.
  static Engine& Current();
  static Engine* CurrentOrNull();

  // Runs one frame.
  void Step();
  void RunFrames(int frames);
  // Runs frames until `seconds` of unscaled time have passed.
  void RunSeconds(double seconds);
  // Runs frames until `done` holds (checked after each frame); false when
  // `maxFrames` ran out first.
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 100000);

  const EngineConfig& config() const { return config_; }
  TimeState& time() { return time_; }

  // Objects.
  // Destroy at the end of this frame (or `delay` seconds of game time later).
  void Destroy(Object* object, float delay = 0);
  // Destroy now, with callbacks; for tools and teardown.
  void DestroyImmediate(Object* object);
  void DontDestroyOnLoad(GameObject& object);
  // Root objects in scene order.
  std::vector<GameObject*> RootObjects() const;
  size_t objectCount() const { return objects_.size(); }
  // Destroys every object not marked to survive scene loads (now, with callbacks).
  void DestroySceneObjects();
  // Stops waking components until ResumeWake; used while a prefab is read so
  // that nothing wakes before the whole tree and its references exist.
  void SuspendWake() { ++wakeSuspended_; }
  void ResumeWake(GameObject& root);

  // Application events, sent to every active component.
  void SendApplicationPause(bool paused);
  void SendApplicationFocus(bool focused);
  void SendApplicationQuit();
  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // Modules.
  RoutineScheduler& routines() { return *routines_; }
  TweenManager& tweens() { return *tweens_; }
  EventSystem& events() { return *events_; }
  SceneManager& scenes() { return *scenes_; }
  ResourceStore& resources() { return *resources_; }
  PrefsStore& prefs() { return *prefs_; }
  void SetPrefs(std::unique_ptr<PrefsStore> prefs);
  void SetDrawHook(std::function<void()> draw) { draw_ = std::move(draw); }
  RandomSource& random() { return random_; }

  // Application and screen state behind the Application and Screen facades.
  struct AppState {
    int targetFrameRate = -1;
    std::string systemLanguage;
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    int screenWidth = 0, screenHeight = 0;
    std::filesystem::path dataDir, tempDir;
  };
  AppState& app() { return app_; }

  // Runs `fn` and logs (instead of propagating) anything it throws.
  static void Guard(const char* what, const Component* c, const std::function<void()>& fn);

 private:
  friend class GameObject;
  friend class Transform;
  friend class Component;

  void AdvanceClock();
  void RunFixedSteps();
  void RunStartsAndUpdates();
  void RunLateUpdates();
  void ProcessDestroys();
  void CompactBehaviours();

  // Object store.
  void AddObject(std::unique_ptr<GameObject> object);
  void AddRoot(Transform* t, int index = -1);
  void RemoveRoot(Transform* t);
  std::vector<Transform*>& roots() { return roots_; }
  void ReleaseObjectTree(GameObject& root);

  // Lifecycle of components.
  void RegisterBehaviour(Component* c);
  void WakeAndEnable(Component* c);
  void Disable(Component* c, bool stopRoutines);
  void DestroyComponentNow(Component* c);

  EngineConfig config_;
  TimeState time_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Transform*> roots_;
  std::vector<Component*> behaviours_;  // every non-transform component, in creation order
  bool behavioursHaveHoles_ = false;
  std::vector<Ref<Component>> pendingStart_;
  std::vector<ObjectId> pendingDestroy_;
  struct TimedDestroy {
    ObjectId id;
    double at;
  };
  std::vector<TimedDestroy> timedDestroy_;
  int wakeSuspended_ = 0;
  bool quitRequested_ = false;
  std::function<void()> draw_;
  RandomSource random_;
  AppState app_;

  std::unique_ptr<RoutineScheduler> routines_;
  std::unique_ptr<TweenManager> tweens_;
  std::unique_ptr<EventSystem> events_;
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<ResourceStore> resources_;
  std::unique_ptr<PrefsStore> prefs_;
  double wallLast_ = 0;
  Engine* previous_ = nullptr;
};

// Unity-style shortcuts on the running engine.
inline void Destroy(Object* object, float delay = 0) { Engine::Current().Destroy(object, delay); }
inline void Destroy(Object& object, float delay = 0) { Engine::Current().Destroy(&object, delay); }
inline void DestroyImmediate(Object* object) { Engine::Current().DestroyImmediate(object); }
inline void DontDestroyOnLoad(GameObject& object) { Engine::Current().DontDestroyOnLoad(object); }

}  // namespace engine
