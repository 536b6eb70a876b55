// Component types by registered name, for prefabs and scenes.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"

namespace engine {

class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;
  template <class T>
  static void Register() {
    Register(T::kTypeName, [] { return std::make_unique<T>(); });
  }
  static void Register(const std::string& name, Factory factory);
  // A new component of the named type, or nullptr when none is registered.
  static std::unique_ptr<Component> Create(const std::string& name);
  static bool Has(const std::string& name);
  static std::vector<std::string> Names();
};

// Each engine area registers its own component types; the engine calls all
// of these once, before the first engine starts.
void RegisterEngineComponents();
void RegisterRoutineComponents();
void RegisterPhysicsComponents();
void RegisterUiComponents();
void RegisterMediaComponents();
void RegisterRenderComponents();

}  // namespace engine
