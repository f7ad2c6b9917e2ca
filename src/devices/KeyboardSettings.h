// The keyboard's settings: the system settings the page keeps beside the
// lighting, the 26-byte settings block the keyboard holds for each profile
// slot, and the page's mirror of what the keyboard holds.
//
// The keyboard keeps its slots 25 bytes apart in one area, so the last byte
// of slot s (its custom colour group) is the first byte of slot s + 1, and
// byte 0 of slot 0 is the active slot number.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "profile/ProfileRecords.h"

namespace devices {

constexpr int kSettingsBlockSize = 26;
constexpr int kSlotStride = 25;
// The keyboard keeps sixteen profile slots (the slot keys name 0 to 15).
constexpr int kSlotCount = 16;
// The two modes the host renders, and the code the keyboard gets for them.
constexpr int kMusicMode = 29;
constexpr int kMusicColourMode = 30;
constexpr uint8_t kHostModeCode = 0xFE;
constexpr int kCustomColourMode = 20;
// The keyboard keeps five custom colour groups, 512 bytes apart.
constexpr int kCustomGroupCount = 5;
constexpr int kCustomGroupStride = 512;
// The modes of the keyboard when the light definitions give none.
constexpr int kKeyboardModeCount = 31;
// Levels of brightness and speed run 0..4.
constexpr uint8_t kMaxLevel = 4;
// Options of the polling rate (125, 250, 500, 1000 Hz) and the repeat delay
// (250 to 1000 ms).
constexpr int kPollingRateOptions = 4;
constexpr int kRepeatDelayOptions = 4;

using SettingsBlock = std::array<uint8_t, kSettingsBlockSize>;

// The profile's "SystemStages" of a keyboard.
struct SystemSettings {
    uint16_t repeat = 0;
    uint16_t repeatDelay = 0;
    uint16_t key6Flag = 0;
    uint16_t pollingRate = 0;
    uint16_t wFlag = 0;
    uint16_t winFlag = 0;

    static SystemSettings FromWords(const profile::SystemWords& words);
    profile::SystemWords ToWords() const;
    bool operator==(const SystemSettings&) const = default;
};

// An option index as the options show it: 0 for anything out of range.
int OptionIndex(int value, int count);

// What the page knows the keyboard holds: the active slot, the lighting of
// that slot and its block as last read or written.
struct KeyboardMirror {
    uint8_t slot = 0;
    uint8_t mode = 0;
    uint8_t brightness = 0;
    uint8_t speed = 0;
    uint8_t direction = 0;
    uint8_t multiColor = 0;
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    SettingsBlock block{};

    void Take(const profile::LightInfo& light);
};

// Bytes 2 to 8 of a settings block, the same in the keyboard's, the mouse's
// and the pad's: brightness (0..4), 4 - speed, direction, seven colours, red,
// green, blue. Levels beyond 4 are held at 4 both ways.
constexpr int kLightBytesStart = 2;
void PutLightBytes(const profile::LightInfo& light, uint8_t* block);
void TakeLightBytes(const uint8_t* block, profile::LightInfo& light);

// The block for the lighting and system settings. modeCodes are the device
// codes of the mode indexes (the light definitions' "value"s; an index beyond
// them is its own code); byte 0 is given because it is not the slot's own.
SettingsBlock EncodeSettingsBlock(const profile::LightInfo& light, const SystemSettings& system,
                                  const std::vector<int>& modeCodes, uint8_t byte0);

// Reads a block into the lighting settings and the flags of the system
// settings; what the block does not carry stays. Values the keyboard sends
// that the page cannot use keep the current setting: a mode code that is no
// mode (0xFE: a host-rendered mode), a custom group beyond the groups;
// brightness and speed are held to 0..4.
void DecodeSettingsBlock(const SettingsBlock& block, const std::vector<int>& modeCodes,
                         profile::LightInfo& light, SystemSettings& system);

}  // namespace devices
