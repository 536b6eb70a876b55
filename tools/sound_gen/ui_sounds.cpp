/*
 * Builds the short interface clips. Each one allocates a buffer, layers voices into it at set
 * start times, and hands it to Finish with its own top-end cutoff. Swept tones add each sample's
 * frequency to a running phase instead of computing the angle from the time, which keeps the wave
 * continuous while the pitch moves.
 */
#include "ui_sounds.h"

#include <cmath>

#include "instruments.h"

namespace sound_gen {

namespace {
// A warm brass-like voice: 1/n partials that darken as the note fades,
// two copies a few cents apart.
void AddBrass(Buffer& out, float start, float hz, float gain, float attack, float decay, float length) {
  long begin = std::lround(start * kSampleRate);
  int n = SamplesFor(length);
  for (int i = 0; i < n; ++i) {
    long at = begin + i;
    if (at < 0 || at >= static_cast<long>(out.size())) continue;
    float t = static_cast<float>(i) / kSampleRate;
    // The second factor brings the note to zero over the last 0.08 s of length, however slow the
    // decay. For a 0.11 s note that release begins at 0.03 s.
    float env = Strike(t, attack, decay) * (1 - SmoothRamp((t - length + 0.08f) / 0.08f));
    float s = 0;
    for (int k = 1; k <= 10; ++k) {
      // Higher partials follow a higher power of the envelope, so they fade first. The tenth has
      // level 0.1 at full envelope but about 0.011 when env is 0.5.
      float level = std::pow(env, 0.35f * (k - 1)) / k;
      for (float cents : {-4.0f, 4.0f})
        s += level * std::sin(kTwoPi * hz * k * std::pow(2.0f, cents / 1200) * t);
    }
    out[static_cast<size_t>(at)] += gain * env * s * 0.5f;
  }
}
}  // namespace

Buffer SoftClick() {
  Buffer out = MakeBuffer(0.12f);
  float phase = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    float t = static_cast<float>(i) / kSampleRate;
    // The pitch falls from 1600 Hz towards 900 Hz; after 0.012 s it is near 1158 Hz.
    phase += kTwoPi * (900.0f + 700.0f * std::exp(-t / 0.012f)) / kSampleRate;
    out[i] += 0.8f * Strike(t, 0.0015f, 0.02f) * std::sin(phase);
  }
  AddStrike(out, 0.0f, 520.0f, 0.35f, {{1.0f, 1.0f, 0.03f}}, 0.0015f);
  AddTick(out, 0.0f, 3500.0f, 1.2f, 0.9f, 0.004f, 1);
  Finish(out, 7000.0f);
  return out;
}

Buffer BasketPop() {
  Buffer out = MakeBuffer(0.3f);
  float phase = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    float t = static_cast<float>(i) / kSampleRate;
    // A geometric glide from 330 Hz to 760 Hz in 0.07 s, passing about 501 Hz halfway and holding
    // at the top because SmoothRamp stops at 1.
    phase += kTwoPi * 330.0f * std::pow(760.0f / 330.0f, SmoothRamp(t / 0.07f)) / kSampleRate;
    out[i] += 0.9f * Strike(t, 0.003f, 0.07f) * (std::sin(phase) + 0.2f * std::sin(2 * phase));
  }
  AddStrike(out, 0.06f, 1180.0f, 0.18f, {{1.0f, 1.0f, 0.04f}}, 0.002f);
  AddTick(out, 0.0f, 1400.0f, 1.0f, 1.2f, 0.004f, 2);
  Finish(out, 9000.0f);
  return out;
}

Buffer RisingArpeggio() {
  Buffer out = MakeBuffer(1.85f);
  const float notes[] = {72, 76, 79, 81, 84, 88, 91, 96};
  for (int i = 0; i < 8; ++i) {
    bool last = i == 7;
    AddBell(out, i * 0.125f, NoteHz(notes[i]), 0.6f + 0.05f * i, last ? 0.7f : 0.32f);
    AddMarimba(out, i * 0.125f, NoteHz(notes[i] - 12), 0.25f);
  }
  Finish(out, 11000.0f);
  return out;
}

