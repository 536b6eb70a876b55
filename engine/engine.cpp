/*
 * Runs the frame loop and carries components through their life, from Awake to OnDestroy. Flags on
 * each component (awoken_, enabledCalled_, started_, destroying_) decide which callbacks it may
 * still get, and those callbacks run through Guard, so that a standard exception is logged and the
 * frame goes on. Destroy only marks and queues ids; ProcessDestroys frees the objects late in the
 * frame. A freed component leaves a null slot in behaviours_, which keeps running index loops
 * valid until CompactBehaviours closes the holes.
 */
#include "engine/engine.h"

#include <algorithm>
#include <chrono>

#include "engine/component_registry.h"
#include "engine/event_system.h"
#include "engine/log.h"
#include "engine/main_thread.h"
#include "engine/prefs.h"
#include "engine/resources.h"
#include "engine/routine.h"
#include "engine/scene_manager.h"
#include "engine/tween.h"
#include "engine/web_request.h"

namespace engine {

namespace {
Engine* g_current = nullptr;

// A steady clock, so that a change of the system time cannot make a frame's delta jump or go
// negative.
double WallSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

Engine::Engine(EngineConfig config) : config_(std::move(config)), random_(config_.seed) {
  RegisterEngineComponents();
  // Kept so that the destructor can make the earlier engine current again.
  previous_ = g_current;
  g_current = this;
  MainThread::MarkMainThread();
  MainThread::Clear();
  app_.systemLanguage = config_.systemLanguage;
  app_.screenWidth = config_.screenWidth;
  app_.screenHeight = config_.screenHeight;
  app_.dataDir = config_.dataDir;
  routines_ = std::make_unique<RoutineScheduler>();
  tweens_ = std::make_unique<TweenManager>();
  events_ = std::make_unique<EventSystem>();
  scenes_ = std::make_unique<SceneManager>();
  resources_ = std::make_unique<ResourceStore>(config_.assetsRoot);
  // Settings live in memory until SetPrefs hands in another store.
  prefs_ = PrefsStore::InMemory();
  wallLast_ = WallSeconds();
  time_.wallClockStart = std::chrono::system_clock::now();
}

Engine::~Engine() {
  // Every object goes, survivors included, with their callbacks.
  for (auto& o : objects_) o->dontDestroyOnLoad_ = false;
  // Objects go while the modules still exist and this engine is still current, because Disable
  // stops routines and callbacks may use any module.
  DestroySceneObjects();
  // Transfers still running deliver nothing once the engine is gone.
  AbortWebRequests(*this);
  MainThread::Clear();
  events_.reset();
  tweens_.reset();
  routines_.reset();
  scenes_.reset();
  resources_.reset();
  prefs_.reset();
  if (g_current == this) g_current = previous_;
}

Engine& Engine::Current() {
  if (!g_current) throw std::logic_error("no engine is running");
  return *g_current;
}

Engine* Engine::CurrentOrNull() { return g_current; }

void Engine::SetPrefs(std::unique_ptr<PrefsStore> prefs) { prefs_ = std::move(prefs); }

void Engine::Guard(const char* what, const Component* c, const std::function<void()>& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    // With a component the log reads like "Exception in Door.Update on 'Gate': ..."; without one,
    // only the callback name is given.
    std::string where = c ? std::string(c->TypeName()) + "." + what + " on '" + c->gameObject().name() + "'" : what;
    Debug::LogError("Exception in " + where + ": " + e.what());
  }
}

// ---------------------------------------------------------------- frame loop

void Engine::AdvanceClock() {
  float unscaled;
  if (config_.virtualClock) {
    unscaled = static_cast<float>(config_.frameDelta);
  } else {
    double now = WallSeconds();
    unscaled = static_cast<float>(now - wallLast_);
    wallLast_ = now;
  }
  time_.realtimeSinceStartup += unscaled;
  if (time_.frameCount == 0 && config_.virtualClock) {
    // The first frame has no previous frame to measure from.
  }
  // The cap keeps a stall from becoming one huge step. With the default limit, a 2 s hitch moves
  // unscaled time by 1/3 s, while realtimeSinceStartup above has already taken the full 2 s.
  unscaled = std::min(unscaled, time_.maximumDeltaTime);
  time_.unscaledDeltaTime = unscaled;
  time_.deltaTime = unscaled * time_.timeScale;
  time_.unscaledTime += unscaled;
  time_.time += time_.deltaTime;
  ++time_.frameCount;
}

void Engine::Step() {
  AdvanceClock();
  MainThread::Drain();
  events_->ProcessInput();
  RunFixedSteps();
  RunStartsAndUpdates();
  routines_->ResumeFrame();
  tweens_->Advance(time_.deltaTime, time_.unscaledDeltaTime);
  RunLateUpdates();
  ProcessDestroys();
  scenes_->ProcessPendingLoad();
  // A second pass, for destroys requested while the pending scene was loading.
  ProcessDestroys();
  // Compacting moves slots, so it waits until this frame's loops over behaviours_ are done.
  CompactBehaviours();
  if (draw_) draw_();
}

void Engine::RunFrames(int frames) {
  for (int i = 0; i < frames; ++i) Step();
}

void Engine::RunSeconds(double seconds) {
  // The small margin keeps rounding in the summed frame steps from costing an extra frame.
  // Unscaled time is measured, so a timeScale of 0 does not stall the loop, but the clock itself
  // must advance.
  double end = time_.unscaledTime + seconds - 1e-9;
  while (time_.unscaledTime < end) Step();
}

bool Engine::RunUntil(const std::function<bool()>& done, int maxFrames) {
  // The step comes before the check, so one frame runs even if the condition already holds.
  for (int i = 0; i < maxFrames; ++i) {
    Step();
    if (done()) return true;
  }
  return false;
}

void Engine::RunFixedSteps() {
  // A step of zero or less would never catch up with the game time, and the loop below would not
  // end.
  if (time_.fixedDeltaTime <= 0) return;
  time_.inFixedStep = true;
  // Fixed time catches up in whole steps. At 1/60 s a frame and 0.02 s a step, the first frame
  // runs none and the next five run one each, which brings both clocks to 0.1 s.
  while (time_.fixedTime + time_.fixedDeltaTime <= time_.time + 1e-9) {
    time_.fixedTime += time_.fixedDeltaTime;
    for (size_t i = 0; i < behaviours_.size(); ++i) {
      Component* c = behaviours_[i];
      if (c && c->started_ && c->enabledCalled_ && !c->destroying_)
        Guard("FixedUpdate", c, [c] { c->FixedUpdate(); });
    }
  }
  time_.inFixedStep = false;
}

void Engine::RunStartsAndUpdates() {
  std::vector<Ref<Component>> starting;
  // Taking the whole batch lets Start callbacks enable more components without changing the list
  // being walked; those start in the next frame.
  starting.swap(pendingStart_);
  for (auto& ref : starting) {
    Component* c = ref.get();
    if (!c) continue;
    c->queuedStart_ = false;
    if (c->started_) continue;
    if (!c->enabledCalled_) continue;  // queued again when it is next enabled
    // Set before the call, so a Start that throws is not run again.
    c->started_ = true;
    Guard("Start", c, [c] { c->Start(); });
  }
  size_t n = behaviours_.size();
  // Indexed rather than iterated, because an Update may create components and make the vector
  // reallocate.
  for (size_t i = 0; i < n; ++i) {
    Component* c = behaviours_[i];
    if (c && c->started_ && c->enabledCalled_) Guard("Update", c, [c] { c->Update(); });
  }
}

void Engine::RunLateUpdates() {
  size_t n = behaviours_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = behaviours_[i];
    // A component marked by Destroy still gets Update and LateUpdate until it is freed; only
    // FixedUpdate checks destroying_.
    if (c && c->started_ && c->enabledCalled_) Guard("LateUpdate", c, [c] { c->LateUpdate(); });
  }
}

