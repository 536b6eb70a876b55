#include "engine/resources.h"
namespace engine {
ResourceStore::ResourceStore(std::filesystem::path) {}
ResourceStore::~ResourceStore() = default;
}  // namespace engine
namespace engine {
void RegisterUiComponents() {}
}  // namespace engine
