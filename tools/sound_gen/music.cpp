/*
 * Renders the background music as one buffer that can repeat without a seam. Bass, pad and marimba
 * are laid down bar by bar from the chord table, then the tune goes on top, then the room, and the
 * level is set last. Tails that pass the end are carried round to the start, and the room is run
 * twice for the same reason.
 */
#include "music.h"

#include <array>
#include <cmath>

#include "instruments.h"

namespace sound_gen {

namespace {

// All notes are MIDI numbers, turned into pitch by NoteHz.
struct Chord {
  float root;                // bass note
  std::array<float, 3> pad;  // middle voicing
  std::array<float, 3> arp;  // root, third, fifth for the marimba
};

// F, Am, Bb, C, Dm, Am, Bb, C.
const std::array<Chord, kLoopBars> kChords = {{
    {41, {53, 57, 60}, {65, 69, 72}},
    {45, {52, 57, 60}, {69, 72, 76}},
    {46, {53, 58, 62}, {70, 74, 77}},
    {48, {52, 55, 60}, {72, 76, 79}},
    {50, {53, 57, 62}, {62, 65, 69}},
    {45, {52, 57, 60}, {69, 72, 76}},
    {46, {53, 58, 62}, {70, 74, 77}},
    {48, {52, 55, 60}, {67, 72, 76}},
}};

// Bars and beats count from 0, so {1, 1.5f, 88} sounds 5.5 beats into the loop.
struct TuneNote {
  int bar;
  float beat;
  float midi;
};

const TuneNote kTune[] = {
    {0, 0, 84}, {0, 1, 81},    {0, 2, 77},    {0, 3, 81},                 //
    {1, 0, 84}, {1, 1.5f, 88}, {1, 2, 84},    {1, 3, 81},                 //
    {2, 0, 86}, {2, 1, 82},    {2, 2, 77},    {2, 2.5f, 82}, {2, 3, 86},  //
    {3, 0, 84}, {3, 1, 79},    {3, 2, 76},    {3, 3.5f, 79},              //
    {4, 0, 77}, {4, 1, 81},    {4, 2, 86},    {4, 3, 84},                 //
    {5, 0, 84}, {5, 1, 81},    {5, 2, 76},    {5, 2.5f, 81}, {5, 3, 84},  //
    {6, 0, 82}, {6, 1, 86},    {6, 2, 89},    {6, 3, 86},                 //
    {7, 0, 88}, {7, 1, 86},    {7, 1.5f, 84}, {7, 2, 79},    {7, 3, 76},  //
};

// The marimba plays in eighths: slot -> chord tone (0 root, 1 third, 2 fifth;
// +3 an octave up).
const std::array<int, 8> kArpSlots = {0, -1, 2, 3, 1, -1, 2, -1};

// One cycle of the pad's warm tone, read with interpolation.
class PadWave {
 public:
  PadWave() {
    for (size_t i = 0; i < table_.size(); ++i) {
      double x = static_cast<double>(i) / table_.size();
      double s = 0;
      // Six harmonics, each weaker than the last by the power law, keep the tone soft.
      for (int k = 1; k <= 6; ++k) s += std::sin(2 * 3.14159265358979 * k * x) / std::pow(k, 1.8);
      table_[i] = static_cast<float>(s);
    }
  }
  float At(double cycles) const {
    // Only the fraction of the cycle counts: 2.25 reads entry 1024 of 4096. The remainders below
    // join the last entry to the first.
    double pos = (cycles - std::floor(cycles)) * table_.size();
    size_t i = static_cast<size_t>(pos);
    float frac = static_cast<float>(pos - i);
    return table_[i % table_.size()] * (1 - frac) + table_[(i + 1) % table_.size()] * frac;
  }

