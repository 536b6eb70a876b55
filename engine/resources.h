#pragma once
#include <filesystem>
namespace engine {
class ResourceStore {
 public:
  explicit ResourceStore(std::filesystem::path root);
  ~ResourceStore();
};
}  // namespace engine
