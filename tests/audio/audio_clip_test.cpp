// Decoding of WAV files (made here) and of a small Ogg Vorbis file (made once
// with oggenc from vorbis-tools: a 0.25 s 440 Hz sine, mono, 22050 Hz, -q 0).
#include "engine/audio_clip.h"

#include <gtest/gtest.h>

#include "audio_test_util.h"

using engine::AudioClip;
using engine::AudioDataLoadState;

namespace {

// One row of the format table: how Wav() writes the samples, and the largest absolute error a
// decoded sample may show.
struct WavCase {
  const char* name;
  int channels, bits;
  bool isFloat, extensible;
  float tolerance;
};
// GoogleTest finds this by argument-dependent lookup; without it a failing case would be printed
// as the raw bytes of the struct.
void PrintTo(const WavCase& c, std::ostream* os) { *os << c.name; }

class AudioClipWav : public ::testing::TestWithParam<WavCase> {};

TEST_P(AudioClipWav, DecodesEverySampleFormat) {
  const WavCase& c = GetParam();
  // Eight values divide evenly into mono (8 frames) and stereo (4 frames), and they stay just
  // short of full scale on both sides.
  const std::vector<float> samples = {0.0f, 0.5f, -0.5f, 0.25f, -0.999f, 0.999f, 0.125f, -0.125f};
  std::string error;
  auto clip = AudioClip::FromBytes(
      audio_test::Wav(c.channels, 11025, c.bits, c.isFloat, samples, c.extensible), false, error);
  ASSERT_NE(clip, nullptr) << error;
  EXPECT_EQ(clip->channels(), c.channels);
  EXPECT_EQ(clip->frequency(), 11025);
  // samples() counts frames, not single values: the stereo rows expect 8 / 2 = 4.
  EXPECT_EQ(clip->samples(), static_cast<int>(samples.size()) / c.channels);
  EXPECT_FLOAT_EQ(clip->length(), static_cast<float>(samples.size() / c.channels) / 11025);
  // Must come before data(): reading channels, frequency and length leaves the clip unloaded, and
  // the first data() call is what decodes it.
  EXPECT_EQ(clip->loadState(), AudioDataLoadState::Unloaded);
  const std::vector<float>& data = clip->data();
  EXPECT_EQ(clip->loadState(), AudioDataLoadState::Loaded);
  ASSERT_EQ(data.size(), samples.size());
  for (size_t i = 0; i < samples.size(); ++i) EXPECT_NEAR(data[i], samples[i], c.tolerance) << "sample " << i;
}

// The tolerances follow the sample size: one 8-bit step is about 1/128 = 0.0078, so 0.01 lets a
// value be off by roughly one step. Float samples are stored bit for bit and must come back
// exactly. The lambda turns each name into the test's suffix, so names must be unique and
// alphanumeric.
INSTANTIATE_TEST_SUITE_P(Formats, AudioClipWav,
                         ::testing::Values(WavCase{"Pcm8", 1, 8, false, false, 0.01f},
                                           WavCase{"Pcm16Stereo", 2, 16, false, false, 1e-4f},
                                           WavCase{"Pcm24", 1, 24, false, false, 1e-6f},
                                           WavCase{"Pcm32", 2, 32, false, false, 1e-6f},
                                           WavCase{"Float32", 1, 32, true, false, 0.0f},
                                           WavCase{"Extensible16", 2, 16, false, true, 1e-4f},
                                           WavCase{"ExtensibleFloat", 1, 32, true, true, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AudioClipWavErrors, MalformedFilesGiveNoClipAndSayWhy) {
  // The offsets below rely on this layout: bytes 0-11 are the RIFF header, 12-35 the 'fmt ' chunk
  // with its 16-byte body, and 36-47 the 'data' chunk with two 16-bit samples.
  std::vector<uint8_t> good = audio_test::Wav(1, 8000, 16, false, {0.1f, 0.2f});
  std::vector<uint8_t> dataFirst = good;  // swap the chunks: 'data' (12 bytes) before 'fmt ' (24 bytes)
  std::vector<uint8_t> fmt(good.begin() + 12, good.begin() + 36), data(good.begin() + 36, good.end());
  dataFirst.resize(12);
  dataFirst.insert(dataFirst.end(), data.begin(), data.end());
  dataFirst.insert(dataFirst.end(), fmt.begin(), fmt.end());
  std::vector<uint8_t> noData(good.begin(), good.begin() + 36);
  std::vector<uint8_t> twelveBits = good;
  // Low byte of the bits-per-sample field: 12 (chunk start) + 8 (chunk header) + 14. The high byte
  // is already 0, so one write is enough.
  twelveBits[34] = 12;
  std::vector<uint8_t> noChannels = good;
  // Low byte of the channel count, two bytes into the 'fmt ' body: 12 + 8 + 2.
  noChannels[22] = 0;
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* error;
  } cases[] = {
      {"empty", {}, "RIFF/WAVE"},
      {"data before fmt", dataFirst, "before the 'fmt ' chunk"},
      {"no data chunk", noData, "no 'data' chunk"},
      {"12-bit samples", twelveBits, "unsupported sample format"},
      {"no channels", noChannels, "no channels"},
  };
  for (Case& c : cases) {
    std::string error;
    EXPECT_EQ(AudioClip::FromBytes(c.bytes, false, error), nullptr) << c.name;
    // Looks for a fragment only, so the rest of the message can be reworded without breaking the
    // test.
    EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
  }
}

TEST(AudioClipWavErrors, TruncatedSampleDataKeepsTheWholeFramesThatAreThere) {
  std::vector<uint8_t> bytes = audio_test::Wav(2, 8000, 16, false, {0.5f, -0.5f, 0.25f, -0.25f, 0.1f, -0.1f});
  bytes.resize(bytes.size() - 3);  // the last frame loses 3 of its 4 bytes
  std::string error;
  auto clip = AudioClip::FromBytes(bytes, false, error);
  ASSERT_NE(clip, nullptr) << error;
  // 12 data bytes less 3 leave 9, which is two whole 4-byte frames; the odd ninth byte is dropped,
  // although the chunk header still claims 12.
  EXPECT_EQ(clip->samples(), 2);
  ASSERT_EQ(clip->data().size(), 4u);
  // Index 3 is the right channel of the second frame, the last value that survives the cut.
  EXPECT_NEAR(clip->data()[3], -0.25f, 1e-4f);
}

// ---------------------------------------------------------------- Ogg Vorbis

TEST(AudioClipOgg, DecodesTheToneFile) {
  std::string error;
  auto clip = AudioClip::FromBytes(audio_test::ReadFile(audio_test::DataFile("tone.ogg")), true, error);
  ASSERT_NE(clip, nullptr) << error;
  EXPECT_EQ(clip->channels(), 1);
  EXPECT_EQ(clip->frequency(), 22050);
  // 0.002 s is about 44 samples at 22050 Hz.
  EXPECT_NEAR(clip->length(), 0.25f, 0.002f);
  ASSERT_TRUE(clip->LoadAudioData());
  const std::vector<float>& data = clip->data();
  ASSERT_EQ(data.size(), static_cast<size_t>(clip->samples()));
  // Amplitude 12000 / 32768 (RMS ~0.26) and 440 Hz: ~220 zero crossings in 0.25 s.
  double squares = 0;
  int crossings = 0;
  for (size_t i = 0; i < data.size(); ++i) {
    squares += data[i] * data[i];
    // Counts a change of sign between neighbours; the first sample has none before it.
    if (i > 0 && (data[i - 1] < 0) != (data[i] < 0)) ++crossings;
  }
  // A sine's RMS is its amplitude over the square root of 2: 0.366 / 1.414 = 0.259. The margins
  // here and below leave room for lossy coding.
  EXPECT_NEAR(std::sqrt(squares / data.size()), 0.259, 0.03);
  EXPECT_NEAR(crossings, 220, 8);
}

TEST(AudioClipOgg, DamagedStreamsFailWithoutACrash) {
  std::string error;
  // The bytes begin with the Ogg page marker but end long before a page header is complete, so the
  // marker alone must not be enough.
  EXPECT_EQ(AudioClip::FromBytes({'O', 'g', 'g', 'S', 0, 1, 2}, true, error), nullptr);
  EXPECT_EQ(error, "not an Ogg Vorbis stream");

  std::vector<uint8_t> file = audio_test::ReadFile(audio_test::DataFile("tone.ogg"));
  ASSERT_GT(file.size(), 1000u);
  std::vector<uint8_t> cut(file.begin(), file.begin() + static_cast<long>(file.size() * 3 / 4));
  // The string still holds the message of the call above, which would make the later check for a
  // non-empty error pass by itself.
  error.clear();
  EXPECT_EQ(AudioClip::FromBytes(cut, true, error), nullptr) << "the length is on the last page";
  EXPECT_FALSE(error.empty());

  // The last page claims twice the samples there are: the header reads, the decode fails.
  auto clip = AudioClip::FromBytes(audio_test::OverlongOgg(file), true, error);
  ASSERT_NE(clip, nullptr);
  // The wrong length only shows once samples are decoded, so the failure is reported here and not
  // by FromBytes. After it data() is empty, not a partial result.
  EXPECT_FALSE(clip->LoadAudioData());
  EXPECT_EQ(clip->loadState(), AudioDataLoadState::Failed);
  EXPECT_TRUE(clip->data().empty());
}

}  // namespace