 private:
  std::array<float, 4096> table_{};
};

// The note holds for `length` and then fades for kRelease, so it overlaps the attack of the next
// bar's chord. `start` must not be negative, or the index could be too.
void AddPad(Buffer& out, const PadWave& wave, float start, float length, float hz, float gain) {
  constexpr float kAttack = 0.9f, kRelease = 1.4f;
  const long size = static_cast<long>(out.size());
  const long begin = std::lround(start * kSampleRate);
  const int n = SamplesFor(length + kRelease);
  // Two copies five cents above and below the note drift slowly against each other, which widens
  // the sound.
  const double up = hz * std::pow(2.0, 5.0 / 1200) / kSampleRate;
  const double down = hz * std::pow(2.0, -5.0 / 1200) / kSampleRate;
  for (int i = 0; i < n; ++i) {
    float t = static_cast<float>(i) / kSampleRate;
    float env = t < length ? SmoothRamp(t / kAttack) : 1 - SmoothRamp((t - length) / kRelease);
    long at = (begin + i) % size;
    // A slow swell that fits the loop a whole number of times.
    float swell = 1 + 0.08f * std::sin(kTwoPi * 6 * at / static_cast<float>(size));
    // The phase offset of 0.37 keeps the two copies from starting in step, and 0.5 averages them.
    out[static_cast<size_t>(at)] += gain * env * swell * 0.5f * (wave.At(up * i) + wave.At(down * i + 0.37));
  }
}

// A small room: four damped combs and two all-passes. Run over the loop
// twice and keep the second pass, so the echo of the end lands on the start.
void AddLoopedRoom(Buffer& loop, float wet) {
  struct Comb {
    std::vector<float> line;
    size_t pos = 0;
    float low = 0;
  };
  struct AllPass {
    std::vector<float> line;
    size_t pos = 0;
  };
  std::array<Comb, 4> combs;
  const int combSizes[] = {1557, 1617, 1491, 1422};
  for (int i = 0; i < 4; ++i) combs[i].line.assign(static_cast<size_t>(combSizes[i]), 0.0f);
  std::array<AllPass, 2> passes;
  passes[0].line.assign(556, 0.0f);
  passes[1].line.assign(225, 0.0f);
  // The wet signal is gathered apart from the loop, because the second pass has to read the same
  // dry samples as the first.
  const size_t n = loop.size();
  Buffer room(n, 0.0f);
  for (size_t step = 0; step < 2 * n; ++step) {
    float x = loop[step % n] * 0.25f;
    float y = 0;
    for (Comb& c : combs) {
      float delayed = c.line[c.pos];
      // Each trip round a comb is smoothed, so high tones fade first; the feedback of 0.8 below
      // makes the echo die out.
      c.low = delayed * 0.6f + c.low * 0.4f;
      c.line[c.pos] = x + c.low * 0.8f;
      c.pos = (c.pos + 1) % c.line.size();
      y += delayed;
    }
    for (AllPass& a : passes) {
      float delayed = a.line[a.pos];
      a.line[a.pos] = y + delayed * 0.5f;
      a.pos = (a.pos + 1) % a.line.size();
      y = delayed - y;
    }
    // The first pass only fills the delay lines with the end of the loop.
    if (step >= n) room[step - n] = y;
  }
  for (size_t i = 0; i < n; ++i) loop[i] += wet * room[i];
}

}  // namespace

Buffer BackgroundLoop() {
  Buffer out = MakeBuffer(kLoopSeconds);
  const float barLength = 4 * kLoopBeat;
  PadWave wave;
  // The fixed seed makes each build's timing and loudness the same. Draws are taken in order, so
  // an added note changes those after it.
  Noise human(7);
  for (int b = 0; b < kLoopBars; ++b) {
    const Chord& chord = kChords[static_cast<size_t>(b)];
    float bar = b * barLength;
    AddStrike(out, bar, NoteHz(chord.root), 0.34f, {{1, 1, 0.9f}, {2, 0.25f, 0.4f}, {3, 0.06f, 0.2f}}, 0.012f,
              true);
    // Seven semitones up is the fifth, played on the third beat.
    AddStrike(out, bar + 2 * kLoopBeat, NoteHz(chord.root + 7), 0.2f, {{1, 1, 0.7f}, {2, 0.2f, 0.3f}}, 0.012f,
              true);
    for (float note : chord.pad) AddPad(out, wave, bar, barLength, NoteHz(note), 0.05f);
    for (size_t slot = 0; slot < kArpSlots.size(); ++slot) {
      int tone = kArpSlots[slot];
      if (tone < 0) continue;
      // Tone 3 gives 3 % 3 = 0, the root, plus 12: in the first bar 65 becomes 77.
      float midi = chord.arp[static_cast<size_t>(tone % 3)] + (tone >= 3 ? 12 : 0);
      // Slots are half beats, so slot 3 falls 1.5 beats into the bar, shifted by up to 6 ms.
      float at = bar + slot * kLoopBeat / 2 + human.Uniform(-0.006f, 0.006f);
      AddMarimba(out, at, NoteHz(midi), 0.16f * human.Uniform(0.85f, 1.1f) * (slot == 0 ? 1.05f : 1.0f),
                 true);
    }
  }
  for (const TuneNote& note : kTune) {
    float at = note.bar * barLength + note.beat * kLoopBeat + human.Uniform(-0.008f, 0.008f);
    AddMusicBox(out, at, NoteHz(note.midi), 0.2f * human.Uniform(0.85f, 1.05f), true);
  }
  AddLoopedRoom(out, 0.35f);
  // Comes after the room, which changes the level of the mix.
  Normalise(out);
  return out;
}

}  // namespace sound_gen
