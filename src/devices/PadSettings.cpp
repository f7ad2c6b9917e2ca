#include "devices/PadSettings.h"

#include <algorithm>

#include "devices/KeyboardSettings.h"

namespace devices {
namespace {

// Block offsets.
enum : int {
    kByteSlot = 0,
    kByteMode = 1,
};

uint8_t ModeCode(int mode, const std::vector<int>& modeCodes) {
    if (mode < static_cast<int>(modeCodes.size())) {
        return static_cast<uint8_t>(modeCodes[static_cast<std::size_t>(mode)]);
    }
    return static_cast<uint8_t>(mode);
}

// A code the list does not name is taken as the mode index itself, as long
// as that index lies within the list; any other code falls back to mode 0.
uint8_t ModeIndex(uint8_t code, const std::vector<int>& modeCodes) {
    const auto it = std::find(modeCodes.begin(), modeCodes.end(), code);
    if (it != modeCodes.end()) {
        return static_cast<uint8_t>(it - modeCodes.begin());
    }
    return modeCodes.empty() || code < modeCodes.size() ? code : 0;
}

}  // namespace

PadBlock EncodePadBlock(const profile::LightInfo& light, const PadTail& tail,
                        const std::vector<int>& modeCodes, uint8_t slot) {
    PadBlock block{};
    block[kByteSlot] = slot;
    block[kByteMode] = ModeCode(light.selectItem, modeCodes);
    PutLightBytes(light, block.data());
    std::copy(tail.begin(), tail.end(), block.begin() + kPadTailStart);
    return block;
}

void DecodePadBlock(const PadBlockRead& block, const std::vector<int>& modeCodes,
                    profile::LightInfo& light, PadTail& tail) {
    light.selectItem = ModeIndex(block[kByteMode], modeCodes);
    TakeLightBytes(block.data(), light);
    std::copy(block.begin() + kPadTailStart, block.begin() + kPadBlockWritten, tail.begin());
}

}  // namespace devices
