#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

namespace engine {

// The built-in layers, and the game's own from 8 on.
namespace Layers {
inline constexpr int Default = 0;
inline constexpr int TransparentFX = 1;
inline constexpr int IgnoreRaycast = 2;
inline constexpr int Water = 4;
inline constexpr int UI = 5;
}  // namespace Layers

struct LayerMask {
  uint32_t value = 0xFFFFFFFFu;
  static constexpr uint32_t Everything = 0xFFFFFFFFu;
  // Layer number of a name, -1 when unknown.
  static int NameToLayer(const std::string& name);
  static std::string LayerToName(int layer);
  // Names layers 8 to 31 for the game.
  static void SetLayerName(int layer, const std::string& name);
  static uint32_t GetMask(std::initializer_list<const char*> names);
};

}  // namespace engine
