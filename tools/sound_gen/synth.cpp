/*
 * Generates and shapes mono samples in memory. Clip code writes tones and noise into a zeroed
 * buffer, then passes it to Finish, which filters, fades and sets the level. Lengths in seconds
 * become sample counts through SamplesFor, where a negative length gives none. Noise and Biquad
 * carry state from one sample to the next, so the order of their calls is part of the sound.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>

namespace sound_gen {

int SamplesFor(float seconds) { return std::max(0, static_cast<int>(std::lround(seconds * kSampleRate))); }

Buffer MakeBuffer(float seconds) { return Buffer(static_cast<size_t>(SamplesFor(seconds)), 0.0f); }

float NoteHz(float midi) { return 440.0f * std::pow(2.0f, (midi - 69.0f) / 12.0f); }

Noise::Noise(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {
  // Zero is the one state the shifts and xors in Next cannot leave; each later value would be -1.
  if (state_ == 0) state_ = 1;
}

float Noise::Next() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 7;
  state_ ^= state_ << 17;
  // The top 24 bits give 0 to 16777215; scaling by 2^-23 and subtracting 1 yields -1 up to just
  // under 1, exact in a float.
  return static_cast<float>((state_ >> 40) * (1.0 / 8388608.0) - 1.0);
}

float Noise::Uniform(float lo, float hi) { return lo + (hi - lo) * (Next() * 0.5f + 0.5f); }

float SmoothRamp(float x) {
  if (x <= 0) return 0;
  if (x >= 1) return 1;
  return 0.5f - 0.5f * std::cos(kPi * x);
}

float Strike(float t, float attack, float decay) {
  if (t < 0) return 0;
  if (t < attack) return SmoothRamp(t / attack);
  return std::exp(-(t - attack) / decay);
}

float Swell(float t, float peakAt, float length) {
  if (t <= 0 || t >= length) return 0;
  if (t < peakAt) return SmoothRamp(t / peakAt);
  return 1 - SmoothRamp((t - peakAt) / (length - peakAt));
}

void Biquad::Set(double b0, double b1, double b2, double a0, double a1, double a2) {
  // Dividing by a0 here saves doing it in Process. The past samples are left alone, so a filter
  // can be retuned mid-clip without restarting.
  b0_ = static_cast<float>(b0 / a0);
  b1_ = static_cast<float>(b1 / a0);
  b2_ = static_cast<float>(b2 / a0);
  a1_ = static_cast<float>(a1 / a0);
  a2_ = static_cast<float>(a2 / a0);
}

namespace {
struct Coefficients {
  double cosw, alpha;
};
Coefficients Prepare(float hz, float q) {
  // Keeps the cutoff between 10 Hz and 19845 Hz, short of half the sample rate, where sin(w) and
  // so alpha would reach zero.
  double f = std::clamp(static_cast<double>(hz), 10.0, kSampleRate * 0.45);
  double w = 2 * 3.14159265358979 * f / kSampleRate;
  return {std::cos(w), std::sin(w) / (2 * std::max(0.1f, q))};
}
}  // namespace

void Biquad::LowPass(float hz, float q) {
  auto [c, a] = Prepare(hz, q);
  Set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + a, -2 * c, 1 - a);
}

void Biquad::HighPass(float hz, float q) {
  auto [c, a] = Prepare(hz, q);
  Set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + a, -2 * c, 1 - a);
}

void Biquad::BandPass(float hz, float q) {
  auto [c, a] = Prepare(hz, q);
  Set(a, 0, -a, 1 + a, -2 * c, 1 - a);
}

float Biquad::Process(float x) {
  float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  x2_ = x1_;
  x1_ = x;
  y2_ = y1_;
  y1_ = y;
  return y;
}

void AddStrike(Buffer& out, float start, float hz, float gain, std::initializer_list<Partial> partials,
               float attack, bool wrap) {
  if (out.empty()) return;
  // Each partial is a rotating phasor whose length shrinks by a fixed factor
  // per sample once the attack is over: no sin/exp per sample.
  struct Phasor {
    double re, im, cr, ci, amp, fall;
  };
  std::vector<Phasor> phasors;
  float longest = 0;
  for (const Partial& p : partials) {
    double f = static_cast<double>(hz) * p.ratio;
    // Partials from 19845 Hz up are dropped, since those past 22050 Hz would fold back as wrong
    // pitches.
    if (f >= kSampleRate * 0.45) continue;
    double w = 2 * 3.14159265358979 * f / kSampleRate;
    // Starting at angle zero makes the imaginary part a sine that begins at 0.
    phasors.push_back({1, 0, std::cos(w), std::sin(w), p.gain, std::exp(-1.0 / (p.decay * kSampleRate))});
    longest = std::max(longest, p.decay);
  }
  // Ring until about -80 dB, the last fifth faded to exactly nothing.
  int n = SamplesFor(attack + longest * 9.2f);
  long begin = std::lround(start * kSampleRate);
  long size = static_cast<long>(out.size());
  // Stops a long tail after one full lap, so no sample is hit twice by the same strike.
  if (wrap) n = static_cast<int>(std::min<long>(n, size));
  int rising = SamplesFor(attack);
  int fadeFrom = n * 4 / 5;
  for (int i = 0; i < n; ++i) {
    double s = 0;
    for (Phasor& p : phasors) {
      s += p.amp * p.im;
      double re = p.re * p.cr - p.im * p.ci;
      p.im = p.re * p.ci + p.im * p.cr;
      p.re = re;
      if (i >= rising) p.amp *= p.fall;
    }
    long at = begin + i;
    // The second modulo handles negative positions: with size 100, -3 % 100 is -3, which then
    // becomes 97.
    if (wrap)
      at = ((at % size) + size) % size;
    else if (at < 0 || at >= size)
      continue;
    float shape = i < rising ? SmoothRamp(static_cast<float>(i) / rising) : 1.0f;
    if (i > fadeFrom) shape *= 1 - SmoothRamp(static_cast<float>(i - fadeFrom) / (n - fadeFrom));
    out[static_cast<size_t>(at)] += gain * shape * static_cast<float>(s);
  }
}

void Normalise(Buffer& buffer, float peakDb) {
  float peak = 0;
  for (float s : buffer) peak = std::max(peak, std::fabs(s));
  // A silent buffer has no peak to scale and would divide by zero.
  if (peak <= 0) return;
  float scale = std::pow(10.0f, peakDb / 20.0f) / peak;
  for (float& s : buffer) s *= scale;
}

void FadeEdges(Buffer& buffer, float fadeIn, float fadeOut) {
  size_t n = buffer.size();
  size_t in = std::min(n, static_cast<size_t>(SamplesFor(fadeIn)));
  size_t out = std::min(n, static_cast<size_t>(SamplesFor(fadeOut)));
  for (size_t i = 0; i < in; ++i) buffer[i] *= SmoothRamp(static_cast<float>(i) / in);
  for (size_t i = 0; i < out; ++i) buffer[n - 1 - i] *= SmoothRamp(static_cast<float>(i) / out);
}

void Finish(Buffer& buffer, float topHz) {
  Biquad dc, top;
  dc.HighPass(30.0f, 0.707f);
  top.LowPass(topHz, 0.707f);
  for (float& s : buffer) s = top.Process(dc.Process(s));
  FadeEdges(buffer, 0.002f, 0.02f);
  // Level comes last because filtering and fading both change the peak.
  Normalise(buffer);
}

}  // namespace sound_gen
