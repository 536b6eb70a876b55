/*
 * Keeps one process-wide map from type name to factory, filled by registration calls and read when
 * a component is created by name.
 */
#include "engine/component_registry.h"

#include <map>
#include <mutex>

#include "engine/bone_physics.h"
#include "engine/sprite_renderer.h"
#include "engine/transform.h"

namespace engine {
namespace {
// Built on first use, so a registration made during static initialisation elsewhere still finds a
// constructed map.
std::map<std::string, ComponentRegistry::Factory>& Table() {
  static std::map<std::string, ComponentRegistry::Factory> table;
  return table;
}
}  // namespace

// A repeated name replaces the earlier factory.
void ComponentRegistry::Register(const std::string& name, Factory factory) { Table()[name] = std::move(factory); }

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& name) {
  auto it = Table().find(name);
  return it == Table().end() ? nullptr : it->second();
}

bool ComponentRegistry::Has(const std::string& name) { return Table().count(name) > 0; }

std::vector<std::string> ComponentRegistry::Names() {
  std::vector<std::string> out;
  for (auto& [name, f] : Table()) out.push_back(name);
  return out;
}

void RegisterEngineComponents() {
  static std::once_flag once;
  // Runs once per process, so a later engine does not overwrite a factory replaced in the
  // meantime.
  std::call_once(once, [] {
    ComponentRegistry::Register<Transform>();
    RegisterRoutineComponents();
    RegisterPhysicsComponents();
    RegisterUiComponents();
    RegisterMediaComponents();
    RegisterRenderComponents();
    RegisterBonePhysicsComponents();
    RegisterSpriteComponents();
  });
}

}  // namespace engine
