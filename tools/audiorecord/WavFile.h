// Reads a WAV file of 16-bit PCM at the companion's sample rate into mono
// samples, refusing any file whose chunks do not fit inside it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace audiorecord {

// The file's bytes as mono samples (-1..1, channels averaged); false with a
// one-line problem for a file that is not such a WAV file or holds no sound.
bool ParseWav(const std::vector<uint8_t>& bytes, std::vector<float>& samples, std::string* problem);
bool ReadWavFile(const std::string& path, std::vector<float>& samples, std::string* problem);

}  // namespace audiorecord
