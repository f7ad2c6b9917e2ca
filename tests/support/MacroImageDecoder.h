// Reads a keyboard's macro image back into macros, for tests: the 16-byte
// header (0x55AA, total size, macro count), the table of record offsets and
// one record per macro (event count, then delay, type and button of each
// event). Anything that does not add up is an error, named in `error`.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

struct DecodedMacroEvent {
    uint16_t delay = 0;
    uint8_t type = 0;  // bit 7: a press
    uint8_t button = 0;
    bool operator==(const DecodedMacroEvent&) const = default;
};
using DecodedMacro = std::vector<DecodedMacroEvent>;

inline uint16_t ImageWord(const std::vector<uint8_t>& image, std::size_t at) {
    return static_cast<uint16_t>(image[at] | image[at + 1] << 8);
}

// `image` may be longer than the image (the keyboard's whole macro area).
inline bool DecodeMacroImage(const std::vector<uint8_t>& image, std::vector<DecodedMacro>& macros,
                             std::string& error) {
    macros.clear();
    constexpr std::size_t kHeader = 16;
    if (image.size() < kHeader || image[0] != 0xAA || image[1] != 0x55) {
        error = "no image header";
        return false;
    }
    const std::size_t size = ImageWord(image, 2);
    const std::size_t count = ImageWord(image, 4);
    if (size > image.size() || kHeader + 2 * count > size) {
        error = "size " + std::to_string(size) + " does not hold " + std::to_string(count);
        return false;
    }
    std::size_t expected = kHeader + 2 * count;
    for (std::size_t m = 0; m < count; ++m) {
        const std::size_t record = ImageWord(image, kHeader + 2 * m);
        if (record != expected || record + 4 > size) {
            error = "macro " + std::to_string(m) + " at " + std::to_string(record) + ", expected " +
                    std::to_string(expected);
            return false;
        }
        const std::size_t events = ImageWord(image, record);
        if (record + 4 + 4 * events > size) {
            error = "macro " + std::to_string(m) + " runs past the image";
            return false;
        }
        DecodedMacro macro;
        for (std::size_t e = 0; e < events; ++e) {
            const std::size_t at = record + 4 + 4 * e;
            macro.push_back({ImageWord(image, at), image[at + 2], image[at + 3]});
        }
        macros.push_back(std::move(macro));
        expected = record + 4 + 4 * events;
    }
    if (expected != size) {
        error = "the records end at " + std::to_string(expected) + ", the image at " +
                std::to_string(size);
        return false;
    }
    return true;
}

}  // namespace testing_support
