/*
 * Builds each note from a list of partials, given as pitch ratio, level and decay, and mixes it
 * into the buffer on top of what is there. The higher partials die away sooner, so a note starts
 * bright and ends near its fundamental; the coin adds a burst of filtered noise for its contact.
 */
#include "instruments.h"

#include <cmath>

namespace sound_gen {

void AddBell(Buffer& out, float start, float hz, float gain, float decay, bool wrap) {
  AddStrike(out, start, hz, gain,
            {{1.0f, 1.0f, decay},
             {2.0f, 0.38f, decay * 0.6f},
             {3.0f, 0.16f, decay * 0.35f},
             {4.16f, 0.08f, decay * 0.2f}},
            0.0015f, wrap);
}

void AddMarimba(Buffer& out, float start, float hz, float gain, bool wrap) {
  AddStrike(out, start, hz, gain, {{1.0f, 1.0f, 0.42f}, {3.93f, 0.16f, 0.08f}, {9.2f, 0.035f, 0.025f}},
            0.003f, wrap);
}

void AddMusicBox(Buffer& out, float start, float hz, float gain, bool wrap) {
  AddStrike(out, start, hz, gain,
            {{1.0f, 1.0f, 1.1f}, {2.0f, 0.16f, 0.45f}, {5.03f, 0.07f, 0.1f}, {9.6f, 0.02f, 0.035f}}, 0.0015f,
            wrap);
}

void AddCoin(Buffer& out, float start, float hz, float gain, uint64_t seed) {
  AddStrike(out, start, hz, gain, {{1.0f, 1.0f, 0.22f}, {2.76f, 0.42f, 0.11f}, {5.4f, 0.16f, 0.05f}},
            0.0008f);
  AddTick(out, start, 6500.0f, 0.8f, gain * 0.35f, 0.0018f, seed);
}

void AddTick(Buffer& out, float start, float centreHz, float q, float gain, float decay, uint64_t seed) {
  Noise noise(seed);
  Biquad band;
  band.BandPass(centreHz, q);
  long begin = std::lround(start * kSampleRate);
  // A decay of 0.0018 gives 0.0004 + 0.0162 = 0.0166 seconds.
  int n = SamplesFor(0.0004f + decay * 9);
  for (int i = 0; i < n; ++i) {
    long at = begin + i;
    if (at < 0 || at >= static_cast<long>(out.size())) continue;
    float t = static_cast<float>(i) / kSampleRate;
    // The ramp's input is below zero for the first fifth and nears 1 at the end, so the burst
    // closes without a click.
    float fade = 1 - SmoothRamp(static_cast<float>(i) / n * 1.25f - 0.25f);
    out[static_cast<size_t>(at)] += gain * fade * Strike(t, 0.0004f, decay) * band.Process(noise.Next());
  }
}

}  // namespace sound_gen
