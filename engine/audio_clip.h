// Sound clips from .wav (PCM 8/16/24/32-bit or 32-bit float) and .ogg (Vorbis)
// files. Loading reads the header only (length, frequency, channels); the
// samples are decoded on first use or by LoadAudioData(), and can be dropped
// again with UnloadAudioData().
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/object.h"

namespace engine {

enum class AudioDataLoadState { Unloaded, Loading, Loaded, Failed };
// "Unloaded", "Loading", "Loaded" or "Failed".
const char* ToString(AudioDataLoadState state);

class AudioClip : public Object {
 public:
  enum class Encoding { Pcm, Vorbis, Samples };

  // A clip of silence to fill with SetData (lengthSamples per channel).
  static std::shared_ptr<AudioClip> Create(std::string name, int lengthSamples, int channels, int frequency);
  // Reads the header of WAV or Ogg Vorbis bytes; nullptr with `error` when malformed.
  static std::shared_ptr<AudioClip> FromBytes(std::vector<uint8_t> bytes, bool vorbis, std::string& error);

  float length() const { return frequency_ > 0 ? static_cast<float>(samples_) / frequency_ : 0.0f; }
  int samples() const { return samples_; }  // per channel
  int frequency() const { return frequency_; }
  int channels() const { return channels_; }

  AudioDataLoadState loadState() const { return state_; }
  // Decodes the samples now; false (state Failed) when the data is damaged.
  bool LoadAudioData();
  // Drops the decoded samples; the clip can decode them again later.
  bool UnloadAudioData();
  // Interleaved samples in [-1, 1], decoded on first use (empty on failure).
  const std::vector<float>& data();
  // Copies interleaved samples from `offsetSamples` (per channel) into `out`
  // (as many as fit); false when the data cannot be decoded.
  bool GetData(std::vector<float>& out, int offsetSamples);
  // Overwrites interleaved samples from `offsetSamples` on.
  bool SetData(const std::vector<float>& in, int offsetSamples);

  // Content path without extension ("Audio/click"); empty when made at run time.
  const std::string& assetPath() const { return assetPath_; }
  void SetAssetPath(std::string path) { assetPath_ = std::move(path); }

 private:
  Encoding encoding_ = Encoding::Samples;
  std::vector<uint8_t> encoded_;  // the file bytes
  size_t pcmOffset_ = 0;          // WAV: where the sample data starts
  int bitsPerSample_ = 16;
  bool floatPcm_ = false;
  int samples_ = 0, frequency_ = 0, channels_ = 0;
  std::vector<float> decoded_;
  AudioDataLoadState state_ = AudioDataLoadState::Unloaded;
  std::string assetPath_;
};

}  // namespace engine
