/*
 * Turns the capture companion's blocks into band levels. Each 32-bit value is read byte by byte,
 * and the four counted values of each five-value band are compared with the previous block. The
 * summed absolute change is folded into a running level, and the levels are copied to the output
 * buffer once every three blocks.
 */
#include "app/MusicBands.h"

#include <algorithm>
#include <climits>

namespace app {
namespace {

int32_t ReadInt32(const uint8_t* p) {
    return static_cast<int32_t>(uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 |
                                uint32_t{p[3]} << 24);
}

bool UsableBlock(const uint8_t* data, std::size_t size) {
    return data != nullptr && size > 0 && size % 4 == 0;
}

// Of the five values of each band the first four count.
constexpr int kValuesPerBand = 5;
constexpr int kCountedPerBand = 4;

}  // namespace

bool MusicBands::TakeSpectrum(const uint8_t* data, std::size_t size) {
    if (!UsableBlock(data, size)) {
        return false;
    }
    const std::size_t count = std::min<std::size_t>(size / 4, kSpectrumValues);
    for (std::size_t i = 0; i < count; ++i) {
        m_frame[i] = ReadInt32(data + 4 * i);
    }
    for (int j = 0; j < kMusicBandCount; ++j) {
        int64_t sum = 0;
        for (int k = 0; k < kCountedPerBand; ++k) {
            const auto i = static_cast<std::size_t>(kValuesPerBand * j + k);
            const int64_t d = int64_t{m_frame[i]} - int64_t{m_previous[i]};
            sum += d < 0 ? -d : d;
        }
        auto& level = m_levels[static_cast<std::size_t>(j)];
        // Example: a level of 100 and changes of 10, 20, 30 and 40 give a sum of 100, so the level
        // becomes (100 + 100) / 4 = 50.
        level = std::min<int64_t>((level + sum) / 4, INT_MAX);
    }
    m_previous = m_frame;
    // Blocks one and two return false. The third copies the levels and restarts the count.
    if (++m_blocks < kSpectrumBlocksPerUpdate) {
        return false;
    }
    m_blocks = 0;
    for (int j = 0; j < kMusicBandCount; ++j) {
        m_buffer[static_cast<std::size_t>(j)] =
            static_cast<int>(m_levels[static_cast<std::size_t>(j)]);
    }
    return true;
}

bool MusicBands::ReadGroups(const uint8_t* data, std::size_t size,
                            std::array<int, kMusicGroupValues>& values, int& count) {
    if (!UsableBlock(data, size)) {
        return false;
    }
    // Example: a 32-byte block holds eight values, but count is capped at 6.
    count = static_cast<int>(std::min<std::size_t>(size / 4, kMusicGroupValues));
    for (int i = 0; i < count; ++i) {
        values[static_cast<std::size_t>(i)] = ReadInt32(data + 4 * i);
    }
    return true;
}

}  // namespace app
