/*
 * Synthesises the room sounds from noise and struck tones. The swishes, the drawer and the door
 * run seeded noise through filters retuned per sample under an envelope. Those loops assign to the
 * buffer, so strikes must be mixed in after them, and Finish then sets tone and level. Within a
 * clip, layers and repeated hits take different seeds so that they do not share one noise pattern.
 */
#include "world_sounds.h"

#include <algorithm>
#include <cmath>

#include "instruments.h"

namespace sound_gen {

namespace {
// Log-interpolated sweep a -> b -> c, turning at `peakAt`.
float Sweep(float t, float peakAt, float length, float a, float b, float c) {
  // Interpolating by ratio makes equal steps sound equal in pitch: 900 to 2600 Hz passes about
  // 1530 Hz at the midpoint. The frequencies must be above zero.
  if (t < peakAt) return a * std::pow(b / a, SmoothRamp(t / peakAt));
  return b * std::pow(c / b, SmoothRamp((t - peakAt) / (length - peakAt)));
}

// Slow random wobble around 1 (about +-depth), from low-passed noise.
class Flutter {
 public:
  Flutter(uint64_t seed, float hz, float depth) : noise_(seed), depth_(depth) { smooth_.LowPass(hz, 0.6f); }
  float Next() {
    // Low-passing leaves little of the noise's level, so the factor 40 raises it again, and the
    // clamp bounds the result: depth 0.22 gives 0.56 to 1.44.
    return std::clamp(1 + depth_ * 40 * smooth_.Process(noise_.Next()), 1 - depth_ * 2, 1 + depth_ * 2);
  }

