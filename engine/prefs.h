#pragma once
#include <memory>
namespace engine {
class PrefsStore {
 public:
  virtual ~PrefsStore();
  static std::unique_ptr<PrefsStore> InMemory();
};
}  // namespace engine