void Engine::CompactBehaviours() {
  if (!behavioursHaveHoles_) return;
  size_t w = 0;
  for (size_t r = 0; r < behaviours_.size(); ++r) {
    if (!behaviours_[r]) continue;
    // Creation order is kept and each index follows its component: [A, null, B] becomes [A, B],
    // with B's index going from 2 to 1. The destroy code relies on this index to find the slot.
    behaviours_[r]->updateIndex_ = w;
    behaviours_[w++] = behaviours_[r];
  }
  behaviours_.resize(w);
  behavioursHaveHoles_ = false;
}

// ---------------------------------------------------------------- objects

void Engine::AddObject(std::unique_ptr<GameObject> object) {
  // The index lets ReleaseObjectTree find the owning slot without a search.
  object->storeIndex_ = objects_.size();
  objects_.push_back(std::move(object));
}

void Engine::AddRoot(Transform* t, int index) {
  // With three roots, index 1 inserts before the second, while -1 or 3 appends.
  if (index < 0 || index >= static_cast<int>(roots_.size())) roots_.push_back(t);
  else roots_.insert(roots_.begin() + index, t);
}

void Engine::RemoveRoot(Transform* t) { roots_.erase(std::remove(roots_.begin(), roots_.end(), t), roots_.end()); }

std::vector<GameObject*> Engine::RootObjects() const {
  std::vector<GameObject*> out;
  out.reserve(roots_.size());
  for (Transform* t : roots_) out.push_back(&t->gameObject());
  return out;
}

