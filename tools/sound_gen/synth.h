// The building blocks of the game's sounds: a mono float buffer at a fixed
// rate, a seeded noise source, envelopes, a resonant filter, struck tones
// made of decaying partials, and the finishing steps every clip goes through.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace sound_gen {

inline constexpr int kSampleRate = 44100;
inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kTwoPi = 2 * kPi;

using Buffer = std::vector<float>;

int SamplesFor(float seconds);
Buffer MakeBuffer(float seconds);
// Equal-tempered pitch of a MIDI note number (69 = A4 = 440 Hz).
float NoteHz(float midi);

// White noise in [-1, 1] from a fixed seed: the same seed gives the same clip.
class Noise {
 public:
  explicit Noise(uint64_t seed);
  float Next();
  float Uniform(float lo, float hi);

 private:
  uint64_t state_;
};

// 0 at x <= 0, 1 at x >= 1, a raised-cosine ramp between.
float SmoothRamp(float x);
// Percussive envelope: raised-cosine rise over `attack` seconds, then an
// exponential fall with time constant `decay`.
float Strike(float t, float attack, float decay);
// A smooth bump over [0, length]: rises to 1 at `peakAt`, falls back to 0.
float Swell(float t, float peakAt, float length);

// Second-order resonant filter; its settings may change from sample to sample.
class Biquad {
 public:
  void LowPass(float hz, float q);
  void HighPass(float hz, float q);
  void BandPass(float hz, float q);  // unity gain at the centre
  float Process(float x);

 private:
  void Set(double b0, double b1, double b2, double a0, double a1, double a2);
  float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// One overtone of a struck tone: frequency ratio to the fundamental, level
// and decay time constant in seconds.
struct Partial {
  float ratio;
  float gain;
  float decay;
};

// Adds a struck tone (mallet, bell, tine, coin) starting at `start` seconds.
// With `wrap` the tail that runs past the end continues at the start of the
// buffer (for loops); otherwise it is cut at the end.
void AddStrike(Buffer& out, float start, float hz, float gain, std::initializer_list<Partial> partials,
               float attack = 0.002f, bool wrap = false);

// Scales the buffer so its loudest sample sits at `peakDb` dB full scale.
void Normalise(Buffer& buffer, float peakDb = -6.0f);
// Raised-cosine fades over the first and last seconds given.
void FadeEdges(Buffer& buffer, float fadeIn, float fadeOut);
// The last steps of every one-shot clip: no DC, soft top end, click-free
// edges, peak at -6 dBFS.
void Finish(Buffer& buffer, float topHz = 12000.0f);

}  // namespace sound_gen
