// Struck instruments shared by the effects and the background music. Each
// adds one note to a buffer; `wrap` lets a tail run on from the start of a
// looping buffer.
#pragma once

#include "synth.h"

namespace sound_gen {

// Bright chime (store, stars, progress): near-harmonic partials.
void AddBell(Buffer& out, float start, float hz, float gain, float decay, bool wrap = false);
// Soft wooden mallet bar: fundamental with the bar's high, quick overtones.
void AddMarimba(Buffer& out, float start, float hz, float gain, bool wrap = false);
// Music-box tine: long, pure fundamental with a faint metallic overtone.
void AddMusicBox(Buffer& out, float start, float hz, float gain, bool wrap = false);
// A coin's ring with the tick of its contact (`seed` shapes the tick).
void AddCoin(Buffer& out, float start, float hz, float gain, uint64_t seed);
// A short burst of band-limited noise: the contact of a knock or a crackle.
void AddTick(Buffer& out, float start, float centreHz, float q, float gain, float decay, uint64_t seed);

}  // namespace sound_gen
