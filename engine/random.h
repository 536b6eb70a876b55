// The seeded random source. Same seed, same sequence on every platform.
#pragma once

#include <cstdint>

namespace engine {

class RandomSource {
 public:
  explicit RandomSource(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);
  uint64_t NextU64();
  // Uniform in [min, max); min when max <= min.
  int Range(int min, int max);
  // Uniform in [min, max].
  float Range(float min, float max);
  // Uniform in [0, 1).
  double NextDouble();

 private:
  uint64_t s_[4];
};

namespace Random {
// The running engine's source.
RandomSource& source();
void InitState(uint64_t seed);
int Range(int min, int max);
float Range(float min, float max);
float value();  // [0, 1]
double NextDouble();
}  // namespace Random

}  // namespace engine
