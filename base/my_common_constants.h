// Constants and shared state used across the framework helpers.
#pragma once

#include <cstdint>

#include "engine/random.h"

namespace base {

class MyCommonConstants {
 public:
  // Seed the shared generator starts from, so runs repeat exactly.
  static constexpr uint64_t kSystemRandomSeed = 20170901;

  // The framework's shared pseudo-random generator; NextDouble() gives [0, 1).
  // Weighted picks and exclusive samples draw from it, not from the engine's
  // source, so gameplay randomness is not disturbed by helper calls.
  static engine::RandomSource& SystemRandom();
  // Restarts the shared generator from `seed` (tests, replays).
  static void Seed(uint64_t seed);
};

}  // namespace base
