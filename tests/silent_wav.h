// A mono 16-bit PCM WAV file of silence, for tests and benchmarks that need
// a sound clip on disk.
#pragma once

#include <cstdint>
#include <string>

namespace test_clips {

inline std::string SilentWav(double seconds, uint32_t rate = 8000) {
  const uint32_t samples = static_cast<uint32_t>(seconds * rate);
  std::string out;
  auto u16 = [&](uint32_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
  };
  auto u32 = [&](uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  };
  out += "RIFF";
  u32(36 + samples * 2);
  out += "WAVEfmt ";
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  out += "data";
  u32(samples * 2);
  out.append(samples * 2, '\0');
  return out;
}

}  // namespace test_clips