void Engine::Destroy(Object* object, float delay) {
  if (!object) return;
  if (delay > 0) {
    // The id is stored, not the pointer, so an object that goes earlier is simply not found when
    // the time comes. The deadline is in game time and therefore follows timeScale.
    timedDestroy_.push_back({object->id(), time_.time + delay});
    return;
  }
  if (object->destroying_) return;
  if (dynamic_cast<Transform*>(object)) {
    Debug::LogError("Destroying a transform is not allowed; destroy its object instead");
    return;
  }
  object->destroying_ = true;
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    // The whole subtree answers as being destroyed from now on.
    std::vector<Transform*> stack{&go->transform()};
    while (!stack.empty()) {
      Transform* t = stack.back();
      stack.pop_back();
      // A later Destroy on a child or component in this subtree returns early, since releasing the
      // root covers it.
      t->gameObject().destroying_ = true;
      for (auto& c : t->gameObject().components_) c->destroying_ = true;
      for (Transform* ch : t->children_) stack.push_back(ch);
    }
  }
  pendingDestroy_.push_back(object->id());
}

void Engine::ProcessDestroys() {
  // The index advances only past entries that stay, because erasing moves the next one into the
  // same place.
  for (size_t i = 0; i < timedDestroy_.size();) {
    if (timedDestroy_[i].at <= time_.time + 1e-9) {
      ObjectId id = timedDestroy_[i].id;
      timedDestroy_.erase(timedDestroy_.begin() + i);
      if (Object* o = detail::LookupObject(id)) Destroy(o);
    } else {
      ++i;
    }
  }
  // Destroy callbacks may ask for more destroys; keep going until none are left.
  for (int guard = 0; guard < 64 && !pendingDestroy_.empty(); ++guard) {
    std::vector<ObjectId> batch;
    batch.swap(pendingDestroy_);
    for (ObjectId id : batch)
      if (Object* o = detail::LookupObject(id)) DestroyImmediate(o);
  }
}

void Engine::DestroyImmediate(Object* object) {
  if (!object) return;
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    ReleaseObjectTree(*go);
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    // A transform goes only together with its object, so a direct request is ignored.
    if (dynamic_cast<Transform*>(c)) return;
    DestroyComponentNow(c);
  }
}

