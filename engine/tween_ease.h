// Easing curves for tweens: the usual Penner families, each mapping progress
// t in [0, 1] to an eased progress that is exactly 0 at t = 0 and exactly 1
// at t = 1 (back and elastic overshoot in between).
#pragma once

#include <cstdint>

namespace engine {

enum class Ease : uint8_t {
  Unset,  // the tween library's default (out-quad)
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// The ease a tween gets when none is set.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Eased progress for t (clamped to [0, 1]); Unset evaluates as the default ease.
float EaseEvaluate(Ease ease, float t);

// The ease's name as written in code ("OutBack"), for logs and tests.
const char* EaseName(Ease ease);

}  // namespace engine