 private:
  Noise noise_;
  Biquad smooth_;
  float depth_;
};
}  // namespace

Buffer ClothSwish(const SwishShape& s) {
  // The swell is silent in the extra 0.08 s, so the closing fade does not touch the swish.
  Buffer out = MakeBuffer(s.length + 0.08f);
  Noise noise(s.seed);
  Flutter flutter(s.seed + 101, 22.0f, 0.22f);
  Biquad band, body;
  for (size_t i = 0; i < out.size(); ++i) {
    float t = static_cast<float>(i) / kSampleRate;
    float env = std::pow(Swell(t, s.peakAt, s.length), 1.5f);
    float hz = Sweep(std::min(t, s.length), s.peakAt, s.length, s.startHz, s.peakHz, s.endHz);
    band.BandPass(hz, 0.9f);
    body.LowPass(hz * 0.4f, 0.7f);
    float n = noise.Next();
    float flut = flutter.Next();
    // Both filters take the same noise sample, so the body moves with the band instead of sounding
    // like a second source.
    out[i] = env * flut * (band.Process(n) + 0.5f * body.Process(n));
  }
  if (s.flapAt >= 0) {
    AddStrike(out, s.flapAt, 92.0f, 0.3f, {{1.0f, 1.0f, 0.03f}, {2.1f, 0.45f, 0.018f}}, 0.004f);
    AddTick(out, s.flapAt, 650.0f, 0.7f, 1.0f, 0.012f, s.seed + 7);
  }
  Finish(out, 9000.0f);
  return out;
}

Buffer HollowKnock(float baseHz, uint64_t seed) {
  Buffer out = MakeBuffer(0.42f);
  auto knock = [&](float at, float gain) {
    AddStrike(out, at, baseHz, gain,
              {{1.0f, 1.0f, 0.075f}, {2.32f, 0.55f, 0.05f}, {3.73f, 0.32f, 0.032f}, {5.9f, 0.14f, 0.018f}},
              0.0015f);
    // seed is captured by reference, so the bounce gets the next seed.
    AddTick(out, at, 2100.0f, 0.9f, gain * 2.2f, 0.004f, seed++);
  };
  knock(0.0f, 1.0f);
  knock(0.072f, 0.28f);
  Finish(out, 8000.0f);
  return out;
}

Buffer Drawer() {
  constexpr float kStop = 0.42f;
  Buffer out = MakeBuffer(0.65f);
  Noise noise(41);
  Flutter grain(42, 60.0f, 0.3f);
  Biquad wood, rumble;
  rumble.BandPass(240.0f, 1.2f);
  for (size_t i = 0; i < out.size(); ++i) {
    float t = static_cast<float>(i) / kSampleRate;
    if (t > kStop + 0.05f) break;
    // The slide rises over 0.07 s, grows louder on the way, and fades between 0.39 s and 0.44 s,
    // across the knock at 0.42 s.
    float env =
        SmoothRamp(t / 0.07f) * (0.65f + 0.35f * t / kStop) * (1 - SmoothRamp((t - kStop + 0.03f) / 0.05f));
    float stick = 0.8f + 0.2f * std::sin(kTwoPi * 37.0f * t);
    wood.BandPass(800.0f + 400.0f * t, 0.8f);
    float n = noise.Next();
    out[i] = env * stick * grain.Next() * (wood.Process(n) + 1.6f * rumble.Process(n));
  }
  AddStrike(out, kStop, 150.0f, 0.35f, {{1.0f, 1.0f, 0.06f}, {2.2f, 0.5f, 0.04f}, {4.1f, 0.22f, 0.02f}},
            0.002f);
  AddTick(out, kStop, 1600.0f, 0.9f, 0.8f, 0.004f, 43);
  Finish(out, 7000.0f);
  return out;
}

Buffer Coins(std::initializer_list<CoinHit> hits, uint64_t seed) {
  Buffer out = MakeBuffer(0.75f);
  for (const CoinHit& h : hits) AddCoin(out, h.at, h.hz, h.gain, seed++);
  Finish(out, 11000.0f);
  return out;
}

Buffer CashCascade() {
  Buffer out = MakeBuffer(1.45f);
  const float notes[] = {84, 86, 88, 91, 93, 96, 98, 100, 103};
  Noise jitter(51);
  for (int i = 0; i < 9; ++i) {
    // Coins stay in order, since neighbours are at least 0.062 - 0.012 = 0.05 s apart. The first
    // can be drawn before zero, hence the max below.
    float at = i * 0.062f + jitter.Uniform(-0.006f, 0.006f);
    AddCoin(out, std::max(0.0f, at), NoteHz(notes[i]), 0.5f + 0.05f * i * jitter.Uniform(0.8f, 1.2f), 60 + i);
  }
  for (float note : {72.0f, 76.0f, 79.0f, 84.0f}) AddBell(out, 0.58f, NoteHz(note), 0.22f, 0.45f);
  Finish(out, 11000.0f);
  return out;
}

Buffer DoorWhoosh() {
  constexpr float kLength = 0.95f, kPeak = 0.42f;
  Buffer out = MakeBuffer(kLength + 0.05f);
  Noise noise(61);
  Biquad band, body, air;
  air.HighPass(4000.0f, 0.7f);
  for (size_t i = 0; i < out.size(); ++i) {
    float t = static_cast<float>(i) / kSampleRate;
    float env = std::pow(Swell(t, kPeak, kLength), 2.0f);
    band.BandPass(Sweep(std::min(t, kLength), kPeak, kLength, 280.0f, 1500.0f, 650.0f), 1.1f);
    body.LowPass(420.0f, 0.7f);
    float n = noise.Next();
    out[i] = env * (band.Process(n) + 0.6f * body.Process(n) + 0.12f * air.Process(n));
  }
  Finish(out, 9000.0f);
  return out;
}

Buffer Fireworks() {
  Buffer out = MakeBuffer(1.75f);
  // The burst: a short, soft low thump.
  Noise noise(71);
  Biquad boom;
  boom.LowPass(170.0f, 0.8f);
  // The writes are unchecked, so 0.9 s must stay within the 1.75 s buffer. By then the envelope is
  // below half a percent.
  for (int i = 0; i < SamplesFor(0.9f); ++i) {
    float t = static_cast<float>(i) / kSampleRate;
    out[static_cast<size_t>(i)] += 2.2f * Strike(t, 0.012f, 0.16f) * boom.Process(noise.Next());
  }
  AddStrike(out, 0.0f, 58.0f, 0.35f, {{1.0f, 1.0f, 0.18f}}, 0.01f);
  // The spray: crackles, denser and louder early.
  Noise spray(72);
  for (int k = 0; k < 90; ++k) {
    // The power crowds hits towards the start: a draw of 0.5 lands at about 0.49 s, not 0.74 s.
    float at = 0.09f + 1.3f * std::pow(spray.Uniform(0, 1), 1.7f);
    float gain = 0.55f * std::exp(-(at - 0.09f) / 0.55f) * spray.Uniform(0.35f, 1.0f);
    AddTick(out, at, spray.Uniform(2200.0f, 5800.0f), 1.4f, gain * 4.0f, spray.Uniform(0.0012f, 0.0035f),
            1000 + k);
  }
  // The sizzle under it.
  Biquad hiss;
  hiss.HighPass(5000.0f, 0.7f);
  for (size_t i = 0; i < out.size(); ++i) {
    float t = static_cast<float>(i) / kSampleRate;
    // Continues the burst's noise stream; the swell runs from 0.08 s to 1.53 s.
    out[i] += 0.05f * Swell(t - 0.08f, 0.15f, 1.45f) * hiss.Process(noise.Next());
  }
  Finish(out, 8000.0f);
  return out;
}

}  // namespace sound_gen