void Engine::DestroyComponentNow(Component* c) {
  GameObject& owner = c->gameObject();
  ObjectId id = c->id();
  c->destroying_ = true;
  Disable(c, true);
  // OnDisable has already run by now, and a component that never woke gets no OnDestroy.
  if (c->awoken_) Guard("OnDestroy", c, [c] { c->OnDestroy(); });
  // The callback may have destroyed the component itself; looking up the saved id tells without
  // touching the pointer.
  if (!detail::LookupObject(id)) return;
  if (c->updateIndex_ != SIZE_MAX && c->updateIndex_ < behaviours_.size() && behaviours_[c->updateIndex_] == c) {
    behaviours_[c->updateIndex_] = nullptr;
    behavioursHaveHoles_ = true;
  }
  auto& comps = owner.components_;
  for (auto it = comps.begin(); it != comps.end(); ++it)
    if (it->get() == c) {
      // Moved out before the erase, so the component is freed only once the list no longer holds
      // it.
      std::unique_ptr<Component> doomed = std::move(*it);
      comps.erase(it);
      break;
    }
}

void Engine::ReleaseObjectTree(GameObject& root) {
  // Post-order list of the subtree: children go before their parents.
  std::vector<GameObject*> order;
  std::vector<std::pair<Transform*, size_t>> stack{{&root.transform(), 0}};
  while (!stack.empty()) {
    auto& [t, next] = stack.back();
    if (next < t->children_.size()) {
      // The counter is bumped before the push, because growing the stack can invalidate the
      // references. A root R with children A and B, where A has child C, gives the order C, A, B,
      // R.
      Transform* ch = t->children_[next++];
      stack.push_back({ch, 0});
    } else {
      order.push_back(&t->gameObject());
      stack.pop_back();
    }
  }
  // Ids outlive their objects, so the freeing pass can skip what a callback already released. The
  // root comes last in the order, so ids.back() is its id.
  std::vector<ObjectId> ids;
  for (GameObject* g : order) {
    g->destroying_ = true;
    ids.push_back(g->id());
  }
  // Disable, then destroy callbacks, while the tree is still intact.
  for (GameObject* g : order)
    for (auto& c : g->components_) {
      c->destroying_ = true;
      Disable(c.get(), true);
    }
  for (GameObject* g : order)
    for (size_t i = 0; i < g->components_.size(); ++i) {
      Component* c = g->components_[i].get();
      if (c->awoken_) Guard("OnDestroy", c, [c] { c->OnDestroy(); });
    }
  // Detach the root and free everything.
  if (detail::LookupObject(ids.back()) == nullptr) return;
  root.transform().DetachFromParent();
  for (size_t k = 0; k < order.size(); ++k) {
    GameObject* g = static_cast<GameObject*>(detail::LookupObject(ids[k]));
    if (!g) continue;
    for (auto& c : g->components_) {
      if (c->updateIndex_ != SIZE_MAX && c->updateIndex_ < behaviours_.size() &&
          behaviours_[c->updateIndex_] == c.get()) {
        behaviours_[c->updateIndex_] = nullptr;
        behavioursHaveHoles_ = true;
      }
    }
    // The children were freed earlier in this loop, so these pointers must not be followed any
    // more.
    g->transform_->children_.clear();
    g->transform_->parent_ = nullptr;
    size_t idx = g->storeIndex_;
    if (idx < objects_.size() && objects_[idx].get() == g) {
      std::unique_ptr<GameObject> doomed = std::move(objects_[idx]);
      if (idx != objects_.size() - 1) {
        // The last object fills the gap: of five objects, freeing slot 1 moves the one from slot 4
        // there. The order of objects_ therefore carries no meaning.
        objects_[idx] = std::move(objects_.back());
        objects_[idx]->storeIndex_ = idx;
      }
      objects_.pop_back();
      // The object is still owned by the local pointer here, so its transform stays valid for the
      // call.
      RemoveRoot(doomed->transform_);
    }
  }
}

