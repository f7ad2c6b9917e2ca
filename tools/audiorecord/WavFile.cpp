/*
 * Parses a WAV file's bytes into mono floats by walking its RIFF chunks and checking each chunk's
 * size against the bytes left. It takes the channel count from the format chunk and converts the
 * first data chunk that follows it. ReadWavFile reads the file through the platform file store and
 * hands its bytes to ParseWav.
 */
#include "WavFile.h"

#include "SpectrumFrame.h"
#include "platform/FileStore.h"

namespace audiorecord {
namespace {

// 64 MiB holds about 380 seconds of 16-bit stereo at 44100 Hz.
constexpr std::size_t kMaxWavBytes = 64u * 1024u * 1024u;

uint32_t Le32(const std::vector<uint8_t>& b, std::size_t at) {
    return uint32_t{b[at]} | uint32_t{b[at + 1]} << 8 | uint32_t{b[at + 2]} << 16 |
           uint32_t{b[at + 3]} << 24;
}

uint16_t Le16(const std::vector<uint8_t>& b, std::size_t at) {
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

bool Fail(std::string* problem, const char* text) {
    *problem = text;
    return false;
}

}  // namespace

bool ParseWav(const std::vector<uint8_t>& bytes, std::vector<float>& samples,
              std::string* problem) {
    if (bytes.size() < 12 || Le32(bytes, 0) != 0x46464952u || Le32(bytes, 8) != 0x45564157u) {
        return Fail(problem, "not a WAV file");
    }
    uint16_t channels = 0;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const uint32_t id = Le32(bytes, at);
        const std::size_t size = Le32(bytes, at + 4);
        const std::size_t body = at + 8;
        // body is at most the byte count here, so the subtraction cannot wrap, and a chunk
        // claiming more bytes than remain is refused.
        if (size > bytes.size() - body) {
            return Fail(problem, "a chunk of the WAV file runs past its end");
        }
        if (id == 0x20746d66u) {  // "fmt "
            if (size < 16) {
                return Fail(problem, "the WAV file's format chunk is too short");
            }
            channels = Le16(bytes, body + 2);
            // The format tag must be 1 (PCM), with 16 bits per sample at body + 14 and a rate at
            // body + 4 of 44100; any channel count above 0 is taken.
            if (Le16(bytes, body) != 1 || Le16(bytes, body + 14) != 16 || channels == 0 ||
                Le32(bytes, body + 4) != static_cast<uint32_t>(kSampleRate)) {
                return Fail(problem, "the WAV file must hold 16-bit PCM at 44100 Hz");
            }
        } else if (id == 0x61746164u) {  // "data"
            if (channels == 0) {
                return Fail(problem, "the WAV file's data comes before its format");
            }
            // Bytes beyond whole frames are dropped, so a stereo chunk of 1001 bytes gives 250
            // frames.
            const std::size_t frames = size / (2u * channels);
            if (frames == 0) {
                break;
            }
            samples.assign(frames, 0.0f);
            for (std::size_t f = 0; f < frames; ++f) {
                int sum = 0;
                for (std::size_t c = 0; c < channels; ++c) {
                    sum += static_cast<int16_t>(Le16(bytes, body + 2 * (f * channels + c)));
                }
                // Dividing by 32768 per channel averages the channels: two channels both at -32768
                // give -1.0.
                samples[f] = static_cast<float>(sum) / (32768.0f * channels);
            }
            return true;
        }
        // Chunks are padded to an even size, so the chunk after a 7-byte chunk starts 8 + 7 + 1 =
        // 16 bytes after its own start.
        at = body + size + (size & 1u);
    }
    return Fail(problem, "the WAV file holds no sound");
}

bool ReadWavFile(const std::string& path, std::vector<float>& samples, std::string* problem) {
    std::string text;
    int error = 0;
    const platform::FileRead read = platform::ReadRegularFile(path, text, kMaxWavBytes, &error);
    if (read != platform::FileRead::kRead) {
        *problem = "cannot read " + path + ": " + platform::FileReadText(read, error);
        return false;
    }
    // Each char becomes an unsigned byte, so bytes above 127 keep their value.
    return ParseWav(std::vector<uint8_t>(text.begin(), text.end()), samples, problem);
}

}  // namespace audiorecord
