/*
 * Converts between the profile's lighting and system settings and the keyboard's 26-byte settings
 * block, and packs the system settings into the profile's three 32-bit words. EncodeSettingsBlock
 * builds a block from the lighting, the system flags and the list of mode codes.
 * DecodeSettingsBlock reads a block back, and leaves a field unchanged when the block's value for
 * it cannot be used. Both use the light-byte helpers for bytes 2 to 8, and the mode helpers that
 * turn a mode index into a device code and back through the same modeCodes list.
 */
#include "devices/KeyboardSettings.h"

#include <algorithm>

namespace devices {
namespace {

// Block offsets.
enum : int {
    // Offsets within the block. Bytes 2 to 8 are the light bytes at kLightBytesStart, so these
    // offsets sit around them.
    kByteMode = 1,
    kByteZzccMode = 18,
    kByteWFlag = 19,
    kByteKey6Flag = 20,
    kByteWinFlag = 21,
    kBytePollingRate = 22,
    kByteCustomGroup = 25,
};

// Any nonzero word becomes 1, so a flag stored as 2 in the profile is still written as a single
// set byte.
uint8_t Flag(uint16_t value) {
    return value != 0 ? 1 : 0;
}

// With no light definitions the mode indexes run 0..30, and each index is its own code.
int ModeCount(const std::vector<int>& modeCodes) {
    return modeCodes.empty() ? kKeyboardModeCount : static_cast<int>(modeCodes.size());
}

// Both host-rendered modes send 0xFE whatever modeCodes holds. An index within modeCodes sends its
// listed code, and any other index goes as itself: for example, mode 5 with three codes listed
// sends 5.
uint8_t ModeCode(int mode, const std::vector<int>& modeCodes) {
    if (mode == kMusicMode || mode == kMusicColourMode) {
        return kHostModeCode;
    }
    if (mode < static_cast<int>(modeCodes.size())) {
        return static_cast<uint8_t>(modeCodes[static_cast<std::size_t>(mode)]);
    }
    return static_cast<uint8_t>(mode);
}

// The mode index of a device code, or -1 when the code names no mode.
int ModeIndex(uint8_t code, const std::vector<int>& modeCodes) {
    // 0xFE is checked first, so a modeCodes entry equal to it never selects a mode on decode.
    if (code == kHostModeCode) {
        return -1;
    }
    auto it = std::find(modeCodes.begin(), modeCodes.end(), code);
    if (it != modeCodes.end()) {
        return static_cast<int>(it - modeCodes.begin());
    }
    // A code not in the list counts as its own index only below the mode count. With three codes
    // listed, a code 2 that is not among them gives mode 2, and code 7 gives -1.
    return code < ModeCount(modeCodes) ? code : -1;
}

}  // namespace

// Each word holds two settings, low half first. For example, a = 0x00020010 gives repeat 16 and
// repeat delay 2.
SystemSettings SystemSettings::FromWords(const profile::SystemWords& words) {
    SystemSettings s;
    s.repeat = static_cast<uint16_t>(words.a);
    s.repeatDelay = static_cast<uint16_t>(words.a >> 16);
    s.key6Flag = static_cast<uint16_t>(words.b);
    s.pollingRate = static_cast<uint16_t>(words.b >> 16);
    s.wFlag = static_cast<uint16_t>(words.c);
    s.winFlag = static_cast<uint16_t>(words.c >> 16);
    return s;
}

// The exact inverse of FromWords, because every field is 16 bits: FromWords(s.ToWords()) == s for
// any settings.
profile::SystemWords SystemSettings::ToWords() const {
    return {static_cast<uint32_t>(repeat) | static_cast<uint32_t>(repeatDelay) << 16,
            static_cast<uint32_t>(key6Flag) | static_cast<uint32_t>(pollingRate) << 16,
            static_cast<uint32_t>(wFlag) | static_cast<uint32_t>(winFlag) << 16};
}

// For example, OptionIndex(5, 4) and OptionIndex(-1, 4) both give 0.
int OptionIndex(int value, int count) {
    return value >= 0 && value < count ? value : 0;
}

void PutLightBytes(const profile::LightInfo& light, uint8_t* block) {
    uint8_t* at = block + kLightBytesStart;
    // Brightness is clamped to 4. Speed is stored inverted: speed 4 writes 0, speed 1 writes 3,
    // and any speed above 4 writes 0.
    at[0] = std::min(light.light, kMaxLevel);
    at[1] = static_cast<uint8_t>(kMaxLevel - std::min(light.speed, kMaxLevel));
    at[2] = light.fx;
    at[3] = light.multiColor;
    at[4] = light.red;
    at[5] = light.green;
    at[6] = light.blue;
}

void TakeLightBytes(const uint8_t* block, profile::LightInfo& light) {
    const uint8_t* at = block + kLightBytesStart;
    light.light = std::min(at[0], kMaxLevel);
    // The same inversion runs after clamping the byte, so byte 3 reads as speed 1 and byte 9 reads
    // as speed 0.
    light.speed = static_cast<uint8_t>(kMaxLevel - std::min(at[1], kMaxLevel));
    light.fx = at[2];
    light.multiColor = at[3];
    light.red = at[4];
    light.green = at[5];
    light.blue = at[6];
}

// Only the lighting fields are copied; slot and block keep their values.
void KeyboardMirror::Take(const profile::LightInfo& light) {
    mode = light.selectItem;
    brightness = light.light;
    speed = light.speed;
    direction = light.fx;
    multiColor = light.multiColor;
    red = light.red;
    green = light.green;
    blue = light.blue;
}

// The block starts all zero, so bytes that no field fills (9 to 17, 23 and 24) go out as 0. The
// repeat rate and repeat delay are not carried in the block at all.
SettingsBlock EncodeSettingsBlock(const profile::LightInfo& light, const SystemSettings& system,
                                  const std::vector<int>& modeCodes, uint8_t byte0) {
    SettingsBlock block{};
    block[0] = byte0;
    block[kByteMode] = ModeCode(light.selectItem, modeCodes);
    PutLightBytes(light, block.data());
    block[kByteZzccMode] = light.zzccLedMode;
    block[kByteWFlag] = Flag(system.wFlag);
    block[kByteKey6Flag] = Flag(system.key6Flag);
    block[kByteWinFlag] = Flag(system.winFlag);
    // A polling rate outside 0..3 is written as option 0.
    block[kBytePollingRate] =
        static_cast<uint8_t>(OptionIndex(system.pollingRate, kPollingRateOptions));
    // A group beyond the five is written as group 0.
    block[kByteCustomGroup] = light.customGroup < kCustomGroupCount ? light.customGroup : 0;
    return block;
}

void DecodeSettingsBlock(const SettingsBlock& block, const std::vector<int>& modeCodes,
                         profile::LightInfo& light, SystemSettings& system) {
    // A mode of -1 (0xFE or an unknown code) leaves selectItem as it was.
    const int mode = ModeIndex(block[kByteMode], modeCodes);
    if (mode >= 0) {
        light.selectItem = static_cast<uint8_t>(mode);
    }
    TakeLightBytes(block.data(), light);
    light.zzccLedMode = block[kByteZzccMode];
    if (block[kByteCustomGroup] < kCustomGroupCount) {
        light.customGroup = block[kByteCustomGroup];
    }
    // The flags are taken as raw bytes of any value, while encoding writes only 0 or 1.
    system.wFlag = block[kByteWFlag];
    system.key6Flag = block[kByteKey6Flag];
    system.winFlag = block[kByteWinFlag];
    // The keyboard's own keys change the polling rate too: what it runs at is
    // what the page shows and what the next write keeps.
    if (block[kBytePollingRate] < kPollingRateOptions) {
        system.pollingRate = block[kBytePollingRate];
    }
}

}  // namespace devices
