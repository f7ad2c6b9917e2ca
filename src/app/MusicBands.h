// The main window's share of the music lighting's arithmetic: spectrum blocks
// from the capture companion become 25 band levels, smoothed from block to
// block, handed to the keyboard every third block; group blocks become the
// six group values. Works in place: no allocation per block.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace app {

constexpr int kSpectrumValues = 500;
constexpr int kMusicBandCount = 25;
constexpr int kMusicGroupValues = 6;
// The keyboard gets every third spectrum block.
constexpr int kSpectrumBlocksPerUpdate = 3;

class MusicBands {
public:
    // Takes one spectrum block of little-endian 32-bit values (at most 500
    // are used). An empty block, or one whose size is no multiple of four
    // bytes, is ignored. True when this block completes an update: Buffer()
    // then holds the 25 levels followed by zeros.
    bool TakeSpectrum(const uint8_t* data, std::size_t size);
    const std::array<int, kSpectrumValues>& Buffer() const { return m_buffer; }
    const std::array<int64_t, kMusicBandCount>& Levels() const { return m_levels; }

    // The group values of a group block (at most six); false, values
    // unchanged, for a block that is empty or no multiple of four bytes.
    static bool ReadGroups(const uint8_t* data, std::size_t size,
                           std::array<int, kMusicGroupValues>& values, int& count);

private:
    std::array<int32_t, kSpectrumValues> m_frame{};
    std::array<int32_t, kSpectrumValues> m_previous{};
    // Each level is the mean of its old value and three quarters' weight of
    // the new differences; held to the range of an int, so neither the
    // differences of two extreme values nor their sum can wrap.
    std::array<int64_t, kMusicBandCount> m_levels{};
    std::array<int, kSpectrumValues> m_buffer{};
    int m_blocks = 0;
};

}  // namespace app
