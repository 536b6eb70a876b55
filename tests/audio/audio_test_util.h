// Helpers of the audio tests: WAV files made in memory, a content folder of
// the test's own, and clips of a tone.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio_clip.h"

namespace audio_test {

// A RIFF/WAVE file of `samples` (interleaved, in [-1, 1]) as PCM of `bits`
// bits, or 32-bit float when `isFloat`; `extensible` writes the
// WAVE_FORMAT_EXTENSIBLE header.
inline std::vector<uint8_t> Wav(int channels, int rate, int bits, bool isFloat,
                                const std::vector<float>& samples, bool extensible = false) {
  std::vector<uint8_t> out;
  auto u16 = [&](uint32_t v) {
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
  };
  auto u32 = [&](uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  };
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(t[i]));
  };
  int bytes = bits / 8;
  uint32_t dataSize = static_cast<uint32_t>(samples.size() * bytes);
  uint32_t fmtSize = extensible ? 40 : 16;
  uint16_t format = isFloat ? 3 : 1;
  tag("RIFF");
  u32(4 + 8 + fmtSize + 8 + dataSize);
  tag("WAVE");
  tag("fmt ");
  u32(fmtSize);
  u16(extensible ? 0xFFFE : format);
  u16(channels);
  u32(rate);
  u32(rate * channels * bytes);
  u16(channels * bytes);
  u16(bits);
  if (extensible) {
    u16(22);
    u16(bits);
    u32(0);
    u16(format);  // the sub-format GUID starts with the format tag
    for (int i = 0; i < 14; ++i) out.push_back(0);
  }
  tag("data");
  u32(dataSize);
  for (float s : samples) {
    if (isFloat) {
      uint32_t v;
      std::memcpy(&v, &s, 4);
      u32(v);
    } else if (bits == 8) {
      out.push_back(static_cast<uint8_t>(std::lround(s * 127.0f) + 128));
    } else {
      double scale = std::ldexp(1.0, bits - 1) - 1;
      auto v = static_cast<int64_t>(std::llround(s * scale));
      for (int b = 0; b < bytes; ++b) out.push_back(static_cast<uint8_t>((v >> (8 * b)) & 0xFF));
    }
  }
  return out;
}

inline std::vector<float> Sine(int frames, int rate, double hz, float amplitude, int channels = 1) {
  std::vector<float> s(static_cast<size_t>(frames) * channels);
  for (int f = 0; f < frames; ++f)
    for (int c = 0; c < channels; ++c)
      s[static_cast<size_t>(f) * channels + c] =
          amplitude * static_cast<float>(std::sin(2 * M_PI * hz * f / rate));
  return s;
}

// A clip of a sine tone, made at run time.
inline std::shared_ptr<engine::AudioClip> ToneClip(const std::string& name, double seconds, double hz = 440,
                                                   int rate = 8000) {
  int frames = static_cast<int>(std::lround(seconds * rate));
  auto clip = engine::AudioClip::Create(name, frames, 1, rate);
  clip->SetData(Sine(frames, rate, hz, 0.5f), 0);
  return clip;
}

inline std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A content folder of the test's own in the temporary folder, removed afterwards.
class TempContent {
 public:
  TempContent() {
    root_ = std::filesystem::temp_directory_path() /
            ("tn_audio_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::create_directories(root_);
  }
  ~TempContent() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  TempContent(const TempContent&) = delete;
  TempContent& operator=(const TempContent&) = delete;
  void Write(const std::string& relative, const std::vector<uint8_t>& bytes) const {
    auto path = root_ / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
};

// An Ogg Vorbis file whose last page claims twice the samples it holds (the
// stream length comes from that page's granule position).
inline std::vector<uint8_t> OverlongOgg(std::vector<uint8_t> file) {
  size_t last = 0;
  for (size_t i = 0; i + 4 <= file.size(); ++i)
    if (std::memcmp(file.data() + i, "OggS", 4) == 0) last = i;
  uint64_t granule = 0;
  for (int b = 0; b < 8; ++b) granule |= uint64_t{file[last + 6 + b]} << (8 * b);
  granule *= 2;
  for (int b = 0; b < 8; ++b) file[last + 6 + b] = static_cast<uint8_t>(granule >> (8 * b));
  // The page checksum (CRC-32, polynomial 0x04C11DB7, over the page with the
  // checksum field zeroed) must be made again.
  for (int b = 0; b < 4; ++b) file[last + 22 + b] = 0;
  uint32_t crc = 0;
  for (size_t i = last; i < file.size(); ++i) {
    crc ^= uint32_t{file[i]} << 24;
    for (int k = 0; k < 8; ++k) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
  }
  for (int b = 0; b < 4; ++b) file[last + 22 + b] = static_cast<uint8_t>(crc >> (8 * b));
  return file;
}

inline std::filesystem::path DataFile(const std::string& name) {
  return std::filesystem::path(TN_SOURCE_DIR) / "tests/audio/data" / name;
}

}  // namespace audio_test
