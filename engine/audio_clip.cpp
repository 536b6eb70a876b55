/*
 * Turns WAV or Ogg Vorbis bytes into a clip in two stages. FromBytes checks the header and keeps
 * the encoded bytes; LoadAudioData later expands them into interleaved floats in decoded_, which
 * data(), GetData and SetData trigger on demand. encoding_ picks the decoding path and state_
 * tells whether decoded_ can be used. Once SetData has changed a clip, the floats are its sole
 * copy and UnloadAudioData refuses to drop them.
 */
#include "engine/audio_clip.h"

#include <cstring>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace engine {

const char* ToString(AudioDataLoadState state) {
  switch (state) {
    case AudioDataLoadState::Unloaded:
      return "Unloaded";
    case AudioDataLoadState::Loading:
      return "Loading";
    case AudioDataLoadState::Loaded:
      return "Loaded";
    default:
      return "Failed";
  }
}

namespace {
// Reads little-endian bytes one at a time, so p needs no alignment. The top byte is widened to
// unsigned first, because shifting 128 or more left by 24 does not fit an int.
uint32_t U32(const uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Ties the decoder to a scope, so early returns close it too. The decoder reads straight from the
// given memory, so the vector's buffer must stay alive while it decodes.
struct VorbisFile {
  stb_vorbis* v = nullptr;
  explicit VorbisFile(const std::vector<uint8_t>& bytes) {
    int err = 0;
    v = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &err, nullptr);
  }
  ~VorbisFile() {
    if (v) stb_vorbis_close(v);
  }
  VorbisFile(const VorbisFile&) = delete;
  VorbisFile& operator=(const VorbisFile&) = delete;
};
}  // namespace

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int lengthSamples, int channels,
                                             int frequency) {
  auto clip = std::make_shared<AudioClip>();
  clip->SetName(std::move(name));
  clip->samples_ = std::max(lengthSamples, 0);
  clip->channels_ = std::max(channels, 1);
  clip->frequency_ = std::max(frequency, 1);
  clip->decoded_.assign(static_cast<size_t>(clip->samples_) * clip->channels_, 0.0f);
  clip->state_ = AudioDataLoadState::Loaded;
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromBytes(std::vector<uint8_t> bytes, bool vorbis, std::string& error) {
  auto clip = std::make_shared<AudioClip>();
  if (vorbis) {
    VorbisFile f(bytes);
    if (!f.v) {
      error = "not an Ogg Vorbis stream";
      return nullptr;
    }
    stb_vorbis_info info = stb_vorbis_get_info(f.v);
    clip->encoding_ = Encoding::Vorbis;
    clip->channels_ = info.channels;
    clip->frequency_ = static_cast<int>(info.sample_rate);
    clip->samples_ = static_cast<int>(stb_vorbis_stream_length_in_samples(f.v));
    // A stream whose last page cannot be read reports no length: that is a
    // damaged file, not a silent clip.
    if (clip->samples_ <= 0 || clip->channels_ <= 0) {
      error = "Ogg Vorbis stream has no readable length (damaged or truncated)";
      return nullptr;
    }
    clip->encoded_ = std::move(bytes);
    return clip;
  }
  const std::vector<uint8_t>& b = bytes;
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
    error = "not a RIFF/WAVE file";
    return nullptr;
  }
  bool haveFormat = false;
  size_t pos = 12;
  // Each chunk is an 8-byte header (id, size) and a body. Unknown ids are skipped, and the 'data'
  // chunk ends the walk.
  while (pos + 8 <= b.size()) {
    const uint8_t* chunk = b.data() + pos;
    size_t size = U32(chunk + 4);
    size_t body = pos + 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16 || body + 16 > b.size()) {
        error = "the 'fmt ' chunk is too short";
        return nullptr;
      }
      int tag = U16(b.data() + body);
      // 0xFFFE marks the extensible format, where the real tag is the first two bytes of the
      // sub-format GUID, 24 bytes into the body.
      if (tag == 0xFFFE && size >= 26 && body + 26 <= b.size()) tag = U16(b.data() + body + 24);
      clip->channels_ = U16(b.data() + body + 2);
      clip->frequency_ = static_cast<int>(U32(b.data() + body + 4));
      clip->bitsPerSample_ = U16(b.data() + body + 14);
      clip->floatPcm_ = tag == 3;
      bool supported = (tag == 1 && (clip->bitsPerSample_ == 8 || clip->bitsPerSample_ == 16 ||
                                     clip->bitsPerSample_ == 24 || clip->bitsPerSample_ == 32)) ||
                       (tag == 3 && clip->bitsPerSample_ == 32);
      if (!supported) {
        error = "unsupported sample format (tag " + std::to_string(tag) + ", " +
                std::to_string(clip->bitsPerSample_) + " bits)";
        return nullptr;
      }
      if (clip->channels_ < 1 || clip->frequency_ < 1) {
        error = "the 'fmt ' chunk names no channels or no sample rate";
        return nullptr;
      }
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat) {
        error = "the 'data' chunk comes before the 'fmt ' chunk";
        return nullptr;
      }
      size_t available = std::min(size, b.size() - body);  // a truncated file keeps what it has
      // A frame is one sample for each channel. 16-bit stereo has 2 * 2 = 4 bytes, so 10 available
      // bytes give 2 frames and the odd 2 are dropped. The 'fmt ' checks have made sure that this
      // is not 0.
      size_t frame = static_cast<size_t>(clip->bitsPerSample_ / 8) * clip->channels_;
      clip->pcmOffset_ = body;
      clip->samples_ = static_cast<int>(available / frame);
      clip->encoding_ = Encoding::Pcm;
      clip->encoded_ = std::move(bytes);
      return clip;
    }
    // Bodies are padded to an even length that size does not count: a 5-byte chunk at 12 puts the
    // next one at 12 + 8 + 5 + 1 = 26.
    pos = body + size + (size & 1);
  }
  error = haveFormat ? "no 'data' chunk" : "no 'fmt ' chunk";
  return nullptr;
}

