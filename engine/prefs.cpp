#include "engine/prefs.h"
namespace engine {
PrefsStore::~PrefsStore() = default;
std::unique_ptr<PrefsStore> PrefsStore::InMemory() { return std::make_unique<PrefsStore>(); }
}  // namespace engine
namespace engine {
void RegisterMediaComponents() {}
}  // namespace engine
