// Small value types shared by the UI components.
#pragma once

namespace engine {

class Archive;

// Where content sits inside a rectangle; the numbers are part of the saved
// format (row-major from the upper left).
enum class TextAnchor {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8,
};

// Horizontal position of an anchor as a fraction: 0 left, 0.5 centre, 1 right.
inline float AnchorFractionX(TextAnchor a) { return (static_cast<int>(a) % 3) * 0.5f; }
// Vertical position measured from the top: 0 upper, 0.5 middle, 1 lower.
inline float AnchorFractionFromTop(TextAnchor a) { return (static_cast<int>(a) / 3) * 0.5f; }

// Insets in whole units, as layout groups use them.
struct RectOffset {
  int left = 0, right = 0, top = 0, bottom = 0;
  int horizontal() const { return left + right; }
  int vertical() const { return top + bottom; }
  void Serialize(Archive& archive);
  friend bool operator==(const RectOffset&, const RectOffset&) = default;
};

}  // namespace engine