void Engine::DestroySceneObjects() {
  // Ids are gathered first, because destroying a root changes roots_ and its callbacks may destroy
  // other roots.
  std::vector<ObjectId> doomed;
  for (Transform* t : roots_)
    if (!t->gameObject().dontDestroyOnLoad_) doomed.push_back(t->gameObject().id());
  for (ObjectId id : doomed)
    if (Object* o = detail::LookupObject(id)) DestroyImmediate(o);
  pendingDestroy_.clear();
}

void Engine::DontDestroyOnLoad(GameObject& object) {
  if (object.transform().parent()) {
    Debug::LogWarning("DontDestroyOnLoad only works for root objects: '" + object.name() + "'");
    return;
  }
  object.dontDestroyOnLoad_ = true;
}

// ---------------------------------------------------------------- lifecycle

void Engine::RegisterBehaviour(Component* c) {
  if (dynamic_cast<Transform*>(c)) return;
  c->updateIndex_ = behaviours_.size();
  behaviours_.push_back(c);
}

void Engine::WakeAndEnable(Component* c) {
  if (wakeSuspended_ > 0 || c->destroying_) return;
  if (!c->gameObject().activeInHierarchy()) return;
  if (!c->awoken_) {
    // Set before the call, so that waking the same component again from inside Awake does not
    // repeat it.
    c->awoken_ = true;
    Guard("Awake", c, [c] { c->Awake(); });
  }
  // Everything is checked again, because Awake may have disabled, deactivated or destroyed the
  // component.
  if (c->enabled_ && !c->enabledCalled_ && c->gameObject().activeInHierarchy() && !c->destroying_) {
    c->enabledCalled_ = true;
    Guard("OnEnable", c, [c] { c->OnEnable(); });
    // Start runs once in a component's life, so enabling it again later brings only OnEnable.
    // queuedStart_ prevents a second entry when it is toggled before the next start pass.
    if (!c->started_ && !c->queuedStart_ && !dynamic_cast<Transform*>(c)) {
      c->queuedStart_ = true;
      pendingStart_.push_back(Ref<Component>(c));
    }
  }
}

void Engine::Disable(Component* c, bool stopRoutines) {
  // OnDisable answers an earlier OnEnable; calling this twice does not repeat it.
  if (c->enabledCalled_) {
    c->enabledCalled_ = false;
    Guard("OnDisable", c, [c] { c->OnDisable(); });
  }
  if (stopRoutines && routines_) routines_->StopOwnedBy(*c);
}

void Engine::ResumeWake(GameObject& root) {
  if (wakeSuspended_ > 0) --wakeSuspended_;
  // Suspensions nest: after two SuspendWake calls the first resume only counts down, and the
  // second refreshes the tree.
  if (wakeSuspended_ > 0) return;
  Transform* p = root.transform().parent();
  root.RefreshActive(p ? p->gameObject().activeInHierarchy() : true);
}

void Engine::SendApplicationPause(bool paused) {
  for (size_t i = 0; i < behaviours_.size(); ++i)
    if (Component* c = behaviours_[i]; c && c->isActiveAndEnabled())
      Guard("OnApplicationPause", c, [c, paused] { c->OnApplicationPause(paused); });
}

void Engine::SendApplicationFocus(bool focused) {
  for (size_t i = 0; i < behaviours_.size(); ++i)
    if (Component* c = behaviours_[i]; c && c->isActiveAndEnabled())
      Guard("OnApplicationFocus", c, [c, focused] { c->OnApplicationFocus(focused); });
}

void Engine::SendApplicationQuit() {
  for (size_t i = 0; i < behaviours_.size(); ++i)
    if (Component* c = behaviours_[i]; c && c->awoken())
      Guard("OnApplicationQuit", c, [c] { c->OnApplicationQuit(); });
}

}  // namespace engine
