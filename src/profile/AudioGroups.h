// The four named music groups of the keyboard's music lighting, each with a
// level of red, green and blue (0..9), and the group chosen; kept under
// "AudioLightInfo" in "AudioFile.json".
#pragma once

#include <json/json.h>

#include <array>
#include <cstdint>
#include <string>

namespace profile {

constexpr int kAudioGroupCount = 4;
constexpr int kAudioLevelTop = 9;

struct AudioGroupLevels {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
};

struct AudioGroups {
    uint8_t selected = 0;  // 0..3
    std::array<std::string, kAudioGroupCount> names;
    std::array<AudioGroupLevels, kAudioGroupCount> levels;

    // The chosen group's levels.
    const AudioGroupLevels& Chosen() const { return levels[selected]; }
};

// Reads the record from a "Device" member: missing keys read as 0 or empty;
// a group outside 0..3 reads as 0 and levels are held to 0..9, so a damaged
// file can neither index past the four groups nor send levels the companion
// does not know.
AudioGroups ReadAudioGroups(const Json::Value& device);
// Writes all 17 keys into "AudioLightInfo" of the "Device" member.
void WriteAudioGroups(const AudioGroups& groups, Json::Value& device);

}  // namespace profile
