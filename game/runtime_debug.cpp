/*
 * Turns a stream of taps into an on switch. PositionOf maps each tap to an edge cell or to
 * nothing, and Tap counts how many steps of the sequence have matched in order, timing them from
 * the first. A full match goes through SetEnabled, which can also be called directly.
 */
#include "game/runtime_debug.h"

#include <utility>

RuntimeDebugCommand::RuntimeDebugCommand(std::string name, std::vector<CommandPosEnum> sequence,
                                         std::function<void(bool)> onEnable)
    : name_(std::move(name)), sequence_(std::move(sequence)), onEnable_(std::move(onEnable)) {}

std::optional<CommandPosEnum> RuntimeDebugCommand::PositionOf(engine::Vector2 p, float width, float height) {
  if (width <= 0 || height <= 0) return std::nullopt;
  // On a 1000 x 2000 screen, x below 150 is column 0 and x above 850 is column 2. y grows upwards,
  // so y above 1700 is row 0, the top. A tap at (100, 1800) gives LeftTop.
  const int col = p.x < width * kEdgeShare ? 0 : p.x > width * (1 - kEdgeShare) ? 2 : 1;
  const int row = p.y > height * (1 - kEdgeShare) ? 0 : p.y < height * kEdgeShare ? 2 : 1;
  using P = CommandPosEnum;
  static constexpr std::optional<P> kGrid[3][3] = {{P::LeftTop, P::Top, P::RightTop},
                                                   {P::Left, std::nullopt, P::Right},
                                                   {P::LeftBottom, P::Bottom, P::RightBottom}};
  return kGrid[row][col];
}

void RuntimeDebugCommand::Tap(engine::Vector2 screen, float width, float height, double time) {
  if (sequence_.empty()) return;
  const std::optional<CommandPosEnum> pos = PositionOf(screen, width, height);
  // Checked before matching, so a tap that comes too late can itself be the first of a new
  // attempt.
  if (matched_ > 0 && time - startedAt_ > kWindowSeconds) matched_ = 0;
  if (pos && *pos == sequence_[matched_]) {
    if (matched_ == 0) startedAt_ = time;
    ++matched_;
  } else if (pos && *pos == sequence_[0]) {
    startedAt_ = time;
    matched_ = 1;
  } else {
    matched_ = 0;
  }
  if (matched_ == sequence_.size()) {
    // Reset first, since sequence_[matched_] would be out of range at the next tap.
    matched_ = 0;
    SetEnabled(true);
  }
}

void RuntimeDebugCommand::SetEnabled(bool value) {
  enabled_ = value;
  if (onEnable_) onEnable_(value);
}