// Decodes in one go, so state_ moves straight to Loaded or Failed. A direct call tries a Failed
// clip again, whereas data() does not.
bool AudioClip::LoadAudioData() {
  if (state_ == AudioDataLoadState::Loaded) return true;
  decoded_.clear();
  size_t total = static_cast<size_t>(samples_) * static_cast<size_t>(channels_);
  if (encoding_ == Encoding::Pcm) {
    decoded_.resize(total);
    const uint8_t* p = encoded_.data() + pcmOffset_;
    int bytes = bitsPerSample_ / 8;
    for (size_t i = 0; i < total; ++i, p += bytes) {
      float s = 0;
      switch (bitsPerSample_) {
        case 8:
          // 8-bit WAV is unsigned with silence at 128: 0 becomes -1 and 255 becomes about 0.992.
          s = (p[0] - 128) / 128.0f;
          break;
        case 16:
          s = static_cast<int16_t>(U16(p)) / 32768.0f;
          break;
        case 24: {
          // The three bytes go into the top 24 bits and are shifted back down to spread the sign:
          // FF FF FF gives -1, not 16777215.
          int32_t v =
              static_cast<int32_t>((p[0] << 8) | (p[1] << 16) | (static_cast<uint32_t>(p[2]) << 24)) >> 8;
          s = v / 8388608.0f;
          break;
        }
        default:
          if (floatPcm_)
            std::memcpy(&s, p, 4);
          else
            s = static_cast<float>(static_cast<int32_t>(U32(p)) / 2147483648.0);
      }
      decoded_[i] = s;
    }
  } else if (encoding_ == Encoding::Vorbis) {
    VorbisFile f(encoded_);
    if (!f.v) {
      state_ = AudioDataLoadState::Failed;
      return false;
    }
    decoded_.resize(total);
    size_t done = 0;
    while (done < total) {
      // Takes the room left in floats but returns samples per channel, hence the multiplication
      // below. One call may deliver less than asked, so the loop goes on until the clip is full or
      // nothing more comes.
      int got = stb_vorbis_get_samples_float_interleaved(f.v, channels_, decoded_.data() + done,
                                                         static_cast<int>(total - done));
      if (got <= 0) break;
      done += static_cast<size_t>(got) * channels_;
    }
    // A stream that ends early fails as a whole; no half-decoded clip is kept.
    if (done < total) {
      decoded_.clear();
      state_ = AudioDataLoadState::Failed;
      return false;
    }
  } else {
    decoded_.resize(total);  // made at run time and then unloaded: silence
  }
  state_ = AudioDataLoadState::Loaded;
  return true;
}

bool AudioClip::UnloadAudioData() {
  if (encoding_ == Encoding::Samples) return false;  // nothing to decode it from again
  decoded_.clear();
  // clear() alone keeps the capacity, so this asks for the memory back.
  decoded_.shrink_to_fit();
  state_ = AudioDataLoadState::Unloaded;
  return true;
}

const std::vector<float>& AudioClip::data() {
  if (state_ != AudioDataLoadState::Loaded && state_ != AudioDataLoadState::Failed) LoadAudioData();
  return decoded_;
}

bool AudioClip::GetData(std::vector<float>& out, int offsetSamples) {
  const std::vector<float>& d = data();
  if (state_ != AudioDataLoadState::Loaded || offsetSamples < 0) return false;
  size_t start = static_cast<size_t>(offsetSamples) * channels_;
  // The offset counts frames: 3 in a stereo clip starts at float 6. Whatever lies past the end is
  // filled with 0.
  for (size_t i = 0; i < out.size(); ++i) out[i] = start + i < d.size() ? d[start + i] : 0.0f;
  return true;
}

bool AudioClip::SetData(const std::vector<float>& in, int offsetSamples) {
  // Decodes first, so that a partial overwrite keeps the rest of the clip.
  data();
  if (state_ != AudioDataLoadState::Loaded || offsetSamples < 0) return false;
  size_t start = static_cast<size_t>(offsetSamples) * channels_;
  // Input past the end is ignored; the clip does not grow.
  for (size_t i = 0; i < in.size() && start + i < decoded_.size(); ++i) decoded_[start + i] = in[i];
  encoding_ = Encoding::Samples;  // edited samples are the clip's data from now on
  encoded_.clear();
  return true;
}

}  // namespace engine
