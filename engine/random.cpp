/*
 * Produces repeatable pseudo-random numbers by expanding a seed into a state that each draw
 * advances. The Random functions share the current engine's source, or a fallback when there is no
 * engine. Their results therefore depend on all earlier draws from that source.
 */
#include "engine/random.h"

#include "engine/engine.h"

namespace engine {

namespace {
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
// `k` must lie between 1 and 63; 0 would shift by 64, which is undefined.
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void RandomSource::Seed(uint64_t seed) {
  uint64_t x = seed;
  // SplitMix advances `x` and yields different words for different `x`, so even seed 0 cannot give
  // the all-zero state that xoshiro never leaves.
  for (auto& s : s_) s = SplitMix(x);
}

// xoshiro256**
uint64_t RandomSource::NextU64() {
  uint64_t result = Rotl(s_[1] * 5, 7) * 9;
  uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 45);
  return result;
}

int RandomSource::Range(int min, int max) {
  if (max <= min) return min;
  // `max` is excluded: Range(5, 8) has span 3 and gives 5 to 7. The 64-bit difference holds even
  // the full int range.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  // Rejection keeps the result exactly uniform.
  uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t r;
  do r = NextU64();
  while (r >= limit);
  return static_cast<int>(min + static_cast<int64_t>(r % span));
}

double RandomSource::NextDouble() { return static_cast<double>(NextU64() >> 11) * (1.0 / 9007199254740992.0); }

float RandomSource::Range(float min, float max) {
  double u = static_cast<double>(NextU64() >> 40) / static_cast<double>((1u << 24) - 1);  // [0, 1]
  return static_cast<float>(min + (max - min) * u);
}

namespace Random {
RandomSource& source() {
  static RandomSource fallback(1);
  Engine* e = Engine::CurrentOrNull();
  return e ? e->random() : fallback;
}
void InitState(uint64_t seed) { source().Seed(seed); }
int Range(int min, int max) { return source().Range(min, max); }
float Range(float min, float max) { return source().Range(min, max); }
float value() { return source().Range(0.0f, 1.0f); }
double NextDouble() { return source().NextDouble(); }
}  // namespace Random

}  // namespace engine