Buffer Sparkle() {
  Buffer out = MakeBuffer(0.95f);
  AddBell(out, 0.0f, NoteHz(100), 1.0f, 0.3f);  // E7
  AddBell(out, 0.0f, NoteHz(107), 0.25f, 0.18f);
  Noise r(91);
  const float high[] = {96, 98, 100, 103, 105, 108};
  for (int k = 0; k < 11; ++k) {
    float at = 0.03f + 0.45f * r.Uniform(0, 1);
    // Stopping at 5.999 keeps the truncated index within 0 to 5, the six entries of high.
    int pick = static_cast<int>(r.Uniform(0, 5.999f));
    AddBell(out, at, NoteHz(high[pick]), 0.28f * std::exp(-at / 0.3f), 0.12f);
  }
  float phase = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    float t = static_cast<float>(i) / kSampleRate;
    // Starts at 1800 Hz and doubles in 0.6 s, the moment the swell reaches zero.
    phase += kTwoPi * (1800.0f * std::pow(2.0f, t / 0.6f)) / kSampleRate;
    float shimmer = 0.75f + 0.25f * std::sin(kTwoPi * 28.0f * t);
    out[i] += 0.07f * Swell(t, 0.1f, 0.6f) * shimmer * std::sin(phase);
  }
  Finish(out, 12000.0f);
  return out;
}

Buffer CheerChord() {
  Buffer out = MakeBuffer(1.45f);
  // A clipped pickup chord; it is over at 0.11 s, before the held chord enters at 0.13 s.
  for (float note : {67.0f, 71.0f, 74.0f}) AddBrass(out, 0.0f, NoteHz(note), 0.16f, 0.008f, 0.08f, 0.11f);
  for (float note : {60.0f, 64.0f, 67.0f, 72.0f, 76.0f})
    AddBrass(out, 0.13f, NoteHz(note), 0.2f, 0.02f, 0.55f, 1.3f);
  AddBell(out, 0.13f, NoteHz(84), 0.3f, 0.5f);
  AddBell(out, 0.16f, NoteHz(91), 0.18f, 0.4f);
  Finish(out, 10000.0f);
  return out;
}

Buffer StoreChime() {
  Buffer out = MakeBuffer(1.2f);
  AddBell(out, 0.0f, NoteHz(79), 1.0f, 0.45f);    // G5
  AddBell(out, 0.11f, NoteHz(86), 0.9f, 0.6f);    // D6
  AddBell(out, 0.12f, NoteHz(103), 0.15f, 0.2f);  // G7 glint
  Finish(out, 11000.0f);
  return out;
}

Buffer BingoChime() {
  Buffer out = MakeBuffer(0.9f);
  AddBell(out, 0.0f, NoteHz(84), 0.8f, 0.3f);
  AddBell(out, 0.06f, NoteHz(88), 0.8f, 0.3f);
  AddBell(out, 0.12f, NoteHz(91), 1.0f, 0.45f);
  Finish(out, 11000.0f);
  return out;
}

Buffer ScoreBlip() {
  Buffer out = MakeBuffer(0.4f);
  AddStrike(out, 0.0f, NoteHz(81), 0.8f, {{1.0f, 1.0f, 0.05f}, {3.0f, 0.2f, 0.03f}, {5.0f, 0.06f, 0.02f}},
            0.003f);
  // By 0.08 s the first tone's fundamental has fallen to about a fifth, so the higher one stands
  // out.
  AddStrike(out, 0.08f, NoteHz(88), 1.0f, {{1.0f, 1.0f, 0.09f}, {3.0f, 0.2f, 0.05f}, {5.0f, 0.06f, 0.035f}},
            0.003f);
  Finish(out, 9000.0f);
  return out;
}

}  // namespace sound_gen
