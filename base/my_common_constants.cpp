/*
 * Keeps one generator in a function-local static, built on first use, even by Seed.
 */
#include "base/my_common_constants.h"

namespace base {

engine::RandomSource& MyCommonConstants::SystemRandom() {
  static engine::RandomSource source(kSystemRandomSeed);
  return source;
}

void MyCommonConstants::Seed(uint64_t seed) { SystemRandom().Seed(seed); }

}  // namespace base
