/*
 * Builds RIFF/WAVE byte images by hand and checks ParseWav on them. It accepts 16-bit PCM at 44100
 * Hz, mono or stereo, and turns samples into floats by dividing by 32768, averaging stereo pairs
 * into one sample. Each refused file must make ParseWav return false and write a non-empty problem
 * text.
 */
#include "WavFile.h"

#include <gtest/gtest.h>

namespace audiorecord {
namespace {

// Appends v in little-endian order.
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int s = 0; s < 32; s += 8) {
        b.push_back(static_cast<uint8_t>(v >> s));
    }
}

void Put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

// Writes the first four characters of id and then the size, so id must hold at least four
// characters.
void Chunk(std::vector<uint8_t>& b, const char* id, uint32_t size) {
    for (int i = 0; i < 4; ++i) {
        b.push_back(static_cast<uint8_t>(id[i]));
    }
    Put32(b, size);
}

// Writes a 16-byte fmt chunk and derives the byte rate and block align. For mono 16-bit at 44100
// Hz that is 88200 bytes per second and an align of 2.
void Format(std::vector<uint8_t>& b, uint16_t format, uint16_t channels, uint32_t rate,
            uint16_t bits) {
    Chunk(b, "fmt ", 16);
    Put16(b, format);
    Put16(b, channels);
    Put32(b, rate);
    Put32(b, rate * channels * bits / 8);
    Put16(b, static_cast<uint16_t>(channels * bits / 8));
    Put16(b, bits);
}

std::vector<uint8_t> Riff() {
    std::vector<uint8_t> b;
    // The RIFF size field stays 0, and the accepted files show the parser does not rely on it.
    Chunk(b, "RIFF", 0);
    b.insert(b.end(), {'W', 'A', 'V', 'E'});
    return b;
}

std::vector<uint8_t> Wav(uint16_t channels, std::initializer_list<int16_t> samples) {
    std::vector<uint8_t> b = Riff();
    Chunk(b, "LIST", 3);  // an odd chunk is padded to an even size
    // Three data bytes and one pad byte, so the parser must step over 4 bytes to reach the fmt
    // chunk.
    b.insert(b.end(), {1, 2, 3, 0});
    Format(b, 1, channels, 44100, 16);
    Chunk(b, "data", static_cast<uint32_t>(samples.size() * 2));
    for (int16_t s : samples) {
        Put16(b, static_cast<uint16_t>(s));
    }
    return b;
}

TEST(WavFileTest, MonoAndStereo) {
    std::vector<float> samples;
    std::string problem;
    // 16384 / 32768 = 0.5 and -32768 / 32768 = -1.0.
    ASSERT_TRUE(ParseWav(Wav(1, {16384, -32768}), samples, &problem)) << problem;
    ASSERT_EQ(samples.size(), 2u);
    EXPECT_FLOAT_EQ(samples[0], 0.5f);
    EXPECT_FLOAT_EQ(samples[1], -1.0f);
    // The pairs (16384, 0) and (-16384, -16384) average to 0.25 and -0.5, and the vector is
    // replaced, not appended to.
    ASSERT_TRUE(ParseWav(Wav(2, {16384, 0, -16384, -16384}), samples, &problem)) << problem;
    ASSERT_EQ(samples.size(), 2u);
    EXPECT_FLOAT_EQ(samples[0], 0.25f);
    EXPECT_FLOAT_EQ(samples[1], -0.5f);
}

TEST(WavFileTest, RefusedFiles) {
    std::vector<uint8_t> runsPast = Wav(1, {1, 2, 3});
    // Cutting 2 bytes leaves a data chunk that claims 6 bytes but holds 4.
    runsPast.resize(runsPast.size() - 2);
    std::vector<uint8_t> hugeChunk = Riff();
    // This size is far larger than the bytes that follow the chunk header.
    Chunk(hugeChunk, "fmt ", 0xFFFFFFF0u);
    std::vector<uint8_t> float32 = Riff();
    Format(float32, 3, 1, 44100, 32);
    std::vector<uint8_t> otherRate = Riff();
    Format(otherRate, 1, 1, 48000, 16);
    std::vector<uint8_t> noChannels = Riff();
    Format(noChannels, 1, 0, 44100, 16);
    std::vector<uint8_t> dataFirst = Riff();
    // A data chunk comes before any fmt chunk.
    Chunk(dataFirst, "data", 2);
    Put16(dataFirst, 1);
    std::vector<uint8_t> shortFormat = Riff();
    // An fmt chunk of only 4 bytes, too short to hold the rate and bit depth.
    Chunk(shortFormat, "fmt ", 4);
    Put32(shortFormat, 0x00010001);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"not RIFF", {'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}},
        {"data runs past the end", runsPast},
        {"chunk size near 4 GB", hugeChunk},
        {"float samples", float32},
        {"48 kHz", otherRate},
        {"no channels", noChannels},
        {"data before format", dataFirst},
        {"format too short", shortFormat},
        {"no data", Wav(1, {})},
    };
    for (const Case& c : cases) {
        std::vector<float> samples;
        std::string problem;
        EXPECT_FALSE(ParseWav(c.bytes, samples, &problem)) << c.name;
        EXPECT_FALSE(problem.empty()) << c.name;
    }
}

}  // namespace
}  // namespace audiorecord
