// The background music: a calm 24-second loop in F major at 80 beats a
// minute (eight bars: F, Am, Bb, C, Dm, Am, Bb, C) with a music-box tune and
// marimba arpeggios over soft pads and a round bass. Every note's tail and
// the room's echo run on past the end into the start, so the loop point
// cannot be heard.
#pragma once

#include "synth.h"

namespace sound_gen {

inline constexpr float kLoopBeat = 0.75f;
inline constexpr int kLoopBars = 8;
inline constexpr float kLoopSeconds = kLoopBars * 4 * kLoopBeat;

Buffer BackgroundLoop();

}  // namespace sound_gen
