// A hidden command of the runtime debug console: it turns on when the player
// taps a fixed sequence of screen positions (corners and edges) quickly
// enough, and tells its owner through `onEnable`.
//
// A tap counts for a position when it lies within 15 % of the screen's width
// of the left or right edge and/or within 15 % of its height of the top or
// bottom edge; a tap elsewhere, or at the wrong position, starts the
// sequence over, and so does a sequence that takes longer than 5 s.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "content/setting_asset.h"
#include "engine/math.h"

class RuntimeDebugCommand {
 public:
  static constexpr float kEdgeShare = 0.15f;
  static constexpr double kWindowSeconds = 5;

  RuntimeDebugCommand(std::string name, std::vector<CommandPosEnum> sequence,
                      std::function<void(bool)> onEnable);

  // The position a tap at `screen` (pixels from the bottom left) counts for.
  static std::optional<CommandPosEnum> PositionOf(engine::Vector2 screen, float width, float height);
  // One tap at `time` seconds; enables the command when it completes the sequence.
  void Tap(engine::Vector2 screen, float width, float height, double time);
  void SetEnabled(bool value);

  const std::string& name() const { return name_; }
  bool enabled() const { return enabled_; }

 private:
  std::string name_;
  std::vector<CommandPosEnum> sequence_;
  std::function<void(bool)> onEnable_;
  size_t matched_ = 0;
  double startedAt_ = 0;
  bool enabled_ = false;
};
