// Sounds of the room: clothes, boxes, drawers, coins, the door, fireworks.
#pragma once

#include <cstdint>

#include "synth.h"

namespace sound_gen {

// A fabric swish: noise through a band that sweeps up and back down under a
// smooth swell, with a light flutter; a heavy cloth ends in a soft flap.
struct SwishShape {
  float length;  // seconds
  float peakAt;  // seconds, loudest and brightest point
  float startHz, peakHz, endHz;
  uint64_t seed;
  float flapAt = -1;  // seconds; negative: no flap
};
Buffer ClothSwish(const SwishShape& shape);

// A hollow wooden knock with one small bounce.
Buffer HollowKnock(float baseHz, uint64_t seed);
// A wooden drawer sliding on its runners and stopping with a soft knock.
Buffer Drawer();
// One to three coin rings: {start seconds, pitch Hz, level}.
struct CoinHit {
  float at, hz, gain;
};
Buffer Coins(std::initializer_list<CoinHit> hits, uint64_t seed);
// A rising cascade of coins settling into a warm chord.
Buffer CashCascade();
// The airy whoosh of a door swinging open.
Buffer DoorWhoosh();
// A soft boom followed by a spray of crackles and sizzle.
Buffer Fireworks();

}  // namespace sound_gen
