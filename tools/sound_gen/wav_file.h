// Writes a clip as a 16-bit mono PCM WAV file.
#pragma once

#include <filesystem>

#include "synth.h"

namespace sound_gen {

// False when the file cannot be written.
bool WriteWav(const std::filesystem::path& path, const Buffer& samples, int sampleRate = kSampleRate);

}  // namespace sound_gen
